// platform/gfx/Format.h: colours and pixel formats
#pragma once

#include <cstdint>

#include "platform/d3dx/Vector.h"

namespace gfx {

using Color = uint32_t; // 0xAARRGGBB

// Red, green, blue and alpha in 0..1.
plat::Vec4 ColorToVector(Color color);

// Channels are named from the most significant bit down: an A8R8G8B8 pixel is a Color, and the
// float formats hold red first in memory. A shader reads a channel that is absent as 1.
enum class Format {
    A8R8G8B8,
    X8R8G8B8,
    A16B16G16R16F,
    G16R16F,
    R32F,
    DXT1,
    DXT3,
    DXT5,
    D16,
    D15S1,
    D24X8,
    D24S8,
    D24X4S4,
    D32,
};

bool IsCompressed(Format format);
bool IsDepth(Format format);
bool HasStencil(Format format);

// A row of a compressed format is a row of 4 x 4 blocks.
int GetRowBytes(Format format, int iWidth);
int GetRowCount(Format format, int iHeight);

} // namespace gfx
