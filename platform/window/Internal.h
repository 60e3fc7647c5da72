// platform/window/Internal.h: what the files of the layer share; private to the layer
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/window/Message.h"

namespace plat {

struct WindowRecord {
    WindowHandle hWnd = WindowHandle::None;
    SDL_Window *pNative = nullptr;
    WindowProc pfnProc = nullptr;
    bool bHasFocus = true; // headless drivers never report a focus, so it is assumed until lost
    uint32_t uFocusLosses = 0;
    bool bNeedsPaint = true;
    bool bDestroying = false;
};

bool StartVideo();

// The records move when a window is opened or destroyed.
std::vector<WindowRecord> &GetWindows();
WindowRecord *FindWindow(WindowHandle hWnd);
WindowRecord *FindWindowBySdlId(uint32_t uId);

// Turns SDL's waiting events into messages and into the state that the input devices read.
void PumpEvents();
void ReleaseAllKeys();

void QueueInputMessage(const Message &message);
void DropMessagesAndTimers(WindowHandle hWnd);
void ResetMessageQueue();

} // namespace plat
