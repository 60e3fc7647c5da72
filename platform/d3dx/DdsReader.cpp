// ".dds" files: 2D and cube textures, with or without mip levels, DXT or uncompressed.
#include <algorithm>
#include <bit>

#include "platform/d3dx/ByteReader.h"
#include "platform/d3dx/ImageReaders.h"

namespace plat {

namespace {

constexpr size_t DDS_MAGIC_BYTES = 4;
constexpr uint32_t DDS_HEADER_BYTES = 124;
constexpr uint32_t DDS_PIXEL_FORMAT_BYTES = 32;

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_ALL_FACES = 0xfc00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

struct DdsHeader {
    uint32_t uFlags;
    uint32_t uHeight;
    uint32_t uWidth;
    uint32_t uMipLevels;
    uint32_t uFormatFlags;
    uint32_t uFourCc;
    uint32_t uBits;
    uint32_t masks[4]; // red, green, blue, alpha
    uint32_t uCaps2;
};

// The uncompressed layouts, by their channel masks.
struct MaskedFormat {
    ImageFormat format;
    uint32_t uBits;
    uint32_t masks[4];
    uint32_t uFlags; // DDPF_RGB, DDPF_LUMINANCE or DDPF_ALPHA
};

// The X formats carry a zero alpha mask, from which ReadDds later chooses an output format without
// alpha. ExtractChannel relies on each mask being one unbroken run of bits.
constexpr MaskedFormat MASKED_FORMATS[] = {
    {ImageFormat::A8R8G8B8, 32, {0xff0000, 0xff00, 0xff, 0xff000000}, DDPF_RGB},
    {ImageFormat::X8R8G8B8, 32, {0xff0000, 0xff00, 0xff, 0}, DDPF_RGB},
    {ImageFormat::A8B8G8R8, 32, {0xff, 0xff00, 0xff0000, 0xff000000}, DDPF_RGB},
    {ImageFormat::X8B8G8R8, 32, {0xff, 0xff00, 0xff0000, 0}, DDPF_RGB},
    {ImageFormat::R8G8B8, 24, {0xff0000, 0xff00, 0xff, 0}, DDPF_RGB},
    {ImageFormat::R5G6B5, 16, {0xf800, 0x7e0, 0x1f, 0}, DDPF_RGB},
    {ImageFormat::A1R5G5B5, 16, {0x7c00, 0x3e0, 0x1f, 0x8000}, DDPF_RGB},
    {ImageFormat::X1R5G5B5, 16, {0x7c00, 0x3e0, 0x1f, 0}, DDPF_RGB},
    {ImageFormat::A4R4G4B4, 16, {0xf00, 0xf0, 0xf, 0xf000}, DDPF_RGB},
    {ImageFormat::X4R4G4B4, 16, {0xf00, 0xf0, 0xf, 0}, DDPF_RGB},
    {ImageFormat::L8, 8, {0xff, 0, 0, 0}, DDPF_LUMINANCE},
    {ImageFormat::A8L8, 16, {0xff, 0, 0, 0xff00}, DDPF_LUMINANCE},
    {ImageFormat::A8, 8, {0, 0, 0, 0xff}, DDPF_ALPHA},
};

// Offsets are counted from behind the four magic bytes, whose value is not looked at here; IsDds
// tests them. Both size fields must hold exactly their fixed values, since the other offsets
// depend on that layout.
std::optional<DdsHeader> ReadHeader(std::span<const std::byte> file, const char *szName) {
    if (file.size() < DDS_MAGIC_BYTES + DDS_HEADER_BYTES) {
        return RefuseImage(szName, "the header is cut short");
    }
    const std::span<const std::byte> bytes = file.subspan(DDS_MAGIC_BYTES);
    if (PeekField<uint32_t>(bytes, 0) != DDS_HEADER_BYTES ||
        PeekField<uint32_t>(bytes, 72) != DDS_PIXEL_FORMAT_BYTES) {
        return RefuseImage(szName, "the header has the wrong size");
    }
    DdsHeader header;
    header.uFlags = PeekField<uint32_t>(bytes, 4);
    header.uHeight = PeekField<uint32_t>(bytes, 8);
    header.uWidth = PeekField<uint32_t>(bytes, 12);
    header.uMipLevels = PeekField<uint32_t>(bytes, 24);
    header.uFormatFlags = PeekField<uint32_t>(bytes, 76);
    header.uFourCc = PeekField<uint32_t>(bytes, 80);
    header.uBits = PeekField<uint32_t>(bytes, 84);
    for (int i = 0; i < 4; i++) {
        header.masks[i] = PeekField<uint32_t>(bytes, 88 + 4 * i);
    }
    header.uCaps2 = PeekField<uint32_t>(bytes, 108);
    return header;
}

const MaskedFormat *FindMaskedFormat(const DdsHeader &header) {
    const bool bAlpha = header.uFormatFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA);
    const uint32_t uKind = header.uFormatFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA);
    for (const MaskedFormat &masked : MASKED_FORMATS) {
        // The alpha mask counts only when the flags announce alpha. A 32-bit file with 0xff000000
        // in that field but no alpha flag is therefore matched as X8R8G8B8, not A8R8G8B8.
        const uint32_t uAlphaMask = bAlpha ? header.masks[3] : 0;
        // The alpha-only row needs a file that is neither RGB nor luminance; the other rows need
        // just their own bit set.
        const bool bKind =
            (masked.uFlags == DDPF_ALPHA) ? uKind == DDPF_ALPHA : (uKind & masked.uFlags) != 0;
        if (bKind && masked.uBits == header.uBits && masked.masks[0] == header.masks[0] &&
            masked.masks[1] == header.masks[1] && masked.masks[2] == header.masks[2] &&
            masked.masks[3] == uAlphaMask) {
            return &masked;
        }
    }
    return nullptr;
}

