// ".tga" files: the header and the length of the data are checked here, stb decodes the pixels.
#include <algorithm>
#include <cstdlib>

#include <stb_image.h>

#include "platform/d3dx/ByteReader.h"
#include "platform/d3dx/ImageReaders.h"

namespace plat {

namespace {

// Reads a TGA file's header field by field, checks that palette and pixel data are all there, has
// stb decode the whole file, then puts right what stb's RGBA result leaves out. ReadTgaInfo and
// ReadTga both start with CheckFile, so apart from the side limit they refuse a file for the same
// reasons, and the later steps can rely on a known kind and complete data. After decoding, the
// one-bit alpha has to be restored before the rows are mirrored, because ApplyAlphaBits addresses
// pixels in their unmirrored places.
constexpr size_t TGA_HEADER_BYTES = 18;
constexpr uint8_t TGA_RIGHT_TO_LEFT = 0x10;
constexpr uint8_t TGA_TOP_DOWN = 0x20;
constexpr uint8_t TGA_ALPHA_BITS = 0x0f;
// The low seven bits of a packet byte hold the pixel count less one: 0x83 is one stored pixel used
// four times.
constexpr uint8_t TGA_RLE_REPEAT = 0x80;

// A run-length type is its plain type plus 8, which GetBaseType relies on: 10 - 8 is
// TGA_TRUE_COLOR.
enum TgaType : uint8_t {
    TGA_PALETTE = 1,
    TGA_TRUE_COLOR = 2,
    TGA_GREY = 3,
    TGA_RLE_PALETTE = 9,
    TGA_RLE_TRUE_COLOR = 10,
    TGA_RLE_GREY = 11,
};

// ReadHeader fills this field by field; the file's bytes cannot be copied over it, because the
// compiler aligns uPaletteFirst to an even offset while the file keeps it at 3.
struct TgaHeader {
    uint8_t uIdBytes;
    uint8_t uPaletteType;
    uint8_t uType;
    uint16_t uPaletteFirst;
    uint16_t uPaletteLength;
    uint8_t uPaletteBits;
    uint16_t uWidth;
    uint16_t uHeight;
    uint8_t uBits;
    uint8_t uDescriptor;

