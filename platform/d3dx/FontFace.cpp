/*
 * Finds a font by family name, opens it with FreeType at a given cell height, and turns its glyphs
 * into coverage bitmaps that are blended into 32-bit pixels. The list of added files is shared by
 * the whole process and searched first; fontconfig is asked only when it has no match. Create
 * fixes the scale and ascent, and GetGlyph then renders on demand and keeps the result. Measure
 * and DrawGlyph both go through GetGlyph, so measuring a text already fills the cache that drawing
 * uses.
 */
#include "platform/d3dx/FontFace.h"

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/os/Ascii.h"
#include "platform/os/Log.h"
#include "platform/os/Path.h"

namespace plat {

namespace {

constexpr int BOLD_WEIGHT = 600;

// Started on first use. A failure is kept too: the null is stored, so it is logged once and
// OpenFace fails from then on.
FT_Library Library() {
    static FT_Library s_library = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            Log("FreeType cannot be started; no text will be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return library;
    }();
    return s_library;
}

// The path as the caller gave it is the key for removal, the resolved one is what FreeType opens,
// and the family name is what Create looks up.
struct strFontFile {
    std::string sDataPath;
    std::string sHostPath;
    std::string sFamily;
};

std::vector<strFontFile> &FontFiles() {
    static std::vector<strFontFile> s_files;
    return s_files;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLowerAscii(x) == ToLowerAscii(y);
           });
}

std::string FindAddedFile(const char *szFace) {
    for (const strFontFile &file : FontFiles()) {
        if (SameText(file.sFamily, szFace)) {
            return file.sHostPath;
        }
    }
    return {};
}

// What fontconfig would draw the family with; an empty name gives its default face. A config of
// its own, destroyed at once, leaves fontconfig holding nothing.
std::string FindSystemFile(const char *szFace, int iWeight, int *piIndex) {
    FcConfig *pConfig = FcInitLoadConfigAndFonts();
    FcPattern *pPattern = FcPatternCreate();
    if (!pConfig || !pPattern) {
        if (pPattern) {
            FcPatternDestroy(pPattern);
        }
        if (pConfig) {
            FcConfigDestroy(pConfig);
        }
        return {};
    }
    if (szFace[0] != '\0') {
        FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(szFace));
    }
    FcPatternAddInteger(pPattern, FC_WEIGHT,
                        iWeight >= BOLD_WEIGHT ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions must come before the match: the first applies the configured font rules,
    // the second fills in what the pattern still leaves open.
    FcConfigSubstitute(pConfig, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern *pMatch = FcFontMatch(pConfig, pPattern, &result);
    FcPatternDestroy(pPattern);
    std::string sFile;
    if (pMatch) {
        FcChar8 *pFile = nullptr;
        // The string belongs to pMatch, so it is copied before that pattern is destroyed.
        if (FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch) {
            sFile = reinterpret_cast<const char *>(pFile);
        }
        FcPatternGetInteger(pMatch, FC_INDEX, 0, piIndex);
        FcPatternDestroy(pMatch);
    }
    FcConfigDestroy(pConfig);
    return sFile;
}

FT_Face OpenFace(const std::string &sHostPath, int iIndex) {
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), sHostPath.c_str(), iIndex, &face) != 0) {
        return nullptr;
    }
    // A bitmap-only face has no em size to scale from, which Create needs.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// The units of the face that make up its cell: the Windows ascent and descent where the face has
// them, as the system's fonts are sized by those.
int CellUnits(FT_Face face) {
    const auto *pOs2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (pOs2 && pOs2->usWinAscent + pOs2->usWinDescent > 0) {
        return pOs2->usWinAscent + pOs2->usWinDescent;
    }
    // The descender is normally negative, so subtracting it adds the depth. At least 1, because
    // Create divides by this.
    return std::max(1, face->ascender - face->descender);
}

