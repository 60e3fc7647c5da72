/*
 * Assembles .tga and .dds files as byte strings from 0xAARRGGBB pixels. For a .tga the pixels are
 * first put in file order and turned into encoded elements, then the header, palette and elements
 * are joined, with run-length packing as an optional last step. A .dds comes in two halves that
 * the caller joins: a header of 128 bytes, then the pixels of each level or face in turn. One
 * table of channel masks serves both halves, so the masks written in a header agree with the
 * pixels packed after it.
 */
#include "tests/platform/d3dx/ImageFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using plat::ImageFormat;

// Writes the low iBytes bytes of uValue, lowest byte first, whatever the byte order of the host.
// Higher bytes are dropped: 0x1007 in 2 bytes gives 07 10. iBytes must not exceed 8, the width of
// uValue.
void AppendBytes(std::string *psOut, uint64_t uValue, int iBytes) {
    for (int i = 0; i < iBytes; i++) {
        psOut->push_back(static_cast<char>(uValue >> (8 * i)));
    }
}

uint32_t Channel(uint32_t argb, int iShift) {
    return (argb >> iShift) & 0xff;
}

// An 8-bit pixel keeps only the red channel, so a grey picture needs equal channels. With 15 or 16
// bits each colour loses its low three bits and alpha becomes the top bit: 0xffff0000 gives 0x8000
// | 31 << 10 = 0xfc00, stored as 00 fc.
std::string EncodeTgaPixel(uint32_t argb, uint8_t uBits) {
    std::string sOut;
    switch (uBits) {
    case 8:
        AppendBytes(&sOut, Channel(argb, 16), 1);
        break;
    case 15:
    case 16:
        AppendBytes(&sOut,
                    (Channel(argb, 24) >= 128 ? 0x8000 : 0) | (Channel(argb, 16) >> 3) << 10 |
                        (Channel(argb, 8) >> 3) << 5 | Channel(argb, 0) >> 3,
                    2);
        break;
    case 24:
        AppendBytes(&sOut, argb & 0xffffff, 3);
        break;
    default:
        AppendBytes(&sOut, argb, 4);
        break;
    }
    return sOut;
}

// In file order: from the bottom row unless top-down, right to left when asked.
std::vector<uint32_t> FileOrder(const TgaSpec &spec) {
    std::vector<uint32_t> ordered;
    for (int iRow = 0; iRow < spec.iHeight; iRow++) {
        const int y = spec.bTopDown ? iRow : spec.iHeight - 1 - iRow;
        for (int iColumn = 0; iColumn < spec.iWidth; iColumn++) {
            const int x = spec.bRightToLeft ? spec.iWidth - 1 - iColumn : iColumn;
            ordered.push_back(spec.pixels[y * spec.iWidth + x]);
        }
    }
    return ordered;
}

// Runs of two or more equal elements become repeat packets, the rest raw packets.
std::string EncodeRle(const std::vector<std::string> &elements) {
    std::string sOut;
    for (size_t i = 0; i < elements.size();) {
        size_t uRun = 1;
        // The packet byte holds the count less one in seven bits, so a packet ends at 128
        // elements. Rows are not looked at: a packet may run from one row into the next.
        while (i + uRun < elements.size() && uRun < 128 && elements[i + uRun] == elements[i]) {
            uRun++;
        }
        if (uRun >= 2) {
            sOut += static_cast<char>(0x80 | (uRun - 1));
            sOut += elements[i];
            i += uRun;
            continue;
        }
        size_t uRaw = 1;
        // Stops at the second of two equal elements, so the first of a run may already be in the
        // raw packet. Blue, blue, white, green and four reds become a repeat of 2, a raw packet of
        // 3 that takes one red, and a repeat of 3.
        while (i + uRaw < elements.size() && uRaw < 128 &&
               elements[i + uRaw] != elements[i + uRaw - 1]) {
            uRaw++;
        }
        sOut += static_cast<char>(uRaw - 1);
        for (size_t j = 0; j < uRaw; j++) {
            sOut += elements[i + j];
        }
        i += uRaw;
    }
    return sOut;
}

} // namespace

