// The drawing side of the effect manager: sprite colours from their keys, sprites gathered by
// texture into one buffer each and drawn in three blends, spark streaks in one shared buffer,
// and the quads of distorting sprites, which the post-processing draws into its distortion
// target.
#include "render/FXMgr.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace {

// Where age a lies among the keys: key i and the fraction t of the way to key i + 1, or the last
// key alone once a is past every key time.
struct strKeySpan {
    uint32_t i = 0;
    float t = 0.0f;
    bool bPastLast = false;
};

// The arrays hold MAX_FX_KEYS entries, so a larger count in an effect must not drive the index
// past their end.
uint32_t KeysInUse(uint32_t dwCount) {
    return std::min<uint32_t>(dwCount, MAX_FX_KEYS);
}

// Needs a count of at least one, since the fall-through subtracts one from it; GetAlpha and
// GetColor come here only with three or more. With times 0, 0.25 and 1, an age of 0.4 skips key 0
// and gives i = 1 and t = (0.4 - 0.25) / 0.75 = 0.2.
strKeySpan FindKeySpan(const float (&times)[MAX_FX_KEYS], uint32_t dwCount, float a) {
    for (uint32_t i = 0; i + 1 < dwCount; i++) {
        if (times[i + 1] > a) {
            // The length can be zero only for i = 0. For a later key, the failed test of the step
            // before means times[i] is not above the age, so the next time is strictly greater.
            const float fLength = times[i + 1] - times[i];
            return {i, fLength != 0.0f ? (a - times[i]) / fLength : 0.0f, false};
        }
    }
    return {dwCount - 1, 0.0f, true};
}

// 0 at the start of the life, 1 at its end.
float Age(const strFX &fx) {
    return 1.0f - fx.m_fLifeFraction;
}

uint32_t ToAlphaByte(float fAlpha) {
    // Clamping comes before the cast because converting a negative float to unsigned is undefined,
    // and anything above 255 would lose its high bits in the shift. The fraction is cut: 127.9
    // becomes 0x7F000000.
    return static_cast<uint32_t>(std::clamp(fAlpha, 0.0f, 255.0f)) << 24;
}

// Room for 640 quads of six vertices, a little above MAX_FX_BUCKET_QUADS, so a bucket that stops
// at its quad limit stays inside its buffer.
constexpr size_t FX_BUFFER_BYTES = size_t(FX_BUCKET_VERTICES) * SPRITE_VERTEX_BYTES;
constexpr uint32_t MAX_DISTORTION_TRIANGLES = FX_BUCKET_VERTICES / 3;
constexpr float GLOW_NEAR_DISTANCE = 100.0f;
constexpr uint32_t SPARK_OLD_COLOR = 0xFFBA4200;
constexpr uint32_t SPARK_YOUNG_COLOR = 0xFFA07060;
constexpr float SPARK_WIDTH = 0.015f;
constexpr float SPARK_TIP = 0.04f;

// The values are what strFXBucket::dwBlendMode stores. FX_BLEND_MODE_NONE must stay different from
// all three, so that a bucket nobody has written matches no pass in DrawSprites.
enum EFXBlendMode : uint32_t { FX_MODE_ADDITIVE, FX_MODE_MULTIPLY, FX_MODE_NORMAL };

uint32_t BlendModeOf(const strFX &fx) {
    // Additive wins when both flags are set.
    if (fx.m_dwBlendFlags & FX_BLEND_ADDITIVE) {
        return FX_MODE_ADDITIVE;
    }
    return fx.m_dwBlendFlags & FX_BLEND_MULTIPLY ? FX_MODE_MULTIPLY : FX_MODE_NORMAL;
}

// u runs left to right and v top to bottom; an animated sprite shows one cell of a sheet of 8
// columns and 4 rows, read row by row.
struct strTextureWindow {
    float fLeft = 0.0f, fTop = 0.0f, fRight = 1.0f, fBottom = 1.0f;
};

