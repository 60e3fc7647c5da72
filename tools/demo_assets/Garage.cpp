// The menu's garage: the room the tractors stand in, the four tractors the demo has no model of
// (each a plain body on its model's base texture), every paint of the five, the farmer's hats,
// the menu's icons and frame, and the two pictures behind the menu. Their sockets are in
// data/demo/scripts/mesh_sockets/.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx/BmpWriter.h"
#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

constexpr const char *MENU_TEXTURES = "textures\\demo\\menu\\";

bool WriteBytes(const std::string &sPath, const std::string &sBytes) {
    return plat::SaveFile(sPath.c_str(), [&sBytes](FILE *pFile) {
        std::fwrite(sBytes.data(), 1, sBytes.size(), pFile);
    });
}

bool WriteShape(const char *szPath, const strMeshShape &shape) {
    return WriteBytes(szPath, WriteShapeX(shape));
}

bool WriteTexture(const std::string &sName, const strPicture &picture) {
    return WriteBytes(MENU_TEXTURES + sName, EncodeTga(picture));
}

// A body on the model's base texture, so that its paints show on all of it.
strMeshShape MakePreviewBody(const char *szTexture) {
    strMeshShape body = MakeBox({-1.7f, 0.3f, -0.4f}, {1.0f, 0.8f, 0.4f}, szTexture);
    AppendShape(&body, MakeBox({-1.6f, 0.8f, -0.35f}, {0.1f, 1.3f, 0.35f}, szTexture));
    AppendShape(&body, MakeBox({0.1f, 0.8f, -0.55f}, {1.1f, 2.1f, 0.55f}, szTexture));
    return body;
}

// A floor and three walls, open towards the camera.
strMeshShape MakeGarageRoom() {
    strMeshShape room = MakeBox({-8.0f, -0.1f, -8.0f}, {8.0f, 0.0f, 8.0f}, "menu_podloga.tga");
    AppendShape(&room, MakeBox({-8.0f, 0.0f, 7.8f}, {8.0f, 6.0f, 8.0f}, "menu_sciana.tga"));
    AppendShape(&room, MakeBox({-8.0f, 0.0f, -8.0f}, {-7.8f, 6.0f, 8.0f}, "menu_sciana.tga"));
    AppendShape(&room, MakeBox({7.8f, 0.0f, -8.0f}, {8.0f, 6.0f, 8.0f}, "menu_sciana.tga"));
    return room;
}

// One colour for each paint, round the colour wheel.
uint32_t PaintColor(int iPaint, int iPaints) {
    const float fHue = 6.0f * static_cast<float>(iPaint) / static_cast<float>(iPaints);
    const int iSector = static_cast<int>(fHue);
    const auto channel = [](float f) { return static_cast<uint32_t>(40.0f + 200.0f * f); };
    const float fRise = fHue - static_cast<float>(iSector), fFall = 1.0f - fRise;
    const float rgb[6][3] = {{1, fRise, 0}, {fFall, 1, 0}, {0, 1, fRise},
                             {0, fFall, 1}, {fRise, 0, 1}, {1, 0, fFall}};
    const float *p = rgb[iSector % 6];
    return 0xff000000u | channel(p[0]) << 16 | channel(p[1]) << 8 | channel(p[2]);
}

bool WritePaints() {
    const struct {
        const char *szBase;
        int iPaints;
    } models[] = {{"ursus", 7}, {"lanz", 3}, {"mtz", 7}, {"john", 7}, {"ford", 13}};
    bool bWritten = true;
    for (const auto &model : models) {
        const std::string sFolder = std::string("textures\\demo\\paint\\");
        bWritten = WriteBytes(sFolder + model.szBase + ".tga",
                              EncodeTga(SolidPicture(8, 8, 0xff909090))) &&
                   bWritten;
        for (int i = 0; i < model.iPaints; ++i) {
            bWritten = WriteBytes(sFolder + model.szBase + std::to_string(i) + ".tga",
                                  EncodeTga(SolidPicture(8, 8, PaintColor(i, model.iPaints)))) &&
                       bWritten;
        }
    }
    return bWritten;
}

// A ring of the colour on a clear ground, for every icon of the menu.
strPicture Icon(uint32_t uColor) {
    constexpr int SIDE = 32;
    strPicture picture = SolidPicture(SIDE, SIDE, 0x00000000);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const int dx = 2 * x - SIDE + 1, dy = 2 * y - SIDE + 1;
            const int r2 = dx * dx + dy * dy;
            if (r2 < SIDE * SIDE && r2 > SIDE * SIDE / 4) {
                picture.pixels[y * SIDE + x] = uColor;
            } else if (r2 <= SIDE * SIDE / 4) {
                picture.pixels[y * SIDE + x] = 0xffffffff;
            }
        }
    }
    return picture;
}

