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
    // TODO: free the light's slot.
    hLight->m_pParams->m_bHasShadowSlot = false;
}