// Moves the animation clock as well as returning the cell, so it must run once per sprite and
// frame; a second call would play the sheet at double speed. Sprites without a sheet get the whole
// texture and their clock is left alone.
strTextureWindow AdvanceSheet(strFX *pFX, float dt) {
    strTextureWindow window;
    if (!pFX->Animated_Sprite_Texture) {
        return window;
    }
    pFX->m_fAnimationTime += dt;
    // Subtracting keeps the overshoot, so the pace does not drift: with a cycle of 1, a time of
    // 0.98 plus a step of 0.05 goes on at 0.03.
    if (pFX->m_fAnimationTime >= pFX->m_fCycle) {
        pFX->m_fAnimationTime -= pFX->m_fCycle;
    }
    const float fFrames =
        pFX->m_fFrameDuration > 0.0f ? pFX->m_fAnimationTime / pFX->m_fFrameDuration : 0.0f;
    // A very small frame duration can make the quotient huge or infinite, and casting such a float
    // to int is undefined, hence the finite test and the clamp first.
    int iFrame = std::isfinite(fFrames) ? static_cast<int>(std::clamp(fFrames, 0.0f, 1e6f)) : 0;
    if (iFrame > 32) {
        iFrame %= 32;
    }
    // Cells are 1/8 wide and 1/4 high. Frame 10 is column 2 of row 1, so u runs from 0.25 to 0.375
    // and v from 0.25 to 0.5.
    window.fLeft = static_cast<float>(iFrame % 8) * 0.125f;
    window.fRight = window.fLeft + 0.125f;
    window.fTop = static_cast<float>(iFrame / 8) * 0.25f;
    window.fBottom = window.fTop + 0.25f;
    return window;
}

// The two half axes of a sprite's quad: up and across.
void QuadAxes(const strFX &fx, const DV &vCameraUp, const DV &vCameraRight, DV *pvA, DV *pvB) {
    // These are half sizes, so a draw scale of 1 gives a quad one unit across. A distant glow
    // grows with the square root of its distance and so shrinks more slowly on screen. The two
    // formulas meet at the threshold: at 100 the root gives 10 * 0.1 * 0.5 = 0.5, and at 400 it
    // gives 1.0, twice the size.
    float h = 0.5f;
    if ((fx.m_dwRenderFlags & FX_RENDER_GLOW) && fx.m_fCameraDistance > GLOW_NEAR_DISTANCE) {
        h = std::sqrt(fx.m_fCameraDistance) * 0.1f * 0.5f;
    }
    const float fUp = h * fx.m_vDrawScale.y;
    const float fAcross = h * fx.m_vDrawScale.x;
    // The effect's own axes take precedence over Flat_Rotation, which lays the quad in the world's
    // xz plane. Without either, the camera's axes turn the quad to face the viewer.
    if (fx.m_dwRenderFlags & FX_RENDER_OWN_AXES) {
        *pvA = fx.m_vUp * fUp;
        *pvB = fx.m_vRight * fAcross;
    } else if (fx.Flat_Rotation) {
        *pvA = DV(fUp, 0.0f, 0.0f);
        *pvB = DV(0.0f, 0.0f, fAcross);
    } else {
        *pvA = vCameraUp * fUp;
        *pvB = vCameraRight * fAcross;
    }
}

// Writes two separate triangles, top left, top right, bottom right and then bottom right, bottom
// left, top left, because the quads are drawn as a plain list without indices. WriteDistortionQuad
// relies on this corner order for its own texture coordinates.
void WriteQuad(strSpriteVertex *pQuad, const DV &p, const DV &a, const DV &b, uint32_t dwColor,
               const strTextureWindow &w) {
    const DV vTopLeft = p + a - b, vTopRight = p + a + b, vBottomRight = p - a + b,
             vBottomLeft = p - a - b;
    pQuad[0] = {vTopLeft.x, vTopLeft.y, vTopLeft.z, dwColor, w.fLeft, w.fTop};
    pQuad[1] = {vTopRight.x, vTopRight.y, vTopRight.z, dwColor, w.fRight, w.fTop};
    pQuad[2] = {vBottomRight.x, vBottomRight.y, vBottomRight.z, dwColor, w.fRight, w.fBottom};
    pQuad[3] = pQuad[2];
    pQuad[4] = {vBottomLeft.x, vBottomLeft.y, vBottomLeft.z, dwColor, w.fLeft, w.fBottom};
    pQuad[5] = pQuad[0];
}

