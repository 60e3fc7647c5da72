// The textures of the demo's effects: soft puffs, a glow, an animated fire sheet, a distortion
// normal map and a blood stain.
#include "tools/demo_assets/Assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

struct strPixel {
    uint8_t r, g, b, a;
};

// u and v run from 0 to 1 across the picture.
using Painter = std::function<strPixel(float u, float v)>;

uint8_t ToByte(float fValue) {
    return static_cast<uint8_t>(std::clamp(fValue, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// 1 in the middle of a cell, falling to 0 at its rim.
float Falloff(float u, float v) {
    const float fDistance = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    return std::clamp(1.0f - fDistance, 0.0f, 1.0f);
}

strPicture Paint(int iWidth, int iHeight, const Painter &paint) {
    strPicture picture{iWidth, iHeight, {}};
    for (int y = 0; y < iHeight; y++) {
        for (int x = 0; x < iWidth; x++) {
            const strPixel pixel = paint((x + 0.5f) / iWidth, (y + 0.5f) / iHeight);
            picture.pixels.push_back(uint32_t{pixel.a} << 24 | uint32_t{pixel.r} << 16 |
                                     uint32_t{pixel.g} << 8 | pixel.b);
        }
    }
    return picture;
}

strPixel Smoke(float u, float v) {
    const float fDensity = Falloff(u, v);
    return {200, 200, 200, ToByte(fDensity * fDensity)};
}

strPixel Glow(float u, float v) {
    const uint8_t byLight = ToByte(std::pow(Falloff(u, v), 1.5f));
    return {byLight, byLight, ToByte(Falloff(u, v) * 0.8f), 255};
}

// 8 columns by 4 rows of frames, each a flame a little higher than the one before.
strPixel FireSheet(float u, float v) {
    const float fColumn = u * 8.0f, fRow = v * 4.0f;
    const int iFrame = static_cast<int>(fRow) * 8 + static_cast<int>(fColumn);
    const float fU = fColumn - std::floor(fColumn), fV = fRow - std::floor(fRow);
    const float fHeight = 0.5f + 0.5f * std::sin(iFrame * 0.39f);
    const float fFlame = Falloff(fU, 0.5f + (fV - 0.5f) / (0.6f + 0.4f * fHeight));
    return {ToByte(fFlame * 1.5f), ToByte(fFlame * fFlame), ToByte(fFlame * 0.2f), 255};
}

// A lens-shaped bulge: normals tilted out from the middle, flat at the rim.
strPixel DistortNormal(float u, float v) {
    const float fStrength = Falloff(u, v);
    return {ToByte(0.5f + (u - 0.5f) * fStrength), ToByte(0.5f + (v - 0.5f) * fStrength), 255,
            ToByte(fStrength)};
}

strPixel Blood(float u, float v) {
    const float fStain = std::min(1.0f, Falloff(u, v) * 2.0f);
    return {ToByte(1.0f - fStain * 0.4f), ToByte(1.0f - fStain), ToByte(1.0f - fStain), 255};
}

bool WriteTga(const char *szPath, int iWidth, int iHeight, const Painter &paint) {
    const std::string bytes = EncodeTga(Paint(iWidth, iHeight, paint));
    const std::string sPath = szPath;
    const size_t uSlash = sPath.rfind('\\');
    if (uSlash != std::string::npos && !plat::MakeDirectory(sPath.substr(0, uSlash).c_str())) {
        return false;
    }
    return plat::SaveFile(szPath,
                          [&](FILE *pFile) { std::fwrite(bytes.data(), 1, bytes.size(), pFile); });
}

} // namespace

bool WriteEffectTextures() {
    const struct {
        const char *szPath;
        int iWidth, iHeight;
        Painter paint;
    } TEXTURES[] = {
        {"textures\\effects\\smoke.tga", 64, 64, Smoke},
        {"textures\\effects\\glow.tga", 64, 64, Glow},
        {"textures\\effects\\fire_sheet.tga", 256, 128, FireSheet},
        {"textures\\effects\\distort_normal.tga", 64, 64, DistortNormal},
        {"textures\\effects\\blood1.tga", 64, 64, Blood},
    };
    bool bAll = true;
    for (const auto &texture : TEXTURES) {
        bAll = WriteTga(texture.szPath, texture.iWidth, texture.iHeight, texture.paint) && bAll;
    }
    return bAll;
}
