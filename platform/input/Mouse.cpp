/*
 * Collects mouse events between acquiring and unacquiring. The listener callbacks feed Add, and
 * TakeEvents empties the buffer.
 */
#include "platform/input/Mouse.h"

#include <utility>

namespace plat {

InputResult Mouse::TakeEvents(std::vector<MouseEvent> *pEvents) {
    pEvents->clear();
    if (const InputResult result = CheckAcquired(); result != InputResult::Ok) {
        return result;
    }
    pEvents->assign(m_Buffer.begin(), m_Buffer.end());
    m_Buffer.clear();
    return std::exchange(m_bOverflowed, false) ? InputResult::BufferOverflow : InputResult::Ok;
}

void Mouse::OnAcquire() {
    CaptureMouse(this);
}

void Mouse::OnUnacquire() {
    ReleaseMouse(this);
    // Events from before a loss must not show up after the mouse is acquired again.
    m_Buffer.clear();
    m_bOverflowed = false;
}

void Mouse::OnMouseMove(int iRight, int iDown) {
    AddMotion(MOUSE_X, iRight);
    AddMotion(MOUSE_Y, iDown);
}

void Mouse::OnMouseWheel(int iNotchesAway) {
    AddMotion(MOUSE_WHEEL, iNotchesAway * MOUSE_WHEEL_NOTCH);
}

void Mouse::OnMouseButton(int iButton, bool bDown) {
    Add({MOUSE_BUTTON_0 + iButton, bDown ? INPUT_DOWN : 0});
}

void Mouse::AddMotion(int iOffset, int iCounts) {
    // A purely horizontal move thus leaves one event, not a second one with 0.
    if (iCounts != 0) {
        Add({iOffset, iCounts});
    }
}

void Mouse::Add(const MouseEvent &event) {
    m_Buffer.push_back(event);
    // When full, the oldest event makes room for the newest. The flag stays set until TakeEvents
    // reports it once.
    if (m_Buffer.size() > m_uBufferSize) {
        m_Buffer.pop_front();
        m_bOverflowed = true;
    }
}

} // namespace plat