// A distortion quad shows the whole normal texture, as strong as the sprite is opaque; an
// additive sprite has no alpha to speak of, so its brightness stands in.
uint32_t DistortionColor(const strFX &fx) {
    uint32_t dwAlpha = fx.m_dwColor >> 24;
    if (fx.m_dwBlendFlags & FX_BLEND_ADDITIVE) {
        const uint32_t r = (fx.m_dwColor >> 16) & 0xff, g = (fx.m_dwColor >> 8) & 0xff,
                       b = fx.m_dwColor & 0xff;
        // An additive orange of red 255, green 128 and blue 0 gives 383 / 3 = 127. The colour
        // returned is white, so multiplying by it leaves the normals in the texture unchanged and
        // only the alpha carries the strength.
        dwAlpha = (r + g + b) / 3;
    }
    return (dwAlpha << 24) | 0xFFFFFF;
}

// Gives null without a device. Callers store the result as it is, and the writing and drawing code
// tests the buffer before using it.
gfx::Ref<gfx::VertexBuffer> MakeBuffer(const char *szName, size_t uBytes) {
    return g_pD3DInterface ? g_pD3DInterface->CreateVertexBuffer(szName, uBytes) : nullptr;
}

// Alpha blending of a fixed-function triangle list of sprite vertices, without depth writes.
void SetSpriteStates(gfx::Device &device) {
    // Both sides must show, since a quad with its own axes can face away from the camera. Callers
    // save the render states before this call, restore them afterwards and switch culling back on
    // themselves.
    g_RenderStateCache.SetCulling(false);
    gfx::RenderStates &render = device.EditRenderStates();
    render.bZWriteEnable = false;
    // The vertices are already built from world positions, so no object transform from an earlier
    // draw may remain.
    device.EditTransforms().matWorld = plat::Mat4();
    // Combiners left on the later stages would otherwise go on altering the result of stage 0.
    for (int iStage = 1; iStage <= 4; ++iStage) {
        device.EditTextureStage(iStage) = {};
    }
    render.bAlphaBlendEnable = true;
    render.uAlphaRef = 0;
    render.bAlphaTestEnable = false;
    render.alphaFunc = gfx::Compare::GreaterEqual;
    render.blendOp = gfx::BlendOp::Add;
    device.SetProgram(nullptr);
    device.SetFvf(SPRITE_FVF);
}

} // namespace

// With no key or one key, the alpha is Alpha[0] for the whole life. From three keys on, the key
// times count, and the last key's value holds once its time has passed.
uint32_t EFXMgr::GetAlpha(const strFX *pFX) const {
    const uint32_t dwCount = KeysInUse(pFX->dwAlpha);
    const float a = Age(*pFX);
    if (dwCount < 2) {
        return ToAlphaByte(pFX->Alpha[0]);
    }
    // Two keys run over the whole life, whatever their times say.
    if (dwCount == 2) {
        return ToAlphaByte(LerpClamped(pFX->Alpha[0], pFX->Alpha[1], a));
    }
    const strKeySpan span = FindKeySpan(pFX->Alpha_Time, dwCount, a);
    if (span.bPastLast) {
        return ToAlphaByte(pFX->Alpha[span.i]);
    }
    return ToAlphaByte(LerpClamped(pFX->Alpha[span.i], pFX->Alpha[span.i + 1], span.t));
}

uint32_t EFXMgr::GetColor(const strFX *pFX) const {
    const uint32_t dwCount = KeysInUse(pFX->dwColor);
    const float a = Age(*pFX);
    // Keys are turned into packed colours first and blended in that form. CollectSprites ORs the
    // result with GetAlpha, so the top byte has to stay clear.
    const auto key = [pFX](uint32_t i) { return VectorToColor(&pFX->Color[i], false); };
    if (dwCount < 2) {
        return key(0);
    }
    if (dwCount == 2) {
        return LerpColor(key(0), key(1), a);
    }
    const strKeySpan span = FindKeySpan(pFX->Color_Time, dwCount, a);
    if (span.bPastLast) {
        return key(span.i);
    }
    return LerpColor(key(span.i), key(span.i + 1), span.t);
}