std::string MakeTga(const TgaSpec &spec) {
    const uint8_t uBase = spec.uKind & ~TGA_RLE;
    std::vector<uint32_t> palette;
    std::vector<std::string> elements;
    // The elements come before the header because the header states the palette size, which is
    // known only after every pixel was looked up.
    for (const uint32_t argb : FileOrder(spec)) {
        if (uBase != TGA_PALETTE) {
            elements.push_back(EncodeTgaPixel(argb, spec.uBits));
            continue;
        }
        // Colours get their index in order of first use in the file, not in the picture. The index
        // is stored in one byte, so a picture may have at most 256 colours.
        auto it = std::ranges::find(palette, argb);
        if (it == palette.end()) {
            palette.push_back(argb);
            // push_back may move the storage, which makes the old iterator invalid.
            it = palette.end() - 1;
        }
        elements.push_back(std::string(1, static_cast<char>(it - palette.begin())));
    }

    std::string sFile;
    AppendBytes(&sFile, 0, 1); // no id
    AppendBytes(&sFile, uBase == TGA_PALETTE ? 1 : 0, 1);
    AppendBytes(&sFile, spec.uKind, 1);
    AppendBytes(&sFile, 0, 2);
    AppendBytes(&sFile, palette.size(), 2);
    AppendBytes(&sFile, uBase == TGA_PALETTE ? spec.uPaletteBits : 0, 1);
    AppendBytes(&sFile, 0, 4); // origin
    AppendBytes(&sFile, spec.iWidth, 2);
    AppendBytes(&sFile, spec.iHeight, 2);
    AppendBytes(&sFile, spec.uBits, 1);
    // The low bits of the descriptor byte count the alpha bits of a pixel. A 15-bit picture says 0
    // here, which tells it from a 16-bit one; a 32-bit picture from the top gives 8 | 0x20 = 0x28.
    const uint8_t uAlphaBits = spec.uBits == 32 ? 8 : spec.uBits == 16 ? 1 : 0;
    AppendBytes(&sFile, uAlphaBits | (spec.bTopDown ? 0x20 : 0) | (spec.bRightToLeft ? 0x10 : 0),
                1);
    for (const uint32_t argb : palette) {
        sFile += EncodeTgaPixel(argb, spec.uPaletteBits);
    }
    if (spec.uKind & TGA_RLE) {
        sFile += EncodeRle(elements);
    } else {
        for (const std::string &sElement : elements) {
            sFile += sElement;
        }
    }
    return sFile;
}

namespace {

// Luminance formats keep their brightness in r. A uBits of 0 marks a format without masks, which
// the header then names by its code.
struct Masks {
    uint32_t uFlags, uBits, r, g, b, a;
};

Masks GetMasks(ImageFormat format) {
    constexpr uint32_t RGB = 0x40, ALPHAPIXELS = 0x1, LUMINANCE = 0x20000, ALPHA = 0x2;
    switch (format) {
    case ImageFormat::A8R8G8B8:
        return {RGB | ALPHAPIXELS, 32, 0xff0000, 0xff00, 0xff, 0xff000000};
    case ImageFormat::X8R8G8B8:
        return {RGB, 32, 0xff0000, 0xff00, 0xff, 0};
    case ImageFormat::A8B8G8R8:
        return {RGB | ALPHAPIXELS, 32, 0xff, 0xff00, 0xff0000, 0xff000000};
    case ImageFormat::R8G8B8:
        return {RGB, 24, 0xff0000, 0xff00, 0xff, 0};
    case ImageFormat::R5G6B5:
        return {RGB, 16, 0xf800, 0x7e0, 0x1f, 0};
    case ImageFormat::A1R5G5B5:
        return {RGB | ALPHAPIXELS, 16, 0x7c00, 0x3e0, 0x1f, 0x8000};
    case ImageFormat::X1R5G5B5:
        return {RGB, 16, 0x7c00, 0x3e0, 0x1f, 0};
    case ImageFormat::A4R4G4B4:
        return {RGB | ALPHAPIXELS, 16, 0xf00, 0xf0, 0xf, 0xf000};
    case ImageFormat::L8:
        return {LUMINANCE, 8, 0xff, 0, 0, 0};
    case ImageFormat::A8L8:
        return {LUMINANCE | ALPHAPIXELS, 16, 0xff, 0, 0, 0xff00};
    case ImageFormat::A8:
        return {ALPHA, 8, 0, 0, 0, 0xff};
    default:
        return {};
    }
}

// Scales 0..255 to the range of the mask, rounded to the nearest step, and moves it into place.
// For 0x88 and mask 0xf000: (136 * 15 + 127) / 255 = 8, giving 0x8000. An empty mask returns
// early, since its 32 trailing zeros would make the shifts undefined.
uint32_t Pack(uint32_t uValue, uint32_t uMask) {
    if (uMask == 0) {
        return 0;
    }
    const uint32_t uMax = uMask >> std::countr_zero(uMask);
    return ((uValue * uMax + 127) / 255) << std::countr_zero(uMask);
}

} // namespace

