// The bytes as "misc\fonts\names.txt" and "faces.txt", and as the font file the list names: the
// lists read, the file added and a face of it sized and rasterised.
#include "fuzz/support/FuzzFiles.h"
#include "platform/d3dx/FontFace.h"
#include "render/TTFontMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput(FONT_NAMES_FILE, pData, uSize);
    WriteInput(FONT_FACES_FILE, pData, uSize);
    WriteInput("misc\\fonts\\input.ttf", pData, uSize);
    g_TTFontMgr.ReadFontLists();
    if (plat::AddFontFile("misc\\fonts\\input.ttf")) {
        // The family read from the file finds it again, whatever its name holds.
        for (const std::string &sFace : {std::string(g_TTFontMgr.GetFaceName(0)), std::string()}) {
            if (auto pFace = plat::FontFace::Create(sFace.c_str(), 24, 400)) {
                uint32_t pixels[32 * 32] = {};
                for (const char32_t c : {U'A', U'\u0142', U' ', char32_t(0x10ffff)}) {
                    pFace->DrawGlyph(c, pixels, 32, 32, 2, 2, 0xffffffff);
                }
                pFace->Measure(U"Za\u017c\u00f3\u0142\u0107\ng\u0119\u015bl\u0105");
            }
        }
        plat::RemoveFontFile("misc\\fonts\\input.ttf");
    }
    return 0;
}
