// render/SpriteMgr.h: textured quads placed in the world, kept in blocks of one texture each so
// that a block's sprites of one blend kind are drawn with one call
#pragma once

#include <cstdint>

#include "platform/gfx/Ref.h"
#include "platform/gfx/States.h"
#include "platform/os/NoCopy.h"
#include "render/TextureID.h"
#include "world/Object.h"

namespace gfx {
class VertexBuffer;
} // namespace gfx

constexpr int MAX_SPRITES_IN_BLOCK = 640;
constexpr int MAX_SPRITE_TEXTURES = 1024;
constexpr int SPRITE_VERTEX_BYTES = 24;
constexpr uint32_t SPRITE_FVF = 0x142; // a position, a colour, one pair of coordinates

// The bits of the object's flags words that sprites read.
constexpr uint32_t SPRITE_FLAG_VISIBLE = 0x1;
constexpr uint32_t SPRITE_FLAG_OWN_AXES = 0x2;
constexpr uint32_t SPRITE_FLAG_TESTED_ONCE = 0x100; // its first visibility test stands
constexpr uint32_t SPRITE_FLAG_NO_DEPTH_TEST = 0x800;
constexpr uint32_t SPRITE_FLAG2_ADDITIVE = 0x1;
constexpr uint32_t SPRITE_FLAG2_MULTIPLY = 0x2;
constexpr uint32_t SPRITE_FLAG2_SKIP_BLOCK = 0x10;
constexpr uint32_t SPRITE_FLAG2_ALWAYS_VISIBLE = 0x20; // neither far nor behind hides it
constexpr uint32_t SPRITE_FLAG2_GROWS_WITH_DISTANCE = 0x400;

enum ESpritePass { SPRITE_ADDITIVE, SPRITE_MULTIPLY, SPRITE_NORMAL, SPRITE_PASSES };

struct strSprites;

// The blend, alpha-test and depth states that the passes of sprites and effects change, and
// put back after them.
struct strSavedSpriteStates {
    explicit strSavedSpriteStates(const gfx::RenderStates &render) : saved(render) {}
    void Restore(gfx::RenderStates *pRender) const;

    const gfx::RenderStates saved;
};

struct strSpriteVertex {
    float fX, fY, fZ;
    uint32_t dwColor; // ARGB
    float fU, fV;
};
static_assert(sizeof(strSpriteVertex) == SPRITE_VERTEX_BYTES);

struct strSingleSprite {
    HOBJECT m_hOwner = nullptr;
    DV m_vPosition;
    DV m_vScale; // x and y: the half-width and half-height factors
    EOrientation m_Orientation;
    uint32_t m_dwColor = 0xffffffff; // ARGB
    bool m_bUsed = false;
    DV m_vForward, m_vUp, m_vRight;
    uint32_t m_dwFlags = 0;
    uint32_t m_dwFlags2 = 0;
    float m_fVisibilityTimer = 0.0f; // seconds until the next test
    bool m_bVisible = false;
    strSprites *m_pBlock = nullptr;
};

// A block keeps the buffers that its first sprite chose, and is skipped while the last sprite
// added asked for it.
struct strSprites {
    bool m_bSkip = false;
    TextureID m_TextureID = NO_TEXTURE;
    strSingleSprite m_Sprites[MAX_SPRITES_IN_BLOCK];
    uint32_t m_dwUsed = 0;
    uint32_t m_dwQuads[SPRITE_PASSES] = {};
    gfx::Ref<gfx::VertexBuffer> m_pVB[SPRITE_PASSES]; // additive, multiply, normal
    strSprites *m_pPrev = nullptr;
    strSprites *m_pNext = nullptr;
};

// The setters and getters ignore an object that has no sprite.
class ESpriteMgr : plat::NoCopy {
public:
    ~ESpriteMgr();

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

    // The visibility test and the filling of the buffers, each frame, with what the camera gives.
    void UpdateVisibility(float fFrameTime, const DV &vCamera, const DV &vForward, float fFar);
    void FillBuffers(const DV &vCamera, const DV &vUp, const DV &vRight, float fFar);

    const strSprites *GetBlocks() const { return m_pBlocks; }
    bool IsActive() const { return m_bActive; }

private:
    strSprites *FindOrMakeBlock(TextureID id, uint32_t dwFlags2);
    void FillBlock(strSprites *pBlock, const DV &vCamera, const DV &vUp, const DV &vRight,
                   float fFar);
    void DrawPass(int iPass);

    strSprites *m_pBlocks = nullptr; // newest first
    strSprites *m_pByTexture[MAX_SPRITE_TEXTURES] = {};
    bool m_bActive = false;
};

extern ESpriteMgr g_SpriteMgr;
