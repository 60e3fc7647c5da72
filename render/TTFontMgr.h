// render/TTFontMgr.h: the TrueType fonts that the console, the debug pages and the glyph sheets
// draw with; texts are in code page 1250
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"

namespace plat {
class DeviceFont;
class FontFace;
} // namespace plat

constexpr const char *FONT_NAMES_FILE = "misc\\fonts\\names.txt";
constexpr const char *FONT_FACES_FILE = "misc\\fonts\\faces.txt";

constexpr int MAX_TTFONTS = 8;
constexpr int CREATED_TTFONTS = 4;
constexpr int INSTALLED_FONT_FILES = 2;
constexpr int MAX_FONT_LIST_LINE = 256;

class ETTFontMgr : plat::NoCopy {
public:
    // The game's own font files, known to this run only. Removing is safe twice, and without
    // installing.
    void InstallFonts();
    void RemoveFonts();
    void ReadFontLists();

    // The device's fonts. False when not one of them could be made.
    bool CreateFonts();
    void ReleaseFonts();
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    // A slot outside 0..7 or without a font leaves nothing current.
    void SelectFont(int iSlot);
    int GetCurrentIndex() const { return m_iCurrentIndex; }
    plat::FontFace *GetCurrentFace() const;

    // 0 for a null text or no current font.
    int GetTextWidth(const char *szText) const;
    // In screen pixels, and in the 1024 x 768 layout; the second returns the text's height.
    void DrawText(const char *szText, float fX, float fY, uint32_t dwColor, bool bCentered,
                  bool bRightAligned) const;
    int DrawTextScaled(const char *szText, float fX, float fY, uint32_t dwColor, bool bCentered,
                       bool bRightAligned) const;

    const char *GetFontFile(int iSlot) const { return m_szFontFiles[iSlot]; }
    const char *GetFaceName(int iSlot) const { return m_szFaceNames[iSlot]; }

    // Tests read what was drawn: every text handed to DrawText and DrawTextScaled while set.
    std::vector<std::string> *m_pDrawnTexts = nullptr;

private:
    int Draw(const char *szText, int iX, int iY, uint32_t dwColor, bool bCentered,
             bool bRightAligned) const;

    int m_iCurrentIndex = 0;
    std::unique_ptr<plat::DeviceFont> m_pTTFont[MAX_TTFONTS];
    plat::DeviceFont *m_pCurrentFont = nullptr;
    char m_szFontFiles[MAX_TTFONTS][MAX_FONT_LIST_LINE] = {};
    char m_szFaceNames[MAX_TTFONTS][MAX_FONT_LIST_LINE] = {};
    bool m_bInstalled[INSTALLED_FONT_FILES] = {};
};

extern ETTFontMgr g_TTFontMgr;

// The code points of a code page 1250 text.
std::u32string Cp1250ToCodePoints(const char *szText);
