// tests/platform/d3dx/ImageFiles.h: small ".tga" and ".dds" files made in memory
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/d3dx/Image.h"

enum TgaKind : uint8_t { TGA_PALETTE = 1, TGA_TRUE_COLOR = 2, TGA_GREY = 3, TGA_RLE = 8 };

struct TgaSpec {
    uint8_t uKind = TGA_TRUE_COLOR; // with TGA_RLE added for run-length packets
    uint8_t uBits = 24;
    int iWidth = 2;
    int iHeight = 2;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, rows from the top
    bool bTopDown = false;
    bool bRightToLeft = false;
    uint8_t uPaletteBits = 24;
};

std::string MakeTga(const TgaSpec &spec);

// The header of a file with iLevels mip levels (0: without a level count).
std::string MakeDdsHeader(plat::ImageFormat format, int iWidth, int iHeight, int iLevels = 0,
                          bool bCube = false);

// Uncompressed formats only.
std::string EncodeDdsPixels(plat::ImageFormat format, std::span<const uint32_t> pixels);

inline std::span<const std::byte> AsBytes(const std::string &sFile) {
    return std::as_bytes(std::span(sFile));
}
