/*
 * Merges posted messages, the quit request, input, repaints and timers into one polled stream.
 * PeekMessage and TakeMessage share NextMessage, which pumps SDL's events first and then asks each
 * source in turn; the Remove flag decides whether a message is used up. Paint and timer messages
 * are not stored but made on the spot from a window's flag or a timer's due time.
 */
#include "platform/window/Message.h"

#include <deque>
#include <optional>

#include "platform/os/Clock.h"
#include "platform/window/Internal.h"

namespace plat {
namespace {

struct Timer {
    WindowHandle hWnd;
    uintptr_t uId;
    int64_t iPeriod; // in counter ticks
    int64_t iDue;
};

enum class Remove : bool { No, Yes };

std::deque<Message> s_Posted;
std::deque<Message> s_Quit; // at most one
std::deque<Message> s_Input;
std::vector<Timer> s_Timers;

std::optional<Message> NextQueued(Remove remove) {
    for (std::deque<Message> *pQueue : {&s_Posted, &s_Quit, &s_Input}) {
        if (!pQueue->empty()) {
            // Copied, because pop_front destroys the element.
            const Message message = pQueue->front();
            if (remove == Remove::Yes) {
                pQueue->pop_front();
            }
            return message;
        }
    }
    return std::nullopt;
}

std::optional<Message> NextPaint(Remove remove) {
    for (WindowRecord &window : GetWindows()) {
        if (window.bNeedsPaint) {
            window.bNeedsPaint = remove == Remove::No;
            return Message{window.hWnd, MSG_PAINT};
        }
    }
    return std::nullopt;
}

std::optional<Message> NextTimer(Remove remove) {
    const int64_t iNow = ReadCounter();
    for (Timer &timer : s_Timers) {
        if (iNow >= timer.iDue) {
            if (remove == Remove::Yes) {
                // Counted from now, not from the old due time, so missed periods are lost: with a
                // period of 10, a timer due at 100 but taken at 135 is next due at 145.
                timer.iDue = iNow + timer.iPeriod;
            }
            return Message{timer.hWnd, MSG_TIMER, timer.uId};
        }
    }
    return std::nullopt;
}

bool NextMessage(Message *pMessage, Remove remove) {
    PumpEvents();
    for (const auto pfnNext : {NextQueued, NextPaint, NextTimer}) {
        if (const std::optional<Message> message = pfnNext(remove)) {
            *pMessage = *message;
            return true;
        }
    }
    return false;
}

} // namespace

bool PeekMessage(Message *pMessage) {
    return NextMessage(pMessage, Remove::No);
}

bool TakeMessage(Message *pMessage) {
    return NextMessage(pMessage, Remove::Yes);
}

intptr_t DispatchMessage(const Message &message) {
    const WindowRecord *pWindow = FindWindow(message.hWnd);
    // The procedure may open or destroy windows and so move the records; pWindow must not be used
    // after this call.
    return pWindow ? pWindow->pfnProc(message.hWnd, message.uMsg, message.wParam, message.lParam)
                   : 0;
}

void PostMessage(const Message &message) {
    s_Posted.push_back(message);
}

void PostQuitMessage(int iExitCode) {
    // Assignment replaces an earlier request, so the last exit code wins.
    s_Quit = {Message{WindowHandle::None, MSG_QUIT, static_cast<uintptr_t>(iExitCode)}};
}

bool SetTimer(WindowHandle hWnd, uintptr_t uId, int iMilliseconds) {
    if (!IsWindow(hWnd)) {
        return false;
    }
    // Removing the old entry first keeps one timer per window and id.
    KillTimer(hWnd, uId);
    const int64_t iPeriod = iMilliseconds * COUNTER_FREQUENCY / 1000;
    s_Timers.push_back({hWnd, uId, iPeriod, ReadCounter() + iPeriod});
    return true;
}

void KillTimer(WindowHandle hWnd, uintptr_t uId) {
    std::erase_if(s_Timers,
                  [=](const Timer &timer) { return timer.hWnd == hWnd && timer.uId == uId; });
}

void QueueInputMessage(const Message &message) {
    s_Input.push_back(message);
}

void DropMessagesAndTimers(WindowHandle hWnd) {
    // Generic, since messages and timers both have an hWnd. The quit message belongs to no window
    // and is left alone.
    const auto belongsToWindow = [hWnd](const auto &entry) { return entry.hWnd == hWnd; };
    std::erase_if(s_Posted, belongsToWindow);
    std::erase_if(s_Input, belongsToWindow);
    std::erase_if(s_Timers, belongsToWindow);
}

void ResetMessageQueue() {
    s_Posted.clear();
    s_Quit.clear();
    s_Input.clear();
    s_Timers.clear();
}

} // namespace plat