// Needs a device; DrawSprites and DrawDistortion both return early without one.
void EFXMgr::BindTexture(TextureID id) {
    if (g_Renderer.GetTexture(id)) {
        g_Renderer.SetTexture(0, id);
        return;
    }
    // An effect whose texture failed draws in its colours alone.
    if (!m_pBlankTexture && g_pD3DInterface) {
        // Made on first need and kept. Every byte is 0xff, so modulating by this texel returns the
        // vertex colour and alpha unchanged.
        m_pBlankTexture = g_pD3DInterface->CreateTexture("FX blank", {1, 1});
        if (m_pBlankTexture) {
            gfx::Surface &surface = *m_pBlankTexture->GetSurface();
            std::ranges::fill(surface.Lock(), std::byte{0xff});
            surface.Unlock();
        }
    }
    g_pD3DInterface->SetTexture(0, m_pBlankTexture);
}

// Finds the record by name, ignoring case, or takes the next one. Records sit in a fixed array and
// never move, so an effect can keep the pointer in m_pDistortion.
strFXDistortion *EFXMgr::GetDistortionNormal(const char *szTexture) {
    if (!szTexture || !*szTexture) {
        return nullptr;
    }
    for (uint32_t i = 0; i < m_dwDistortions; i++) {
        if (CompareNoCase(m_Distortions[i].name, szTexture) == 0) {
            return &m_Distortions[i];
        }
    }
    if (m_dwDistortions >= MAX_DISTORTION_NORMALS) {
        g_Console.Print("Error: Trying to exceed MAX_DISTORTION_NORMALS!");
        return nullptr;
    }
    // The record counts as taken even if its buffer cannot be made. Later requests for the name
    // find it again without another try, and WriteDistortionQuad then refuses its quads.
    strFXDistortion &record = m_Distortions[m_dwDistortions++];
    record = {};
    CopyCut(record.name, szTexture);
    record.pVB = MakeBuffer("FX distortion", FX_BUFFER_BYTES);
    record.texture = g_Renderer.GetTextureID(szTexture);
    return &record;
}

// The buffers are made again by PrepareRender when a bucket next has sprites. The item pointers
// are cleared too, since they point into the effect table.
void EFXMgr::ReleaseBuckets() {
    for (strFXBucket &bucket : m_Buckets) {
        bucket.pVB = nullptr;
        bucket.dwItems = bucket.dwQuads = 0;
        std::ranges::fill(bucket.items, nullptr);
        bucket.dwBlendMode = FX_BLEND_MODE_NONE;
    }
}

// An effect that still points at a record finds no buffer in it and writes nothing, until the
// record is handed out again.
void EFXMgr::ReleaseDistortionNormals() {
    for (strFXDistortion &record : m_Distortions) {
        record = {};
    }
    m_dwDistortions = 0;
}

void EFXMgr::CollectSprites() {
    // Slot 0 is the placeholder returned for refused starts and must never be drawn.
    for (unsigned uSlot = 1; uSlot < MAX_FX; uSlot++) {
        strFX &fx = m_Effects[uSlot];
        if (!fx.m_bUsed) {
            continue;
        }
        // Blood drops keep the colour they started with.
        if (fx.m_iType == FX_SPRITE) {
            fx.m_dwColor = GetColor(&fx) | GetAlpha(&fx);
        }
        if (fx.m_iType != FX_SPRITE && fx.m_iType != FX_BLOOD_DROP) {
            continue;
        }
        if (fx.m_fCameraDistance > fx.m_fFarDistance) {
            m_iDrawnCount--;
            continue;
        }
        const bool bGlowHidden = (fx.m_dwRenderFlags & FX_RENDER_GLOW) && !fx.m_bGlowVisible;
        // The texture id indexes m_Buckets directly, so an id outside the table has to be dropped
        // here.
        if (fx.m_bShown && !bGlowHidden && fx.m_Texture < MAX_SPRITE_TEXTURES) {
            strFXBucket &bucket = m_Buckets[fx.m_Texture];
            // A full bucket silently drops the rest. Slots are walked in ascending order, so the
            // effects in higher slots are the ones left out.
            if (bucket.dwItems < MAX_FX_BUCKET_ITEMS) {
                bucket.items[bucket.dwItems++] = &fx;
            }
        }
    }
}

