// ".bmp" files: the header and the length of the data are checked here, stb decodes the pixels.
#include <cstdlib>

#include <stb_image.h>

#include "platform/d3dx/ByteReader.h"
#include "platform/d3dx/ImageReaders.h"

namespace plat {

namespace {

constexpr size_t BMP_FILE_HEADER_BYTES = 14;
constexpr uint32_t BMP_CORE_HEADER_BYTES = 12;
constexpr uint32_t BMP_INFO_HEADER_BYTES = 40;
constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3;

struct BmpHeader {
    uint32_t uDataOffset = 0;
    int64_t iWidth = 0;
    int64_t iHeight = 0; // negative when the rows run from the top down
    uint16_t uBits = 0;
    uint32_t uCompression = BMP_RGB;
    uint32_t uGreenMask = 0;
};

// Two header layouts are told apart by their own length field. The first check covers 26 bytes,
// enough for that field and for the whole 12-byte layout, so the peeks below stay inside the file.
std::optional<BmpHeader> ReadHeader(std::span<const std::byte> file, const char *szName) {
    if (file.size() < BMP_FILE_HEADER_BYTES + BMP_CORE_HEADER_BYTES) {
        return RefuseImage(szName, "the header is cut short");
    }
    BmpHeader header;
    header.uDataOffset = PeekField<uint32_t>(file, 10);
    const uint32_t uInfoBytes = PeekField<uint32_t>(file, BMP_FILE_HEADER_BYTES);
    const std::span<const std::byte> info = file.subspan(BMP_FILE_HEADER_BYTES);
    if (uInfoBytes == BMP_CORE_HEADER_BYTES) {
        // This layout stores both sides as unsigned 16-bit numbers, so its height is never
        // negative, and it has no compression field: the default BMP_RGB stands.
        header.iWidth = PeekField<uint16_t>(info, 4);
        header.iHeight = PeekField<uint16_t>(info, 6);
        header.uBits = PeekField<uint16_t>(info, 10);
        return header;
    }
    // Longer headers keep the first 40 bytes in the same places, so any length from 40 up is read
    // alike, provided all of it is there.
    if (uInfoBytes < BMP_INFO_HEADER_BYTES || info.size() < uInfoBytes) {
        return RefuseImage(szName, "the header is cut short");
    }
    header.iWidth = PeekField<int32_t>(info, 4);
    header.iHeight = PeekField<int32_t>(info, 8);
    header.uBits = PeekField<uint16_t>(info, 14);
    header.uCompression = PeekField<uint32_t>(info, 16);
    // The colour masks follow the 40 bytes in the order red, green, blue, so green starts at 44.
    // Without them the mask stays 0, which GetFileFormat takes as five bits of green.
    if (header.uCompression == BMP_BITFIELDS && info.size() >= BMP_INFO_HEADER_BYTES + 12) {
        header.uGreenMask = PeekField<uint32_t>(info, BMP_INFO_HEADER_BYTES + 4);
    }
    return header;
}

ImageFormat GetFileFormat(const BmpHeader &header) {
    switch (header.uBits) {
    case 16:
        return header.uGreenMask == 0x7e0 ? ImageFormat::R5G6B5 : ImageFormat::X1R5G5B5;
    case 24:
        return ImageFormat::R8G8B8;
    case 32:
        return ImageFormat::X8R8G8B8;
    default:
        // Besides the cases above, CheckFile lets through only 1, 4 and 8 bits, which are palette
        // indices.
        return ImageFormat::P8;
    }
}

std::optional<BmpHeader> CheckFile(std::span<const std::byte> file, const char *szName,
                                   int iMaxSide) {
    std::optional<BmpHeader> header = ReadHeader(file, szName);
    if (!header) {
        return std::nullopt;
    }
    // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart.
    const int64_t iRows = header->iHeight < 0 ? -header->iHeight : header->iHeight;
    if (!CheckImageSize(szName, header->iWidth, iRows, iMaxSide)) {
        return std::nullopt;
    }
    const uint16_t uBits = header->uBits;
    if (uBits != 1 && uBits != 4 && uBits != 8 && uBits != 16 && uBits != 24 && uBits != 32) {
        return RefuseImage(szName, "an unknown kind of picture");
    }
    // Run-length rows have no fixed length; stb refuses them.
    if (header->uCompression == BMP_RGB || header->uCompression == BMP_BITFIELDS) {
        // Rows are padded to whole 32-bit words: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16
        // bytes. If 100 bytes follow the offset, 6 such rows fit and a height of 7 is refused. The
        // offset is compared first because the unsigned subtraction would otherwise wrap.
        const uint64_t uPitch = (uint64_t(header->iWidth) * uBits + 31) / 32 * 4;
        if (header->uDataOffset > file.size() ||
            (file.size() - header->uDataOffset) / uPitch < uint64_t(iRows)) {
            return RefuseImage(szName, "the pixels are cut short");
        }
    }
    return header;
}

} // namespace

bool IsBmp(std::span<const std::byte> file) {
    return file.size() >= 2 && file[0] == std::byte{'B'} && file[1] == std::byte{'M'};
}

std::optional<ImageInfo> ReadBmpInfo(std::span<const std::byte> file, const char *szName) {
    const std::optional<BmpHeader> header = CheckFile(file, szName, MAX_IMAGE_SIDE);
    if (!header) {
        return std::nullopt;
    }
    ImageInfo info;
    info.iWidth = static_cast<int>(header->iWidth);
    info.iHeight = static_cast<int>(header->iHeight < 0 ? -header->iHeight : header->iHeight);
    info.format = GetFileFormat(*header);
    info.fileFormat = ImageFileFormat::Bmp;
    return info;
}

std::optional<Image> ReadBmp(std::span<const std::byte> file, const char *szName, int iMaxSide) {
    if (!CheckFile(file, szName, iMaxSide)) {
        return std::nullopt;
    }
    int iWidth, iHeight, iChannels;
    // The last argument makes stb deliver four bytes a pixel whatever the file holds; iChannels
    // still reports the file's own count, so 4 there means that the file had alpha.
    unsigned char *pRgba =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc *>(file.data()),
                              static_cast<int>(file.size()), &iWidth, &iHeight, &iChannels, 4);
    if (!pRgba) {
        return RefuseImage(szName, stbi_failure_reason());
    }
    Image image = MakeImageFromRgba(pRgba, iWidth, iHeight, iChannels == 4);
    std::free(pRgba);
    return image;
}

} // namespace plat
