/*
 * Draws textured quads that stand in the world, each belonging to an object that points at its
 * slot. Slots live in fixed blocks, one block per texture, linked in a list and found by texture
 * number. Update first decides which sprites are visible and then writes their quads into the
 * blocks' vertex buffers; Render draws those buffers in three blend passes. Render therefore shows
 * what the last Update wrote, and changes made through the setters appear after the next one. Init
 * must run before either does anything, and ReleaseAll undoes it.
 */
#include "render/SpriteMgr.h"

#include <cmath>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "world/Engine.h"

ESpriteMgr g_SpriteMgr;

namespace {

// Indexed by ESpritePass, so the order must match that enum.
constexpr const char *VB_TAGS[SPRITE_PASSES] = {"AdditiveVB", "MultiplyVB", "NormalVB"};
constexpr float RETEST_SECONDS_PER_UNIT = 0.0001953125f; // a test every distance / 5120 s
constexpr float ALWAYS_VISIBLE_DISTANCE = 16000.0f;
// Six vertices for each of 640 sprites at 24 bytes, 92160 in all: room for a full block whose
// sprites all fall into one pass.
constexpr size_t SPRITE_VB_BYTES = size_t(MAX_SPRITES_IN_BLOCK) * 6 * SPRITE_VERTEX_BYTES;

// Additive wins when both bits are set, so a sprite is written in exactly one pass.
int PassOf(uint32_t dwFlags2) {
    if (dwFlags2 & SPRITE_FLAG2_ADDITIVE) {
        return SPRITE_ADDITIVE;
    }
    return dwFlags2 & SPRITE_FLAG2_MULTIPLY ? SPRITE_MULTIPLY : SPRITE_NORMAL;
}

// Tests a sprite again only when its timer has run out, and keeps the old answer until then. A new
// sprite's timer is 0, so it is tested at the first chance. With SPRITE_FLAG_TESTED_ONCE the timer
// no longer runs down, and the first answer stays for as long as the timer is above 0.
void TestVisibility(strSingleSprite *pSprite, float fFrameTime, const DV &vCamera,
                    const DV &vForward, float fFar) {
    if (!(pSprite->m_dwFlags & SPRITE_FLAG_TESTED_ONCE)) {
        pSprite->m_fVisibilityTimer -= fFrameTime;
    }
    if (pSprite->m_fVisibilityTimer > 0.0f) {
        return;
    }
    const DV vToCamera = vCamera - pSprite->m_vPosition;
    const float fDistance = plat::Length(vToCamera);
    // Near sprites are tested more often, since the view of them changes faster: 512 units away
    // gives 0.1 seconds, 5120 gives a full second.
    pSprite->m_fVisibilityTimer = fDistance * RETEST_SECONDS_PER_UNIT;
    // For a unit vForward, a sprite 10 units straight ahead gives a sum 9 long and passes, while
    // one 10 units behind gives 11 and is hidden.
    if (!(pSprite->m_dwFlags2 & SPRITE_FLAG2_ALWAYS_VISIBLE)) {
        // Behind the camera, by the length of a step along the view from the sprite.
        if (fDistance > fFar || plat::Length(vToCamera + vForward) > fDistance) {
            pSprite->m_bVisible = false;
            return;
        }
    }
    // Avoids a division by zero when the camera is exactly at the sprite; the dot product is then
    // 0 and the sprite is not visible. Otherwise -0.5 is the cosine of 120 degrees, so the sprite
    // must lie within 60 degrees of the view direction.
    const float fLength = fDistance == 0.0f ? 1.0f : fDistance;
    pSprite->m_bVisible = plat::Dot(vForward, vToCamera / fLength) < -0.5f;
}

// vU and vW are the half-extents up and to the right. The corners are a upper left, b upper right,
// d lower right and e lower left, and the two triangles a-b-d and d-e-a share the diagonal. There
// is no index buffer, so a and d are written twice.
void WriteQuad(strSpriteVertex *pQuad, const strSingleSprite &sprite, const DV &vU, const DV &vW) {
    const DV &p = sprite.m_vPosition;
    const uint32_t c = sprite.m_dwColor;
    const DV a = p + vU - vW, b = p + vU + vW, d = p + vW - vU, e = p - vU - vW;
    pQuad[0] = {a.x, a.y, a.z, c, 0.0f, 0.0f};
    pQuad[1] = {b.x, b.y, b.z, c, 1.0f, 0.0f};
    pQuad[2] = {d.x, d.y, d.z, c, 1.0f, 1.0f};
    pQuad[3] = pQuad[2];
    pQuad[4] = {e.x, e.y, e.z, c, 0.0f, 1.0f};
    pQuad[5] = pQuad[0];
}

} // namespace

