/*
 * Fills the demo's "misc" folder with fonts copied from the host system and with bitmaps painted
 * in code. Each picture is a function from a pixel's position to an opaque colour; EncodePicture
 * calls it for the whole raster and the resulting bytes go to disk. Both public functions chain
 * their steps with &&, so the first failure ends the work, and files written before it stay.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx/BmpWriter.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "tools/demo_assets/Assets.h"

namespace {

// Where Debian's fonts-dejavu-core puts its fonts and their licence.
constexpr const char *DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu/";
constexpr const char *DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright";
constexpr const char *FONT_FILES[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

constexpr int PICTURE_WIDTH = 400; // the 1600 x 1024 shape the loading screen wants
constexpr int PICTURE_HEIGHT = 256;

// The error_code overload reports failure without throwing, and overwriting lets the tool run
// again over its earlier output.
bool CopyHostFile(const std::string &sFrom, const char *szTo) {
    std::error_code error;
    std::filesystem::copy_file(sFrom, szTo, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) {
        plat::Log("%s cannot be copied to %s: %s", sFrom.c_str(), szTo, error.message().c_str());
        return false;
    }
    return true;
}

// Blends each colour channel from uA at f = 0 to uB at f = 1 and sets alpha to 0xff. Halfway
// between 0xff1c2450 and 0xffc06040 lies 0xff6e4248. f must stay within 0..1, or a channel could
// spill into its neighbours.
uint32_t Mix(uint32_t uA, uint32_t uB, float f) {
    uint32_t uResult = 0xff000000;
    for (int iShift = 0; iShift < 24; iShift += 8) {
        const float a = float((uA >> iShift) & 0xff), b = float((uB >> iShift) & 0xff);
        uResult |= uint32_t(std::lround(a + (b - a) * f)) << iShift;
    }
    return uResult;
}

// A field under an evening sky, with a low sun.
uint32_t LoadingPixel(int iX, int iY) {
    const int iHorizon = PICTURE_HEIGHT * 5 / 8;
    if (iY >= iHorizon) {
        const float f = float(iY - iHorizon) / float(PICTURE_HEIGHT - iHorizon);
        // Checks of 40 by 6 pixels; both shades fade to the same dark colour, so the pattern melts
        // away towards the bottom.
        const bool bFurrow = ((iY - iHorizon) / 6 + iX / 40) % 2 == 0;
        return Mix(bFurrow ? 0xff6b5a2e : 0xff7d6a38, 0xff3a2f16, f);
    }
    // The sun's centre is at (300, 140) with a radius of 18, so it ends just above the horizon at
    // row 160.
    const float dx = float(iX - PICTURE_WIDTH * 3 / 4), dy = float(iY - iHorizon + 20);
    if (dx * dx + dy * dy < 18.0f * 18.0f) {
        return 0xfff4d88a;
    }
    return Mix(0xff2c4a7a, 0xffe0a060, float(iY) / float(iHorizon));
}

// The farm world's own: a road across green fields to a red barn under a midday sky.
uint32_t FarmLoadingPixel(int iX, int iY) {
    const int iHorizon = PICTURE_HEIGHT / 2;
    // The barn covers columns 250 to 299 and, by the test below, rows 69 to 127.
    const int iBarnLeft = PICTURE_WIDTH * 5 / 8, iBarnRight = iBarnLeft + PICTURE_WIDTH / 8;
    if (iY < iHorizon) {
        const bool bBarn = iX >= iBarnLeft && iX < iBarnRight && iY > iHorizon - 60;
        return bBarn ? 0xffa03020 : Mix(0xff3070c0, 0xffb8d0e8, float(iY) / float(iHorizon));
    }
    const float f = float(iY - iHorizon) / float(PICTURE_HEIGHT - iHorizon);
    // The road's half width grows from 6 pixels at the horizon to about 86 at the bottom, which
    // gives the perspective.
    const float fRoadHalf = 6.0f + f * float(PICTURE_WIDTH) * 0.2f;
    if (std::abs(float(iX) - float(PICTURE_WIDTH) * 0.4f) < fRoadHalf) {
        return Mix(0xffa89878, 0xff806c50, f);
    }
    const bool bRow = ((iY - iHorizon) / 8) % 2 == 0;
    return Mix(bRow ? 0xff4a8a30 : 0xff3a7a28, 0xff28501a, f);
}

bool WriteBytes(const char *szPath, const std::string &sBytes) {
    return plat::SaveFile(
        szPath, [&sBytes](FILE *pFile) { fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// Rows of golden sheaves on a field at dusk, for the end of the game.
uint32_t EndGamePixel(int iX, int iY) {
    const int iHorizon = PICTURE_HEIGHT / 2;
    if (iY < iHorizon) {
        return Mix(0xff1c2450, 0xffc06040, float(iY) / float(iHorizon));
    }
    // Cells are 25 by 16 pixels with the sheaf in the left 10 columns. Every third cell has one,
    // shifted a cell left per row: columns 0, 3, 6 in the first row and 2, 5, 8 in the next.
    const bool bSheaf = (iX / 25 + (iY - iHorizon) / 16) % 3 == 0 && (iX % 25) < 10;
    return bSheaf ? 0xffd8b040 : Mix(0xff5a4a24, 0xff2a2010, float(iY - iHorizon) / iHorizon);
}

// A winner's wreath of corn round a golden sun, for a race won.
uint32_t WonPixel(int iX, int iY) {
    const float dx = float(iX - PICTURE_WIDTH / 2), dy = float(iY - PICTURE_HEIGHT / 2);
    const float fRadius = std::sqrt(dx * dx + dy * dy);
    if (fRadius < 50.0f) {
        return 0xfff0c040;
    }
    // The disc has already returned, so this checks only the ring from 50 to 80 pixels.
    if (fRadius < 80.0f && (iX / 8 + iY / 8) % 2 == 0) {
        return 0xffc8a030;
    }
    return Mix(0xff3a6a30, 0xff1a3a18, float(iY) / float(PICTURE_HEIGHT));
}

// A grey field under rain, for a race lost.
uint32_t LostPixel(int iX, int iY) {
    // The sum stays the same one column left and three rows down, which makes steep slanted
    // streaks, 37 columns apart in a row.
    const bool bRain = (iX * 3 + iY) % 37 == 0;
    return bRain ? 0xffa0a8b0 : Mix(0xff50585e, 0xff2a2e30, float(iY) / float(PICTURE_HEIGHT));
}

std::string EncodePicture(uint32_t (*pfnPixel)(int, int)) {
    std::vector<uint32_t> pixels(size_t(PICTURE_WIDTH) * PICTURE_HEIGHT);
    for (int iY = 0; iY < PICTURE_HEIGHT; ++iY) {
        for (int iX = 0; iX < PICTURE_WIDTH; ++iX) {
            pixels[size_t(iY) * PICTURE_WIDTH + iX] = pfnPixel(iX, iY);
        }
    }
    return plat::EncodeBmp(PICTURE_WIDTH, PICTURE_HEIGHT,
                           {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
}

} // namespace

bool WriteDemoFonts() {
    bool bOk = plat::MakeDirectory("misc") && plat::MakeDirectory("misc\\fonts");
    for (const char *szFile : FONT_FILES) {
        // The target uses forward slashes because it goes straight to std::filesystem, where a
        // backslash on Linux is part of a name.
        bOk = bOk && CopyHostFile(std::string(DEJAVU_FOLDER) + szFile,
                                  (std::string("misc/fonts/") + szFile).c_str());
    }
    return bOk && CopyHostFile(DEJAVU_LICENCE, "misc/fonts/DejaVu-LICENSE.txt");
}

bool WriteDemoPictures() {
    return plat::MakeDirectory("misc\\loading") &&
           WriteBytes("misc\\loading\\loading1.bmp", EncodePicture(LoadingPixel)) &&
           WriteBytes("misc\\loading\\farma.bmp", EncodePicture(FarmLoadingPixel)) &&
           plat::MakeDirectory("misc\\bmp") &&
           WriteBytes("misc\\bmp\\end_game.bmp", EncodePicture(EndGamePixel)) &&
           plat::MakeDirectory("misc\\HUD") &&
           WriteBytes("misc\\HUD\\hud_menu_sukces.bmp", EncodePicture(WonPixel)) &&
           WriteBytes("misc\\HUD\\hud_menu_porazka.bmp", EncodePicture(LostPixel));
}
