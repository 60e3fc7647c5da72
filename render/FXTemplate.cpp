#include "render/FXTemplate.h"

#include <cstring>
#include <type_traits>

void strFXTemplate::Reset() {
    const EOrientation orientation = m_Orientation;
    Zero();
    m_Orientation = orientation;
    Scale = DV(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < MAX_FX_KEYS; i++) {
        Color[i] = DV(1.0f, 1.0f, 1.0f);
        Alpha[i] = 1.0f;
    }
    Spinning_Speed = 90.0f;
    Life_Time = 1.0f;
    Animated_Sprite_FPS = 25.0f;
}

void strFXTemplate::Zero() {
    // Every member is a number, a character array, a pointer or a set of floats, so all bytes
    // 0 is every member 0.
    static_assert(std::is_trivially_copyable_v<strFXTemplate>);
    std::memset(static_cast<void *>(this), 0, sizeof(*this));
}