// Must choose between the two sources by the same test as CellUnits, or the baseline would not fit
// the cell it is scaled with.
int AscentUnits(FT_Face face) {
    const auto *pOs2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (pOs2 && pOs2->usWinAscent + pOs2->usWinDescent > 0) {
        return pOs2->usWinAscent;
    }
    return face->ascender;
}

// Mixes one channel; the 127 rounds to nearest. Source 200 over 100 at coverage 128 is (25600 +
// 12700 + 127) / 255 = 150. Coverage 0 gives back the destination, 255 the source.
uint8_t Mix(uint32_t uDest, uint32_t uSource, int iShift, uint32_t uCoverage) {
    const uint32_t d = (uDest >> iShift) & 0xff;
    const uint32_t s = (uSource >> iShift) & 0xff;
    return static_cast<uint8_t>((s * uCoverage + d * (255 - uCoverage) + 127) / 255);
}

uint32_t Blend(uint32_t uDest, uint32_t uSource, uint32_t uCoverage) {
    return uint32_t(Mix(uDest, uSource, 24, uCoverage)) << 24 |
           uint32_t(Mix(uDest, uSource, 16, uCoverage)) << 16 |
           uint32_t(Mix(uDest, uSource, 8, uCoverage)) << 8 | Mix(uDest, uSource, 0, uCoverage);
}

} // namespace

bool AddFontFile(const char *szPath) {
    const std::optional<std::string> sHost = ResolvePath(szPath);
    FT_Face face = sHost ? OpenFace(*sHost, 0) : nullptr;
    if (!face) {
        Log("%s: not a font file that can be read", szPath);
        return false;
    }
    // The family name is the face's own memory, so it is copied before FT_Done_Face. A file added
    // twice is listed twice.
    FontFiles().push_back({szPath, *sHost, face->family_name ? face->family_name : ""});
    FT_Done_Face(face);
    return true;
}

// Removes every entry whose path, as it was passed to AddFontFile, matches apart from ASCII case.
// Fonts already created keep their open face.
void RemoveFontFile(const char *szPath) {
    std::erase_if(FontFiles(),
                  [szPath](const strFontFile &file) { return SameText(file.sDataPath, szPath); });
}

int CountFontFiles() {
    return static_cast<int>(FontFiles().size());
}

struct FontFace::Impl {
    FT_Face face = nullptr;
    bool bEmbolden = false;
};

FontFace::FontFace(std::unique_ptr<Impl> pImpl) : m_pImpl(std::move(pImpl)) {}

FontFace::~FontFace() {
    FT_Done_Face(m_pImpl->face);
}

std::unique_ptr<FontFace> FontFace::Create(const char *szFace, int iHeight, int iWeight) {
    int iIndex = 0;
    std::string sFile = FindAddedFile(szFace);
    const bool bFromSystem = sFile.empty();
    if (bFromSystem) {
        sFile = FindSystemFile(szFace, iWeight, &iIndex);
    }
    FT_Face face = sFile.empty() ? nullptr : OpenFace(sFile, iIndex);
    if (!face) {
        Log("Font \"%s\" cannot be opened", szFace);
        return nullptr;
    }

    auto pImpl = std::make_unique<Impl>();
    pImpl->face = face;
    // Thickened artificially only when the face that was found is not bold itself.
    pImpl->bEmbolden = iWeight >= BOLD_WEIGHT && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    std::unique_ptr<FontFace> pFont(new FontFace(std::move(pImpl)));
    pFont->m_sFile = sFile;
    pFont->m_bFromSystem = bFromSystem;

    const int iHeightPixels = std::max(1, iHeight);
    // A height of 20 for a cell of 2400 units and an em of 2048 gives 17.07 pixels per em, set as
    // 1092 sixty-fourths; an ascent of 1900 units becomes 16 pixels. At 72 dpi a point is one
    // pixel.
    const double dScale = double(iHeightPixels) / CellUnits(face);
    const double dPixelsPerEm = dScale * face->units_per_EM;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(dPixelsPerEm * 64.0)), 72, 72);
    pFont->m_iCellHeight = iHeightPixels;
    pFont->m_iAscent = static_cast<int>(std::lround(AscentUnits(face) * dScale));
    return pFont;
}

