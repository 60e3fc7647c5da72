// platform/window/Window.h: top-level windows
#pragma once

#include <cstdint>

namespace plat {

// Handles are never reused, so every function here safely ignores that of a destroyed window.
enum class WindowHandle : uint32_t { None = 0 };

using WindowProc = intptr_t (*)(WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam,
                                intptr_t lParam);

enum class WindowStyle {
    Popup, // no frame; the graphics device sizes it to the screen
    Captioned,
};

struct WindowDesc {
    const char *szTitle = "";
    WindowStyle style = WindowStyle::Popup;
    int iWidth = 1;
    int iHeight = 1;
    WindowProc pfnProc = nullptr; // null: DefaultWindowProc
};

struct WindowRect {
    int iLeft = 0;
    int iTop = 0;
    int iWidth = 0;
    int iHeight = 0;
};

// The window is visible at once. None, with a log line, when it cannot be opened.
WindowHandle OpenWindow(const WindowDesc &desc);

// Sends MSG_DESTROY while the window still exists, so its procedure can release what draws to it.
void DestroyWindow(WindowHandle hWnd);

// Destroys the remaining windows, empties the message queue and lets go of the display.
void ShutdownWindows();

// Destroys the window on MSG_CLOSE, turns Alt+F4 into MSG_CLOSE and ignores the rest.
intptr_t DefaultWindowProc(WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);

bool IsWindow(WindowHandle hWnd);
WindowStyle GetWindowStyle(WindowHandle hWnd);
WindowRect GetWindowRect(WindowHandle hWnd);

// Raises the window and asks for the keyboard focus.
void BringWindowToTop(WindowHandle hWnd);
bool HasFocus(WindowHandle hWnd);

// The SDL_Window, for the other layers; null for a destroyed window. It carries the OpenGL flag
// wherever there is a display that has OpenGL.
void *GetNativeWindow(WindowHandle hWnd);

// Whether the open windows are on a screen that somebody can see.
bool HasDisplay();

// Waits for the user; without a display it writes to stderr instead.
void ShowMessageBox(const char *szText, const char *szCaption);

} // namespace plat
