/*
 * Computes colour channels and the memory layout of pixel formats, with sizes in whole blocks for
 * the compressed ones.
 */
#include "platform/gfx/Format.h"

namespace gfx {

namespace {

constexpr int BLOCK_SIDE = 4;

// Rounds up, so a partly covered block counts whole: 5 pixels give (5 + 3) / 4 = 2 blocks.
int CountBlocks(int iPixels) {
    return (iPixels + BLOCK_SIDE - 1) / BLOCK_SIDE;
}

} // namespace

plat::Vec4 ColorToVector(Color color) {
    const auto Channel = [color](int iShift) {
        return static_cast<float>((color >> iShift) & 0xff) / 255.0f;
    };
    return {Channel(16), Channel(8), Channel(0), Channel(24)};
}

bool IsCompressed(Format format) {
    return format == Format::DXT1 || format == Format::DXT3 || format == Format::DXT5;
}

// Relies on the enum's order: everything declared from D16 on counts as depth.
bool IsDepth(Format format) {
    return format >= Format::D16;
}

bool HasStencil(Format format) {
    return format == Format::D15S1 || format == Format::D24S8 || format == Format::D24X4S4;
}

int GetRowBytes(Format format, int iWidth) {
    switch (format) {
    case Format::DXT1:
        return CountBlocks(iWidth) * 8;
    case Format::DXT3:
    case Format::DXT5:
        return CountBlocks(iWidth) * 16;
    case Format::A16B16G16R16F:
        return iWidth * 8;
    case Format::D16:
    case Format::D15S1:
        return iWidth * 2;
    // Four bytes a pixel, also for any format added without a case.
    default:
        return iWidth * 4;
    }
}

int GetRowCount(Format format, int iHeight) {
    return IsCompressed(format) ? CountBlocks(iHeight) : iHeight;
}

} // namespace gfx