// Copies the listed fields and leaves the rest of the live states alone. The cull mode is not
// among them, which is why Render sets it by itself at its end.
void strSavedSpriteStates::Restore(gfx::RenderStates *pRender) const {
    pRender->blendOp = saved.blendOp;
    pRender->bAlphaBlendEnable = saved.bAlphaBlendEnable;
    pRender->srcBlend = saved.srcBlend;
    pRender->destBlend = saved.destBlend;
    pRender->bAlphaTestEnable = saved.bAlphaTestEnable;
    pRender->uAlphaRef = saved.uAlphaRef;
    pRender->alphaFunc = saved.alphaFunc;
    pRender->bZEnable = saved.bZEnable;
    pRender->bZWriteEnable = saved.bZWriteEnable;
}

ESpriteMgr::~ESpriteMgr() {
    ReleaseAll();
}

void ESpriteMgr::Init() {
    ReleaseAll();
    m_bActive = true;
}

void ESpriteMgr::ReleaseAll() {
    // Unlinks each block before deleting it, so the list head never points at freed memory.
    while (strSprites *pBlock = m_pBlocks) {
        m_pBlocks = pBlock->m_pNext;
        for (int iPass = 0; iPass < SPRITE_PASSES; ++iPass) {
            if (pBlock->m_pVB[iPass]) {
                g_Debug.RemoveAllocation(VB_TAGS[iPass]);
            }
        }
        for (strSingleSprite &sprite : pBlock->m_Sprites) {
            // The owners outlive the blocks, so their pointers are cleared; a later setter or
            // RemoveSprite then finds no sprite instead of a freed slot.
            if (sprite.m_bUsed && sprite.m_hOwner) {
                sprite.m_hOwner->Object.pSprite = nullptr;
            }
        }
        delete pBlock;
        g_Debug.RemoveAllocation("strSprites");
    }
    // The table points at the same blocks as the list, so both have to be emptied together.
    std::fill(std::begin(m_pByTexture), std::end(m_pByTexture), nullptr);
    m_bActive = false;
}

// Returns the one block of a texture, making it on first use. Null means that the number does not
// fit the table, and AddSprite then leaves the object without a sprite. A block stays until
// ReleaseAll, even when its last sprite has gone.
strSprites *ESpriteMgr::FindOrMakeBlock(TextureID id, uint32_t dwFlags2) {
    if (id < MAX_SPRITE_TEXTURES && m_pByTexture[id]) {
        return m_pByTexture[id];
    }
    if (id >= MAX_SPRITE_TEXTURES) {
        g_Console.Printf("Sprite texture %u is past the table of %i", id, MAX_SPRITE_TEXTURES);
        return nullptr;
    }
    auto *pBlock = new strSprites();
    g_Debug.AddAllocation("strSprites");
    pBlock->m_TextureID = id;
    pBlock->m_pNext = m_pBlocks;
    if (m_pBlocks) {
        m_pBlocks->m_pPrev = pBlock;
    }
    m_pBlocks = pBlock;
    m_pByTexture[id] = pBlock;

    // The first sprite decides which buffers the block ever has.
    const int iPass = (dwFlags2 & SPRITE_FLAG2_ADDITIVE)   ? SPRITE_ADDITIVE
                      : (dwFlags2 & SPRITE_FLAG2_MULTIPLY) ? SPRITE_MULTIPLY
                                                           : SPRITE_NORMAL;
    // A first sprite with both blend bits gets both buffers. The normal buffer is made only when
    // neither bit is set, so a block begun by an additive sprite has nowhere to put a normal one,
    // and FillBlock passes over such a sprite.
    const bool bWanted[SPRITE_PASSES] = {(dwFlags2 & SPRITE_FLAG2_ADDITIVE) != 0,
                                         (dwFlags2 & SPRITE_FLAG2_MULTIPLY) != 0,
                                         iPass == SPRITE_NORMAL};
    for (int i = 0; i < SPRITE_PASSES; ++i) {
        // Without a device, or when creation fails, the entry stays null; FillBlock and DrawPass
        // both skip a null buffer.
        if (bWanted[i] && g_pD3DInterface) {
            pBlock->m_pVB[i] = g_pD3DInterface->CreateVertexBuffer(VB_TAGS[i], SPRITE_VB_BYTES);
            if (pBlock->m_pVB[i]) {
                g_Debug.AddAllocation(VB_TAGS[i]);
            }
        }
    }
    return pBlock;
}

