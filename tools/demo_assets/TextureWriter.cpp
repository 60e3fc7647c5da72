/*
 * Builds whole texture files in memory, a header field by field and then the pixels, with numbers
 * written low byte first. For ".dds" files each mip level is made by halving the one before it,
 * and goes out raw or as DXT1 blocks. A picture must hold iWidth * iHeight pixels, since headers
 * follow the sides and raw data follows the list.
 */
#include "tools/demo_assets/TextureWriter.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/d3dx/DxtCodec.h"
#include "platform/d3dx/Image.h"

namespace {

void PutWord(std::string *psOut, uint16_t uValue) {
    psOut->push_back(static_cast<char>(uValue & 0xff));
    psOut->push_back(static_cast<char>(uValue >> 8));
}

void PutDword(std::string *psOut, uint32_t uValue) {
    PutWord(psOut, static_cast<uint16_t>(uValue & 0xffff));
    PutWord(psOut, static_cast<uint16_t>(uValue >> 16));
}

// 0xAARRGGBB comes out as the bytes B, G, R, A, the order 32-bit TGA uses and the DDS masks
// describe.
void PutPixels(std::string *psOut, std::span<const uint32_t> pixels) {
    for (const uint32_t uPixel : pixels) {
        PutDword(psOut, uPixel);
    }
}

// Each pixel of the next level is the average of four.
strPicture HalvePicture(const strPicture &picture) {
    strPicture half;
    half.iWidth = std::max(1, picture.iWidth / 2);
    half.iHeight = std::max(1, picture.iHeight / 2);
    for (int y = 0; y < half.iHeight; ++y) {
        for (int x = 0; x < half.iWidth; ++x) {
            uint32_t sums[4] = {};
            for (int i = 0; i < 4; ++i) {
                // The clamp acts only on a side of 1, whose single row or column then counts
                // twice. A longer odd side drops its last one: 5 becomes 2, read from 0 to 3.
                const int iX = std::min(picture.iWidth - 1, x * 2 + (i & 1));
                const int iY = std::min(picture.iHeight - 1, y * 2 + (i >> 1));
                const uint32_t uPixel = picture.pixels[iY * picture.iWidth + iX];
                for (int c = 0; c < 4; ++c) {
                    sums[c] += (uPixel >> (c * 8)) & 0xff;
                }
            }
            uint32_t uAverage = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 2 rounds to the nearest; at most (1020 + 2) / 4 = 255, so no channel
                // spills into the next.
                uAverage |= ((sums[c] + 2) / 4) << (c * 8);
            }
            half.pixels.push_back(uAverage);
        }
    }
    return half;
}

void PutLevel(std::string *psOut, const strPicture &level, EDdsKind kind) {
    if (kind == EDdsKind::Argb) {
        PutPixels(psOut, level.pixels);
        return;
    }
    const auto blocks = plat::EncodeDxtLevel(plat::ImageFormat::DXT1, level.iWidth, level.iHeight,
                                             std::as_bytes(std::span(level.pixels)));
    psOut->append(reinterpret_cast<const char *>(blocks.data()), blocks.size());
}

} // namespace

strPicture SolidPicture(int iWidth, int iHeight, uint32_t color) {
    return {iWidth, iHeight, std::vector<uint32_t>(static_cast<size_t>(iWidth) * iHeight, color)};
}

std::string EncodeTga(const strPicture &picture) {
    // The zeros mean no ID, no colour map and an origin of 0. The header ends at 18 bytes, with
    // each side in 16 bits.
    std::string sFile(12, '\0');
    sFile[2] = 2; // true colour
    PutWord(&sFile, static_cast<uint16_t>(picture.iWidth));
    PutWord(&sFile, static_cast<uint16_t>(picture.iHeight));
    sFile.push_back(32);
    sFile.push_back(0x28); // rows from the top, eight alpha bits
    PutPixels(&sFile, picture.pixels);
    return sFile;
}

std::string EncodeDds(const strPicture &picture, EDdsKind kind, bool bMips, bool bCube) {
    const int iLevels = bMips ? plat::CountFullMipChain(picture.iWidth, picture.iHeight) : 1;
    std::string sFile = "DDS ";
    // The header's size without the magic: 28 bytes up to the level count, 44 reserved, 32 of
    // pixel format and 20 of caps.
    PutDword(&sFile, 124);
    PutDword(&sFile, 0x1007 | (bMips ? 0x20000u : 0u)); // caps, height, width, format, levels
    PutDword(&sFile, static_cast<uint32_t>(picture.iHeight));
    PutDword(&sFile, static_cast<uint32_t>(picture.iWidth));
    PutDword(&sFile, 0); // pitch
    PutDword(&sFile, 0); // depth
    PutDword(&sFile, static_cast<uint32_t>(iLevels));
    sFile.append(44, '\0');
    PutDword(&sFile, 32);
    if (kind == EDdsKind::Argb) {
        PutDword(&sFile, 0x41); // RGB with alpha
        PutDword(&sFile, 0);
        PutDword(&sFile, 32);
        for (const uint32_t uMask : {0xff0000u, 0xff00u, 0xffu, 0xff000000u}) {
            PutDword(&sFile, uMask);
        }
    } else {
        PutDword(&sFile, 0x4);
        sFile += "DXT1";
        // Fills the unused bit count and masks, keeping the pixel format at 32 bytes in both
        // branches.
        sFile.append(20, '\0');
    }
    PutDword(&sFile, 0x1000 | (bMips ? 0x400008u : 0u) | (bCube ? 0x8u : 0u));
    // The cube map flag, 0x200, and one bit for each face, 0x400 to 0x8000.
    PutDword(&sFile, bCube ? 0xfe00u : 0u);
    sFile.append(12, '\0');
    for (int iFace = 0; iFace < (bCube ? 6 : 1); ++iFace) {
        // A face's whole chain precedes the next face, so each starts again from the full picture.
        strPicture level = picture;
        for (int i = 0; i < iLevels; ++i) {
            PutLevel(&sFile, level, kind);
            level = HalvePicture(level);
        }
    }
    return sFile;
}
