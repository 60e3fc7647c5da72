/*
 * Owns the list of open windows and ties each handle to its SDL window and procedure. OpenWindow
 * starts SDL's video on demand, creates the native window and adds a record; the queries go from
 * handle to record and fall back to a default when there is none. Procedures may open or destroy
 * windows while they run, so a record pointer must not be kept across a dispatch.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/os/Log.h"
#include "platform/window/Internal.h"
#include "platform/window/Keys.h"

namespace plat {
namespace {

std::vector<WindowRecord> s_Windows;
uint32_t s_uLastHandle = 0;
bool s_bVideoStarted = false;

SDL_Window *CreateNativeWindow(const WindowDesc &desc) {
    const auto create = [&desc](Uint32 uFlags) {
        uFlags |= desc.style == WindowStyle::Popup ? SDL_WINDOW_BORDERLESS : 0;
        return SDL_CreateWindow(desc.szTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                desc.iWidth, desc.iHeight, uFlags);
    };
    // Headless rendering bypasses the window. A missing OpenGL is for the graphics layer to report.
    SDL_Window *pNative = HasDisplay() ? create(SDL_WINDOW_OPENGL) : nullptr;
    // Also the second try, without OpenGL, when the first creation failed.
    return pNative ? pNative : create(0);
}

SDL_Window *FindNative(WindowHandle hWnd) {
    const WindowRecord *pWindow = FindWindow(hWnd);
    return pWindow ? pWindow->pNative : nullptr;
}

} // namespace

bool StartVideo() {
    if (s_bVideoStarted) {
        return true;
    }
    // Closing is the window procedure's decision; SDL's own quit is left to SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A failure is not remembered, so the next call tries again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log("Cannot reach the display: %s", SDL_GetError());
        return false;
    }
    // An input method would swallow held keys to offer accented letters.
    SDL_StopTextInput();
    s_bVideoStarted = true;
    return true;
}

std::vector<WindowRecord> &GetWindows() {
    return s_Windows;
}

WindowRecord *FindWindow(WindowHandle hWnd) {
    const auto it = std::ranges::find(s_Windows, hWnd, &WindowRecord::hWnd);
    return it != s_Windows.end() ? &*it : nullptr;
}

WindowRecord *FindWindowBySdlId(uint32_t uId) {
    // An id unknown to SDL gives null, which matches no record, since OpenWindow stores only
    // windows that were created.
    const auto it = std::ranges::find(s_Windows, SDL_GetWindowFromID(uId), &WindowRecord::pNative);
    return it != s_Windows.end() ? &*it : nullptr;
}

WindowHandle OpenWindow(const WindowDesc &desc) {
    if (!StartVideo()) {
        return WindowHandle::None;
    }
    SDL_Window *pNative = CreateNativeWindow(desc);
    if (!pNative) {
        Log("Cannot open a window: %s", SDL_GetError());
        return WindowHandle::None;
    }
    // Incremented before use: the first handle is 1, and 0 stays free for None.
    const WindowHandle hWnd{++s_uLastHandle};
    s_Windows.push_back({hWnd, pNative, desc.pfnProc ? desc.pfnProc : DefaultWindowProc});
    return hWnd;
}

void DestroyWindow(WindowHandle hWnd) {
    WindowRecord *pWindow = FindWindow(hWnd);
    // The flag stops the recursion when a procedure calls DestroyWindow again while it handles
    // MSG_DESTROY.
    if (!pWindow || pWindow->bDestroying) {
        return;
    }
    pWindow->bDestroying = true;
    DispatchMessage({hWnd, MSG_DESTROY});

    // Done after the dispatch, so that messages and timers which the procedure added for this
    // window go too.
    DropMessagesAndTimers(hWnd);
    // Looked up afresh, because the dispatch may have moved the records and left pWindow dangling.
    SDL_DestroyWindow(FindNative(hWnd));
    std::erase_if(s_Windows, [hWnd](const WindowRecord &window) { return window.hWnd == hWnd; });
}

void ShutdownWindows() {
    // Walks a copy, as DestroyWindow erases from s_Windows. If a procedure destroys another window
    // meanwhile, the later call for that handle does nothing.
    for (const WindowRecord &window : std::vector(s_Windows)) {
        DestroyWindow(window.hWnd);
    }
    ResetMessageQueue();
    ReleaseAllKeys();
    if (s_bVideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_bVideoStarted = false;
    }
}

intptr_t DefaultWindowProc(WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
    if (uMsg == MSG_CLOSE) {
        DestroyWindow(hWnd);
    } else if (uMsg == MSG_SYSTEM_KEY_DOWN && wParam == VKEY_F4 && (lParam & KEYINFO_ALT_DOWN)) {
        // Posted rather than destroyed here, so that the window's own procedure receives MSG_CLOSE
        // and can decide.
        PostMessage({hWnd, MSG_CLOSE});
    }
    return 0;
}

bool IsWindow(WindowHandle hWnd) {
    return FindWindow(hWnd) != nullptr;
}

WindowStyle GetWindowStyle(WindowHandle hWnd) {
    SDL_Window *pNative = FindNative(hWnd);
    // An unknown handle counts as uncaptioned and so reports Popup.
    const bool bCaptioned = pNative && !(SDL_GetWindowFlags(pNative) & SDL_WINDOW_BORDERLESS);
    return bCaptioned ? WindowStyle::Captioned : WindowStyle::Popup;
}

WindowRect GetWindowRect(WindowHandle hWnd) {
    WindowRect rect;
    if (SDL_Window *pNative = FindNative(hWnd)) {
        SDL_GetWindowPosition(pNative, &rect.iLeft, &rect.iTop);
        SDL_GetWindowSize(pNative, &rect.iWidth, &rect.iHeight);
    }
    return rect;
}

void BringWindowToTop(WindowHandle hWnd) {
    if (SDL_Window *pNative = FindNative(hWnd)) {
        SDL_RaiseWindow(pNative);
    }
}

bool HasFocus(WindowHandle hWnd) {
    const WindowRecord *pWindow = FindWindow(hWnd);
    return pWindow && pWindow->bHasFocus;
}

void *GetNativeWindow(WindowHandle hWnd) {
    return FindNative(hWnd);
}

bool HasDisplay() {
    const char *szDriver = SDL_GetCurrentVideoDriver();
    // SDL names no driver until video has started, which counts as having no display.
    const std::string_view driver = szDriver ? szDriver : "dummy";
    return driver != "dummy" && driver != "offscreen";
}

void ShowMessageBox(const char *szText, const char *szCaption) {
    // StartVideo has to come first, because HasDisplay is false before it. A dialog that fails to
    // open also falls through to stderr.
    if (!StartVideo() || !HasDisplay() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, szCaption, szText, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", szCaption, szText);
    }
}

} // namespace plat
