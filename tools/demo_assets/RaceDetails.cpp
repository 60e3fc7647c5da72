// What the details of a race need: the pickups and their icons, the tyre marks' texture, the
// leaves' atlas and the hens' feather.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

bool Write(const char *szPath, const std::string &sBytes) {
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// A filled disc of the colour on a clear square.
strPicture Disc(int iSide, uint32_t uColor) {
    strPicture picture = SolidPicture(iSide, iSide, 0x00000000);
    const float fRadius = static_cast<float>(iSide) * 0.45f;
    const float fCentre = static_cast<float>(iSide - 1) * 0.5f;
    for (int y = 0; y < iSide; ++y) {
        for (int x = 0; x < iSide; ++x) {
            const float dx = static_cast<float>(x) - fCentre, dy = static_cast<float>(y) - fCentre;
            if (dx * dx + dy * dy <= fRadius * fRadius) {
                picture.pixels[y * iSide + x] = uColor;
            }
        }
    }
    return picture;
}

// 8 x 8 cells of 16 pixels. Each of the four leaf rows takes two cell rows of sixteen frames, in
// which a leaf of its own colour turns: it narrows and widens again.
strPicture LeafAtlas() {
    constexpr int CELL = 16, SIDE = 8 * CELL;
    constexpr uint32_t ROW_COLORS[4] = {0xff9a7a20, 0xffb05020, 0xff6a8a30, 0xff8a6a50};
    strPicture atlas = SolidPicture(SIDE, SIDE, 0x00000000);
    for (int iRow = 0; iRow < 4; ++iRow) {
        for (int iFrame = 0; iFrame < 16; ++iFrame) {
            const int iCellX = (iFrame & 7) * CELL;
            const int iCellY = (2 * iRow + iFrame / 8) * CELL;
            const int iPhase = iFrame < 8 ? iFrame : 15 - iFrame;
            const float fHalfWidth = 1.0f + 6.0f * static_cast<float>(7 - iPhase) / 7.0f;
            for (int y = 1; y < CELL - 1; ++y) {
                const float fBulge = 1.0f - std::abs(static_cast<float>(y) - 7.5f) / 7.5f;
                for (int x = 0; x < CELL; ++x) {
                    if (std::abs(static_cast<float>(x) - 7.5f) <= fHalfWidth * fBulge) {
                        atlas.pixels[(iCellY + y) * SIDE + iCellX + x] = ROW_COLORS[iRow];
                    }
                }
            }
        }
    }
    return atlas;
}

// Dark tread bars across a clear stripe, so that the marks show the tyre's pattern.
strPicture TreadMark() {
    constexpr int SIDE = 32;
    strPicture picture = SolidPicture(SIDE, SIDE, 0xc0303030);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            if ((y / 4) % 2) {
                picture.pixels[y * SIDE + x] = 0x60303030;
            }
        }
    }
    return picture;
}

} // namespace

bool WriteDemoRaceDetails() {
    // Light greys, so that each kind's tint gives it its colour.
    const struct {
        const char *szPath;
        strMeshShape shape;
    } meshes[] = {
        {"prefabs\\items\\pickup_barrel.x",
         MakeLathe({{0.0f, -0.5f}, {0.35f, -0.5f}, {0.42f, 0.0f}, {0.35f, 0.5f}, {0.0f, 0.5f}}, 12,
                   "pickup.tga")},
        {"prefabs\\items\\pickup_bean.x",
         MakeBox({-0.45f, -0.25f, -0.25f}, {0.45f, 0.25f, 0.25f}, "pickup.tga")},
        {"prefabs\\items\\pickup_bottle.x",
         MakeLathe({{0.0f, -0.5f}, {0.25f, -0.5f}, {0.25f, 0.1f}, {0.1f, 0.3f}, {0.1f, 0.5f},
                    {0.0f, 0.5f}},
                   10, "pickup.tga")},
        {"prefabs\\items\\pickup_oil.x",
         MakeLathe({{0.0f, -0.15f}, {0.5f, -0.15f}, {0.5f, 0.15f}, {0.0f, 0.15f}}, 12,
                   "pickup.tga")},
        {"prefabs\\items\\quest_mark.x",
         MakeBox({-0.3f, -0.5f, -0.3f}, {0.3f, 0.5f, 0.3f}, "quest_mark.tga")},
        {"prefabs\\items\\pickup_milkcan.x",
         MakeLathe({{0.0f, -0.5f}, {0.3f, -0.5f}, {0.3f, 0.2f}, {0.15f, 0.35f}, {0.15f, 0.5f},
                    {0.0f, 0.5f}},
                   12, "milkcan.tga")},
    };
    bool bWritten = true;
    for (const auto &mesh : meshes) {
        bWritten = Write(mesh.szPath, WriteShapeX(mesh.shape)) && bWritten;
    }

    const struct {
        const char *szPath;
        strPicture picture;
    } tgas[] = {
        {"textures\\demo\\pickup.tga", SolidPicture(8, 8, 0xffe0e0e0)},
        {"textures\\demo\\quest_mark.tga", SolidPicture(8, 8, 0xff40a0f0)},
        {"textures\\demo\\milkcan.tga", SolidPicture(8, 8, 0xffc8d0d8)},
        {"textures\\demo\\opona_przod.tga", TreadMark()},
        {"textures\\demo\\liscie_smieci.tga", LeafAtlas()},
        {"textures\\demo\\pioro.tga", Disc(16, 0xfff8f8f0)},
        {"textures\\hud\\hud_ico_kanka.tga", Disc(64, 0xffd0d8e0)},
    };
    for (const auto &tga : tgas) {
        bWritten = Write(tga.szPath, EncodeTga(tga.picture)) && bWritten;
    }
    return bWritten;
}
