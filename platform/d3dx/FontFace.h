// platform/d3dx/FontFace.h: TrueType faces on the CPU: the game's own font files, sizing by cell
// height, measuring and rasterising glyphs
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/os/NoCopy.h"

namespace plat {

// Font files known for this run only; nothing of the system changes. A face is looked for here
// by its family name before fontconfig is asked. False, with a log line naming the file, when it
// cannot be read as a font.
bool AddFontFile(const char *szPath);
void RemoveFontFile(const char *szPath); // harmless for a file that was not added
int CountFontFiles();

// One rendered glyph: coverage 0..255, rows from the top. Left and top place the bitmap from the
// pen position on the baseline, as FreeType gives them.
struct Glyph {
    int iAdvance = 0;
    int iLeft = 0;
    int iTop = 0;
    int iWidth = 0;
    int iHeight = 0;
    std::vector<uint8_t> coverage;
};

// A face at one size. Texts are code points; a code point the face has no glyph for draws its
// "missing" glyph, as the system's text calls do.
class FontFace : NoCopy {
public:
    // The face of that family among the added files, else what fontconfig offers for the name;
    // the height is the cell height (ascent plus descent), weight 600 and above is bold. Null,
    // with a log line, only when no font at all can be had.
    static std::unique_ptr<FontFace> Create(const char *szFace, int iHeight, int iWeight);
    ~FontFace();

    int GetCellHeight() const { return m_iCellHeight; }
    int GetAscent() const { return m_iAscent; }
    const std::string &GetFile() const { return m_sFile; }
    bool IsFromSystem() const { return m_bFromSystem; } // fontconfig's, not an added file

    // Cached; the reference stays valid as long as the face.
    const Glyph &GetGlyph(char32_t codePoint);
    int GetAdvance(char32_t codePoint) { return GetGlyph(codePoint).iAdvance; }

    // The sum of the advances of the widest line, and the lines' height; "\n" breaks a line.
    struct Extent {
        int iWidth = 0;
        int iHeight = 0;
    };
    Extent Measure(std::u32string_view text);

    // Writes the glyph with its cell's top left corner at (iX, iY) into 0xAARRGGBB pixels,
    // blending the colour over what is there by coverage. What falls outside is left out.
    void DrawGlyph(char32_t codePoint, uint32_t *pPixels, int iWidth, int iHeight, int iX, int iY,
                   uint32_t uColor);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> pImpl);

    std::unique_ptr<Impl> m_pImpl;
    std::string m_sFile;
    bool m_bFromSystem = false;
    int m_iCellHeight = 0;
    int m_iAscent = 0;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
};

} // namespace plat