std::string MakeDdsHeader(ImageFormat format, int iWidth, int iHeight, int iLevels, bool bCube) {
    std::string sFile = "DDS ";
    AppendBytes(&sFile, 124, 4);
    AppendBytes(&sFile, 0x1007 | (iLevels > 0 ? 0x20000 : 0), 4);
    AppendBytes(&sFile, static_cast<uint32_t>(iHeight), 4);
    AppendBytes(&sFile, static_cast<uint32_t>(iWidth), 4);
    AppendBytes(&sFile, 0, 4); // pitch
    AppendBytes(&sFile, 0, 4); // depth
    AppendBytes(&sFile, iLevels, 4);
    sFile.append(44, '\0');
    AppendBytes(&sFile, 32, 4);
    const Masks masks = GetMasks(format);
    // Formats without masks are written by the numeric value of the enum, so a test can also cast
    // an unsupported code to ImageFormat and get a header for it.
    if (plat::IsBlockCompressed(format) || masks.uBits == 0) {
        AppendBytes(&sFile, 0x4, 4);
        AppendBytes(&sFile, static_cast<uint32_t>(format), 4);
        sFile.append(20, '\0');
    } else {
        AppendBytes(&sFile, masks.uFlags, 4);
        AppendBytes(&sFile, 0, 4);
        for (const uint32_t uValue : {masks.uBits, masks.r, masks.g, masks.b, masks.a}) {
            AppendBytes(&sFile, uValue, 4);
        }
    }
    AppendBytes(&sFile, 0x1000 | (iLevels > 1 ? 0x400008 : 0) | (bCube ? 0x8 : 0), 4);
    // The cube bit 0x200 together with the six face bits 0x400 to 0x8000.
    AppendBytes(&sFile, bCube ? 0xfe00 : 0, 4);
    sFile.append(12, '\0');
    return sFile;
}

// Pixels follow each other without padding at the end of a row. A format without masks has 0 bytes
// per pixel and gives an empty string.
std::string EncodeDdsPixels(ImageFormat format, std::span<const uint32_t> pixels) {
    const Masks masks = GetMasks(format);
    const bool bLuminance = masks.uFlags & 0x20000;
    std::string sOut;
    for (const uint32_t argb : pixels) {
        const uint32_t r = Channel(argb, 16);
        uint32_t uPixel = Pack(r, masks.r) | Pack(Channel(argb, 24), masks.a);
        if (!bLuminance) {
            uPixel |= Pack(Channel(argb, 8), masks.g) | Pack(Channel(argb, 0), masks.b);
        }
        AppendBytes(&sOut, uPixel, masks.uBits / 8);
    }
    return sOut;
}
