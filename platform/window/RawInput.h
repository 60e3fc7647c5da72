// platform/window/RawInput.h: keys and mouse events as they arrive, for the input layer
#pragma once

#include <cstdint>

#include "platform/window/Keys.h"
#include "platform/window/Window.h"

namespace plat {

// As of the last look at the message queue. Every key goes up when the focus is lost.
bool IsKeyDown(ScanCode scanCode);

// Lets a device notice a loss of focus that was over before it looked again.
uint32_t CountFocusLosses(WindowHandle hWnd);

class MouseListener {
public:
    virtual void OnMouseMove(int iRight, int iDown) = 0;
    virtual void OnMouseWheel(int iNotchesAway) = 0;
    virtual void OnMouseButton(int iButton, bool bDown) = 0; // 0 left, 1 right, 2 middle, ...

protected:
    ~MouseListener() = default;
};

// Hides the cursor, keeps it in the window and sends all mouse events to the listener.
void CaptureMouse(MouseListener *pListener);
void ReleaseMouse(const MouseListener *pListener); // nothing when another has taken over

} // namespace plat
