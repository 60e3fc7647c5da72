// shell/ViewLines.h: debug arrows drawn in the world
#pragma once

#include <cstdint>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "shell/Orientation.h"

namespace gfx {
class VertexBuffer;
} // namespace gfx

constexpr int VIEW_LINE_VERTICES = 6;

class EViewLines : plat::NoCopy {
public:
    EViewLines();
    ~EViewLines();

    void Create();  // at world start
    void Release(); // at world end; safe twice

    // A shaft and two barbs in the colour; points less than 1 apart draw nothing. The arrow's
    // frame is the orientation's, or one looking from the start to the end.
    void DrawArrow(const DV *pvFrom, const DV *pvTo, uint32_t dwColor,
                   const EOrientation *pOrientation);

    const gfx::VertexBuffer *GetBuffer() const { return m_pVB.Get(); }

private:
    gfx::Ref<gfx::VertexBuffer> m_pVB;
};

extern EViewLines g_ViewLines;
