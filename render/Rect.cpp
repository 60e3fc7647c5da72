/*
 * Draws a textured rectangle from a vertex buffer of six vertices, rewritten whenever its place,
 * colour or texture coordinates change. Create finds the texture and makes the buffer, and until
 * it succeeds the drawing methods do nothing. A run of rectangles is drawn between BeginDraw and
 * EndDraw, which save and restore the device states once for the run, while DrawAlone does both
 * around a single rectangle. The vertices are already in screen pixels, so no matrix is applied to
 * them.
 */
#include "render/Rect.h"

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Texture.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "render/ScreenStates.h"
#include "shell/Console.h"
#include "shell/Debug.h"

// Gives the type declared in the header a body here, so that the header need not include
// ScreenStates.h.
struct ERect::strSavedStates : strScreenStates {};

namespace {

// Corners are x, y pairs clockwise from the top left, so fCorners[4] and [5] are the bottom right.
// The span must have room for six vertices.
void WriteQuad(std::span<strRectVertex> vertices, const float (&fCorners)[8], float fULeft,
               float fURight, float fVTop, float fVBottom, float fDepth, uint32_t dwColor) {
    const strRectVertex topLeft{fCorners[0], fCorners[1], fDepth, fDepth, dwColor, fULeft, fVTop};
    const strRectVertex topRight{fCorners[2], fCorners[3], fDepth, fDepth, dwColor, fURight, fVTop};
    const strRectVertex bottomRight{fCorners[4], fCorners[5], fDepth,  fDepth,
                                    dwColor,     fURight,     fVBottom};
    const strRectVertex bottomLeft{fCorners[6], fCorners[7], fDepth,  fDepth,
                                   dwColor,     fULeft,      fVBottom};
    // The same two triangles as a rectangle: left column down, then the right column up.
    vertices[0] = topLeft;
    vertices[1] = bottomLeft;
    vertices[2] = bottomRight;
    vertices[3] = bottomRight;
    vertices[4] = topRight;
    vertices[5] = topLeft;
}

} // namespace

ERect::ERect() {
    g_Debug.AddAllocation("::ERect");
}

ERect::~ERect() {
    Release();
    // Puts the device states back if the rectangle is destroyed in the middle of a run.
    EndDraw();
    g_Debug.RemoveAllocation("::ERect");
}

bool ERect::Create(const char *szTextureFile, float fLeft, float fTop, float fRight, float fBottom,
                   uint32_t dwColor) {
    // Lets Create be called again on a live rectangle: the old buffer goes first, and a failure
    // below leaves the rectangle not created.
    Release();
    if (!g_pD3DInterface) {
        return false;
    }
    m_TextureID = g_Renderer.GetTextureID(szTextureFile);
    if (m_TextureID == NO_TEXTURE) {
        return false;
    }
    m_fLeft = fLeft;
    m_fTop = fTop;
    m_fRight = fRight;
    m_fBottom = fBottom;
    m_dwColor = dwColor;
    m_pVB = g_pD3DInterface->CreateVertexBuffer("ERectVB", RECT_VERTICES * RECT_VERTEX_BYTES);
    if (!m_pVB) {
        return false;
    }
    g_Debug.AddAllocation("ERectVB");
    m_bCreated = true;
    Fill();
    return true;
}

// Writes the stored rectangle with the whole texture at depth 1. It replaces whatever SetQuad
// wrote, since SetQuad leaves m_fLeft and the other edges alone; after SetRect or SetColor a
// custom quad has to be set again.
void ERect::Fill() {
    if (!m_pVB) {
        g_Console.Print("Failed to lock ERect VB!");
        return;
    }
    const float fCorners[8] = {m_fLeft,  m_fTop,    m_fRight, m_fTop,
                               m_fRight, m_fBottom, m_fLeft,  m_fBottom};
    WriteQuad(m_pVB->Lock<strRectVertex>(), fCorners, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, m_dwColor);
    m_pVB->Unlock();
}

void ERect::SetRect(float fLeft, float fTop, float fRight, float fBottom) {
    if (!m_bCreated) {
        return;
    }
    m_fLeft = fLeft;
    m_fTop = fTop;
    m_fRight = fRight;
    m_fBottom = fBottom;
    Fill();
}

