// The menu's pictures: the cursor, the carousel's arrows, the sliders, the back and exit icons and
// the icons of the main and option screens. Plain shapes, each icon in a colour of its own.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

constexpr int ICON_SIDE = 64;
constexpr uint32_t CLEAR = 0x00000000;
constexpr uint32_t WHITE = 0xffffffff;
constexpr uint32_t DARK = 0xff202020;

void Set(strPicture *pPicture, int iX, int iY, uint32_t color) {
    if (iX >= 0 && iY >= 0 && iX < pPicture->iWidth && iY < pPicture->iHeight) {
        pPicture->pixels[iY * pPicture->iWidth + iX] = color;
    }
}

// A triangle pointing left or right, filling the picture's middle.
strPicture Arrow(bool bLeft) {
    strPicture picture = SolidPicture(ICON_SIDE, ICON_SIDE, CLEAR);
    for (int y = 8; y < ICON_SIDE - 8; ++y) {
        const int iHalf = std::abs(y - ICON_SIDE / 2);
        const int iReach = ICON_SIDE - 16 - 2 * iHalf;
        for (int i = 0; i < iReach; ++i) {
            Set(&picture, bLeft ? ICON_SIDE - 8 - iReach + i + 0 : 8 + i, y, WHITE);
        }
    }
    return picture;
}

// The tip at the top left, white with a dark rim.
strPicture Cursor() {
    constexpr int SIDE = 32;
    strPicture picture = SolidPicture(SIDE, SIDE, CLEAR);
    for (int y = 0; y < SIDE - 4; ++y) {
        for (int x = 0; x <= y / 2 + y / 4 && x < SIDE; ++x) {
            const bool bRim = x == 0 || x == y / 2 + y / 4 || y == SIDE - 5;
            Set(&picture, x, y, bRim ? DARK : WHITE);
        }
    }
    return picture;
}

strPicture Disc(int iSide, uint32_t fill, uint32_t rim) {
    strPicture picture = SolidPicture(iSide, iSide, CLEAR);
    const float fCentre = (iSide - 1) / 2.0f, fRadius = iSide / 2.0f - 1.0f;
    for (int y = 0; y < iSide; ++y) {
        for (int x = 0; x < iSide; ++x) {
            const float d = std::hypot(x - fCentre, y - fCentre);
            if (d <= fRadius) {
                Set(&picture, x, y, d > fRadius - 3.0f ? rim : fill);
            }
        }
    }
    return picture;
}

// A rounded tile in the icon's colour with a white mark: a cross of bars that the mark number
// picks, so that each icon can be told apart on the screen.
strPicture Icon(uint32_t color, int iMark) {
    strPicture picture = SolidPicture(ICON_SIDE, ICON_SIDE, CLEAR);
    for (int y = 4; y < ICON_SIDE - 4; ++y) {
        for (int x = 4; x < ICON_SIDE - 4; ++x) {
            const int dx = std::min(x - 4, ICON_SIDE - 5 - x), dy = std::min(y - 4, ICON_SIDE - 5 - y);
            if (dx + dy >= 6) {
                Set(&picture, x, y, dx < 3 || dy < 3 ? DARK : color);
            }
        }
    }
    for (int i = 0; i < iMark; ++i) {
        const int iX = 16 + i * 32 / std::max(iMark, 1);
        for (int y = 20; y < 44; ++y) {
            for (int x = iX; x < iX + 4; ++x) {
                Set(&picture, x, y, WHITE);
            }
        }
    }
    return picture;
}

bool Write(const char *szPath, const strPicture &picture) {
    const std::string sBytes = EncodeTga(picture);
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

} // namespace

bool WriteDemoMenuTextures() {
    const struct {
        const char *szPath;
        strPicture picture;
    } tgas[] = {
        {"textures\\menu\\hud_kursor.tga", Cursor()},
        {"textures\\menu\\menu_strzalka_lewo.tga", Arrow(true)},
        {"textures\\menu\\menu_strzalka_prawo.tga", Arrow(false)},
        {"textures\\menu\\hud_menu_slider_bar.tga", SolidPicture(16, 4, 0xff909090)},
        {"textures\\menu\\hud_menu_slider.tga", Disc(32, 0xffe0c040, DARK)},
        {"textures\\menu\\hud_wygrana_opona.tga", Disc(64, 0xff303030, 0xfff7c429)},
        {"textures\\menu\\menu_ico_wroc.tga", Icon(0xff6080c0, 1)},
        {"textures\\menu\\menu_ico_wyjdz.tga", Icon(0xffc04040, 1)},
        {"textures\\menu\\menu_ico_wyscig.tga", Icon(0xff40a040, 1)},
        {"textures\\menu\\menu_ico_garaz.tga", Icon(0xffa07030, 2)},
        {"textures\\menu\\menu_ico_achievements.tga", Icon(0xffd0b020, 3)},
        {"textures\\menu\\menu_ico_profile.tga", Icon(0xff3090c0, 4)},
        {"textures\\menu\\menu_ico_opcje.tga", Icon(0xff808080, 5)},
        {"textures\\menu\\menu_ico_tworcy.tga", Icon(0xffa040a0, 6)},
        {"textures\\menu\\menu_ico_opcje_video.tga", Icon(0xff4060a0, 1)},
        {"textures\\menu\\menu_ico_opcje_controls.tga", Icon(0xff40a0a0, 2)},
        {"textures\\menu\\menu_ico_opcje_gry.tga", Icon(0xffa0a040, 3)},
    };
    bool bWritten = true;
    for (const auto &tga : tgas) {
        bWritten = Write(tga.szPath, tga.picture) && bWritten;
    }
    return bWritten;
}
