// platform/d3dx/BmpWriter.h: pictures as the bytes of ".bmp" files
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace plat {

// An uncompressed 24-bit file. The pixels are blue, green, red and a fourth byte that is dropped,
// in rows from the top down without padding.
std::string EncodeBmp(int iWidth, int iHeight, std::span<const std::byte> pixels);

} // namespace plat