ImageFormat GetFileFormat(const DdsHeader &header, const MaskedFormat **ppMasked) {
    *ppMasked = nullptr;
    if (header.uFormatFlags & DDPF_FOURCC) {
        // The four-character code is used as the format's number, and IsBlockCompressed then turns
        // down codes that name something else. The masked row stays null, which is what marks the
        // layout as DXT from here on.
        const auto format = static_cast<ImageFormat>(header.uFourCc);
        return IsBlockCompressed(format) ? format : ImageFormat::Unknown;
    }
    *ppMasked = FindMaskedFormat(header);
    return *ppMasked ? (*ppMasked)->format : ImageFormat::Unknown;
}

struct DdsLayout {
    ImageInfo info;
    const MaskedFormat *pMasked; // null for DXT
    size_t uDataOffset;
};

// Rows of an uncompressed level are taken as packed, without padding: 5 by 3 pixels of 24 bits are
// 45 bytes. The length check and the reading loop both use this, so they agree on where each level
// starts.
size_t GetFileLevelBytes(const DdsLayout &layout, int iWidth, int iHeight) {
    if (!layout.pMasked) {
        return GetLevelBytes(layout.info.format, iWidth, iHeight);
    }
    return size_t(iWidth) * iHeight * (layout.pMasked->uBits / 8);
}

// The sides halve separately and stop at 1: a 256 by 64 picture is 2 by 1 at level 7.
int GetLevelSide(int iSide, int iLevel) {
    return std::max(1, iSide >> iLevel);
}

// The file is judged here before a pixel is read, so ReadDds can walk through the data without
// checking lengths again. ReadDdsInfo shares it and thus accepts the same files.
std::optional<DdsLayout> CheckFile(std::span<const std::byte> file, const char *szName) {
    const std::optional<DdsHeader> header = ReadHeader(file, szName);
    if (!header) {
        return std::nullopt;
    }
    if (!CheckImageSize(szName, header->uWidth, header->uHeight)) {
        return std::nullopt;
    }
    DdsLayout layout;
    layout.info.iWidth = static_cast<int>(header->uWidth);
    layout.info.iHeight = static_cast<int>(header->uHeight);
    layout.info.fileFormat = ImageFileFormat::Dds;
    layout.info.format = GetFileFormat(*header, &layout.pMasked);
    if (layout.info.format == ImageFormat::Unknown) {
        return RefuseImage(szName, "an unknown pixel format");
    }
    if (header->uCaps2 & DDSCAPS2_VOLUME) {
        return RefuseImage(szName, "a volume texture");
    }
    layout.info.bCube = header->uCaps2 & DDSCAPS2_CUBEMAP;
    if (layout.info.bCube && (header->uCaps2 & DDSCAPS2_ALL_FACES) != DDSCAPS2_ALL_FACES) {
        return RefuseImage(szName, "a cube texture without all six faces");
    }
    // A count of 0, or one without its flag, means a single level. The cap keeps a huge unsigned
    // count positive as an int; 64 is still more levels than halving an int side can yield, so
    // such a file is turned down just below.
    const bool bMips = (header->uFlags & DDSD_MIPMAPCOUNT) && header->uMipLevels > 1;
    layout.info.iMipLevels =
        bMips ? static_cast<int>(std::min<uint32_t>(header->uMipLevels, 64)) : 1;
    if (layout.info.iMipLevels > CountFullMipChain(layout.info.iWidth, layout.info.iHeight)) {
        return RefuseImage(szName, "more mip levels than its size has");
    }
    layout.uDataOffset = DDS_MAGIC_BYTES + DDS_HEADER_BYTES;

    // A 4 by 4 picture of 32 bits with three levels takes 64 + 16 + 4 = 84 bytes a face, so a cube
    // needs 504 behind the header. Extra bytes at the end are allowed.
    size_t uFaceBytes = 0;
    for (int iLevel = 0; iLevel < layout.info.iMipLevels; iLevel++) {
        uFaceBytes += GetFileLevelBytes(layout, GetLevelSide(layout.info.iWidth, iLevel),
                                        GetLevelSide(layout.info.iHeight, iLevel));
    }
    const size_t uFaces = layout.info.bCube ? CUBE_FACE_COUNT : 1;
    if ((file.size() - layout.uDataOffset) / uFaces < uFaceBytes) {
        return RefuseImage(szName, "the pixels are cut short");
    }
    return layout;
}