    bool IsRle() const { return uType >= TGA_RLE_PALETTE; }
    uint8_t GetBaseType() const { return IsRle() ? uType - 8 : uType; }
    // Rounded up to whole bytes, so a 15-bit pixel takes 2.
    size_t GetPixelBytes() const { return (uBits + 7) / 8; }
    size_t GetPaletteBytes() const { return size_t(uPaletteLength) * ((uPaletteBits + 7) / 8); }
};

bool ReadHeader(std::span<const std::byte> file, TgaHeader *pHeader) {
    if (file.size() < TGA_HEADER_BYTES) {
        return false;
    }
    pHeader->uIdBytes = PeekField<uint8_t>(file, 0);
    pHeader->uPaletteType = PeekField<uint8_t>(file, 1);
    pHeader->uType = PeekField<uint8_t>(file, 2);
    pHeader->uPaletteFirst = PeekField<uint16_t>(file, 3);
    pHeader->uPaletteLength = PeekField<uint16_t>(file, 5);
    pHeader->uPaletteBits = PeekField<uint8_t>(file, 7);
    // Offsets 8 to 11 hold the picture's origin, which plays no part in decoding.
    pHeader->uWidth = PeekField<uint16_t>(file, 12);
    pHeader->uHeight = PeekField<uint16_t>(file, 14);
    pHeader->uBits = PeekField<uint8_t>(file, 16);
    pHeader->uDescriptor = PeekField<uint8_t>(file, 17);
    return true;
}

// The kinds that stb decodes.
bool IsKnownKind(const TgaHeader &header) {
    // A header that passes has 8 to 32 bits a pixel, so GetPixelBytes is 1 to 4 and can be divided
    // by.
    switch (header.GetBaseType()) {
    case TGA_PALETTE:
        return header.uPaletteType == 1 && header.uBits == 8 &&
               (header.uPaletteBits == 15 || header.uPaletteBits == 16 ||
                header.uPaletteBits == 24 || header.uPaletteBits == 32);
    case TGA_TRUE_COLOR:
        return header.uPaletteType == 0 && (header.uBits == 15 || header.uBits == 16 ||
                                            header.uBits == 24 || header.uBits == 32);
    case TGA_GREY:
        return header.uPaletteType == 0 && (header.uBits == 8 || header.uBits == 16);
    default:
        return false;
    }
}

ImageFormat GetFileFormat(const TgaHeader &header) {
    if (header.GetBaseType() == TGA_PALETTE) {
        return ImageFormat::P8;
    }
    if (header.GetBaseType() == TGA_GREY) {
        return header.uBits == 8 ? ImageFormat::L8 : ImageFormat::A8L8;
    }
    switch (header.uBits) {
    case 15:
    case 16:
        // Any non-zero count of alpha bits in the descriptor makes the top bit of the pixel count
        // as alpha.
        return (header.uDescriptor & TGA_ALPHA_BITS) ? ImageFormat::A1R5G5B5
                                                     : ImageFormat::X1R5G5B5;
    case 24:
        return ImageFormat::R8G8B8;
    default:
        // Only 32 bits get here once IsKnownKind has passed the header.
        return ImageFormat::A8R8G8B8;
    }
}

// stb reads 15- and 16-bit colours as opaque; ApplyAlphaBits gives them their alpha bit.
bool HasAlpha(const TgaHeader &header) {
    // The pixels are only indices, so alpha can come from nowhere but the palette's entries.
    if (header.GetBaseType() == TGA_PALETTE) {
        return header.uPaletteBits == 32;
    }
    return header.uBits == 32 || (header.GetBaseType() == TGA_GREY && header.uBits == 16) ||
           GetFileFormat(header) == ImageFormat::A1R5G5B5;
}

// Calls visit(i, pPixel) for the stored pixels in file order; false when the data ends early.
template <typename Visit>
bool WalkPixels(ByteReader &reader, const TgaHeader &header, Visit visit) {
    // Widened first: 65535 * 65535 does not fit the int that two uint16_t multiply in.
    const size_t uPixels = size_t(header.uWidth) * header.uHeight;
    const size_t uBytes = header.GetPixelBytes();
    std::span<const std::byte> pixel;
    for (size_t uRead = 0; uRead < uPixels;) {
        uint8_t uPacket = 0; // one pixel of its own when the file is not run-length
        if (header.IsRle() && !reader.Read(&uPacket)) {
            return false;
        }
        // A packet may claim more pixels than the picture has left, and visit must not get an
        // index past the end: with 3 left, 0x87 claims 8 and gives 3.
        const size_t uCount = std::min<size_t>((uPacket & ~TGA_RLE_REPEAT) + 1, uPixels - uRead);
        const bool bRepeat = uPacket & TGA_RLE_REPEAT;
        for (size_t i = 0; i < uCount; i++) {
            // A repeat packet takes its pixel from the file once, and the span then serves the
            // rest of the run; other packets take a new pixel each time.
            if ((i == 0 || !bRepeat) && !reader.Take(uBytes, &pixel)) {
                return false;
            }
            visit(uRead + i, pixel.data());
        }
        uRead += uCount;
    }
    return true;
}

// Walks the pixel data, so that a file cut short is refused instead of padded with black.
bool HoldsAllPixels(ByteReader &reader, const TgaHeader &header) {
    if (!header.IsRle()) {
        const size_t uPixels = size_t(header.uWidth) * header.uHeight;
        return reader.GetRemaining() / header.GetPixelBytes() >= uPixels;
    }
    // The length of run-length data shows only by going through its packets, so they are walked
    // with a visitor that does nothing.
    return WalkPixels(reader, header, [](size_t, const std::byte *) {});
}

// The result of Skip is ignored, so the file must already be known to hold the header, the id and
// the palette.
ByteReader FindPixels(std::span<const std::byte> file, const TgaHeader &header) {
    ByteReader reader(file);
    reader.Skip(TGA_HEADER_BYTES + header.uIdBytes + header.GetPaletteBytes());
    return reader;
}

// The top bit of every 16-bit pixel, as stb left the rows (the right way up, not yet mirrored).
void ApplyAlphaBits(std::span<const std::byte> file, const TgaHeader &header, Image *pImage) {
    auto *pPixels = reinterpret_cast<uint32_t *>(pImage->levels[0].pixels.data());
    const bool bTopDown = header.uDescriptor & TGA_TOP_DOWN;
    ByteReader reader = FindPixels(file, header);
    WalkPixels(reader, header, [&](size_t i, const std::byte *pPixel) {
        // Rows are stored bottom first unless the descriptor says otherwise: in a bottom-up
        // picture of 4 by 3, i = 1 is row 0 of the file, so y = 2 and the pixel is number 9.
        const size_t uRow = i / header.uWidth;
        const size_t y = bTopDown ? uRow : header.uHeight - 1 - uRow;
        uint32_t &uPixel = pPixels[y * header.uWidth + i % header.uWidth];
        // The pixels are little-endian, so the second byte holds the top bit.
        const bool bOpaque = std::to_integer<uint8_t>(pPixel[1]) & 0x80;
        uPixel = (uPixel & 0x00ffffff) | (bOpaque ? 0xff000000 : 0);
    });
}

// The order of the checks matters: the kind fixes the pixel size, and the palette must fit before
// the pixels behind it can be found.
std::optional<TgaHeader> CheckFile(std::span<const std::byte> file, const char *szName,
                                   int iMaxSide) {
    TgaHeader header;
    if (!ReadHeader(file, &header)) {
        return RefuseImage(szName, "the header is cut short");
    }
    if (!IsKnownKind(header)) {
        return RefuseImage(szName, "an unknown kind of picture");
    }
    if (!CheckImageSize(szName, header.uWidth, header.uHeight, iMaxSide)) {
        return std::nullopt;
    }
    // The subtraction cannot wrap, since ReadHeader has refused anything shorter than the header.
    if (file.size() - TGA_HEADER_BYTES < size_t(header.uIdBytes) + header.GetPaletteBytes()) {
        return RefuseImage(szName, "the palette is cut short");
    }
    ByteReader reader = FindPixels(file, header);
    if (header.GetBaseType() == TGA_PALETTE && header.uPaletteFirst + header.uPaletteLength > 256) {
        return RefuseImage(szName, "the palette has more than 256 colours");
    }
    if (!HoldsAllPixels(reader, header)) {
        return RefuseImage(szName, "the pixels are cut short");
    }
    return header;
}

// Reverses each row in place as whole 32-bit pixels, so the channels keep their order; the order
// of the rows does not change.
void MirrorRows(Image *pImage) {
    ImageLevel &level = pImage->levels[0];
    auto *pPixels = reinterpret_cast<uint32_t *>(level.pixels.data());
    for (int y = 0; y < level.iHeight; y++) {
        std::reverse(pPixels + size_t(y) * level.iWidth, pPixels + size_t(y + 1) * level.iWidth);
    }
}

} // namespace

std::optional<ImageInfo> ReadTgaInfo(std::span<const std::byte> file, const char *szName) {
    const std::optional<TgaHeader> header = CheckFile(file, szName, MAX_IMAGE_SIDE);
    if (!header) {
        return std::nullopt;
    }
    ImageInfo info;
    info.iWidth = header->uWidth;
    info.iHeight = header->uHeight;
    info.format = GetFileFormat(*header);
    info.fileFormat = ImageFileFormat::Tga;
    return info;
}

std::optional<Image> ReadTga(std::span<const std::byte> file, const char *szName, int iMaxSide) {
    const std::optional<TgaHeader> header = CheckFile(file, szName, iMaxSide);
    if (!header) {
        return std::nullopt;
    }
    int iWidth, iHeight, iChannels;
    // The final 4 asks for RGBA whatever the file holds; iChannels receives the file's own count.
    unsigned char *pRgba =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc *>(file.data()),
                              static_cast<int>(file.size()), &iWidth, &iHeight, &iChannels, 4);
    if (!pRgba) {
        return RefuseImage(szName, stbi_failure_reason());
    }
    // stb finds the format from the bytes, and a header that looks like another format's would
    // give some other picture.
    if (iWidth != header->uWidth || iHeight != header->uHeight) {
        // The buffer from stb belongs to this function, so it is freed on this way out as well as
        // after the image is made.
        std::free(pRgba);
        return RefuseImage(szName, "the header is not a picture's");
    }
    Image image = MakeImageFromRgba(pRgba, iWidth, iHeight, HasAlpha(*header));
    std::free(pRgba);
    if (GetFileFormat(*header) == ImageFormat::A1R5G5B5) {
        ApplyAlphaBits(file, *header, &image);
    }
    if (header->uDescriptor & TGA_RIGHT_TO_LEFT) {
        MirrorRows(&image);
    }
    return image;
}

} // namespace plat
