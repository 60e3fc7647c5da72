// shell/Application.h: start-up, the main window, the main loop and shutdown
#pragma once

#include "platform/os/Clock.h"
#include "platform/window/Message.h"

extern plat::WindowHandle g_hWnd;
extern plat::WindowRect g_rcWindow; // as the window was opened
extern plat::DateTime g_stStart;    // UTC
extern bool g_bShutdownDone;

// The whole run of the program. Returns its exit code: the wParam of the last message taken, or 0
// when it never got as far as the main loop.
int WinMain();

// The three stages of a run after the test for a second copy.
//
// A start-up that returns false has already undone what it did. A pass handles one message, left
// in *pLastMessage, or else runs at most one frame; it returns false when the loop is over.
bool StartApplication();
bool RunLoopPass(plat::Message *pLastMessage);
void FinishApplication();

// Releases the world, the engine and the device, once, and asks the main loop to end.
void ShutdownApplication();

intptr_t MainWndProc(plat::WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);
