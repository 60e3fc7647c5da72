/*
 * Loads the game's fonts and draws Windows-1250 text with them. InstallFonts reads the two list
 * files and registers the font files; CreateFonts then builds the device fonts, one of them or
 * more by a face name from those lists, so it has to come second. SelectFont picks the font that
 * measuring and drawing use until the next selection. With no font selected, drawing does nothing
 * and widths are 0.
 */
#include "render/TTFontMgr.h"

#include "platform/d3dx/device/DeviceFont.h"
#include "platform/os/CodePage.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"

ETTFontMgr g_TTFontMgr;

namespace {

// One font that CreateFonts builds; the place in FONT_SLOTS is the number that SelectFont takes.
struct strFontSlot {
    int iHeight;
    int iWeight;
    bool bScaled;     // the height is in 768-line layout units
    bool bSecondFace; // else "Tahoma"
};

constexpr strFontSlot FONT_SLOTS[CREATED_TTFONTS] = {
    {24, 400, false, false},
    {32, 0, false, true},
    {18, 0, true, true},
    {24, 0, true, true},
};

// Lines go to the slots in order; false when the file is missing.
bool ReadList(const char *szPath, char (*pszSlots)[MAX_FONT_LIST_LINE]) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        return false;
    }
    int iSlot = 0;
    // Lines past MAX_TTFONTS are left unread. A short file leaves the remaining slots as the
    // caller prepared them, and an empty one still counts as read.
    while (iSlot < MAX_TTFONTS &&
           ReadScriptLine(pFile.get(), pszSlots[iSlot], MAX_FONT_LIST_LINE - 1)) {
        ++iSlot;
    }
    if (iSlot == 0) {
        g_Console.Printf("%s is empty", szPath);
    }
    return true;
}

} // namespace

// Gives one code point per byte. The cast to unsigned char matters where char is signed, since
// bytes from 0x80 up would otherwise arrive negative. The text must not be null; the callers here
// check that first.
std::u32string Cp1250ToCodePoints(const char *szText) {
    std::u32string text;
    for (const char *p = szText; *p != '\0'; ++p) {
        text.push_back(plat::Cp1250ToCodePoint(static_cast<unsigned char>(*p)));
    }
    return text;
}

void ETTFontMgr::ReadFontLists() {
    // Emptied first, so a missing or short list leaves empty names, which InstallFonts skips, and
    // not those of an earlier read.
    for (int i = 0; i < MAX_TTFONTS; ++i) {
        m_szFontFiles[i][0] = m_szFaceNames[i][0] = '\0';
    }
    if (!ReadList(FONT_NAMES_FILE, m_szFontFiles)) {
        g_Console.Print("font names can't be read!");
    }
    if (!ReadList(FONT_FACES_FILE, m_szFaceNames)) {
        g_Console.Print("font faces can't be read!");
    }
}

void ETTFontMgr::InstallFonts() {
    ReadFontLists();
    for (int i = 0; i < INSTALLED_FONT_FILES; ++i) {
        // The flag keeps a second call from registering a file again, and a file that failed is
        // tried anew.
        if (m_szFontFiles[i][0] != '\0' && !m_bInstalled[i]) {
            m_bInstalled[i] = plat::AddFontFile(m_szFontFiles[i]);
        }
    }
}

void ETTFontMgr::RemoveFonts() {
    for (int i = 0; i < INSTALLED_FONT_FILES; ++i) {
        if (m_bInstalled[i]) {
            // Removal goes by the name in the list, so the entry must still be the one that was
            // installed.
            plat::RemoveFontFile(m_szFontFiles[i]);
            m_bInstalled[i] = false;
        }
    }
}

// True when at least one font was made. A slot that failed stays null, and selecting it gives no
// current font.
bool ETTFontMgr::CreateFonts() {
    ReleaseFonts();
    bool bAny = false;
    for (int i = 0; i < CREATED_TTFONTS; ++i) {
        const strFontSlot &slot = FONT_SLOTS[i];
        // The cast drops the fraction: a height of 18 with sy at 1.25 is 22.5 and becomes 22.
        const int iHeight =
            slot.bScaled ? static_cast<int>(slot.iHeight * g_Config.sy) : slot.iHeight;
        const char *szFace = slot.bSecondFace ? m_szFaceNames[1] : "Tahoma";
        m_pTTFont[i] = plat::DeviceFont::Create(*g_pD3DInterface, szFace, iHeight, slot.iWeight);
        if (!m_pTTFont[i]) {
            g_Console.Printf("TTFont[%i] creation failed!", i);
        } else if (m_pTTFont[i]->GetFace().IsFromSystem()) {
            g_Console.Printf("Font \"%s\" is not among the game's fonts; fontconfig gives %s",
                             szFace, m_pTTFont[i]->GetFace().GetFile().c_str());
        }
        bAny = bAny || m_pTTFont[i];
    }
    SelectFont(0);
    return bAny;
}