// Black round the edges of the screen, clear in the middle where the scene shows.
strPicture Frame() {
    constexpr int SIDE = 64, BORDER = 4;
    strPicture picture = SolidPicture(SIDE, SIDE, 0x00000000);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            if (x < BORDER || y < BORDER || x >= SIDE - BORDER || y >= SIDE - BORDER) {
                picture.pixels[y * SIDE + x] = 0xff000000;
            }
        }
    }
    return picture;
}

bool WriteMenuTextures() {
    const char *const icons[] = {
        // the race kinds
        "hud_ico_wyscig.tga", "hud_ico_czasowka.tga", "hud_ico_okrazenie.tga",
        "hud_ico_pojedynek.tga", "hud_ico_dowoz_kanki.tga", "hud_ico_dowoz_kumpla.tga",
        "hud_ico_arena.tga",
        // the profile's panel
        "menu_ico2_profil.tga", "menu_ico2_kasa.tga", "menu_ico2_easy.tga", "menu_ico2_normal.tga",
        "menu_ico2_hard.tga",
        // the garage's carousels
        "menu_ico_zamien.tga", "menu_ico_tuning.tga", "menu_ico_kup.tga", "menu_ico_sprzedaj.tga",
        "menu_ico_tuning_silnik.tga", "menu_ico_tuning_hamulce.tga", "menu_ico_tuning_skin.tga",
        "menu_ico_silnik_v1.tga", "menu_ico_silnik_v1_kupiony.tga", "menu_ico_silnik_v2.tga",
        "menu_ico_silnik_v2_kupiony.tga", "menu_ico_hamulce_v1.tga",
        "menu_ico_hamulce_v1_kupione.tga",
        // the logo
        "haulvin2_logo.tga"};
    bool bWritten = true;
    for (size_t i = 0; i < std::size(icons); ++i) {
        const uint32_t uColor = PaintColor(static_cast<int>(i), static_cast<int>(std::size(icons)));
        bWritten = WriteTexture(icons[i], Icon(uColor)) && bWritten;
    }
    bWritten = WriteTexture("menu_czarne.tga", Frame()) && bWritten;
    bWritten = WriteTexture("menu_podloga.tga", SolidPicture(8, 8, 0xff6a5a48)) && bWritten;
    return WriteTexture("menu_sciana.tga", SolidPicture(8, 8, 0xff8a8070)) && bWritten;
}

// Planks in the warm light of a barn, in the 1600 x 1024 shape the menu fits to the screen.
std::string EncodeBarnPicture(uint32_t uLight, uint32_t uDark) {
    constexpr int WIDTH = 400, HEIGHT = 256, PLANK = 20;
    std::vector<uint32_t> pixels(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            pixels[size_t(y) * WIDTH + x] = x % PLANK < 2 ? uDark : uLight;
        }
    }
    return plat::EncodeBmp(WIDTH, HEIGHT,
                           {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
}

} // namespace

bool WriteDemoGarage() {
    bool bWritten = WriteShape("prefabs\\menu\\menu_pl.x", MakeGarageRoom());
    const std::pair<const char *, const char *> previews[] = {
        {"prefabs\\traktory\\lens_nocenter.x", "lanz.tga"},
        {"prefabs\\traktory\\metz_nocenter.x", "mtz.tga"},
        {"prefabs\\traktory\\jim_nocenter.x", "john.tga"},
        {"prefabs\\traktory\\fort_nocenter.x", "ford.tga"}};
    for (const auto &[szPath, szTexture] : previews) {
        bWritten = WriteShape(szPath, MakePreviewBody(szTexture)) && bWritten;
    }
    const strMeshShape steering = MakeWheel(0.2f, 0.04f, 12, "road.tga");
    bWritten = WriteShape("prefabs\\traktory\\kierownica_nocenter.x", steering) && bWritten;
    bWritten = WriteShape("prefabs\\traktory\\ken-kierownica_nocenter.x", steering) && bWritten;
    const char *const hats[] = {"prefabs\\obiekty\\beret_nocenter.x",
                                "prefabs\\obiekty\\kapelusz_nocenter.x",
                                "prefabs\\obiekty\\uszatka_nocenter.x"};
    for (const char *szHat : hats) {
        bWritten =
            WriteShape(szHat, MakeBox({-0.15f, 0.0f, -0.15f}, {0.15f, 0.12f, 0.15f}, "flag.tga")) &&
            bWritten;
    }
    bWritten = WritePaints() && bWritten;
    bWritten = WriteMenuTextures() && bWritten;
    bWritten = WriteBytes("misc\\loading\\intro.bmp", EncodeBarnPicture(0xff8a6030, 0xff4a3018)) &&
               bWritten;
    return WriteBytes("misc\\hud\\hud_menu.bmp", EncodeBarnPicture(0xff6a7a50, 0xff3a4a28)) &&
           bWritten;
}
