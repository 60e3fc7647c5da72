// platform/fx/PassState.h: the render states that a pass of an effect can assign
#pragma once

#include <optional>
#include <string_view>

#include "platform/gfx/States.h"

namespace fx {

// One assignment, such as "SrcBlend=One".
class PassState {
public:
    // Nothing when there is no such state, or it has no such value.
    static std::optional<PassState> Parse(std::string_view sName, std::string_view sValue);

    void Apply(gfx::RenderStates &states) const { m_pfnCopy(m_Value, states); }

    // Takes back this one state and leaves the others as they are.
    void Restore(const gfx::RenderStates &saved, gfx::RenderStates &states) const {
        m_pfnCopy(saved, states);
    }

private:
    gfx::RenderStates m_Value;
    void (*m_pfnCopy)(const gfx::RenderStates &from, gfx::RenderStates &to) = nullptr;
};

} // namespace fx
