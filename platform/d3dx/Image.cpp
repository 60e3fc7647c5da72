/*
 * Reads DDS, BMP and TGA pictures into an Image and brings shape, compression and mip levels to
 * what the caller asks for. ReadImage runs the steps in a fixed order: read, shape, decompress,
 * complete the mip chain. ReadSurface builds on it to get a single level of a given size, with
 * colour key and scaling. The levels lie in one vector, face after face with iLevelCount to each,
 * so code that adds or drops levels must keep that order and the count in step.
 */
#include "platform/d3dx/Image.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <stb_image_resize.h>

#include "platform/d3dx/DxtCodec.h"
#include "platform/d3dx/ImageReaders.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"

namespace plat {

namespace {

// The span only borrows the string, which must outlive it.
std::span<const std::byte> AsBytes(const std::string &sFile) {
    return std::as_bytes(std::span(sFile));
}

std::optional<std::string> ReadFileOrLog(const char *szPath) {
    std::optional<std::string> file = ReadWholeFile(szPath);
    if (!file) {
        Log("%s: the file cannot be read", szPath);
    }
    return file;
}

std::optional<Image> ReadFileImage(std::span<const std::byte> file, const char *szName,
                                   const ImageLoadOptions &options) {
    if (IsDds(file)) {
        return ReadDds(file, szName, options.iSkipMipLevels);
    }
    if (IsBmp(file)) {
        return ReadBmp(file, szName, options.iMaxSide);
    }
    // TGA has no signature at its start to test for, so whatever is neither DDS nor BMP goes to
    // its reader.
    return ReadTga(file, szName, options.iMaxSide);
}

void ShapeImage(ImageShape shape, Image *pImage) {
    if (shape == ImageShape::Plane && pImage->bCube) {
        // The first iLevelCount entries are the first face, so cutting there leaves exactly that
        // one.
        pImage->levels.resize(pImage->iLevelCount);
        pImage->bCube = false;
    } else if (shape == ImageShape::Cube && !pImage->bCube) {
        // A copy, because a vector may not be given a range of its own elements to insert.
        const std::vector<ImageLevel> face = pImage->levels;
        for (int i = 1; i < CUBE_FACE_COUNT; i++) {
            pImage->levels.insert(pImage->levels.end(), face.begin(), face.end());
        }
        pImage->bCube = true;
    }
}

uint32_t GetPixel(const ImageLevel &level, int x, int y) {
    uint32_t uPixel;
    std::memcpy(&uPixel, &level.pixels[(size_t(y) * level.iWidth + x) * 4], 4);
    return uPixel;
}

// The 2 x 2 pixels above each pixel of the next level, averaged; an odd last row or column is
// counted twice.
ImageLevel HalveLevel(const ImageLevel &source) {
    ImageLevel level{std::max(1, source.iWidth / 2), std::max(1, source.iHeight / 2), {}};
    level.pixels.resize(size_t(level.iWidth) * level.iHeight * 4);
    for (int y = 0; y < level.iHeight; y++) {
        for (int x = 0; x < level.iWidth; x++) {
            // The clamps take effect when a side is 1, where both samples fall on index 0. A width
            // of 5 halves to 2, and the samples come from columns 0 to 3.
            const int x0 = std::min(2 * x, source.iWidth - 1);
            const int x1 = std::min(2 * x + 1, source.iWidth - 1);
            const int y0 = std::min(2 * y, source.iHeight - 1);
            const int y1 = std::min(2 * y + 1, source.iHeight - 1);
            const uint32_t corners[4] = {GetPixel(source, x0, y0), GetPixel(source, x1, y0),
                                         GetPixel(source, x0, y1), GetPixel(source, x1, y1)};
            uint32_t uPixel = 0;
            for (int iShift = 0; iShift < 32; iShift += 8) {
                uint32_t uSum = 2; // rounds to nearest
                for (const uint32_t uCorner : corners) {
                    uSum += (uCorner >> iShift) & 0xff;
                }
                // Channel values 10, 11, 11 and 11 make 43, or 45 with the starting 2, and give
                // 11.
                uPixel |= (uSum / 4) << iShift;
            }
            std::memcpy(&level.pixels[(size_t(y) * level.iWidth + x) * 4], &uPixel, 4);
        }
    }
    return level;
}

// Each face's levels, ending with the ones made.
void RebuildLevels(Image *pImage, const std::vector<std::vector<ImageLevel>> &faces) {
    // There must be at least one face, and all must have the same number of levels, because the
    // first alone sets the count.
    pImage->levels.clear();
    for (const std::vector<ImageLevel> &face : faces) {
        pImage->levels.insert(pImage->levels.end(), face.begin(), face.end());
    }
    pImage->iLevelCount = static_cast<int>(faces[0].size());
}

// A pixel must equal the key in all 32 bits, alpha included, and then becomes transparent black. A
// key of 0 means that there is none.
void ApplyColorKey(uint32_t colorKey, ImageLevel *pLevel) {
    if (colorKey == 0) {
        return;
    }
    auto *pPixels = reinterpret_cast<uint32_t *>(pLevel->pixels.data());
    std::replace(pPixels, pPixels + size_t(pLevel->iWidth) * pLevel->iHeight, colorKey, 0u);
}

} // namespace

bool IsBlockCompressed(ImageFormat format) {
    return format == ImageFormat::DXT1 || format == ImageFormat::DXT3 ||
           format == ImageFormat::DXT5;
}

size_t GetLevelBytes(ImageFormat format, int iWidth, int iHeight) {
    if (!IsBlockCompressed(format)) {
        return size_t(iWidth) * iHeight * 4;
    }
    // A block that is only partly covered counts as whole: 5 x 5 pixels take 2 x 2 blocks, which
    // is 32 bytes in DXT1 and 64 in the other two.
    const size_t uBlocks = size_t((iWidth + 3) / 4) * ((iHeight + 3) / 4);
    return uBlocks * (format == ImageFormat::DXT1 ? 8 : 16);
}

int CountFullMipChain(int iWidth, int iHeight) {
    // The larger side is halved down to 1, so 256 x 64 gives bit_width(256) = 9 levels. The 1 in
    // the list keeps the result at 1 or more even for an empty size.
    return std::bit_width(static_cast<unsigned>(std::max({iWidth, iHeight, 1})));
}

// Logs the reason and returns the empty value, so a reader can refuse in one return statement
// whatever kind of optional it yields.
std::nullopt_t RefuseImage(const char *szName, const char *szReason) {
    Log("%s: %s", szName, szReason);
    return std::nullopt;
}

// The sides are 64-bit so that a size can be tested before it is narrowed to int. A side exactly
// at a limit still passes.
bool CheckImageSize(const char *szName, int64_t iWidth, int64_t iHeight, int iMaxSide) {
    if (iWidth <= 0 || iHeight <= 0) {
        RefuseImage(szName, "a side of the picture is 0");
        return false;
    }
    if (iWidth > MAX_IMAGE_SIDE || iHeight > MAX_IMAGE_SIDE) {
        Log("%s: a side of the picture is above %d", szName, MAX_IMAGE_SIDE);
        return false;
    }
    if (iWidth > iMaxSide || iHeight > iMaxSide) {
        Log("%s: %lld x %lld is larger than the %d pixels the card takes", szName,
            static_cast<long long>(iWidth), static_cast<long long>(iHeight), iMaxSide);
        return false;
    }
    return true;
}

Image MakeImageFromRgba(unsigned char *pRgba, int iWidth, int iHeight, bool bAlpha) {
    Image image;
    image.format = bAlpha ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
    ImageLevel &level = image.levels.emplace_back(ImageLevel{iWidth, iHeight, {}});
    const size_t uBytes = size_t(iWidth) * iHeight * 4;
    for (size_t i = 0; i < uBytes; i += 4) {
        // This changes the caller's buffer. Swapping red and blue turns the bytes R, G, B, A into
        // B, G, R, A, which a little-endian 32-bit read sees as 0xAARRGGBB.
        std::swap(pRgba[i], pRgba[i + 2]);
        if (!bAlpha) {
            pRgba[i + 3] = 0xff;
        }
    }
    const auto *pBytes = reinterpret_cast<const std::byte *>(pRgba);
    level.pixels.assign(pBytes, pBytes + uBytes);
    return image;
}

std::optional<ImageInfo> ReadImageInfo(std::span<const std::byte> file, const char *szName) {
    if (IsDds(file)) {
        return ReadDdsInfo(file, szName);
    }
    if (IsBmp(file)) {
        return ReadBmpInfo(file, szName);
    }
    return ReadTgaInfo(file, szName);
}

std::optional<Image> ReadImage(std::span<const std::byte> file, const char *szName,
                               const ImageLoadOptions &options) {
    std::optional<Image> image = ReadFileImage(file, szName, options);
    if (!image) {
        return std::nullopt;
    }
    // Shape comes first, so the faces that a plane drops are neither decoded nor given new levels.
    ShapeImage(options.shape, &*image);
    // DXT3 has no encoder, so its missing levels are made from decoded pixels.
    if (!options.bKeepCompressed ||
        (options.bFullMipChain && image->format == ImageFormat::DXT3 &&
         image->iLevelCount < CountFullMipChain(image->GetWidth(), image->GetHeight()))) {
        DecompressImage(&*image);
    }
    if (options.bFullMipChain) {
        CompleteMipChain(&*image);
    }
    return image;
}

std::optional<ImageInfo> GetImageInfoFromFile(const char *szPath) {
    const std::optional<std::string> file = ReadFileOrLog(szPath);
    return file ? ReadImageInfo(AsBytes(*file), szPath) : std::nullopt;
}

std::optional<Image> LoadImageFromFile(const char *szPath, const ImageLoadOptions &options) {
    const std::optional<std::string> file = ReadFileOrLog(szPath);
    return file ? ReadImage(AsBytes(*file), szPath, options) : std::nullopt;
}

void CompleteMipChain(Image *pImage) {
    const int iFullCount = CountFullMipChain(pImage->GetWidth(), pImage->GetHeight());
    if (pImage->iLevelCount >= iFullCount) {
        return;
    }
    const ImageFormat format = pImage->format;
    std::vector<std::vector<ImageLevel>> faces(pImage->GetFaceCount());
    for (int iFace = 0; iFace < pImage->GetFaceCount(); iFace++) {
        std::vector<ImageLevel> &levels = faces[iFace];
        for (int iLevel = 0; iLevel < pImage->iLevelCount; iLevel++) {
            levels.push_back(pImage->GetLevel(iFace, iLevel));
        }
        // Levels already there are kept and new ones start from the smallest: 256 x 256 with 3
        // levels gets 6 more, from 32 down to 1. This working copy stays decoded throughout, so
        // each level is halved from plain pixels and the loss of encoding does not add up.
        ImageLevel last = levels.back();
        if (IsBlockCompressed(format)) {
            last.pixels = DecodeDxtLevel(format, last.iWidth, last.iHeight, last.pixels);
        }
        while (static_cast<int>(levels.size()) < iFullCount) {
            last = HalveLevel(last);
            ImageLevel &made = levels.emplace_back(last);
            if (IsBlockCompressed(format)) {
                made.pixels = EncodeDxtLevel(format, made.iWidth, made.iHeight, made.pixels);
            }
        }
    }
    RebuildLevels(pImage, faces);
}

void DecompressImage(Image *pImage) {
    if (!IsBlockCompressed(pImage->format)) {
        return;
    }
    for (ImageLevel &level : pImage->levels) {
        level.pixels = DecodeDxtLevel(pImage->format, level.iWidth, level.iHeight, level.pixels);
    }
    // Changed only after the loop, as each decode still needs the old format.
    pImage->format = ImageFormat::A8R8G8B8;
}

std::optional<Image> ReadSurface(std::span<const std::byte> file, const char *szName, int iWidth,
                                 int iHeight, uint32_t colorKey, ImageInfo *pInfo) {
    if (!CheckImageSize(szName, iWidth, iHeight)) {
        return std::nullopt;
    }
    // Read separately so that *pInfo describes the file and not the cut and scaled result. It is
    // written only on success.
    const std::optional<ImageInfo> info = ReadImageInfo(file, szName);
    if (!info) {
        return std::nullopt;
    }
    const ImageLoadOptions options{.shape = ImageShape::Plane, .bFullMipChain = false};
    std::optional<Image> image = ReadImage(file, szName, options);
    if (!image) {
        return std::nullopt;
    }
    // Only the top level is kept, and the count must follow the vector.
    image->levels.resize(1);
    image->iLevelCount = 1;
    ImageLevel &level = image->levels[0];
    // Must come before scaling, which mixes neighbouring pixels: key-coloured ones at an edge
    // would no longer match exactly.
    ApplyColorKey(colorKey, &level);
    if (colorKey != 0) {
        // Keyed pixels carry alpha 0 now, so the format must be the one whose alpha counts. It is
        // set even when no pixel matched.
        image->format = ImageFormat::A8R8G8B8;
    }
    if (level.iWidth != iWidth || level.iHeight != iHeight) {
        ImageLevel scaled{iWidth, iHeight, std::vector<std::byte>(size_t(iWidth) * iHeight * 4)};
        // A stride of 0 means rows without padding, and 4 is the number of channels.
        stbir_resize_uint8(reinterpret_cast<const unsigned char *>(level.pixels.data()),
                           level.iWidth, level.iHeight, 0,
                           reinterpret_cast<unsigned char *>(scaled.pixels.data()), iWidth, iHeight,
                           0, 4);
        level = std::move(scaled);
    }
    if (pInfo) {
        *pInfo = *info;
    }
    return image;
}

std::optional<Image> LoadSurfaceFromFile(const char *szPath, int iWidth, int iHeight,
                                         uint32_t colorKey, ImageInfo *pInfo) {
    const std::optional<std::string> file = ReadFileOrLog(szPath);
    return file ? ReadSurface(AsBytes(*file), szPath, iWidth, iHeight, colorKey, pInfo)
                : std::nullopt;
}

} // namespace plat
