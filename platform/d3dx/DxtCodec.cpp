/*
 * Converts one picture level between 4 by 4 DXT blocks and rows of 32-bit pixels. Decoding walks
 * the blocks from left to right and top to bottom; DecodeBlock fills sixteen pixels, and the part
 * inside the level is copied out. Encoding walks them in the same order but leaves the compression
 * to stb. Both step by GetBlockBytes, which has to agree with the sizes from GetLevelBytes.
 */
#include "platform/d3dx/DxtCodec.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include <stb_dxt.h>

namespace plat {

namespace {

constexpr int BLOCK_SIDE = 4;
constexpr int BLOCK_PIXELS = BLOCK_SIDE * BLOCK_SIDE;

using Block = uint32_t[BLOCK_PIXELS]; // 0xAARRGGBB, rows from the top

uint32_t ReadLittleEndian(const std::byte *pBytes, int iSize) {
    uint32_t uValue = 0;
    for (int i = iSize - 1; i >= 0; i--) {
        uValue = uValue << 8 | std::to_integer<uint32_t>(pBytes[i]);
    }
    return uValue;
}

uint32_t Expand565(uint32_t uColor) {
    const uint32_t r = (uColor >> 11) & 31;
    const uint32_t g = (uColor >> 5) & 63;
    const uint32_t b = uColor & 31;
    // Each channel's top bits are repeated in its low ones to reach the full range: 31 becomes 248
    // | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// A weighted average of the colours a and b, channel by channel, without their alpha.
uint32_t Mix(uint32_t a, uint32_t b, int iWeightA, int iWeightB, int iDivisor) {
    uint32_t uResult = 0;
    for (int iShift = 0; iShift < 24; iShift += 8) {
        const uint32_t uA = (a >> iShift) & 0xff;
        const uint32_t uB = (b >> iShift) & 0xff;
        // Channels are weighed one at a time, so no sum spills into its neighbour. With weights 2
        // and 1, 255 and 0 give 170.
        uResult |= ((uA * iWeightA + uB * iWeightB) / iDivisor) << iShift;
    }
    return uResult;
}

// The colour half of every format; DXT1 alone has the three-colour mode with transparent black.
void DecodeColors(const std::byte *pBlock, bool bDxt1, Block &block) {
    const uint32_t c0 = ReadLittleEndian(pBlock, 2);
    const uint32_t c1 = ReadLittleEndian(pBlock + 2, 2);
    uint32_t palette[4] = {Expand565(c0) | 0xff000000, Expand565(c1) | 0xff000000};
    // The order of the two colours as stored is itself the mode switch. In DXT1, c0 not above c1,
    // equal included, leaves three colours, and index 3 is then fully transparent.
    if (c0 > c1 || !bDxt1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xff000000;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xff000000;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xff000000;
        palette[3] = 0;
    }
    const uint32_t uIndices = ReadLittleEndian(pBlock + 4, 4);
    for (int i = 0; i < BLOCK_PIXELS; i++) {
        // Two bits a pixel, the first pixel in the lowest. The whole word is written, alpha
        // included.
        block[i] = palette[(uIndices >> (2 * i)) & 3];
    }
}

void SetAlpha(Block &block, int i, uint32_t uAlpha) {
    block[i] = (block[i] & 0x00ffffff) | uAlpha << 24;
}

void DecodeExplicitAlpha(const std::byte *pAlpha, Block &block) {
    for (int i = 0; i < BLOCK_PIXELS; i++) {
        // Two pixels share a byte, the low nibble first. Times 17 spreads 0..15 over 0..255: 8
        // becomes 136.
        const uint32_t uNibble = (std::to_integer<uint32_t>(pAlpha[i / 2]) >> (4 * (i % 2))) & 15;
        SetAlpha(block, i, uNibble * 17);
    }
}

void DecodeInterpolatedAlpha(const std::byte *pAlpha, Block &block) {
    const uint32_t a0 = std::to_integer<uint32_t>(pAlpha[0]);
    const uint32_t a1 = std::to_integer<uint32_t>(pAlpha[1]);
    uint32_t palette[8] = {a0, a1};
    // With a0 greater, six steps lie between the ends: 210 and 0 give 180, 150, 120, 90, 60, 30.
    // Otherwise there are four, 0 and 100 giving 20, 40, 60, 80, and the last two entries are
    // fixed.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; i++) {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (uint32_t i = 1; i < 5; i++) {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    // Sixteen indices of three bits fill 48 bits and cross byte borders, so the six bytes are
    // first joined into one number, the last byte on top.
    uint64_t uIndices = 0;
    for (int i = 5; i >= 0; i--) {
        uIndices = uIndices << 8 | std::to_integer<uint64_t>(pAlpha[2 + i]);
    }
    for (int i = 0; i < BLOCK_PIXELS; i++) {
        SetAlpha(block, i, palette[(uIndices >> (3 * i)) & 7]);
    }
}

int GetBlockBytes(ImageFormat format) {
    return format == ImageFormat::DXT1 ? 8 : 16;
}

// In 16-byte blocks the alpha half comes first and the colours start at byte 8. The colours must
// still be decoded first, since DecodeColors overwrites the alpha.
void DecodeBlock(ImageFormat format, const std::byte *pBlock, Block &block) {
    switch (format) {
    case ImageFormat::DXT1:
        DecodeColors(pBlock, true, block);
        break;
    case ImageFormat::DXT3:
        DecodeColors(pBlock + 8, false, block);
        DecodeExplicitAlpha(pBlock, block);
        break;
    default:
        DecodeColors(pBlock + 8, false, block);
        DecodeInterpolatedAlpha(pBlock, block);
        break;
    }
}

// Rounded up: 5 pixels need 2 blocks, and a side of 1 still needs one.
int CountBlocks(int iPixels) {
    return (iPixels + BLOCK_SIDE - 1) / BLOCK_SIDE;
}

} // namespace

std::vector<std::byte> DecodeDxtLevel(ImageFormat format, int iWidth, int iHeight,
                                      std::span<const std::byte> blocks) {
    assert(blocks.size() >= GetLevelBytes(format, iWidth, iHeight));
    std::vector<std::byte> pixels(size_t(iWidth) * iHeight * 4);
    const std::byte *pBlock = blocks.data();
    for (int by = 0; by < CountBlocks(iHeight); by++) {
        for (int bx = 0; bx < CountBlocks(iWidth); bx++, pBlock += GetBlockBytes(format)) {
            Block block;
            DecodeBlock(format, pBlock, block);
            // Blocks on the right and bottom edges reach past the level.
            const int iRows = std::min(BLOCK_SIDE, iHeight - by * BLOCK_SIDE);
            // With a width of 6, the second block supplies only 2 of its 4 columns.
            const int iColumns = std::min(BLOCK_SIDE, iWidth - bx * BLOCK_SIDE);
            for (int y = 0; y < iRows; y++) {
                const size_t uPixel = size_t(by * BLOCK_SIDE + y) * iWidth + bx * BLOCK_SIDE;
                std::memcpy(&pixels[uPixel * 4], &block[y * BLOCK_SIDE], iColumns * 4);
            }
        }
    }
    return pixels;
}

std::vector<std::byte> EncodeDxtLevel(ImageFormat format, int iWidth, int iHeight,
                                      std::span<const std::byte> pixels) {
    assert(format == ImageFormat::DXT1 || format == ImageFormat::DXT5);
    std::vector<std::byte> blocks(GetLevelBytes(format, iWidth, iHeight));
    std::byte *pBlock = blocks.data();
    for (int by = 0; by < CountBlocks(iHeight); by++) {
        for (int bx = 0; bx < CountBlocks(iWidth); bx++, pBlock += GetBlockBytes(format)) {
            // stb wants red, green, blue, alpha; edges repeat the last row and column.
            unsigned char rgba[BLOCK_PIXELS * 4];
            for (int i = 0; i < BLOCK_PIXELS; i++) {
                // With a width of 6, the second block takes columns 4, 5, 5, 5, so the filling
                // brings in no foreign colours.
                const int x = std::min(bx * BLOCK_SIDE + i % BLOCK_SIDE, iWidth - 1);
                const int y = std::min(by * BLOCK_SIDE + i / BLOCK_SIDE, iHeight - 1);
                const std::byte *pPixel = &pixels[(size_t(y) * iWidth + x) * 4];
                rgba[i * 4 + 0] = std::to_integer<unsigned char>(pPixel[2]);
                rgba[i * 4 + 1] = std::to_integer<unsigned char>(pPixel[1]);
                rgba[i * 4 + 2] = std::to_integer<unsigned char>(pPixel[0]);
                rgba[i * 4 + 3] = std::to_integer<unsigned char>(pPixel[3]);
            }
            // With the alpha flag stb writes 16 bytes, otherwise 8, the same step that
            // GetBlockBytes gives pBlock. DXT1 output ignores the pixels' alpha.
            stb_compress_dxt_block(reinterpret_cast<unsigned char *>(pBlock), rgba,
                                   format == ImageFormat::DXT5, STB_DXT_HIGHQUAL);
        }
    }
    return blocks;
}

} // namespace plat
