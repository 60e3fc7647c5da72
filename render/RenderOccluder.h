// render/RenderOccluder.h: finds out by drawing whether an object can be seen
#pragma once

#include <memory>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"

namespace gfx {
class Surface;
class Texture;
} // namespace gfx

constexpr int OCCLUDER_SIZE = 256;
constexpr int OCCLUDER_MAX_SUBSETS = 256;
constexpr int OCCLUDER_MAX_SLOTS = 3800;
constexpr int OCCLUDER_ID_COUNT = OCCLUDER_MAX_SLOTS * OCCLUDER_MAX_SUBSETS;

// Draws every subset in view with its own id into a small float target and reads the target
// back: an object is seen when one of its ids covers a pixel.
class ERenderOccluder : plat::NoCopy {
public:
    ERenderOccluder();
    ~ERenderOccluder();

    void Create();
    void Release(); // safe twice
    bool IsCreated() const { return m_pTarget && m_pDepth && m_pCalculateSurface; }

    // Sets m_bSeenByOccluder of every object seen from the camera as it is now.
    void TestVisibility();

private:
    void RenderMeshIds();
    void RenderSkinMeshIds();
    void ReadBack();

    gfx::Ref<gfx::Surface> m_pTargetSurface;
    gfx::Ref<gfx::Texture> m_pTarget;
    gfx::Ref<gfx::Surface> m_pDepth;
    gfx::Ref<gfx::Surface> m_pCalculateSurface;
    std::unique_ptr<bool[]> m_bHandled; // the ids met in one read-back
};

extern ERenderOccluder g_RenderOccluder;
