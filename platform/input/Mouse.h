// platform/input/Mouse.h: the mouse as a buffer of relative events
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/input/Device.h"
#include "platform/window/RawInput.h"

namespace plat {

// What an event is about. Button n is MOUSE_BUTTON_0 + n.
enum : int {
    MOUSE_X = 0,
    MOUSE_Y = 4,
    MOUSE_WHEEL = 8,
    MOUSE_BUTTON_0 = 12,
};

constexpr int MOUSE_WHEEL_NOTCH = 120;

struct MouseEvent {
    int iOffset = MOUSE_X;
    int32_t iValue = 0; // counts to the right, down or away from the user; INPUT_DOWN or 0

    bool operator==(const MouseEvent &) const = default;
};

// Holds the cursor, hidden, while it is acquired.
class Mouse final : public InputDevice, private MouseListener {
public:
    explicit Mouse(size_t uBufferSize) : m_uBufferSize(uBufferSize) {}
    ~Mouse() override { Unacquire(); }

    // Replaces *pEvents with the events since the last call, oldest first.
    InputResult TakeEvents(std::vector<MouseEvent> *pEvents);

private:
    void OnAcquire() override;
    void OnUnacquire() override;

    void OnMouseMove(int iRight, int iDown) override;
    void OnMouseWheel(int iNotchesAway) override;
    void OnMouseButton(int iButton, bool bDown) override;

    void AddMotion(int iOffset, int iCounts);
    void Add(const MouseEvent &event);

    const size_t m_uBufferSize;
    std::deque<MouseEvent> m_Buffer;
    bool m_bOverflowed = false;
};

} // namespace plat
