// render/SpriteMgr.h: textured quads placed in the world
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "world/Object.h"

constexpr int MAX_SPRITES_IN_BLOCK = 640;

struct strSingleSprite {
    HOBJECT m_hOwner = nullptr;
    DV m_vPosition;
    DV m_vScale;
    EOrientation m_Orientation;
    uint32_t m_dwColor = 0xffffffff; // ARGB
    bool m_bUsed = false;
    uint32_t m_dwFlags = 0;
    uint32_t m_dwFlags2 = 0;
};

// The setters and getters ignore an object that has no sprite.
class ESpriteMgr : plat::NoCopy {
public:
    void Init();
    void ReleaseAll();
    void Update();
    void Render();

    void AddSprite(HOBJECT hObject, const strObjectDesc *pDesc); // may leave it without a sprite
    void RemoveSprite(HOBJECT hObject);

    void SetPosition(HOBJECT hObject, const DV *pvPos);
    void SetOrientation(HOBJECT hObject, const EOrientation *pOrientation);
    void SetScale(HOBJECT hObject, const DV *pvScale);
    void SetColor(HOBJECT hObject, uint32_t dwColor);
    void SetFlags(HOBJECT hObject, uint32_t dwFlags);
    void SetFlags2(HOBJECT hObject, uint32_t dwFlags2);

    void GetPosition(HOBJECT hObject, DV *pvPos) const;
    void GetOrientation(HOBJECT hObject, EOrientation *pOrientation) const;
    void GetScale(HOBJECT hObject, DV *pvScale) const;

private:
    strSingleSprite m_Sprites[MAX_SPRITES_IN_BLOCK];
};

extern ESpriteMgr g_SpriteMgr;