void ESpriteMgr::AddSprite(HOBJECT hObject, const strObjectDesc *pDesc) {
    // Cleared first, so that each early return below leaves the object plainly without a sprite.
    hObject->Object.pSprite = nullptr;
    if (!g_Config.DrawSprites) {
        return;
    }
    // A sprite without a texture name shares the untextured block.
    const TextureID id = g_Renderer.GetTextureID(pDesc->m_szFileName);
    strSprites *pBlock = FindOrMakeBlock(id, pDesc->m_dwFlags2);
    if (!pBlock) {
        return;
    }
    // Takes the first free slot, so slots given back by RemoveSprite are used again. Slots never
    // move, which keeps the pointers held by objects valid.
    strSingleSprite *pSprite =
        std::ranges::find(pBlock->m_Sprites, false, &strSingleSprite::m_bUsed);
    // All 640 slots of this texture are taken; the object goes without a sprite.
    if (pSprite == std::end(pBlock->m_Sprites)) {
        return;
    }
    const EOrientation &orientation = pDesc->m_Orientation;
    *pSprite = {.m_hOwner = hObject,
                .m_vPosition = pDesc->m_vPosition,
                .m_vScale = pDesc->m_vScale,
                .m_Orientation = orientation,
                .m_bUsed = true,
                .m_vForward = orientation.m_vForward,
                .m_vUp = orientation.m_vUp,
                .m_vRight = orientation.m_vRight,
                .m_dwFlags = pDesc->m_dwFlags,
                .m_dwFlags2 = pDesc->m_dwFlags2,
                .m_pBlock = pBlock};
    // The assignment above also resets the fields it does not name: colour to opaque white, timer
    // to 0 and not visible. Nothing of the slot's former sprite carries over.
    ++pBlock->m_dwUsed;
    hObject->Object.pSprite = pSprite;
    pBlock->m_bSkip = (pDesc->m_dwFlags2 & SPRITE_FLAG2_SKIP_BLOCK) != 0;
}

void ESpriteMgr::RemoveSprite(HOBJECT hObject) {
    // The exchange empties the object's pointer in the same step, so a second call does nothing
    // and m_dwUsed is not lowered twice.
    if (strSingleSprite *pSprite = std::exchange(hObject->Object.pSprite, nullptr)) {
        pSprite->m_bUsed = false;
        pSprite->m_hOwner = nullptr;
        if (pSprite->m_pBlock && pSprite->m_pBlock->m_dwUsed > 0) {
            --pSprite->m_pBlock->m_dwUsed;
        }
    }
}

void ESpriteMgr::UpdateVisibility(float fFrameTime, const DV &vCamera, const DV &vForward,
                                  float fFar) {
    for (strSprites *pBlock = m_pBlocks; pBlock; pBlock = pBlock->m_pNext) {
        for (strSingleSprite &sprite : pBlock->m_Sprites) {
            if (sprite.m_bUsed) {
                TestVisibility(&sprite, fFrameTime, vCamera, vForward, fFar);
            }
        }
    }
}

