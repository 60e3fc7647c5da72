/*
 * Draws single-byte texts as textured quads cut from glyph sheets. BuildGlyphSheets first creates
 * a texture per font, then fills each one: LayOutSheet places the glyphs and records their boxes
 * and coordinates, AddHalo works out the alpha, and the pixels are copied to the texture.
 * BuildText turns a string into quads from those records, and DrawTextObject sends them to the
 * device. Texts can be built only from a sheet that has been rendered, and BeginRender and
 * EndRender bracket the drawing to set and restore the screen states.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3dx/FontFace.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/os/CodePage.h"
#include "render/D3DMain.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"

EFont g_Font;

namespace {

constexpr int SHEET_ROWS = 16;
constexpr int CODES_PER_ROW = 16;
// 16 rows of 40 pixels fill the sheet height of 640. With the first row at 3, the last starts at
// 603 and its texture box ends at 637, so the halo border stays inside the sheet at both ends.
constexpr int ROW_PITCH = 40;
constexpr int FIRST_ROW_TOP = 3;
constexpr int HALO_RADIUS = 2; // a 5 x 5 square
constexpr uint32_t OPAQUE_BLACK = 0xff000000;
constexpr uint32_t WHITE = 0xffffffff;

int OneCharacterWidth(unsigned char c) {
    const char szText[2] = {static_cast<char>(c), '\0'};
    return g_TTFontMgr.GetTextWidth(szText);
}

// The blank takes a fixed width in place of the one its font gives.
int LaidOutWidth(unsigned char c) {
    return c == ' ' ? BLANK_GLYPH_WIDTH : OneCharacterWidth(c);
}

// The widest row of the current font's glyphs, with room for their halo.
int MeasureSheetWidth() {
    int iWidest = 0;
    for (int iRow = 0; iRow < SHEET_ROWS; ++iRow) {
        int iSum = 0;
        for (int iColumn = 0; iColumn < CODES_PER_ROW; ++iColumn) {
            const int iCode = iRow * CODES_PER_ROW + iColumn;
            if (iCode != 0) {
                // LayOutSheet advances by the glyph's width plus 6, so 8 leaves 2 pixels spare for
                // each glyph. On a full row these 32 pixels cover the left margin of 2 and a blank
                // that is laid out wider than it was measured here.
                iSum += OneCharacterWidth(static_cast<unsigned char>(iCode)) + 8;
            }
        }
        iWidest = std::max(iWidest, iSum);
    }
    return iWidest;
}

// Sheet pixels to screen pixels: size 16 with sy at 1 gives 16 / 32 = 0.5, so a glyph 10 pixels
// wide on the sheet covers 5.
float Scale(float fSize) {
    return fSize / GLYPH_CELL_HEIGHT * g_Config.sy;
}

} // namespace

void EFont::BuildGlyphSheets() {
    if (m_bSheetsBuilt) {
        return;
    }
    // Set before the work, so sheets that could not be made are not tried again on every call;
    // Release clears it.
    m_bSheetsBuilt = true;
    CreateGlyphSheet(1);
    CreateGlyphSheet(2);
    for (int i = 0; i < m_iSheets; ++i) {
        RenderGlyphSheet(i);
    }
}

void EFont::CreateGlyphSheet(int iTTFont) {
    if (iTTFont >= MAX_GLYPH_SHEETS) {
        return;
    }
    if (m_iSheets >= MAX_GLYPH_SHEETS) {
        g_Console.Print("Font not created - overflow!");
        return;
    }
    g_TTFontMgr.SelectFont(iTTFont);
    // The slot counts only once its texture exists; after a failure the next font reuses it. Sheet
    // numbers therefore follow the order of success and are not font numbers, which is why iFont
    // is kept.
    strGlyphSheet &sheet = m_Sheets[m_iSheets];
    sheet = {};
    sheet.iFont = iTTFont;
    sheet.iWidth = MeasureSheetWidth();
    if (g_pD3DInterface && g_TTFontMgr.GetCurrentFace() && sheet.iWidth > 0) {
        sheet.pTexture = g_pD3DInterface->CreateTexture(
            "FontSheet", {sheet.iWidth, GLYPH_SHEET_HEIGHT, gfx::Format::A8R8G8B8});
    }
    if (sheet.pTexture) {
        ++m_iSheets;
    } else {
        g_Console.Print("Unable to create font target texture");
    }
    g_TTFontMgr.SelectFont(0);
}

// The boxes and coordinates of codes 1 to 255, and their glyphs drawn in white.
void EFont::LayOutSheet(strGlyphSheet *pSheet, std::vector<uint32_t> *pPixels) const {
    plat::FontFace *pFace = g_TTFontMgr.GetCurrentFace();
    const float fWidth = static_cast<float>(pSheet->iWidth);
    // Code 0 ends a string, so it is marked as having no glyph; the loop below skips it.
    pSheet->fLeftU[0] = NO_GLYPH_U;
    for (int iRow = 0; iRow < SHEET_ROWS; ++iRow) {
        const int iY = FIRST_ROW_TOP + ROW_PITCH * iRow;
        int iX = 2;
        for (int iColumn = 0; iColumn < CODES_PER_ROW; ++iColumn) {
            const int iCode = iRow * CODES_PER_ROW + iColumn;
            if (iCode == 0) {
                continue;
            }
            const int iW = LaidOutWidth(static_cast<unsigned char>(iCode));
            // The glyph starts 2 pixels inside its texture box, which leaves a border as wide as
            // the halo. For code 1 with width 10: iX is 2, the glyph spans 4 to 14, its u range
            // spans 2 to 16, and the next box starts at 18, clear of this halo.
            pSheet->iLeft[iCode] = iX + 2;
            pSheet->iRight[iCode] = iX + 2 + iW;
            pSheet->iTop[iCode] = iY;
            pSheet->iBottom[iCode] = iY + GLYPH_CELL_HEIGHT;
            if (pFace) {
                pFace->DrawGlyph(plat::Cp1250ToCodePoint(static_cast<unsigned char>(iCode)),
                                 pPixels->data(), pSheet->iWidth, GLYPH_SHEET_HEIGHT, iX + 2, iY,
                                 WHITE);
            }
            pSheet->fLeftU[iCode] = iX / fWidth;
            pSheet->fRightU[iCode] = (pSheet->iRight[iCode] + 2) / fWidth;
            pSheet->fTopV[iCode] = (iY - 2) / float(GLYPH_SHEET_HEIGHT);
            pSheet->fBottomV[iCode] = (iY + 34) / float(GLYPH_SHEET_HEIGHT);
            iX = pSheet->iRight[iCode] + 4;
        }
    }
}

void EFont::AddHalo(std::vector<uint32_t> *pPixels, int iWidth, int iHeight) {
    // Sums of the greys over every rectangle from the top left, so each square costs four reads.
    std::vector<int> sums(size_t(iWidth + 1) * (iHeight + 1), 0);
    auto sumAt = [&](int iX, int iY) -> int & { return sums[size_t(iY) * (iWidth + 1) + iX]; };
    std::vector<int> greys(pPixels->size());
    for (int iY = 0; iY < iHeight; ++iY) {
        for (int iX = 0; iX < iWidth; ++iX) {
            const uint32_t uPixel = (*pPixels)[size_t(iY) * iWidth + iX];
            const int iGrey =
                int(((uPixel >> 16) & 0xff) + ((uPixel >> 8) & 0xff) + (uPixel & 0xff)) / 3;
            greys[size_t(iY) * iWidth + iX] = iGrey;
            // The rectangles to the left and above both contain the one diagonally above, so that
            // one is subtracted once.
            sumAt(iX + 1, iY + 1) = iGrey + sumAt(iX, iY + 1) + sumAt(iX + 1, iY) - sumAt(iX, iY);
        }
    }
    for (int iY = 0; iY < iHeight; ++iY) {
        const int iTop = std::max(0, iY - HALO_RADIUS);
        const int iBottom = std::min(iHeight, iY + HALO_RADIUS + 1);
        for (int iX = 0; iX < iWidth; ++iX) {
            const int iLeft = std::max(0, iX - HALO_RADIUS);
            const int iRight = std::min(iWidth, iX + HALO_RADIUS + 1);
            const int iSum = sumAt(iRight, iBottom) - sumAt(iLeft, iBottom) - sumAt(iRight, iTop) +
                             sumAt(iLeft, iTop);
            // The square root lifts faint sums. One white pixel in the square gives 255 / 9 = 28,
            // then 256 * sqrt(28 / 256) = 84, while an empty square gives 0 and leaves its pixel
            // transparent.
            const int iHalo = static_cast<int>(256.0 * std::sqrt((iSum / 9) / 256.0));
            const int iAlpha = std::min(255, greys[size_t(iY) * iWidth + iX] + iHalo);
            uint32_t &uPixel = (*pPixels)[size_t(iY) * iWidth + iX];
            // The colour is kept, so the surroundings of a glyph stay black and the halo shows
            // dark.
            uPixel = uint32_t(iAlpha) << 24 | (uPixel & 0x00ffffff);
        }
    }
}

void EFont::RenderGlyphSheet(int iSheet) {
    if (iSheet < 0 || iSheet >= m_iSheets || m_Sheets[iSheet].bBuilt) {
        return;
    }
    strGlyphSheet &sheet = m_Sheets[iSheet];
    // LayOutSheet measures and draws with the selected font, which must be the one the sheet's
    // width was measured with.
    g_TTFontMgr.SelectFont(sheet.iFont);
    std::vector<uint32_t> pixels(size_t(sheet.iWidth) * GLYPH_SHEET_HEIGHT, OPAQUE_BLACK);
    LayOutSheet(&sheet, &pixels);
    AddHalo(&pixels, sheet.iWidth, GLYPH_SHEET_HEIGHT);

    gfx::Surface *pSurface = sheet.pTexture->GetSurface(0);
    std::span<std::byte> dest = pSurface->Lock();
    std::memcpy(dest.data(), pixels.data(), std::min(dest.size(), pixels.size() * 4));
    pSurface->Unlock();
    // Set last, because FindSheet hands out a sheet as soon as this is true.
    sheet.bBuilt = true;
    g_TTFontMgr.SelectFont(0);
}

void EFont::Release() {
    // An open batch is closed first, so the screen states are put back while the device may still
    // be there.
    EndRender();
    for (strGlyphSheet &sheet : m_Sheets) {
        sheet.pTexture = nullptr;
        sheet.bBuilt = false;
    }
    m_iSheets = 0;
    m_bSheetsBuilt = false;
}

void EFont::BeginRender() {
    // A second call in an open batch must not save again, or the batch's own states would replace
    // the saved ones. Calls are not counted: the first EndRender closes the batch.
    if (m_bBatchOpen || !g_pD3DInterface) {
        return;
    }
    m_SavedStates = strScreenStates::Save(*g_pD3DInterface);
    SetScreenBatchStates(*g_pD3DInterface, false, false);
    m_bBatchOpen = true;
}

void EFont::SetAdditive(bool bAdditive) {
    if (g_pD3DInterface) {
        gfx::RenderStates &render = g_pD3DInterface->EditRenderStates();
        render.srcBlend = gfx::Blend::SrcAlpha;
        render.destBlend = bAdditive ? gfx::Blend::One : gfx::Blend::InvSrcAlpha;
    }
}

void EFont::EndRender() {
    if (!m_bBatchOpen) {
        return;
    }
    if (g_pD3DInterface) {
        m_SavedStates.Restore(*g_pD3DInterface);
    }
    m_bBatchOpen = false;
}

const strGlyphSheet *EFont::FindSheet(int iSheet) const {
    return iSheet >= 0 && iSheet < m_iSheets && m_Sheets[iSheet].bBuilt ? &m_Sheets[iSheet]
                                                                        : nullptr;
}

int EFont::GetTextWidth(const char *szText, float fSize, int iSheet) const {
    const strGlyphSheet *pSheet = FindSheet(iSheet);
    if (!pSheet || !szText) {
        return 0;
    }
    const float s = Scale(fSize);
    int iWidth = 0;
    int iCounted = 0;
    for (const char *p = szText; *p != '\0' && iCounted < MAX_TEXT_QUADS; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (pSheet->HasGlyph(c)) {
            // Each glyph is cut to whole pixels before it is added, as BuildText does with its
            // pen. At s = 0.5 a glyph of width 9 gives 6.5 - 1 = 5.5, counted as 5.
            iWidth += static_cast<int>(s * (pSheet->iRight[c] - pSheet->iLeft[c] + 4) - 2 * s);
            ++iCounted;
        }
    }
    return iWidth;
}

std::unique_ptr<EText> EFont::BuildText(const char *szText, float fX, float fY, uint32_t dwColor,
                                        float fSize, int iSheet, bool bCentered,
                                        bool bRightAligned) const {
    const strGlyphSheet *pSheet = FindSheet(iSheet);
    if (!pSheet || !szText) {
        return nullptr;
    }
    if (bCentered) {
        // The width is a whole number and so is its half: a width of 25 moves the text left by 12,
        // and a whole fX stays whole.
        fX -= GetTextWidth(szText, fSize, iSheet) / 2;
    } else if (bRightAligned) {
        fX -= GetTextWidth(szText, fSize, iSheet);
    }
    const float s = Scale(fSize);
    auto pText = std::make_unique<EText>();
    pText->iSheet = iSheet;
    // No more quads than characters: a full-length buffer would be cleared for every short text.
    const size_t uMaxQuads = std::min(std::strlen(szText), size_t(MAX_TEXT_QUADS));
    pText->vertices.resize(uMaxQuads * RECT_VERTICES);
    for (const char *p = szText; *p != '\0' && pText->iQuads < MAX_TEXT_QUADS; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!pSheet->HasGlyph(c)) {
            continue;
        }
        const float fW = float(pSheet->iRight[c] - pSheet->iLeft[c] + 4);
        const float fRight = fX + s * fW;
        const float fBottom = fY + GLYPH_CELL_HEIGHT * s;
        const float fU0 = pSheet->fLeftU[c], fU1 = pSheet->fRightU[c];
        const float fV0 = pSheet->fTopV[c], fV1 = pSheet->fBottomV[c];
        strRectVertex *pQuad = &pText->vertices[size_t(pText->iQuads) * RECT_VERTICES];
        // Two triangles share the diagonal from top left to bottom right: corners 0, 1, 2 and then
        // 2, top right, 0.
        pQuad[0] = {fX, fY, 1.0f, 1.0f, dwColor, fU0, fV0};
        pQuad[1] = {fX, fBottom, 1.0f, 1.0f, dwColor, fU0, fV1};
        pQuad[2] = {fRight, fBottom, 1.0f, 1.0f, dwColor, fU1, fV1};
        pQuad[3] = pQuad[2];
        pQuad[4] = {fRight, fY, 1.0f, 1.0f, dwColor, fU1, fV0};
        pQuad[5] = pQuad[0];
        ++pText->iQuads;
        // Stepping back 2 * s lets the halo borders of neighbours overlap. At s = 1 a glyph of
        // width 10 has a quad 14 wide and moves the pen by 12.
        fX = std::trunc(fX + s * fW - 2 * s);
    }
    pText->vertices.resize(size_t(pText->iQuads) * RECT_VERTICES);
    return pText;
}

void EFont::DrawTextObject(const EText *pText) const {
    if (!pText || pText->iQuads == 0 || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    // The text holds only its sheet's number, so its coordinates fit as long as that slot keeps
    // the sheet it was built from.
    device.SetTexture(0, m_Sheets[pText->iSheet].pTexture.Get());
    device.DrawPrimitiveUP(gfx::Primitive::TriangleList, pText->iQuads * 2, pText->vertices.data(),
                           RECT_VERTEX_BYTES);
}

void EFont::DrawText(const char *szText, float fX, float fY, uint32_t dwColor, float fSize,
                     int iSheet, bool bCentered, bool bRightAligned) {
    // Recorded before the build, so a text is listed even when its sheet is absent and nothing is
    // drawn.
    if (szText && m_pDrawnTexts) {
        m_pDrawnTexts->push_back(szText);
    }
    const std::unique_ptr<EText> pText =
        BuildText(szText, fX, fY, dwColor, fSize, iSheet, bCentered, bRightAligned);
    DrawTextObject(pText.get());
}