const Glyph &FontFace::GetGlyph(char32_t codePoint) {
    const auto found = m_Glyphs.find(codePoint);
    if (found != m_Glyphs.end()) {
        return found->second;
    }
    // Entered before loading, so a glyph that fails stays cached as an empty one and is not tried
    // again. Elements of this map do not move when others are added, which keeps returned
    // references valid.
    Glyph &glyph = m_Glyphs[codePoint];
    FT_Face face = m_pImpl->face;
    if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT) != 0) {
        return glyph;
    }
    if (m_pImpl->bEmbolden) {
        // Done before the advance is read, as thickening also widens it.
        FT_GlyphSlot_Embolden(face->glyph);
    }
    // Rounds 26.6 fixed point to whole pixels: 672, which is 10.5, becomes 704 >> 6 = 11. It is
    // stored before rendering, so a glyph that fails to render still takes up its space.
    glyph.iAdvance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    glyph.iLeft = face->glyph->bitmap_left;
    glyph.iTop = face->glyph->bitmap_top;
    glyph.iWidth = static_cast<int>(bitmap.width);
    glyph.iHeight = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(size_t(glyph.iWidth) * glyph.iHeight);
    for (int iRow = 0; iRow < glyph.iHeight; ++iRow) {
        // FreeType's rows may be padded to the pitch; the copy is packed to the glyph's width, as
        // DrawGlyph indexes it.
        const uint8_t *pRow = bitmap.buffer + ptrdiff_t(iRow) * bitmap.pitch;
        std::copy_n(pRow, glyph.iWidth, glyph.coverage.begin() + ptrdiff_t(iRow) * glyph.iWidth);
    }
    return glyph;
}

// Empty text is one line high and 0 wide, and a trailing newline adds a line. Advances of 10 and
// 12, a newline and an advance of 8, in a cell of 20, measure 22 x 40.
FontFace::Extent FontFace::Measure(std::u32string_view text) {
    Extent extent{0, m_iCellHeight};
    int iLine = 0;
    for (const char32_t c : text) {
        if (c == U'\n') {
            extent.iHeight += m_iCellHeight;
            iLine = 0;
            continue;
        }
        iLine += GetAdvance(c);
        extent.iWidth = std::max(extent.iWidth, iLine);
    }
    return extent;
}

void FontFace::DrawGlyph(char32_t codePoint, uint32_t *pPixels, int iWidth, int iHeight, int iX,
                         int iY, uint32_t uColor) {
    const Glyph &glyph = GetGlyph(codePoint);
    const int iLeft = iX + glyph.iLeft;
    // The baseline lies m_iAscent below the cell's top, and the bitmap starts glyph.iTop above the
    // baseline: 10 + 16 - 12 puts its first row at 14.
    const int iTop = iY + m_iAscent - glyph.iTop;
    const uint32_t uAlpha = uColor >> 24;
    for (int iRow = 0; iRow < glyph.iHeight; ++iRow) {
        const int iDestY = iTop + iRow;
        if (iDestY < 0 || iDestY >= iHeight) {
            continue;
        }
        for (int iColumn = 0; iColumn < glyph.iWidth; ++iColumn) {
            const int iDestX = iLeft + iColumn;
            const uint32_t uCoverage =
                glyph.coverage[size_t(iRow) * glyph.iWidth + iColumn] * uAlpha / 255;
            if (iDestX < 0 || iDestX >= iWidth || uCoverage == 0) {
                continue;
            }
            uint32_t &uPixel = pPixels[size_t(iDestY) * iWidth + iDestX];
            uPixel = Blend(uPixel, uColor, uCoverage);
        }
    }
}

} // namespace plat
