// platform/d3dx/PngWriter.h: pictures as the bytes of ".png" files, for people to look at
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace plat {

// The pixels are blue, green, red and alpha, in rows from the top down without padding. The file
// is opaque. Empty when the picture is empty or the sizes do not match.
std::string EncodePng(int iWidth, int iHeight, std::span<const std::byte> pixels);

} // namespace plat
