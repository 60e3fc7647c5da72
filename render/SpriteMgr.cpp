#include "render/SpriteMgr.h"

#include <algorithm>

#include "shell/Config.h"

ESpriteMgr g_SpriteMgr;

void ESpriteMgr::Init() {
    // TODO: empty the table of blocks and activate the manager.
}

void ESpriteMgr::ReleaseAll() {
    // TODO: free the blocks with their vertex buffers.
}

void ESpriteMgr::Update() {
    // TODO: test the sprites' visibility and fill the vertex buffers.
}

void ESpriteMgr::Render() {
    // TODO: draw the blocks.
}

void ESpriteMgr::AddSprite(HOBJECT hObject, const strObjectDesc *pDesc) {
    // TODO: load the texture and keep one block of sprites for each.
    strSingleSprite *const pSprite = std::ranges::find(m_Sprites, false, &strSingleSprite::m_bUsed);
    if (!g_Config.DrawSprites || pSprite == std::end(m_Sprites)) {
        return;
    }
    *pSprite = {.m_hOwner = hObject,
                .m_vPosition = pDesc->m_vPosition,
                .m_vScale = pDesc->m_vScale,
                .m_Orientation = pDesc->m_Orientation,
                .m_bUsed = true,
                .m_dwFlags = pDesc->m_dwFlags,
                .m_dwFlags2 = pDesc->m_dwFlags2};
    hObject->Object.pSprite = pSprite;
}

void ESpriteMgr::RemoveSprite(HOBJECT hObject) {
    if (strSingleSprite *pSprite = std::exchange(hObject->Object.pSprite, nullptr)) {
        pSprite->m_bUsed = false;
    }
}

void ESpriteMgr::SetPosition(HOBJECT hObject, const DV *pvPos) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_vPosition = *pvPos;
    }
}

void ESpriteMgr::SetOrientation(HOBJECT hObject, const EOrientation *pOrientation) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_Orientation = *pOrientation;
    }
}

void ESpriteMgr::SetScale(HOBJECT hObject, const DV *pvScale) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_vScale = *pvScale;
    }
}

void ESpriteMgr::SetColor(HOBJECT hObject, uint32_t dwColor) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_dwColor = dwColor;
    }
}

void ESpriteMgr::SetFlags(HOBJECT hObject, uint32_t dwFlags) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_dwFlags = dwFlags;
    }
}

void ESpriteMgr::SetFlags2(HOBJECT hObject, uint32_t dwFlags2) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_dwFlags2 = dwFlags2;
    }
}

void ESpriteMgr::GetPosition(HOBJECT hObject, DV *pvPos) const {
    if (const strSingleSprite *pSprite = hObject->Object.pSprite) {
        *pvPos = pSprite->m_vPosition;
    }
}

void ESpriteMgr::GetOrientation(HOBJECT hObject, EOrientation *pOrientation) const {
    if (const strSingleSprite *pSprite = hObject->Object.pSprite) {
        *pOrientation = pSprite->m_Orientation;
    }
}

void ESpriteMgr::GetScale(HOBJECT hObject, DV *pvScale) const {
    if (const strSingleSprite *pSprite = hObject->Object.pSprite) {
        *pvScale = pSprite->m_vScale;
    }
}
