// platform/input/Device.h: what keyboards, mice and game controllers have in common
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

namespace plat {

enum class InputResult {
    Ok,
    BufferOverflow, // events were delivered, but older ones have been lost
    NotAcquired,
    InputLost,     // the focus or the device went away; it must be acquired again
    NotForeground, // the window does not have the focus
    Unplugged,
};

// Set in the state byte of a key or button that is held.
constexpr uint8_t INPUT_DOWN = 0x80;

// A device can be read only while it is acquired, and stays acquired only as long as its window
// keeps the focus.
class InputDevice : NoCopy {
public:
    virtual ~InputDevice() = default;

    bool SetWindow(WindowHandle hWnd); // false when there is no such window

    InputResult Acquire();
    void Unacquire();

protected:
    // Every read starts here. It reports a loss once, and NotAcquired from then on.
    InputResult CheckAcquired();

    virtual bool IsAttached() const { return true; }
    virtual void OnAcquire() {}
    virtual void OnUnacquire() {}

private:
    WindowHandle m_hWnd = WindowHandle::None;
    bool m_bAcquired = false;
    uint32_t m_uFocusLosses = 0; // as counted when the device was acquired
};

} // namespace plat