void ERect::SetColor(uint32_t dwColor) {
    // Stored even before Create, but Create then overwrites it with its own colour.
    m_dwColor = dwColor;
    if (m_bCreated) {
        Fill();
    }
}

void ERect::SetQuad(const float (&fCorners)[8], float fULeft, float fURight, float fVTop,
                    float fVBottom, float fDepth) {
    if (!m_bCreated) {
        return;
    }
    WriteQuad(m_pVB->Lock<strRectVertex>(), fCorners, fULeft, fURight, fVTop, fVBottom, fDepth,
              m_dwColor);
    m_pVB->Unlock();
}

void ERect::Release() {
    if (m_pVB) {
        g_Debug.RemoveAllocation("ERectVB");
        m_pVB = nullptr;
    }
    m_bCreated = false;
}

const strRectVertex *ERect::GetVertices() const {
    return m_pVB ? m_pVB->GetData<strRectVertex>().data() : nullptr;
}

void ERect::BeginDraw(bool bAdditive) {
    // A second BeginDraw inside a run is ignored, as it would save the states of the run in place
    // of the original ones.
    if (!g_pD3DInterface || m_pSaved) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    m_pSaved = new strSavedStates{strScreenStates::Save(device)};
    SetScreenBatchStates(device, bAdditive, true);
    if (bAdditive) {
        // Must follow SetScreenBatchStates, which sets the blending. The source is multiplied by
        // its own colour, so a channel of 0.5 adds only 0.25 and dark parts nearly vanish.
        device.EditRenderStates().srcBlend = gfx::Blend::SrcColor;
    }
}

// Checks nothing itself: callers make sure of the device and the buffer. Without bBindTexture it
// draws with the texture already bound, which saves a change when neighbours share one.
void ERect::DrawTriangles(bool bBindTexture) const {
    gfx::Device &device = *g_pD3DInterface;
    if (bBindTexture) {
        g_Renderer.SetTexture(0, m_TextureID);
    }
    device.SetStreamSource(m_pVB.Get(), RECT_VERTEX_BYTES);
    device.DrawPrimitive(gfx::Primitive::TriangleList, 0, 2);
}

void ERect::Draw(bool bBindTexture) const {
    if (m_bCreated && m_pVB && g_pD3DInterface) {
        DrawTriangles(bBindTexture);
    }
}

void ERect::EndDraw() {
    if (m_pSaved && g_pD3DInterface) {
        m_pSaved->Restore(*g_pD3DInterface);
    }
    // Freed even when the device is gone; the null pointer then allows the next BeginDraw and
    // makes a second EndDraw harmless.
    delete m_pSaved;
    m_pSaved = nullptr;
}

void ERect::DrawAlone(bool bBindTexture, bool bBlend) const {
    if (!m_bCreated || !m_pVB || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    const strScreenStates saved = strScreenStates::Save(device);
    gfx::RenderStates &render = device.EditRenderStates();
    render.bAlphaBlendEnable = bBlend;
    device.EditTextureStage(0) = {
        .color = {gfx::StageOp::SelectArg1, gfx::StageArg::Texture, gfx::StageArg::Diffuse},
        .alpha = bBlend ? gfx::Combiner{gfx::StageOp::SelectArg1, gfx::StageArg::Texture,
                                        gfx::StageArg::Current}
                        : gfx::Combiner{}};
    render.srcBlend = gfx::Blend::SrcAlpha;
    render.destBlend = gfx::Blend::InvSrcAlpha;
    render.blendOp = gfx::BlendOp::Add;
    // With GreaterEqual, pixels of alpha 6 and up are drawn and those of 5 and below dropped, also
    // when blending is off.
    render.uAlphaRef = 6;
    render.bAlphaTestEnable = true;
    render.alphaFunc = gfx::Compare::GreaterEqual;
    render.cullMode = gfx::Cull::None;
    render.bZEnable = false;
    render.bZWriteEnable = false;
    device.SetProgram(nullptr);
    device.SetFvf(RECT_FVF);
    DrawTriangles(bBindTexture);
    saved.Restore(device);
}
