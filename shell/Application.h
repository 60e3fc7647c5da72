// shell/Application.h: start-up, the main window, the main loop and shutdown
#pragma once

#include "platform/os/Clock.h"
#include "platform/window/Message.h"

extern plat::WindowHandle g_hWnd;
extern plat::WindowRect g_rcWindow; // as the window was opened
extern plat::DateTime g_stStart;    // UTC
extern bool g_bShutdownDone;

// The exit code of a start-up that found no window, graphics or device to run on.
constexpr int EXIT_CODE_NO_DEVICE = 1;

// The whole run of the program. Returns its exit code: 0 for a normal quit, a second copy and a
// cancelled launcher, the code of a quit message that ended the loop, or EXIT_CODE_NO_DEVICE.
int WinMain();
// The same run with another main loop in place of RunMainLoop, such as one that plays a script.
int RunProgram(int (*pRunLoop)());

enum class StartResult { Running, Cancelled, Failed };

// The stages of a run after the test for a second copy.
//
// A start-up that does not end Running has already undone what it did. A pass handles one
// message, left in *pLastMessage, or else runs at most one frame; it returns false when the loop
// is over. The loop returns the exit code.
StartResult StartApplication();
bool RunLoopPass(plat::Message *pLastMessage);
int RunMainLoop();
void FinishApplication();

// Releases the world, the engine and the device, once, and asks the main loop to end.
void ShutdownApplication();

intptr_t MainWndProc(plat::WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);