void ETTFontMgr::ReleaseFonts() {
    for (std::unique_ptr<plat::DeviceFont> &pFont : m_pTTFont) {
        pFont.reset();
    }
    // m_pCurrentFont points into the fonts just destroyed, so it must not outlive them.
    m_pCurrentFont = nullptr;
}

void ETTFontMgr::OnLostDevice() {
    // The glyph atlases are managed textures, which a reset leaves as they are.
}

void ETTFontMgr::OnResetDevice() {
    // As for OnLostDevice: nothing of the fonts is lost.
}

// A number outside the table, or a slot without a font, leaves nothing selected; the index is
// remembered either way.
void ETTFontMgr::SelectFont(int iSlot) {
    m_iCurrentIndex = iSlot;
    m_pCurrentFont = iSlot >= 0 && iSlot < MAX_TTFONTS ? m_pTTFont[iSlot].get() : nullptr;
}

plat::FontFace *ETTFontMgr::GetCurrentFace() const {
    return m_pCurrentFont ? &m_pCurrentFont->GetFace() : nullptr;
}

int ETTFontMgr::GetTextWidth(const char *szText) const {
    if (!szText || !m_pCurrentFont) {
        return 0;
    }
    gfx::Rect rect;
    // TEXT_CALCRECT only measures: it sets the rectangle and draws nothing, so the colour has no
    // effect.
    m_pCurrentFont->DrawText(Cp1250ToCodePoints(szText), &rect, plat::TEXT_CALCRECT, 0xffffffff);
    return rect.iRight - rect.iLeft;
}

// Returns what the final DrawText call gives, or 0 when there is no text or font. If both
// alignments are asked for, centring wins.
int ETTFontMgr::Draw(const char *szText, int iX, int iY, uint32_t dwColor, bool bCentered,
                     bool bRightAligned) const {
    if (!szText || !m_pCurrentFont) {
        return 0;
    }
    // Records the text in its original bytes, once per call, when a list has been attached.
    if (m_pDrawnTexts) {
        m_pDrawnTexts->push_back(szText);
    }
    const std::u32string text = Cp1250ToCodePoints(szText);
    gfx::Rect rect{iX, iY, 0, 0};
    if (bCentered || bRightAligned) {
        m_pCurrentFont->DrawText(text, &rect, plat::TEXT_CALCRECT, dwColor);
        const int iWidth = rect.iRight - rect.iLeft;
        // With iX at 400 and a text 100 wide, the measured 400 to 500 becomes 350 to 450 when
        // centred and 300 to 400 when right-aligned.
        if (bCentered) {
            rect.iLeft -= iWidth / 2;
            rect.iRight -= iWidth / 2;
        } else {
            rect.iRight = iX;
            rect.iLeft = iX - iWidth;
        }
    }
    // Left-aligned text still has an empty rectangle here, so it is drawn without clipping.
    return m_pCurrentFont->DrawText(text, &rect, plat::TEXT_NOCLIP, dwColor);
}

void ETTFontMgr::DrawText(const char *szText, float fX, float fY, uint32_t dwColor, bool bCentered,
                          bool bRightAligned) const {
    Draw(szText, static_cast<int>(fX), static_cast<int>(fY), dwColor, bCentered, bRightAligned);
}

// Scales the position alone; the size of the letters was fixed when CreateFonts made the font.
// With sx at 1.5, an fX of 101 is 151.5 and becomes 151.
int ETTFontMgr::DrawTextScaled(const char *szText, float fX, float fY, uint32_t dwColor,
                               bool bCentered, bool bRightAligned) const {
    return Draw(szText, static_cast<int>(fX * g_Config.sx), static_cast<int>(fY * g_Config.sy),
                dwColor, bCentered, bRightAligned);
}