// A channel scaled to 0..255; a missing one reads as uMissing.
uint32_t ExtractChannel(uint32_t uPixel, uint32_t uMask, uint32_t uMissing) {
    // This has to come first: a zero mask has 32 trailing zeros, too many to shift a 32-bit value
    // by, and it has no largest value to divide by.
    if (uMask == 0) {
        return uMissing;
    }
    // The mask moved down to bit 0 is the channel's largest value. For 0x7c00 that is 31, so a
    // stored 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255.
    const uint32_t uMax = uMask >> std::countr_zero(uMask);
    return ((uPixel & uMask) >> std::countr_zero(uMask)) * 255 / uMax;
}

std::vector<std::byte> ConvertMaskedLevel(const MaskedFormat &masked, int iWidth, int iHeight,
                                          std::span<const std::byte> source) {
    const size_t uPixels = size_t(iWidth) * iHeight;
    const size_t uBytes = masked.uBits / 8;
    const bool bLuminance = masked.uFlags == DDPF_LUMINANCE;
    std::vector<std::byte> pixels(uPixels * 4);
    auto *pDest = reinterpret_cast<uint32_t *>(pixels.data());
    for (size_t i = 0; i < uPixels; i++) {
        uint32_t uPixel = 0;
        // Only the low bytes of the zeroed word are filled, so pixels of 8, 16 and 24 bits line up
        // with the masks as well.
        std::memcpy(&uPixel, &source[i * uBytes], uBytes);
        const uint32_t r = ExtractChannel(uPixel, masked.masks[0], 0);
        // Luminance has one colour mask, so its value goes to all three channels: an L8 pixel of
        // 0x40 becomes 0xff404040. An A8 pixel of 0x80 has no colour and becomes 0x80000000.
        const uint32_t g = bLuminance ? r : ExtractChannel(uPixel, masked.masks[1], 0);
        const uint32_t b = bLuminance ? r : ExtractChannel(uPixel, masked.masks[2], 0);
        const uint32_t a = ExtractChannel(uPixel, masked.masks[3], 255);
        pDest[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return pixels;
}

} // namespace

bool IsDds(std::span<const std::byte> file) {
    return file.size() >= DDS_MAGIC_BYTES && std::memcmp(file.data(), "DDS ", 4) == 0;
}

std::optional<ImageInfo> ReadDdsInfo(std::span<const std::byte> file, const char *szName) {
    const std::optional<DdsLayout> layout = CheckFile(file, szName);
    return layout ? std::optional(layout->info) : std::nullopt;
}

std::optional<Image> ReadDds(std::span<const std::byte> file, const char *szName,
                             int iSkipMipLevels) {
    const std::optional<DdsLayout> layout = CheckFile(file, szName);
    if (!layout) {
        return std::nullopt;
    }
    const ImageInfo &info = layout->info;
    // At least one level is kept: with 5 levels, a request to skip 9 skips 4. CheckFile gives no
    // count below 1, so the clamp's range is valid.
    const int iSkip = std::clamp(iSkipMipLevels, 0, info.iMipLevels - 1);
    Image image;
    image.bCube = info.bCube;
    image.iLevelCount = info.iMipLevels - iSkip;
    if (layout->pMasked) {
        // Uncompressed pixels are handed out as 32 bits, so this can differ from the format
        // ReadDdsInfo reports for the same file; DXT blocks stay as they are.
        image.format = layout->pMasked->masks[3] ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
    } else {
        image.format = info.format;
    }

    ByteReader reader(file);
    reader.Skip(layout->uDataOffset);
    for (int iFace = 0; iFace < image.GetFaceCount(); iFace++) {
        for (int iLevel = 0; iLevel < info.iMipLevels; iLevel++) {
            const int iWidth = GetLevelSide(info.iWidth, iLevel);
            const int iHeight = GetLevelSide(info.iHeight, iLevel);
            std::span<const std::byte> source;
            // Skipped levels are taken as well: the levels lie one after another, face by face,
            // and each Take moves the reader on to the next.
            reader.Take(GetFileLevelBytes(*layout, iWidth, iHeight), &source); // checked above
            if (iLevel < iSkip) {
                continue;
            }
            ImageLevel level{iWidth, iHeight, {}};
            if (layout->pMasked) {
                level.pixels = ConvertMaskedLevel(*layout->pMasked, iWidth, iHeight, source);
            } else {
                level.pixels.assign(source.begin(), source.end());
            }
            image.levels.push_back(std::move(level));
        }
    }
    return image;
}

} // namespace plat
