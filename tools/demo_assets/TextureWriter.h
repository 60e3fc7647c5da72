// tools/demo_assets/TextureWriter.h: ".tga" and ".dds" files of the project's own pictures
//
// Used by the demo's assets and by the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0xAARRGGBB pixels, rows from the top.
struct strPicture {
    int iWidth = 1;
    int iHeight = 1;
    std::vector<uint32_t> pixels;
};

strPicture SolidPicture(int iWidth, int iHeight, uint32_t color);

// Uncompressed 32-bit, rows from the top.
std::string EncodeTga(const strPicture &picture);

enum class EDdsKind { Argb, Dxt1 };

// With every mip level down to 1 x 1 when bMips is set; a cube repeats the picture on its six
// faces. DXT1 needs sides that are multiples of four.
std::string EncodeDds(const strPicture &picture, EDdsKind kind, bool bMips, bool bCube = false);
