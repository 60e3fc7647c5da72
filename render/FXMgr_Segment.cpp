// The segment tests of effects: whether a glow is in view, where a bomb lands, what a mortar
// shell bursts over, and what shelters an object from an explosion.
#include "render/FXMgr.h"

#include <cmath>

#include "physics/IntersectSegment.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "shell/GameSeam.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

constexpr float MIN_SEGMENT = 1.0f; // in the sum of the coordinates' differences
constexpr float COARSE_SKIN_DISTANCE = 5000.0f;
constexpr float BOMB_COARSE_SKIN_DISTANCE = 2000.0f; // a bomb falling on a far crowd hits it
constexpr float MORTAR_GROUND_DEPTH = 48.0f;         // deeper ground leaves the burst in the air

constexpr const char *MORTAR_IN_SAND = "z_wybuch_mozdzierz_piasek";
constexpr const char *MORTAR_ON_GROUND = "z_wybuch_mozdzierz_cement_caly";
constexpr const char *MORTAR_IN_AIR = "z_wybuch_mozdzierz_powietrze";

} // namespace

int EFXMgr::TestSegment(DV *pvFrom, DV *pvTo, HOBJECT hSkip, bool bSkipKind4, HOBJECT hSkip2,
                        bool bSkipKinds2And32, bool bSkipKind16, bool bSeeThrough) {
    if (!pvFrom || !pvTo) {
        return 0;
    }
    const DV vSpan = *pvTo - *pvFrom;
    if (std::fabs(vSpan.x) + std::fabs(vSpan.y) + std::fabs(vSpan.z) < MIN_SEGMENT) {
        return 0;
    }
    g_EffectHitSkips = {hSkip, hSkip2, bSkipKind4, bSkipKinds2And32, bSkipKind16};
    const strSegmentQuery query{pvFrom,      pvTo,  HitFilterEffect,      hSkip,
                                bSeeThrough, false, COARSE_SKIN_DISTANCE, false};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit) || !hit.hObject) {
        return 0;
    }
    *pvFrom = hit.vPoint;
    *pvTo = hit.vNormal;
    return hit.hObject->m_Type == OT_MESH ? 1 : 2;
}

// Glass and other see-through meshes do not hide a glow, nor does the user's own vehicle.
bool EFXMgr::IsGlowHidden(const DV &vCamera, const DV &vGlow) {
    const strSegmentQuery query{
        &vCamera, &vGlow, HitFilterMeshes, g_pGame->GetPlayerVehicle(), true, false, 0.0f, false};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit);
}

bool EFXMgr::DoesBombHit(const DV &vFrom, const DV &vTo) {
    const strSegmentQuery query{&vFrom, &vTo, HitFilterNoLadder,         nullptr,
                                false,  true, BOMB_COARSE_SKIN_DISTANCE, false};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit);
}

// Sand and coal throw up a burst of their own; any other described ground the one of cement.
const char *EFXMgr::GetMortarTemplate(HOBJECT hIgnore, const DV &vPoint) {
    const DV vBelow = vPoint - plat::AXIS_Y * MORTAR_GROUND_DEPTH;
    const strSegmentQuery query{&vPoint, &vBelow, HitFilterGround,      hIgnore,
                                false,   false,   COARSE_SKIN_DISTANCE, false};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit)) {
        return MORTAR_IN_AIR;
    }
    const strtexture *pTexture = g_Renderer.GetTexture(hit.Texture);
    if (!pTexture) {
        return MORTAR_IN_AIR;
    }
    const int32_t iSurface = pTexture->description.surface;
    return iSurface == SURFACE_SAND || iSurface == SURFACE_COAL ? MORTAR_IN_SAND : MORTAR_ON_GROUND;
}