// Rewrites the block's buffers from the start, packing the quads to draw without gaps. The
// camera's up and right vectors turn a quad to face the view, unless the sprite has
// SPRITE_FLAG_OWN_AXES and uses its own.
void ESpriteMgr::FillBlock(strSprites *pBlock, const DV &vCamera, const DV &vUp, const DV &vRight,
                           float fFar) {
    for (int iPass = 0; iPass < SPRITE_PASSES; ++iPass) {
        // Set to zero before the buffer is looked at, so DrawPass sees no quads for a pass without
        // one.
        pBlock->m_dwQuads[iPass] = 0;
        gfx::VertexBuffer *pVB = pBlock->m_pVB[iPass].Get();
        if (!pVB) {
            continue;
        }
        strSpriteVertex *pVertices = pVB->Lock<strSpriteVertex>().data();
        for (const strSingleSprite &sprite : pBlock->m_Sprites) {
            if (pBlock->m_dwQuads[iPass] >= MAX_SPRITES_IN_BLOCK) {
                break;
            }
            if (!sprite.m_bUsed || !sprite.m_bVisible ||
                !(sprite.m_dwFlags & SPRITE_FLAG_VISIBLE) || PassOf(sprite.m_dwFlags2) != iPass) {
                continue;
            }
            // Distance is checked again each frame, because m_bVisible may date from a test some
            // time ago.
            const float fDistance = plat::Distance(vCamera, sprite.m_vPosition);
            const bool bAlways = sprite.m_dwFlags2 & SPRITE_FLAG2_ALWAYS_VISIBLE;
            if (fDistance > (bAlways ? ALWAYS_VISIBLE_DISTANCE : fFar)) {
                continue;
            }
            // Half the scale goes to each side of the position: a scale of 10 gives a quad 10
            // wide. The growing factor joins on without a jump, as 0.05 * sqrt(100) is also 0.5;
            // at a distance of 400 it is 1.0, twice the size.
            float f = 0.5f;
            if ((sprite.m_dwFlags2 & SPRITE_FLAG2_GROWS_WITH_DISTANCE) && fDistance > 100.0f) {
                f = 0.05f * std::sqrt(fDistance);
            }
            const bool bOwn = sprite.m_dwFlags & SPRITE_FLAG_OWN_AXES;
            const DV vU = (bOwn ? sprite.m_vUp : vUp) * (sprite.m_vScale.y * f);
            const DV vW = (bOwn ? sprite.m_vRight : vRight) * (sprite.m_vScale.x * f);
            WriteQuad(pVertices + size_t(pBlock->m_dwQuads[iPass]) * 6, sprite, vU, vW);
            ++pBlock->m_dwQuads[iPass];
        }
        pVB->Unlock();
    }
}

void ESpriteMgr::FillBuffers(const DV &vCamera, const DV &vUp, const DV &vRight, float fFar) {
    for (strSprites *pBlock = m_pBlocks; pBlock; pBlock = pBlock->m_pNext) {
        // An empty block keeps its old quad counts here, so DrawPass has to test m_dwUsed as well.
        if (pBlock->m_dwUsed > 0) {
            FillBlock(pBlock, vCamera, vUp, vRight, fFar);
        }
    }
}

void ESpriteMgr::Update() {
    if (!m_bActive || !g_Config.DrawSprites) {
        return;
    }
    const DV &vCamera = g_Camera.GetPosition();
    // Visibility comes first, because FillBuffers reads the flags that it sets.
    UpdateVisibility(g_Engine.GetFrameTime(), vCamera, g_Camera.GetForward(), g_Camera.GetFarZ());
    FillBuffers(vCamera, g_Camera.GetUp(), g_Camera.GetRight(), g_Camera.GetFarZ());
}

// Draws one pass of every block that has quads for it. The caller has checked the device and set
// the blend states.
void ESpriteMgr::DrawPass(int iPass) {
    gfx::Device &device = *g_pD3DInterface;
    for (strSprites *pBlock = m_pBlocks; pBlock; pBlock = pBlock->m_pNext) {
        if (pBlock->m_bSkip || pBlock->m_dwUsed == 0 || pBlock->m_dwQuads[iPass] == 0 ||
            !pBlock->m_pVB[iPass]) {
            continue;
        }
        // The first slot of the block decides the depth test for all of its sprites, since they go
        // out in one call.
        device.EditRenderStates().bZEnable =
            !(pBlock->m_Sprites[0].m_dwFlags & SPRITE_FLAG_NO_DEPTH_TEST);
        g_Renderer.SetTexture(0, pBlock->m_TextureID);
        device.SetStreamSource(pBlock->m_pVB[iPass].Get(), SPRITE_VERTEX_BYTES);
        device.SetProgram(nullptr);
        device.SetFvf(SPRITE_FVF);
        // Two triangles per quad, counted from this frame's fill, so vertices left further on from
        // a fuller frame are not drawn.
        device.DrawPrimitive(gfx::Primitive::TriangleList, 0,
                             2 * static_cast<int>(pBlock->m_dwQuads[iPass]));
    }
}

