// The demo's textures: those the engine asks for by name, and one for each kind of material.
// The effects paint their own (EffectTextures.cpp).
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

// The same noise on every run.
strPicture Noise(int iSide, uint32_t uSeed, uint32_t uBase, uint32_t uSpread) {
    strPicture picture = SolidPicture(iSide, iSide, 0);
    uint32_t uState = uSeed;
    for (uint32_t &uPixel : picture.pixels) {
        uState = uState * 1664525u + 1013904223u;
        const uint32_t uGrey = uBase + (uState >> 24) % uSpread;
        uPixel = 0xff000000u | uGrey << 16 | uGrey << 8 | uGrey;
    }
    return picture;
}

// The same noise in shades of one colour, from uBase up by as much again as uSpread of it.
strPicture TintedNoise(int iSide, uint32_t uSeed, uint32_t uBase, int iSpread) {
    strPicture picture = SolidPicture(iSide, iSide, 0);
    uint32_t uState = uSeed;
    for (uint32_t &uPixel : picture.pixels) {
        uState = uState * 1664525u + 1013904223u;
        const int iShade = 100 + static_cast<int>((uState >> 24) % static_cast<uint32_t>(iSpread));
        uint32_t uColor = 0xff000000u;
        for (int iShift = 0; iShift < 24; iShift += 8) {
            const int iChannel = static_cast<int>((uBase >> iShift) & 0xff) * iShade / 100;
            uColor |= static_cast<uint32_t>(std::min(iChannel, 255)) << iShift;
        }
        uPixel = uColor;
    }
    return picture;
}

strPicture Checker(int iSide, int iCell, uint32_t uA, uint32_t uB) {
    strPicture picture = SolidPicture(iSide, iSide, uA);
    for (int y = 0; y < iSide; ++y) {
        for (int x = 0; x < iSide; ++x) {
            if ((x / iCell + y / iCell) % 2) {
                picture.pixels[y * iSide + x] = uB;
            }
        }
    }
    return picture;
}

// Rows from the top colour to the bottom one.
strPicture Gradient(int iSide, uint32_t uTop, uint32_t uBottom) {
    strPicture picture = SolidPicture(iSide, iSide, uTop);
    for (int y = 0; y < iSide; ++y) {
        uint32_t uRow = 0;
        for (int iShift = 0; iShift < 32; iShift += 8) {
            const int iA = static_cast<int>((uTop >> iShift) & 0xff);
            const int iB = static_cast<int>((uBottom >> iShift) & 0xff);
            const int iMixed = iA + (iB - iA) * y / std::max(iSide - 1, 1);
            uRow |= static_cast<uint32_t>(iMixed) << iShift;
        }
        std::fill_n(picture.pixels.begin() + y * iSide, iSide, uRow);
    }
    return picture;
}

// Upright boards with gaps between them, which the alpha test leaves out.
strPicture Fence(int iSide, int iBoard) {
    strPicture picture = SolidPicture(iSide, iSide, 0xff8a6a40);
    for (int y = 0; y < iSide; ++y) {
        for (int x = 0; x < iSide; ++x) {
            if (x % iBoard >= iBoard * 2 / 3) {
                picture.pixels[y * iSide + x] = 0x00000000;
            }
        }
    }
    return picture;
}

bool Write(const char *szPath, const std::string &sBytes) {
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

} // namespace

