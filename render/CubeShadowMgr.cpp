#include "render/CubeShadowMgr.h"

#include "world/Object.h"

ECubeShadowMgr g_CubeShadowMgr;

void ECubeShadowMgr::Init() {
    // TODO: create the cube maps and the water targets.
}

void ECubeShadowMgr::Release() {
    // TODO: release the cube maps and the water targets.
}

void ECubeShadowMgr::OnLostDevice() {
    // TODO: release the cube maps and the water targets.
}

void ECubeShadowMgr::OnResetDevice() {
    // TODO: create the cube maps and the water targets again.
}

void ECubeShadowMgr::Update() {
    // TODO: take the slots from lights that have not been drawn for a second.
}

void ECubeShadowMgr::RemoveLight(HOBJECT hLight) {
    for (HOBJECT &hSlot : m_hSlots) {
        if (hSlot == hLight) {
            hSlot = nullptr;
        }
    }
    hLight->m_pParams->m_bHasShadowSlot = false;
    hLight->m_pParams->m_iShadowSlot = NO_SHADOW_SLOT;
}

bool ECubeShadowMgr::AddLight(HOBJECT hLight) {
    if (!IsLive(hLight) || hLight->m_pParams->m_bHasShadowSlot) {
        return IsLive(hLight);
    }
    // TODO: draw the light's cube map into its slot.
    for (int i = 0; i < MAX_CUBE_SHADOWS; i++) {
        if (!IsLive(m_hSlots[i])) {
            m_hSlots[i] = hLight;
            hLight->m_pParams->m_bHasShadowSlot = true;
            hLight->m_pParams->m_iShadowSlot = i;
            hLight->m_pParams->m_bShadowValid = false;
            return true;
        }
    }
    return false;
}
