/*
 * Draws text as textured quads in screen space, using glyph images that are gathered in one atlas.
 * DrawText measures the text, has PlaceGlyph pack each glyph not yet in the atlas, and collects
 * two triangles per visible glyph. New glyphs go first into a copy of the atlas in main memory; a
 * dirty flag then makes Upload send that copy to the texture once, before the draw. The device's
 * states are saved ahead of the draw and put back after it. Cells are not evicted, so a placed
 * glyph keeps its texture coordinates for the life of the font.
 */
#include "platform/d3dx/device/DeviceFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/os/Log.h"

namespace plat {

namespace {

// A pixel of room on every side, so linear filtering never reads a neighbour.
constexpr int CELL_GAP = 1;

// Already in screen space, so no transform applies. The members must stay in the order that
// TEXT_FVF implies: position with reciprocal w, colour, texture coordinates. DrawText passes the
// struct's size as the stride.
struct strTextVertex {
    float fX, fY, fZ, fRhw;
    gfx::Color color;
    float fU, fV;
};

constexpr uint32_t TEXT_FVF = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

// Pixel centres lie on whole numbers, so a quad that covers whole pixels starts half a pixel
// before them.
void AddQuad(std::vector<strTextVertex> *pVertices, float fLeft, float fTop, float fRight,
             float fBottom, gfx::Color color, float fU0, float fV0, float fU1, float fV1) {
    // A glyph 8 pixels wide at x = 10 spans 9.5 to 17.5, which puts texel centres on pixel centres
    // and lets point filtering copy the glyph one to one.
    fLeft -= 0.5f;
    fTop -= 0.5f;
    fRight -= 0.5f;
    fBottom -= 0.5f;
    const strTextVertex topLeft{fLeft, fTop, 0.0f, 1.0f, color, fU0, fV0};
    const strTextVertex topRight{fRight, fTop, 0.0f, 1.0f, color, fU1, fV0};
    const strTextVertex bottomRight{fRight, fBottom, 0.0f, 1.0f, color, fU1, fV1};
    const strTextVertex bottomLeft{fLeft, fBottom, 0.0f, 1.0f, color, fU0, fV1};
    // Two triangles that share a diagonal, with its two corners repeated because the draw uses no
    // index buffer.
    pVertices->insert(pVertices->end(),
                      {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft});
}

// The states a text is drawn with, and those it must give back.
struct strSavedStates {
    // Has to be built before SetTextStates runs, since it copies what the device holds at that
    // moment. A state that SetTextStates starts to change outside these members must be added here
    // and in Restore.
    explicit strSavedStates(const gfx::DeviceState &state)
        : render(state.render), sampler(state.samplers[0]), stage0(state.stages[0]),
          stage1(state.stages[1]), pTexture(state.pTextures[0]), pProgram(state.pProgram),
          pDeclaration(state.pDeclaration), uFvf(state.uFvf) {}

    void Restore(gfx::Device &device) const {
        device.EditRenderStates() = render;
        device.EditSampler(0) = sampler;
        device.EditTextureStage(0) = stage0;
        device.EditTextureStage(1) = stage1;
        device.SetTexture(0, pTexture.Get());
        device.SetProgram(pProgram.Get());
        // The vertex layout is given either by an FVF code or by a declaration. Zero means that no
        // code was in use, so the declaration is put back instead.
        if (uFvf != 0) {
            device.SetFvf(uFvf);
        } else {
            device.SetVertexDeclaration(pDeclaration.Get());
        }
    }

