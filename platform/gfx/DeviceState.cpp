/*
 * Decides which bound surfaces can serve beside render target 0, which must be bound whenever
 * another one is.
 */
#include "platform/gfx/DeviceState.h"

namespace gfx {

namespace {

bool Covers(const Surface &surface, const Surface &other) {
    return surface.GetWidth() >= other.GetWidth() && surface.GetHeight() >= other.GetHeight() &&
           surface.GetTexture().GetDesc().iSamples == other.GetTexture().GetDesc().iSamples;
}

} // namespace

const Surface *DeviceState::GetUsableTarget(int iIndex) const {
    const Surface *pFirst = pRenderTargets[0];
    const Surface *pTarget = pRenderTargets[iIndex];
    // Covering in both directions means the same size: 1024 by 768 covers a target 0 of 800 by
    // 600, but not the reverse, so it is refused.
    return pTarget && Covers(*pTarget, *pFirst) && Covers(*pFirst, *pTarget) ? pTarget : nullptr;
}

const Surface *DeviceState::GetUsableDepthStencil() const {
    return pDepthStencil && Covers(*pDepthStencil, *pRenderTargets[0]) ? pDepthStencil.Get()
                                                                       : nullptr;
}

} // namespace gfx
