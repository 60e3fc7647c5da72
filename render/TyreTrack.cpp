/*
 * Ages a queue of cross-sections and turns neighbouring pairs into quads. AddSegment only queues a
 * section; Update fades the queue, cuts its expired end and refills the vertex buffer, so a new
 * section becomes visible after the next Update. Render draws what that Update wrote. BeginRender
 * and EndRender enclose the Render calls of all ribbons and share one saved copy of the device
 * state, so such pairs cannot be nested.
 */
#include "render/TyreTrack.h"

#include <optional>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexDeclaration.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// Each vertex carries its cross-section's colour, so that the ribbon fades as it ages.
struct strTrackVertex {
    float x, y, z;
    uint32_t dwColor;
    float u, v;
};
static_assert(sizeof(strTrackVertex) == 24);

// Must describe strTrackVertex exactly: position, colour, one pair of texture coordinates, in that
// order.
constexpr uint32_t TRACK_FVF = gfx::FVF_XYZ | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;
constexpr int TRACK_VERTICES_PER_QUAD = 6;
constexpr size_t TRACK_BUFFER_BYTES =
    MAX_TRACK_QUADS * TRACK_VERTICES_PER_QUAD * sizeof(strTrackVertex);
// A cross-section beyond those of the drawn quads is never seen again, so none is kept.
constexpr size_t MAX_TRACK_SECTIONS = MAX_TRACK_QUADS + 1;

struct strSavedStates {
    gfx::RenderStates render;
    gfx::TextureStage stage0;
};
// Filled only between BeginRender and EndRender.
std::optional<strSavedStates> s_SavedStates;

// Scales the alpha byte and leaves the colour bytes alone. The fraction is dropped: 0x80ffffff at
// 0.5 gives 128 * 0.5 = 64, so 0x40ffffff.
uint32_t WithAlpha(uint32_t dwColor, float fAlpha) {
    const auto dwAlpha = static_cast<uint32_t>(static_cast<float>(dwColor >> 24) * fAlpha);
    return (dwColor & 0x00ffffff) | (std::min(dwAlpha, 255u) << 24);
}

strTrackVertex Vertex(const DV &vPos, uint32_t dwColor, float u, float v) {
    return {vPos.x, vPos.y, vPos.z, dwColor, u, v};
}

} // namespace

ETyreTrack::ETyreTrack() = default;

ETyreTrack::~ETyreTrack() {
    Release();
}

// The result depends on the vertex buffer alone. Without a device the settings are still stored,
// but false is returned.
bool ETyreTrack::Create(const char *szTexture, float fFadeRate, uint32_t dwColor) {
    Release();
    m_fFadeRate = fFadeRate;
    m_dwColor = dwColor;
    if (g_pD3DInterface) {
        m_pVertices = g_pD3DInterface->CreateVertexBuffer("ETyreTrack", TRACK_BUFFER_BYTES);
    }
    m_iSegments = 0;
    m_Texture = g_Renderer.GetTextureID(szTexture);
    CopyCut(m_szTexture, ViewOf(szTexture));
    return m_pVertices != nullptr;
}

void ETyreTrack::Release() {
    m_Sections.clear();
    m_pVertices = nullptr;
    m_iSegments = 0;
}

void ETyreTrack::AddSegment(const DV *pvA, const DV *pvB) {
    if (!pvA || !pvB) {
        return;
    }
    const DV vLift(0.0f, TRACK_LIFT, 0.0f);
    m_Sections.push_front({*pvA + vLift, *pvB + vLift, m_dwColor, 1.0f});
    if (m_Sections.size() > MAX_TRACK_SECTIONS) {
        // New sections enter at the front, so this drops the oldest. 65 sections make the 64 quads
        // that fit the buffer.
        m_Sections.resize(MAX_TRACK_SECTIONS);
    }
}

void ETyreTrack::Update() {
    m_fFrameTime = g_Engine.GetFrameTime();
    for (size_t i = 0; i < m_Sections.size(); i++) {
        strTrackSection &section = m_Sections[i];
        // At a fade rate of 0.5 a section loses 0.05 in a frame of 0.1 seconds and is gone after 2
        // seconds.
        section.fAlpha -= m_fFadeRate * m_fFrameTime;
        if (section.fAlpha <= 0.0f) {
            section.fAlpha = 0.0f;
            // Keeps the expired section itself, at alpha 0, and drops those behind it. The last
            // quad thus fades out to nothing instead of ending in a hard edge.
            m_Sections.resize(i + 1);
            break;
        }
    }
    for (strTrackSection &section : m_Sections) {
        // Computed from the ribbon's colour, not from the section's previous one, or the fade
        // would multiply up from frame to frame.
        section.dwColor = WithAlpha(m_dwColor, section.fAlpha);
    }
    FillVertexBuffer();
}

