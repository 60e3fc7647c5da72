// The HUD's pictures: the speedometer, the countdown, the status panel, the pickup icons, the
// minimap's frame and markers, the floating money labels and the music's now-playing tab. White parts take the colour the
// HUD tints them with.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/d3dx/BmpWriter.h"
#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

// Colours are written as alpha, red, green, blue from the top byte down, so CLEAR is fully
// transparent and PANEL, with alpha 0xa0 (160 of 255), lets some of the screen through.
constexpr uint32_t CLEAR = 0x00000000;
constexpr uint32_t WHITE = 0xffffffff;
constexpr uint32_t PANEL = 0xa0202818;
constexpr uint32_t GOLD = 0xffe8c040;

// 3 x 5 digits, a row of three bits each from the top.
constexpr int DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Drops any point outside the picture, so the shapes below may run over its edges without clipping
// of their own. The colour replaces the pixel, alpha included, and is never blended. The order of
// drawing therefore decides what shows, and drawing with CLEAR cuts a hole.
void Set(strPicture *pPicture, int iX, int iY, uint32_t uColor) {
    if (iX >= 0 && iY >= 0 && iX < pPicture->iWidth && iY < pPicture->iHeight) {
        pPicture->pixels[size_t(iY) * pPicture->iWidth + iX] = uColor;
    }
}

// The right and bottom edges are excluded, so boxes that share an edge value meet without
// overlapping. A box whose right is not beyond its left draws nothing.
void FillBox(strPicture *pPicture, int iLeft, int iTop, int iRight, int iBottom, uint32_t uColor) {
    for (int y = iTop; y < iBottom; ++y) {
        for (int x = iLeft; x < iRight; ++x) {
            Set(pPicture, x, y, uColor);
        }
    }
}

// Pixels whose distance from the centre lies between the two radii.
void FillRing(strPicture *pPicture, float fCx, float fCy, float fInner, float fOuter,
              uint32_t uColor) {
    for (int y = 0; y < pPicture->iHeight; ++y) {
        for (int x = 0; x < pPicture->iWidth; ++x) {
            // Distances are measured from the middle of each pixel, hence the halves. A centre of
            // 64 in a picture 128 wide then lies between pixels 63 and 64, and the ring comes out
            // symmetrical. An inner radius of 0 gives a full disc.
            const float fD = std::hypot(float(x) + 0.5f - fCx, float(y) + 0.5f - fCy);
            if (fD >= fInner && fD < fOuter) {
                Set(pPicture, x, y, uColor);
            }
        }
    }
}

// Stamps a disc every half pixel along the way, so the ends are round and reach half the width
// past the given points. The two points must differ, since the steps are divided by the length.
// Each stamp scans the whole picture, which is fine for small pictures but makes long lines in
// large ones slow.
void DrawLine(strPicture *pPicture, float fX0, float fY0, float fX1, float fY1, float fWidth,
              uint32_t uColor) {
    const float fLength = std::hypot(fX1 - fX0, fY1 - fY0);
    for (float t = 0.0f; t <= fLength; t += 0.5f) {
        const float fX = fX0 + (fX1 - fX0) * t / fLength, fY = fY0 + (fY1 - fY0) * t / fLength;
        FillRing(pPicture, fX, fY, 0.0f, fWidth / 2.0f, uColor);
    }
}

// Takes only the characters 0 to 9, as each one indexes DIGITS unchecked. A digit is three cells
// wide and the step is four, which leaves a gap of one cell.
void DrawNumber(strPicture *pPicture, const char *szDigits, int iLeft, int iTop, int iCell,
                uint32_t uColor) {
    for (const char *p = szDigits; *p; ++p, iLeft += 4 * iCell) {
        const int *pRows = DIGITS[*p - '0'];
        for (int iRow = 0; iRow < 5; ++iRow) {
            for (int iColumn = 0; iColumn < 3; ++iColumn) {
                // The highest of the three bits is the left column: a row of 6 (binary 110)
                // matches 4 and 2 and fills the left two cells.
                if (pRows[iRow] & (4 >> iColumn)) {
                    FillBox(pPicture, iLeft + iColumn * iCell, iTop + iRow * iCell,
                            iLeft + (iColumn + 1) * iCell, iTop + (iRow + 1) * iCell, uColor);
                }
            }
        }
    }
}