void ESpriteMgr::Render() {
    if (!m_bActive || !g_Config.DrawSprites || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    // Has to be a copy: EditRenderStates gives the live states, which the lines below change.
    const gfx::RenderStates saved = device.GetState().render;
    gfx::RenderStates &render = device.EditRenderStates();
    render.cullMode = gfx::Cull::None;
    render.bZWriteEnable = false;
    // The vertices are already in world space, so the world matrix must be the identity.
    device.EditTransforms().matWorld = plat::Mat4();
    for (int iStage = 1; iStage <= 4; ++iStage) {
        device.EditTextureStage(iStage) = {};
    }

    using gfx::StageArg;
    using gfx::StageOp;
    struct strPassStates {
        gfx::Combiner color, alpha;
        gfx::Blend src, dest;
        bool bAlphaTest;
    };
    // In the order of ESpritePass. Additive adds the squared source colour to the screen, multiply
    // scales the screen by the texture colour and takes no vertex colour, and normal blends by
    // alpha. Additive sprites keep the alpha test that was set before Render.
    const strPassStates PASSES[SPRITE_PASSES] = {
        {{StageOp::Modulate, StageArg::Texture, StageArg::Current},
         {StageOp::Modulate, StageArg::Texture, StageArg::Diffuse},
         gfx::Blend::SrcColor,
         gfx::Blend::One,
         saved.bAlphaTestEnable},
        {{StageOp::SelectArg1, StageArg::Texture, StageArg::Current},
         {StageOp::Modulate, StageArg::Texture, StageArg::Diffuse},
         gfx::Blend::Zero,
         gfx::Blend::SrcColor,
         false},
        {{StageOp::Modulate, StageArg::Texture, StageArg::Diffuse},
         {StageOp::Modulate, StageArg::Texture, StageArg::Current},
         gfx::Blend::SrcAlpha,
         gfx::Blend::InvSrcAlpha,
         false},
    };
    for (int iPass = 0; iPass < SPRITE_PASSES; ++iPass) {
        const strPassStates &pass = PASSES[iPass];
        device.EditTextureStage(0) = {pass.color, pass.alpha};
        render.bAlphaBlendEnable = true;
        render.srcBlend = pass.src;
        render.destBlend = pass.dest;
        render.blendOp = gfx::BlendOp::Add;
        render.bAlphaTestEnable = pass.bAlphaTest;
        if (iPass == SPRITE_NORMAL) {
            render.uAlphaRef = 0;
        }
        DrawPass(iPass);
    }

    // Also puts back bZEnable, which DrawPass changes for each block.
    strSavedSpriteStates(saved).Restore(&render);
    render.cullMode = gfx::Cull::CounterClockwise;
}

void ESpriteMgr::SetPosition(HOBJECT hObject, const DV *pvPos) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_vPosition = *pvPos;
    }
}

// The orientation is kept twice: GetOrientation reads the whole one, FillBlock the separate axes.
// Both have to change together.
void ESpriteMgr::SetOrientation(HOBJECT hObject, const EOrientation *pOrientation) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_Orientation = *pOrientation;
        pSprite->m_vForward = pOrientation->m_vForward;
        pSprite->m_vUp = pOrientation->m_vUp;
        pSprite->m_vRight = pOrientation->m_vRight;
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

// A change of blend bits moves the sprite to another pass, but the block gets no new buffer for
// it. If the block lacks that buffer, the sprite is not drawn.
void ESpriteMgr::SetFlags2(HOBJECT hObject, uint32_t dwFlags2) {
    if (strSingleSprite *pSprite = hObject->Object.pSprite) {
        pSprite->m_dwFlags2 = dwFlags2;
    }
}

// Without a sprite the output is left untouched, here and in the two getters below, so the caller
// should give it a value first.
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