void ETyreTrack::FillVertexBuffer() {
    // Reset before the early return, so that Render draws nothing when there is nothing to fill.
    m_iSegments = 0;
    if (m_Sections.empty() || !m_pVertices) {
        return;
    }
    const std::span<strTrackVertex> vertices = m_pVertices->Lock<strTrackVertex>();
    size_t uVertex = 0;
    // Each quad needs two neighbours: 3 sections give 2 quads, a single one gives none. Writing i
    // + 1 on the left avoids size() - 1, which would wrap round for an empty queue.
    for (size_t i = 0; i + 1 < m_Sections.size() && m_iSegments < MAX_TRACK_QUADS; i++) {
        const strTrackSection &newer = m_Sections[i];
        const strTrackSection &older = m_Sections[i + 1];
        // Two triangles that share the edge from the newer B to the older A. u runs across the
        // track and v from the newer to the older section, so the texture repeats on every quad.
        for (const strTrackVertex &vertex :
             {Vertex(newer.vA, newer.dwColor, 0, 0), Vertex(newer.vB, newer.dwColor, 1, 0),
              Vertex(older.vA, older.dwColor, 0, 1), Vertex(newer.vB, newer.dwColor, 1, 0),
              Vertex(older.vB, older.dwColor, 1, 1), Vertex(older.vA, older.dwColor, 0, 1)}) {
            vertices[uVertex++] = vertex;
        }
        m_iSegments++;
    }
    m_pVertices->Unlock();
}

void ETyreTrack::BeginRender() {
    gfx::Device *pDevice = g_pD3DInterface;
    if (!pDevice) {
        return;
    }
    // Copied before the edits below, which overwrite these states in place.
    s_SavedStates = strSavedStates{pDevice->GetState().render, pDevice->GetState().stages[0]};

    gfx::RenderStates &states = pDevice->EditRenderStates();
    states.bAlphaBlendEnable = true;
    states.srcBlend = gfx::Blend::SrcAlpha;
    states.destBlend = gfx::Blend::InvSrcAlpha;
    states.blendOp = gfx::BlendOp::Add;
    states.bAlphaTestEnable = false;
    // Both sides are drawn, so it does not matter which way round the two points of a section were
    // given.
    states.cullMode = gfx::Cull::None;
    states.bZWriteEnable = true;
    states.bZEnable = true;
    states.bLighting = false;

    gfx::TextureStage &stage = pDevice->EditTextureStage(0);
    stage.color = {gfx::StageOp::SelectArg1, gfx::StageArg::Texture, gfx::StageArg::Diffuse};
    // Multiplying by the vertex alpha is what makes the ageing visible; the colour stage above
    // takes the texture's colour alone.
    stage.alpha = {gfx::StageOp::Modulate, gfx::StageArg::Texture, gfx::StageArg::Diffuse};
    // The ribbons lie in world space, whatever the last object drawn left here.
    pDevice->EditTransforms().matWorld = plat::Mat4();
}

void ETyreTrack::EndRender() {
    gfx::Device *pDevice = g_pD3DInterface;
    if (!pDevice || !s_SavedStates) {
        return;
    }
    // Only the render states and stage 0 are put back. The world matrix keeps what BeginRender
    // set.
    pDevice->EditRenderStates() = s_SavedStates->render;
    pDevice->EditTextureStage(0) = s_SavedStates->stage0;
    s_SavedStates.reset();
}

void ETyreTrack::Render() const {
    gfx::Device *pDevice = g_pD3DInterface;
    if (!pDevice || !m_pVertices || m_iSegments == 0) {
        return;
    }
    pDevice->SetProgram(nullptr);
    pDevice->SetFvf(TRACK_FVF);
    pDevice->SetTexture(0, nullptr); // a ribbon without its texture draws in its colour alone
    g_Renderer.SetTexture(0, m_Texture);
    pDevice->SetStreamSource(m_pVertices.Get(), sizeof(strTrackVertex));
    // The count is in triangles, not vertices: 2 segments are 4 triangles, read from 12 vertices.
    pDevice->DrawPrimitive(gfx::Primitive::TriangleList, 0, 2 * m_iSegments);
}