strPicture Dial() {
    strPicture dial = SolidPicture(128, 128, CLEAR);
    FillRing(&dial, 64.0f, 64.0f, 0.0f, 62.0f, 0xb0181810);
    // Drawn after the face, because it replaces the face's outer six pixels.
    FillRing(&dial, 64.0f, 64.0f, 56.0f, 62.0f, 0xffd0c8a0);
    // Ticks from -0.7 pi to the stop, every 20 km/h.
    for (int i = 0; i <= 5; ++i) {
        // Each step is 20 * 1.8 * 0.0314, about 1.13 radians or 65 degrees, so the six ticks run
        // from -126 to about 198 degrees.
        const float fAngle = -0.7f * std::numbers::pi_v<float> + float(i) * 20.0f * 1.8f * 0.0314f;
        // Angle 0 points up and growing angles turn clockwise, since y grows downwards in the
        // picture. The first tick, at -126 degrees, has s = -0.81 and c = 0.59, which is the lower
        // left.
        const float s = std::sin(fAngle), c = -std::cos(fAngle);
        // With its round end a tick reaches 54 + 1.5 = 55.5 pixels from the centre, just short of
        // the rim that starts at 56.
        DrawLine(&dial, 64.0f + 44.0f * s, 64.0f + 44.0f * c, 64.0f + 54.0f * s, 64.0f + 54.0f * c,
                 3.0f, WHITE);
    }
    return dial;
}

strPicture Needle() {
    strPicture needle = SolidPicture(128, 128, CLEAR);
    // Points straight up, which is angle 0 on the dial, and starts from the same centre in a
    // picture of the same size. Turning the picture about its middle thus keeps the needle on the
    // dial's centre. The hub comes second to cover the needle's root.
    DrawLine(&needle, 64.0f, 64.0f, 64.0f, 12.0f, 4.0f, 0xffe03020);
    FillRing(&needle, 64.0f, 64.0f, 0.0f, 6.0f, 0xff303030);
    return needle;
}

strPicture Digit(int iDigit) {
    strPicture picture = SolidPicture(64, 64, CLEAR);
    const char szDigit[2] = {char('0' + iDigit), '\0'};
    // With cells of 8 pixels the digit is 24 x 40, so a corner at (20, 12) centres it in the 64 x
    // 64 picture. iDigit has to be a single digit.
    DrawNumber(&picture, szDigit, 20, 12, 8, WHITE);
    return picture;
}

strPicture Flag() {
    strPicture flag = SolidPicture(64, 64, CLEAR);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            FillBox(&flag, 8 + x * 8, 12 + y * 8, 16 + x * 8, 20 + y * 8,
                    (x + y) % 2 ? 0xff404040 : WHITE);
        }
    }
    // The pole starts level with the cloth's top and runs 12 pixels below its lower edge at y =
    // 44.
    FillBox(&flag, 4, 12, 8, 56, WHITE);
    return flag;
}

// A U-turn: the way back is the way to go.
strPicture WrongWay() {
    strPicture arrow = SolidPicture(128, 64, CLEAR);
    FillRing(&arrow, 64.0f, 40.0f, 14.0f, 24.0f, 0xffe03020);
    // Cuts away the ring's lower half and leaves an arch. It has to come before the shaft and the
    // head, which lie in the cleared area.
    FillBox(&arrow, 30, 40, 110, 64, CLEAR);
    FillBox(&arrow, 40, 40, 50, 54, 0xffe03020);
    for (int i = 0; i < 14; ++i) {
        // Two values of i share each row, and the wider box of the pair decides its width. The
        // head is therefore 7 rows high, narrowing from 28 pixels to 4 around x = 45, the middle
        // of the shaft.
        FillBox(&arrow, 31 + i, 54 + i / 2, 59 - i, 55 + i / 2, 0xffe03020);
    }
    return arrow;
}