    gfx::RenderStates render;
    gfx::SamplerStates sampler;
    gfx::TextureStage stage0;
    gfx::TextureStage stage1;
    gfx::Ref<gfx::Texture> pTexture;
    gfx::Ref<gfx::Program> pProgram;
    gfx::Ref<gfx::VertexDeclaration> pDeclaration;
    uint32_t uFvf;
};

void SetTextStates(gfx::Device &device, gfx::Texture *pAtlas) {
    gfx::RenderStates &render = device.EditRenderStates();
    render.bAlphaBlendEnable = true;
    render.srcBlend = gfx::Blend::SrcAlpha;
    render.destBlend = gfx::Blend::InvSrcAlpha;
    render.blendOp = gfx::BlendOp::Add;
    render.bAlphaTestEnable = false;
    render.bZEnable = false;
    render.bZWriteEnable = false;
    render.cullMode = gfx::Cull::None;
    render.bLighting = false;
    render.bFogEnable = false;
    device.EditSampler(0).SetFilters(gfx::Filter::Point);
    // The atlas is white, so the product takes its colour from the vertex and its alpha from
    // coverage times the vertex's alpha. Half coverage under an opaque colour blends at about one
    // half.
    device.EditTextureStage(0) = {
        .color = {gfx::StageOp::Modulate, gfx::StageArg::Texture, gfx::StageArg::Diffuse},
        .alpha = {gfx::StageOp::Modulate, gfx::StageArg::Texture, gfx::StageArg::Diffuse}};
    // Reset so that a second stage set up by the caller does not carry over into the text.
    device.EditTextureStage(1) = {};
    device.SetTexture(0, pAtlas);
    // Without a program the fixed-function stages set above take effect.
    device.SetProgram(nullptr);
    device.SetFvf(TEXT_FVF);
}

} // namespace

DeviceFont::DeviceFont(gfx::Device &device, std::unique_ptr<FontFace> pFace)
    : m_Device(device), m_pFace(std::move(pFace)) {}

std::unique_ptr<DeviceFont> DeviceFont::Create(gfx::Device &device, const char *szFace, int iHeight,
                                               int iWeight) {
    std::unique_ptr<FontFace> pFace = FontFace::Create(szFace, iHeight, iWeight);
    if (!pFace) {
        return nullptr;
    }
    std::unique_ptr<DeviceFont> pFont(new DeviceFont(device, std::move(pFace)));
    pFont->m_pAtlas = device.CreateTexture(
        "FontAtlas", {FONT_ATLAS_SIDE, FONT_ATLAS_SIDE, gfx::Format::A8R8G8B8});
    if (!pFont->m_pAtlas) {
        Log("Font \"%s\": no texture for its glyphs", szFace);
        return nullptr;
    }
    // White everywhere, so only the alpha of a glyph's coverage tells it from its background.
    pFont->m_AtlasPixels.assign(size_t(FONT_ATLAS_SIDE) * FONT_ATLAS_SIDE, 0x00ffffff);
    return pFont;
}

const DeviceFont::strAtlasCell &DeviceFont::PlaceGlyph(char32_t codePoint) {
    // Creates an unplaced cell on first sight. References into an unordered_map survive later
    // insertions, so the returned cell stays valid while other glyphs are added.
    strAtlasCell &cell = m_Cells[codePoint];
    if (cell.bPlaced) {
        return cell;
    }
    const Glyph &glyph = m_pFace->GetGlyph(codePoint);
    // Glyphs are packed in rows from left to right. With the pen at 1000 a glyph 23 wide still
    // fits (1024), while one 24 wide (1025) starts a new row below the tallest glyph of this one.
    if (m_iPenX + glyph.iWidth + CELL_GAP > FONT_ATLAS_SIDE) {
        m_iPenX = 0;
        m_iPenY += m_iRowHeight + CELL_GAP;
        m_iRowHeight = 0;
    }
    if (m_iPenY + glyph.iHeight + CELL_GAP > FONT_ATLAS_SIDE) {
        // The cell stays unplaced, so a later draw tries the glyph again; the flag keeps those
        // retries from repeating the log line.
        if (!m_bFullReported) {
            Log("%s: the glyph atlas is full; further glyphs are left out",
                m_pFace->GetFile().c_str());
            m_bFullReported = true;
        }
        return cell; // not placed: drawn as nothing
    }
    // The gap lies left of and above the glyph. From pen 0, a glyph 10 wide fills columns 1 to 10
    // and moves the pen to 11; the next begins at 12, leaving column 11 empty.
    const int iX = m_iPenX + CELL_GAP;
    const int iY = m_iPenY + CELL_GAP;
    for (int iRow = 0; iRow < glyph.iHeight; ++iRow) {
        for (int iColumn = 0; iColumn < glyph.iWidth; ++iColumn) {
            const uint32_t uCoverage = glyph.coverage[size_t(iRow) * glyph.iWidth + iColumn];
            // Coverage goes into the alpha byte over white: 0x80 becomes 0x80ffffff.
            m_AtlasPixels[size_t(iY + iRow) * FONT_ATLAS_SIDE + iX + iColumn] =
                uCoverage << 24 | 0x00ffffff;
        }
    }
    m_iPenX += glyph.iWidth + CELL_GAP;
    m_iRowHeight = std::max(m_iRowHeight, glyph.iHeight);
    const float fSide = FONT_ATLAS_SIDE;
    // Texture coordinates run from the glyph's first texel to just past its last: columns 1 to 10
    // give 1/1024 and 11/1024.
    cell = {float(iX) / fSide, float(iY) / fSide, float(iX + glyph.iWidth) / fSide,
            float(iY + glyph.iHeight) / fSide, true};
    m_bDirty = true;
    return cell;
}

// Sends the whole atlas, not just the new cells. The copy treats the surface as rows of
// FONT_ATLAS_SIDE four-byte texels with no padding between them.
void DeviceFont::Upload() {
    gfx::Surface *pSurface = m_pAtlas->GetSurface(0);
    std::span<std::byte> pixels = pSurface->Lock();
    std::memcpy(pixels.data(), m_AtlasPixels.data(), pixels.size());
    pSurface->Unlock();
    m_bDirty = false;
}

int DeviceFont::DrawText(std::u32string_view text, gfx::Rect *pRect, uint32_t uFlags,
                         gfx::Color color) {
    const FontFace::Extent extent = m_pFace->Measure(text);
    // Measuring returns before any glyph is placed, so it neither fills the atlas nor touches the
    // device.
    if (uFlags & TEXT_CALCRECT) {
        pRect->iRight = pRect->iLeft + extent.iWidth;
        pRect->iBottom = pRect->iTop + extent.iHeight;
        return extent.iHeight;
    }

    std::vector<strTextVertex> vertices;
    vertices.reserve(text.size() * 6);
    int iPenX = pRect->iLeft;
    int iLineTop = pRect->iTop;
    for (const char32_t c : text) {
        if (c == U'\n') {
            iPenX = pRect->iLeft;
            iLineTop += m_pFace->GetCellHeight();
            continue;
        }
        const Glyph &glyph = m_pFace->GetGlyph(c);
        const strAtlasCell &cell = PlaceGlyph(c);
        // A blank or unplaced glyph gets no quad but still advances the pen below, so the rest of
        // the line keeps its position.
        if (cell.bPlaced && glyph.iWidth > 0 && glyph.iHeight > 0) {
            const float fLeft = float(iPenX + glyph.iLeft);
            // The ascent leads from the line's top to the baseline, and iTop from there up to the
            // glyph's top. Line top 20, ascent 15 and iTop 12 give 23.
            const float fTop = float(iLineTop + m_pFace->GetAscent() - glyph.iTop);
            AddQuad(&vertices, fLeft, fTop, fLeft + glyph.iWidth, fTop + glyph.iHeight, color,
                    cell.fU0, cell.fV0, cell.fU1, cell.fV1);
        }
        iPenX += glyph.iAdvance;
    }
    // Must come after the loop, when all glyphs of this text are placed, and before the draw that
    // samples them.
    if (m_bDirty) {
        Upload();
    }
    if (!vertices.empty()) {
        const strSavedStates saved(m_Device.GetState());
        SetTextStates(m_Device, m_pAtlas.Get());
        // The count is in triangles: five visible glyphs make 30 vertices and 10 triangles.
        m_Device.DrawPrimitiveUP(gfx::Primitive::TriangleList, int(vertices.size() / 3),
                                 vertices.data(), sizeof(strTextVertex));
        saved.Restore(m_Device);
    }
    return extent.iHeight;
}

} // namespace plat