bool WriteDemoTextures() {
    const struct {
        const char *szPath;
        strPicture picture;
    } tgas[] = {
        {"bialy.tga", SolidPicture(4, 4, 0xffffffff)},
        {"czarne.tga", SolidPicture(4, 4, 0xff000000)},
        {"tc_clouds.tga", Noise(128, 1, 128, 96)},
        {"tessal_noise.tga", Noise(64, 2, 0, 255)},
        {"hud_progress_bar.tga", SolidPicture(8, 8, 0xff40c040)},
        {"textures\\demo\\grass.tga", TintedNoise(64, 3, 0xff3a6a28, 40)},
        // The roads: packed earth and gravel, lighter than the fields beside them.
        {"textures\\demo\\droga.tga", TintedNoise(64, 8, 0xff8a7a60, 30)},
        {"textures\\demo\\grass_normal.tga", SolidPicture(64, 64, 0xff8080ff)},
        {"textures\\demo\\detail.tga", Noise(64, 4, 100, 56)},
        {"textures\\demo\\road.tga", Checker(64, 8, 0xff505050, 0xff606060)},
        {"textures\\demo\\box.tga", Checker(64, 16, 0xff906030, 0xff704820)},
        {"textures\\demo\\crate.tga", Checker(64, 32, 0xff807060, 0xff605040)},
        {"textures\\demo\\water.tga", SolidPicture(16, 16, 0xff204060)},
        {"textures\\demo\\flag.tga", SolidPicture(16, 16, 0xffc02020)},
        {"textures\\demo\\flag1.tga", SolidPicture(16, 16, 0xffc02020)},
        {"textures\\demo\\flag2.tga", SolidPicture(16, 16, 0xffc0c020)},
        {"textures\\demo\\fence.tga", Fence(64, 16)},
        {"textures\\demo\\glass.tga", SolidPicture(16, 16, 0x60a0d0f0)},
        {"textures\\demo\\sky.tga", Gradient(64, 0xff3070c0, 0xffb8c8e0)},
        {"textures\\demo\\water_normal.tga", Noise(64, 6, 96, 64)},
        // The roadside's ground, which the player's tractor asks for at every world start.
        {"textures\\demo\\fizyka_pobocze.tga", Noise(32, 7, 90, 50)},
        // The faces of the other tractors' drivers, swapped for their model's own.
        {"textures\\demo\\farmer01_1.tga", SolidPicture(8, 8, 0xffe0b090)},
        {"textures\\demo\\farmer01_2.tga", SolidPicture(8, 8, 0xffc09070)},
        {"textures\\demo\\farmer01_3.tga", SolidPicture(8, 8, 0xffa07050)},
        {"textures\\demo\\farmer01_4.tga", SolidPicture(8, 8, 0xfff0c0a0)},
        {"textures\\demo\\farmer01_5.tga", SolidPicture(8, 8, 0xff805030)},
        // The player's farmer: the rest of his clothes, and his faces.
        {"textures\\demo\\farmer01.tga", SolidPicture(8, 8, 0xff4a6aa8)},
        {"textures\\demo\\farmer01_6.tga", SolidPicture(8, 8, 0xff6a8a40)},
        {"textures\\demo\\farmer01_7.tga", SolidPicture(8, 8, 0xff8a4040)},
        {"textures\\demo\\farmer01_glowa.tga", SolidPicture(8, 8, 0xffe0b090)},
        {"textures\\demo\\farmer01_glowa_1.tga", SolidPicture(8, 8, 0xffd0a080)},
        {"textures\\demo\\farmer01_glowa_2.tga", SolidPicture(8, 8, 0xffc09070)},
        {"textures\\demo\\farmer01_glowa_3.tga", SolidPicture(8, 8, 0xfff0c0a0)},
        {"textures\\demo\\farmer01_glowa_4.tga", SolidPicture(8, 8, 0xffa07050)},
        // The hens' brown feathers and the gulls' white ones.
        {"textures\\demo\\kura.tga", TintedNoise(16, 9, 0xff8a5a30, 30)},
        {"textures\\demo\\mewa.tga", TintedNoise(16, 10, 0xffc8c8c8, 20)},
        // The farmer's clothes: blue cloth in a coarse weave.
        {"textures\\demo\\farmer.tga", Checker(32, 8, 0xff3c5a96, 0xff4a6aa8)},
    };
    bool bWritten = true;
    for (const auto &tga : tgas) {
        bWritten = Write(tga.szPath, EncodeTga(tga.picture)) && bWritten;
    }
    // The road also comes compressed, so that the ".dds" file is what loads.
    bWritten = Write("textures\\demo\\road.dds",
                     EncodeDds(Checker(64, 8, 0xff505050, 0xff606060), EDdsKind::Dxt1, true)) &&
               bWritten;
    bWritten = Write("textures\\demo\\farmer01.dds",
                     EncodeDds(SolidPicture(8, 8, 0xffd0a080), EDdsKind::Argb, false)) &&
               bWritten;
    return Write("textures\\demo\\env_cube.dds",
                 EncodeDds(Noise(16, 5, 150, 100), EDdsKind::Argb, false, true)) &&
           bWritten;
}
