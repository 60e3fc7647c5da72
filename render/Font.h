// render/Font.h: screen texts drawn from glyph sheets: 255 characters of a TrueType font with a
// soft dark halo, made once on the CPU after the device is created
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/Rect.h"
#include "render/ScreenStates.h"

namespace gfx {
class Texture;
} // namespace gfx

constexpr int MAX_GLYPH_SHEETS = 8;
constexpr int MAX_TEXT_CHARACTERS = 256;
constexpr int MAX_TEXT_QUADS = MAX_TEXT_CHARACTERS - 1;
constexpr int GLYPH_SHEET_HEIGHT = 640;
constexpr int GLYPH_SHEET_CODES = 256;
constexpr int GLYPH_CELL_HEIGHT = 32; // the size a sheet is drawn at
constexpr int BLANK_GLYPH_WIDTH = 10;
constexpr float NO_GLYPH_U = 2.0f; // a left u above 1 marks a code without glyph

struct strGlyphSheet {
    bool bBuilt = false;
    gfx::Ref<gfx::Texture> pTexture;
    int iWidth = 0;
    int iHeight = GLYPH_SHEET_HEIGHT;
    float fLeftU[GLYPH_SHEET_CODES] = {};
    float fRightU[GLYPH_SHEET_CODES] = {};
    float fTopV[GLYPH_SHEET_CODES] = {};
    float fBottomV[GLYPH_SHEET_CODES] = {};
    int iLeft[GLYPH_SHEET_CODES] = {};
    int iRight[GLYPH_SHEET_CODES] = {};
    int iTop[GLYPH_SHEET_CODES] = {};
    int iBottom[GLYPH_SHEET_CODES] = {};
    int iFont = 0; // the TrueType font it was made from

    bool HasGlyph(unsigned char c) const { return fLeftU[c] <= 1.0f; }
};

// One string as quads, built for one draw.
struct EText {
    std::vector<strRectVertex> vertices;
    int iQuads = 0;
    int iSheet = 0;
};

class EFont : plat::NoCopy {
public:
    void Init() {} // the sheets wait for the device: BuildGlyphSheets
    // Once, inside the first scene of the device: the sheets of TrueType fonts 1 and 2.
    void BuildGlyphSheets();
    void CreateGlyphSheet(int iTTFont);
    void RenderGlyphSheet(int iSheet);
    void Release();

    void BeginRender();
    void EndRender();
    void SetAdditive(bool bAdditive);

    // Size is the character height on a 768-line screen; sheets are drawn at 32.
    void DrawText(const char *szText, float fX, float fY, uint32_t dwColor, float fSize, int iSheet,
                  bool bCentered, bool bRightAligned);
    std::unique_ptr<EText> BuildText(const char *szText, float fX, float fY, uint32_t dwColor,
                                     float fSize, int iSheet, bool bCentered,
                                     bool bRightAligned) const;
    void DrawTextObject(const EText *pText) const;
    void FreeText(std::unique_ptr<EText> pText) const { pText.reset(); }
    int GetTextWidth(const char *szText, float fSize, int iSheet) const;

    int GetSheetCount() const { return m_iSheets; }
    const strGlyphSheet &GetSheet(int iSheet) const { return m_Sheets[iSheet]; }

    // The sheet's pixels before they become a texture: the white glyphs on opaque black, then
    // their halo in alpha. For tests and the sheet tools.
    static void AddHalo(std::vector<uint32_t> *pPixels, int iWidth, int iHeight);

    // Tests read what was drawn: every text handed to DrawText while set.
    std::vector<std::string> *m_pDrawnTexts = nullptr;

private:
    const strGlyphSheet *FindSheet(int iSheet) const;
    void LayOutSheet(strGlyphSheet *pSheet, std::vector<uint32_t> *pPixels) const;

    strGlyphSheet m_Sheets[MAX_GLYPH_SHEETS];
    int m_iSheets = 0;
    bool m_bBatchOpen = false;
    bool m_bSheetsBuilt = false;
    strScreenStates m_SavedStates{};
};

extern EFont g_Font;