// Copies the corners of a quad WriteQuad has just written into the sprite's distortion record. A
// true result tells WriteBucket to stop filling its bucket; a refused quad returns false, so the
// ordinary sprites carry on.
bool EFXMgr::WriteDistortionQuad(strFX *pFX, const strSpriteVertex *pQuad) {
    strFXDistortion &record = *pFX->m_pDistortion;
    // The first quad of a frame locks the buffer and starts the count again. The lock stays open
    // across buckets, because sprites with different textures can share one normal texture;
    // PrepareRender closes it.
    if (!record.bLocked && record.pVB) {
        record.dwTriangles = 0;
        record.pData = record.pVB->Lock<strSpriteVertex>().data();
        record.bLocked = true;
    }
    // The buffer holds 1280 triangles, whatever the buckets that write into it.
    if (!record.bLocked || record.dwTriangles + 2 > MAX_DISTORTION_TRIANGLES) {
        return false;
    }
    // The corners follow the order of WriteQuad but span the full texture, so an animated sprite's
    // sheet cell does not apply to its distortion.
    constexpr float U[6] = {0, 1, 1, 1, 0, 0};
    constexpr float V[6] = {0, 0, 1, 1, 1, 0};
    strSpriteVertex *pOut = record.pData + record.dwTriangles * 3;
    const uint32_t dwColor = DistortionColor(*pFX);
    for (int i = 0; i < 6; i++) {
        pOut[i] = {pQuad[i].fX, pQuad[i].fY, pQuad[i].fZ, dwColor, U[i], V[i]};
    }
    record.dwTriangles += 2;
    return record.dwTriangles >= MAX_FX_BUCKET_QUADS;
}

// PrepareRender must have made the buffer and set dwQuads to 0 first, because quads are appended
// at that count.
void EFXMgr::WriteBucket(strFXBucket *pBucket, const DV &vCameraUp, const DV &vCameraRight) {
    strSpriteVertex *pVertices = pBucket->pVB->Lock<strSpriteVertex>().data();
    for (uint32_t i = 0; i < pBucket->dwItems; i++) {
        strFX &fx = *pBucket->items[i];
        // Sprites behind the point where the loop stops do not advance their animation in this
        // frame.
        const strTextureWindow window = AdvanceSheet(&fx, m_fTimeStep);
        if (fx.m_fCameraDistance > fx.m_fFarDistance) {
            continue;
        }
        // The bucket goes out in one draw call and can have only one blend. If a normal sprite is
        // followed by an additive one, both are drawn additive.
        pBucket->dwBlendMode = BlendModeOf(fx);
        DV a, b;
        QuadAxes(fx, vCameraUp, vCameraRight, &a, &b);
        strSpriteVertex *pQuad = pVertices + pBucket->dwQuads * 6;
        WriteQuad(pQuad, fx.m_vDrawPosition, a, b, fx.m_dwColor, window);
        pBucket->dwQuads++;
        const bool bDistortionFull = fx.m_pDistortion && WriteDistortionQuad(&fx, pQuad);
        if (pBucket->dwQuads >= MAX_FX_BUCKET_QUADS || bDistortionFull) {
            break;
        }
    }
    pBucket->pVB->Unlock();
}

// Must run before Render and DrawDistortion, which only draw what is in the buffers. Sprites are
// collected first because that step sets the colours that WriteBucket then copies into the
// vertices.
void EFXMgr::PrepareRender() {
    CollectSprites();
    const DV vCameraRight = g_Camera.GetRight();
    const DV vCameraUp = g_Camera.GetUp();
    for (strFXBucket &bucket : m_Buckets) {
        // Cleared for empty buckets as well, since DrawSprites goes by this count and would
        // otherwise repeat the quads of an earlier frame.
        bucket.dwQuads = 0;
        if (bucket.dwItems == 0) {
            continue;
        }
        if (!bucket.pVB) {
            bucket.pVB = MakeBuffer("FX sprites", FX_BUFFER_BYTES);
        }
        if (bucket.pVB) {
            WriteBucket(&bucket, vCameraUp, vCameraRight);
        }
    }
    // Only now are all buckets done, so no further quad can arrive for a record, and its buffer
    // can be released for drawing.
    for (uint32_t i = 0; i < m_dwDistortions; i++) {
        strFXDistortion &record = m_Distortions[i];
        if (record.bLocked) {
            record.pVB->Unlock();
            record.bLocked = false;
            record.pData = nullptr;
        }
    }
}

void EFXMgr::Render() {
    if (!g_Config.DrawFX) {
        return;
    }
    if (m_dwSparks > 0) {
        DrawSparks();
    }
    DrawSprites();
}

