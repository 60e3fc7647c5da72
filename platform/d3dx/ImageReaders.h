// platform/d3dx/ImageReaders.h: one reader for each file format; private to the layer
#pragma once

#include "platform/d3dx/Image.h"

namespace plat {

// Logs "<name>: <reason>" and answers nothing.
std::nullopt_t RefuseImage(const char *szName, const char *szReason);

// Refuses a side of 0 or above MAX_IMAGE_SIDE, and one above iMaxSide, the card's.
bool CheckImageSize(const char *szName, int64_t iWidth, int64_t iHeight,
                    int iMaxSide = MAX_IMAGE_SIDE);

bool IsDds(std::span<const std::byte> file);
bool IsBmp(std::span<const std::byte> file);

std::optional<ImageInfo> ReadTgaInfo(std::span<const std::byte> file, const char *szName);
std::optional<ImageInfo> ReadBmpInfo(std::span<const std::byte> file, const char *szName);
std::optional<ImageInfo> ReadDdsInfo(std::span<const std::byte> file, const char *szName);

// One level, A8R8G8B8 or X8R8G8B8; a side above iMaxSide is refused before any pixel is read.
std::optional<Image> ReadTga(std::span<const std::byte> file, const char *szName, int iMaxSide);
std::optional<Image> ReadBmp(std::span<const std::byte> file, const char *szName, int iMaxSide);

// The levels the file has but the skipped ones; DXT stays compressed, the rest becomes A8R8G8B8
// or X8R8G8B8.
std::optional<Image> ReadDds(std::span<const std::byte> file, const char *szName,
                             int iSkipMipLevels);

// stb's pixels (red, green, blue, alpha) as the layer's.
Image MakeImageFromRgba(unsigned char *pRgba, int iWidth, int iHeight, bool bAlpha);

} // namespace plat
