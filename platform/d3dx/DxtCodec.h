// platform/d3dx/DxtCodec.h: DXT1, DXT3 and DXT5 blocks to and from A8R8G8B8; private to the layer
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/d3dx/Image.h"

namespace plat {

// The blocks must hold the whole level (GetLevelBytes).
std::vector<std::byte> DecodeDxtLevel(ImageFormat format, int iWidth, int iHeight,
                                      std::span<const std::byte> blocks);

// DXT1 (opaque) or DXT5 from A8R8G8B8 pixels.
std::vector<std::byte> EncodeDxtLevel(ImageFormat format, int iWidth, int iHeight,
                                      std::span<const std::byte> pixels);

} // namespace plat
