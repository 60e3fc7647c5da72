/*
 * Keeps the acquired state that device reads depend on. Acquire sets it once the device is
 * attached and its window has the focus, and CheckAcquired clears it as soon as either is gone.
 */
#include "platform/input/Device.h"

#include "platform/window/RawInput.h"

namespace plat {

bool InputDevice::SetWindow(WindowHandle hWnd) {
    Unacquire();
    m_hWnd = hWnd;
    return IsWindow(hWnd);
}

InputResult InputDevice::Acquire() {
    if (CheckAcquired() == InputResult::Ok) {
        return InputResult::Ok;
    }
    if (!IsAttached()) {
        return InputResult::Unplugged;
    }
    if (!HasFocus(m_hWnd)) {
        return InputResult::NotForeground;
    }
    m_bAcquired = true;
    m_uFocusLosses = CountFocusLosses(m_hWnd);
    OnAcquire();
    return InputResult::Ok;
}

void InputDevice::Unacquire() {
    if (m_bAcquired) {
        m_bAcquired = false;
        OnUnacquire();
    }
}

InputResult InputDevice::CheckAcquired() {
    if (!m_bAcquired) {
        return InputResult::NotAcquired;
    }
    // The window may have lost and regained the focus between two reads. HasFocus is true again by
    // then, so the changed count is what reveals the loss.
    if (!IsAttached() || !HasFocus(m_hWnd) || CountFocusLosses(m_hWnd) != m_uFocusLosses) {
        Unacquire();
        return InputResult::InputLost;
    }
    return InputResult::Ok;
}

} // namespace plat