void EFXMgr::DrawSprites() {
    if (!g_Config.DrawSprites || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    gfx::RenderStates &render = device.EditRenderStates();
    const strSavedSpriteStates saved(render);
    SetSpriteStates(device);
    using gfx::StageArg;
    using gfx::StageOp;
    const gfx::Combiner TEXTURE_BY_DIFFUSE = {StageOp::Modulate, StageArg::Texture,
                                              StageArg::Diffuse};
    const gfx::Combiner TEXTURE_BY_CURRENT = {StageOp::Modulate, StageArg::Texture,
                                              StageArg::Current};
    // Depth is not written, so the order of the passes shows. Multiplying sprites come first and
    // darken only the scene, not the normal and additive sprites laid over it later. Multiply
    // scales the picture by the source: 0.8 under a source of 0.5 becomes 0.4. Additive weights
    // the source by itself, so 0.5 adds 0.25, and alpha has no effect on the colour in either.
    const struct {
        uint32_t dwMode;
        gfx::Combiner alpha;
        gfx::Blend src, dest;
    } PASSES[] = {
        {FX_MODE_MULTIPLY, TEXTURE_BY_CURRENT, gfx::Blend::Zero, gfx::Blend::SrcColor},
        {FX_MODE_NORMAL, TEXTURE_BY_DIFFUSE, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
        {FX_MODE_ADDITIVE, TEXTURE_BY_DIFFUSE, gfx::Blend::SrcColor, gfx::Blend::One},
    };
    for (const auto &pass : PASSES) {
        device.EditTextureStage(0) = {TEXTURE_BY_DIFFUSE, pass.alpha};
        render.srcBlend = pass.src;
        render.destBlend = pass.dest;
        for (TextureID id = 0; id < MAX_SPRITE_TEXTURES; id++) {
            const strFXBucket &bucket = m_Buckets[id];
            if (bucket.dwQuads == 0 || !bucket.pVB || !bucket.items[0] ||
                bucket.dwBlendMode != pass.dwMode) {
                continue;
            }
            // The first sprite decides for the whole bucket. Glows skip the depth test; whether
            // one is hidden was settled earlier, when CollectSprites left out those with
            // m_bGlowVisible unset.
            render.bZEnable = !(bucket.items[0]->m_dwRenderFlags & FX_RENDER_GLOW);
            BindTexture(id);
            device.SetStreamSource(bucket.pVB, SPRITE_VERTEX_BYTES);
            device.DrawPrimitive(gfx::Primitive::TriangleList, 0,
                                 2 * static_cast<int>(bucket.dwQuads));
        }
    }
    saved.Restore(&render);
    g_RenderStateCache.SetCulling(true);
}

void EFXMgr::DrawDistortion() {
    if (!g_Config.DrawSprites || m_dwDistortions == 0 || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    gfx::RenderStates &render = device.EditRenderStates();
    const strSavedSpriteStates saved(render);
    SetSpriteStates(device);
    // The depth test keeps distortion behind nearer geometry from showing. The quad's alpha then
    // sets how far its normals replace what the target already holds.
    render.bZEnable = true;
    render.srcBlend = gfx::Blend::SrcAlpha;
    render.destBlend = gfx::Blend::InvSrcAlpha;
    const gfx::Combiner TEXTURE_BY_DIFFUSE = {gfx::StageOp::Modulate, gfx::StageArg::Texture,
                                              gfx::StageArg::Diffuse};
    device.EditTextureStage(0) = {TEXTURE_BY_DIFFUSE, TEXTURE_BY_DIFFUSE};
    for (uint32_t i = 0; i < m_dwDistortions; i++) {
        strFXDistortion &record = m_Distortions[i];
        if (record.dwTriangles == 0 || !record.pVB) {
            continue;
        }
        BindTexture(record.texture);
        device.SetStreamSource(record.pVB, SPRITE_VERTEX_BYTES);
        device.DrawPrimitive(gfx::Primitive::TriangleList, 0, static_cast<int>(record.dwTriangles));
        // WriteDistortionQuad resets the count only when it locks the buffer again, so without
        // this a frame with no new quads would draw the old ones once more.
        record.dwTriangles = 0;
    }
    saved.Restore(&render);
    g_RenderStateCache.SetCulling(true);
}

void EFXMgr::BuildSparks() {
    // Reset before the buffer test, so that Render skips the sparks when there is no buffer.
    m_dwSparks = 0;
    if (!m_pSparkVB) {
        return;
    }
    strSparkVertex *pVertices = m_pSparkVB->Lock<strSparkVertex>().data();
    for (const strFX &fx : m_Effects) {
        if (m_dwSparks >= MAX_FX_SPARKS) {
            break;
        }
        if (!fx.m_bUsed || fx.m_iType != FX_SPARK || fx.m_fCameraDistance > fx.m_fFarDistance) {
            continue;
        }
        // Pale while young, turning to the base orange as it ages.
        const float t = std::min(1.0f, 1.5f * fx.m_fLifeFraction);
        const uint32_t c1 = LerpColor(SPARK_OLD_COLOR, SPARK_YOUNG_COLOR, t);
        const uint32_t c2 = LerpColor(SPARK_OLD_COLOR, c1, t);
        const DV &p = fx.m_vPosition;
        // The streak reaches back to where the spark was three movement steps ago, so it lengthens
        // with speed, while the tip has a fixed length ahead.
        const DV ends[2] = {fx.m_vPrevious[2], p + fx.m_vForward * SPARK_TIP};
        const DV &up = fx.m_vUp, &right = fx.m_vRight;
        strSparkVertex *pOut = pVertices + m_dwSparks * FX_SPARK_VERTICES;
        // Each end gets three blades that run from the centre line to a corner around it, so the
        // spark has some width from different viewing angles. Two ends of three triangles make the
        // 18 vertices of FX_SPARK_VERTICES.
        for (const DV &vEnd : ends) {
            const DV corners[3] = {p + up * SPARK_WIDTH, p - up * SPARK_WIDTH + right * SPARK_WIDTH,
                                   p - up * SPARK_WIDTH - right * SPARK_WIDTH};
            for (const DV &vCorner : corners) {
                *pOut++ = {p.x, p.y, p.z, c1};
                *pOut++ = {vCorner.x, vCorner.y, vCorner.z, c2};
                *pOut++ = {vEnd.x, vEnd.y, vEnd.z, c2};
            }
        }
        m_dwSparks++;
    }
    m_pSparkVB->Unlock();
}

void EFXMgr::DrawSparks() {
    if (!m_pSparkVB || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    gfx::RenderStates &render = device.EditRenderStates();
    render.bLighting = false;
    render.shadeMode = gfx::Shade::Gouraud;
    render.bFogEnable = false;
    render.bZEnable = true;
    render.bZWriteEnable = false;
    // The blades are single triangles that can be seen from either side.
    g_RenderStateCache.SetCulling(false);
    const gfx::TextureStage savedStage = device.GetState().stages[0];
    const gfx::RenderStates saved = render;
    // Colour and alpha come straight from the vertices, which have no texture coordinates, so no
    // texture is bound either.
    const gfx::Combiner DIFFUSE = {gfx::StageOp::SelectArg1, gfx::StageArg::Diffuse,
                                   gfx::StageArg::Current};
    device.EditTextureStage(0) = {DIFFUSE, DIFFUSE};
    render.bAlphaBlendEnable = true;
    render.srcBlend = gfx::Blend::SrcAlpha;
    // Each spark only adds light to the picture, so overlapping sparks need no sorting.
    render.destBlend = gfx::Blend::One;
    render.blendOp = gfx::BlendOp::Add;
    device.EditTransforms().matWorld = plat::Mat4();
    device.SetProgram(nullptr);
    device.SetStreamSource(m_pSparkVB, sizeof(strSparkVertex));
    device.SetFvf(FX_SPARK_FVF);
    device.SetTexture(0, nullptr);
    // Six triangles per spark, at most 768 for a full buffer of 128.
    device.DrawPrimitive(gfx::Primitive::TriangleList, 0, 6 * static_cast<int>(m_dwSparks));
    device.EditTextureStage(0) = savedStage;
    render.bAlphaBlendEnable = saved.bAlphaBlendEnable;
    render.srcBlend = saved.srcBlend;
    render.destBlend = saved.destBlend;
    render.blendOp = saved.blendOp;
}
