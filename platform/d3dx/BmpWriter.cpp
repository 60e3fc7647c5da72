/*
 * Builds a whole 24-bit bitmap file in one string: EncodeHeaders lays down 54 bytes, then
 * EncodeBmp appends the pixel rows behind them. The padded size of the rows is worked out first,
 * since the headers record both it and the total.
 */
#include "platform/d3dx/BmpWriter.h"

#include <cassert>

namespace plat {

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;
constexpr size_t INFO_HEADER_BYTES = 40;
constexpr size_t HEADER_BYTES = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
constexpr size_t SOURCE_PIXEL_BYTES = 4;
constexpr size_t FILE_PIXEL_BYTES = 3;

// Lowest byte first: 54 in four bytes becomes hex 36 00 00 00.
void AppendLittleEndian(std::string *psBytes, size_t uValue, int iSize) {
    for (int i = 0; i < iSize; i++) {
        psBytes->push_back(static_cast<char>(uValue >> (8 * i)));
    }
}

std::string EncodeHeaders(int iWidth, int iHeight, size_t uImageBytes) {
    std::string sBytes = "BM";
    AppendLittleEndian(&sBytes, HEADER_BYTES + uImageBytes, 4);
    AppendLittleEndian(&sBytes, 0, 4); // reserved
    AppendLittleEndian(&sBytes, HEADER_BYTES, 4);

    AppendLittleEndian(&sBytes, INFO_HEADER_BYTES, 4);
    AppendLittleEndian(&sBytes, iWidth, 4);
    // A positive height declares rows from the bottom up, the order in which EncodeBmp writes
    // them.
    AppendLittleEndian(&sBytes, iHeight, 4);
    AppendLittleEndian(&sBytes, 1, 2); // planes
    AppendLittleEndian(&sBytes, 8 * FILE_PIXEL_BYTES, 2);
    AppendLittleEndian(&sBytes, 0, 4); // no compression
    AppendLittleEndian(&sBytes, uImageBytes, 4);
    // The fields so far take 38 bytes; the resize adds the last 16 as zeros.
    sBytes.resize(HEADER_BYTES); // no resolution and no palette
    return sBytes;
}

} // namespace

std::string EncodeBmp(int iWidth, int iHeight, std::span<const std::byte> pixels) {
    const size_t uSourcePitch = iWidth * SOURCE_PIXEL_BYTES;
    assert(pixels.size() == uSourcePitch * iHeight);

    // The file's rows run from the bottom up, each padded to a multiple of four bytes.
    const size_t uFilePitch = (iWidth * FILE_PIXEL_BYTES + 3) / 4 * 4;
    std::string sBytes = EncodeHeaders(iWidth, iHeight, uFilePitch * iHeight);
    for (int y = iHeight - 1; y >= 0; y--) {
        const char *pRow = reinterpret_cast<const char *>(&pixels[y * uSourcePitch]);
        for (int x = 0; x < iWidth; x++) {
            sBytes.append(pRow + x * SOURCE_PIXEL_BYTES, FILE_PIXEL_BYTES);
        }
        // A row of 5 pixels has 15 bytes and a pitch of 16, so one zero follows; 4 pixels make 12
        // bytes and need none.
        sBytes.append(uFilePitch - iWidth * FILE_PIXEL_BYTES, '\0');
    }
    return sBytes;
}

} // namespace plat