// A dark tab with its sign on the left, where the text leaves room.
strPicture StatusTab(int iSign) {
    strPicture tab = SolidPicture(128, 64, CLEAR);
    // The panel goes first because the signs replace its pixels. All of them stay left of x = 36.
    // Any iSign outside 0 to 3 gives the last sign.
    FillBox(&tab, 4, 8, 124, 56, PANEL);
    switch (iSign) {
    case 0: // the clock
        FillRing(&tab, 22.0f, 32.0f, 10.0f, 14.0f, WHITE);
        DrawLine(&tab, 22.0f, 32.0f, 22.0f, 23.0f, 2.0f, WHITE);
        DrawLine(&tab, 22.0f, 32.0f, 28.0f, 32.0f, 2.0f, WHITE);
        break;
    case 1: // the podium
        // The three steps stand on the same base at y = 46 and are 16, 24 and 12 pixels high, with
        // the highest in the middle.
        FillBox(&tab, 10, 30, 18, 46, WHITE);
        FillBox(&tab, 18, 22, 26, 46, GOLD);
        FillBox(&tab, 26, 34, 34, 46, WHITE);
        break;
    case 2: // a coin
        FillRing(&tab, 22.0f, 32.0f, 0.0f, 12.0f, GOLD);
        break;
    case 3: // a lap
        FillRing(&tab, 22.0f, 32.0f, 8.0f, 13.0f, WHITE);
        break;
    default: // a bird
        FillRing(&tab, 22.0f, 34.0f, 0.0f, 9.0f, WHITE);
        FillRing(&tab, 29.0f, 25.0f, 0.0f, 4.0f, 0xffe03020);
        break;
    }
    return tab;
}

// The now-playing tab, stretched eight times as wide as it is high, with a note where the artist
// and title leave room on the left.
strPicture MusicTab() {
    strPicture tab = SolidPicture(256, 32, CLEAR);
    FillBox(&tab, 0, 0, 256, 32, PANEL);
    FillBox(&tab, 0, 30, 256, 32, GOLD);
    FillRing(&tab, 18.0f, 22.0f, 0.0f, 5.0f, GOLD);
    // The stem covers x from about 21.5 to 23.5 and so joins the right side of the note's head,
    // which ends at x = 23.
    DrawLine(&tab, 22.5f, 22.0f, 22.5f, 5.0f, 2.0f, GOLD);
    DrawLine(&tab, 22.5f, 5.0f, 30.0f, 10.0f, 2.0f, GOLD);
    return tab;
}

strPicture Disc(int iSide, uint32_t uColor, uint32_t uRim) {
    strPicture disc = SolidPicture(iSide, iSide, CLEAR);
    const float fHalf = float(iSide) / 2.0f;
    // The rim is a full disc and the fill then covers all but its outer four pixels. For a side of
    // 64 the radii are 31 and 27, for 16 they are 7 and 3. A side of 10 or less would leave no
    // fill.
    FillRing(&disc, fHalf, fHalf, 0.0f, fHalf - 1.0f, uRim);
    FillRing(&disc, fHalf, fHalf, 0.0f, fHalf - 5.0f, uColor);
    return disc;
}

strPicture Forbidden() {
    strPicture sign = Disc(64, 0xffffffff, 0xffd02020);
    // The bar's round ends reach about 25.6 pixels from the centre, so it stays within the white
    // fill of radius 27.
    DrawLine(&sign, 16.0f, 16.0f, 48.0f, 48.0f, 6.0f, 0xffd02020);
    return sign;
}

strPicture Frame() {
    strPicture frame = SolidPicture(128, 128, CLEAR);
    FillBox(&frame, 0, 0, 128, 128, 0xff605838);
    // Punches out the middle and leaves a border four pixels wide.
    FillBox(&frame, 4, 4, 124, 124, CLEAR);
    return frame;
}

// A marker pointing up the screen.
strPicture Marker() {
    strPicture marker = SolidPicture(16, 16, CLEAR);
    for (int y = 2; y < 14; ++y) {
        // Grows by one every second row, so the width 2 * iHalf + 2 goes from 2 at the tip to 12
        // at the base, centred on x = 8.
        const int iHalf = (y - 2) / 2;
        FillBox(&marker, 8 - iHalf - 1, y, 8 + iHalf + 1, y + 1, WHITE);
    }
    return marker;
}

strPicture MoneyLabel(const char *szAmount) {
    strPicture label = SolidPicture(64, 64, CLEAR);
    const int iDigits = int(std::char_traits<char>::length(szAmount));
    // A digit takes 16 pixels with its gap, and the last gap is not counted. "10" is 28 wide and
    // starts at x = 18, "100" is 44 wide and starts at 10. Four digits still fit, while a fifth
    // would be cut at both edges.
    DrawNumber(&label, szAmount, 32 - (iDigits * 16 - 4) / 2, 22, 4, GOLD);
    return label;
}

bool Write(const char *szPath, const std::string &sBytes) {
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// A screen's picture of one colour, which the game stretches over the screen.
std::string ScreenPicture(uint32_t uColor) {
    const std::vector<uint32_t> pixels(64 * 48, uColor);
    return plat::EncodeBmp(64, 48,
                           {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
}

} // namespace

bool WriteDemoHudTextures() {
    // All the pictures are built in memory here, before the first directory or file is touched.
    const struct {
        const char *szName;
        strPicture picture;
    } tgas[] = {
        {"hud_predkosciomierz.tga", Dial()},
        {"hud_wskazowka_predkosc.tga", Needle()},
        {"hud_start_1.tga", Digit(1)},
        {"hud_start_2.tga", Digit(2)},
        {"hud_start_3.tga", Digit(3)},
        {"hud_start_flag.tga", Flag()},
        {"hud_ico_kierunek.tga", WrongWay()},
        {"hud_ico_czas.tga", StatusTab(0)},
        {"hud_ico_miejsce.tga", StatusTab(1)},
        {"hud_ico_pkty.tga", StatusTab(2)},
        {"hud_ico_okrazenia.tga", StatusTab(3)},
        {"hud_ico_kury.tga", StatusTab(4)},
        {"ico_pwrup_barrel.tga", Disc(64, 0xff8a5a30, WHITE)},
        {"ico_pwrup_bean.tga", Disc(64, 0xff60a040, WHITE)},
        {"ico_pwrup_bottle.tga", Disc(64, 0xff40a0c0, WHITE)},
        {"ico_pwrup_dung.tga", Disc(64, 0xff604020, WHITE)},
        {"ico_pwrup_rocket.tga", Disc(64, 0xffd04020, WHITE)},
        {"hud_r_forbidden.tga", Forbidden()},
        {"hud_ramka_gps.tga", Frame()},
        {"hud_wskazowka_obroty.tga", SolidPicture(4, 4, WHITE)},
        {"hud_car_ja.tga", Marker()},
        {"hud_car_wrog.tga", Marker()},
        {"hud_car_policja.tga", Marker()},
        {"hud_ico_zwierzak.tga", Disc(16, WHITE, WHITE)},
        {"hud_ico_farmer02health.tga", Disc(16, 0xffd02020, WHITE)},
        {"ico_pkty_010.tga", MoneyLabel("10")},
        {"ico_pkty_100.tga", MoneyLabel("100")},
        {"hud_tab_muzyka.tga", MusicTab()},
    };
    bool bWritten = plat::MakeDirectory("textures\\hud") && plat::MakeDirectory("misc\\HUD");
    for (const auto &tga : tgas) {
        const std::string sPath = std::string("textures\\hud\\") + tga.szName;
        // Write stands left of the && so that it runs even after an earlier failure. One bad file
        // makes the result false but does not keep the others from being written. The screens
        // below follow the same order.
        bWritten = Write(sPath.c_str(), EncodeTga(tga.picture)) && bWritten;
    }
    // The police's screen, which the HUD loads and never shows; behind the result of a race won
    // and of one lost.
    bWritten = Write("misc\\HUD\\hud_menu_sukces.bmp", ScreenPicture(0xff2f6b3a)) && bWritten;
    bWritten = Write("misc\\HUD\\hud_menu_porazka.bmp", ScreenPicture(0xff6b2f2f)) && bWritten;
    return Write("misc\\HUD\\hud_menu_policja.bmp", ScreenPicture(0xff203080)) && bWritten;
}
