// The compressed ".x" forms: after the header, the size of the whole file, then blocks of at most
// 32 KiB of contents, each a raw deflate stream behind its two sizes and the mark "CK", with the
// contents of the blocks before it as its dictionary.
#include <algorithm>
#include <string>

#include <zlib.h>

#include "platform/d3dx/ByteReader.h"
#include "platform/d3dx/XFile.h"

namespace plat {

namespace {

// A full block's size, 32768, still fits the 16-bit size written in front of it.
constexpr size_t MSZIP_BLOCK_BYTES = 32768;
constexpr size_t MSZIP_DICTIONARY_BYTES = 32768;
constexpr size_t MSZIP_MARK_BYTES = 2;
constexpr size_t X_HEADER_BYTES = 16;

// Views the last 32768 bytes at most: of 40000 bytes, those from 7232 on. The view points into
// sBefore, so it must be used up before that string grows.
std::span<const Bytef> GetDictionary(const std::string &sBefore) {
    const size_t uBytes = std::min(sBefore.size(), MSZIP_DICTIONARY_BYTES);
    return {reinterpret_cast<const Bytef *>(sBefore.data() + sBefore.size() - uBytes), uBytes};
}

// Appends exactly uBytes of contents to *psOut, whose end also serves as the dictionary. A failure
// after the resize leaves *psOut longer, and InflateMsZip then discards it.
bool InflateBlock(std::span<const std::byte> compressed, size_t uBytes, std::string *psOut) {
    z_stream stream{};
    // Negative window bits select raw deflate, without zlib's header and checksum; DeflateMsZip
    // uses the same value.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    // The dictionary has to be handed over before the resize below, which may move the string's
    // memory. zlib copies it into its own window.
    const std::span<const Bytef> dictionary = GetDictionary(*psOut);
    if (!dictionary.empty()) {
        inflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size()));
    }
    const size_t uStart = psOut->size();
    psOut->resize(uStart + uBytes);
    stream.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef *>(psOut->data() + uStart);
    stream.avail_out = static_cast<uInt>(uBytes);
    const int iResult = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The stream has to end and fill its space exactly, so a block whose stated size is too large
    // or too small fails.
    return iResult == Z_STREAM_END && stream.avail_out == 0;
}

} // namespace

std::optional<std::string> InflateMsZip(std::span<const char> blocks, size_t uMaxBytes,
                                        std::string *psError) {
    ByteReader reader(std::as_bytes(blocks));
    uint32_t uFileBytes;
    if (!reader.Read(&uFileBytes)) {
        *psError = "the compressed size is cut short";
        return std::nullopt;
    }
    // Tested before anything is inflated, so a huge stated size costs no memory.
    if (uFileBytes > uMaxBytes + X_HEADER_BYTES) {
        *psError = "the compressed file says it inflates to " + std::to_string(uFileBytes) +
                   " bytes, more than the " + std::to_string(uMaxBytes) +
                   " of MAX_X_INFLATED_BYTES";
        return std::nullopt;
    }
    // The size counts the file's header, which is not compressed.
    const size_t uLimit = uFileBytes - std::min<size_t>(uFileBytes, X_HEADER_BYTES);
    // A stated size below 16 gives a limit of 0 here instead of wrapping round.
    std::string sOut;
    while (!reader.IsAtEnd()) {
        uint16_t uBytes, uCompressed;
        std::span<const std::byte> compressed;
        if (!reader.Read(&uBytes) || !reader.Read(&uCompressed) ||
            !reader.Take(uCompressed, &compressed)) {
            *psError = "a compressed block is cut short";
            return std::nullopt;
        }
        if (compressed.size() < MSZIP_MARK_BYTES || compressed[0] != std::byte{'C'} ||
            compressed[1] != std::byte{'K'}) {
            *psError = "a compressed block lacks its mark";
            return std::nullopt;
        }
        // The right side is the room left and cannot wrap. With a limit of 40000 and 32768 bytes
        // done, a block may state at most 7232. The test precedes the resize in InflateBlock.
        if (uBytes > uLimit - std::min(uLimit, sOut.size())) {
            *psError = "the contents are larger than the file says";
            return std::nullopt;
        }
        if (!InflateBlock(compressed.subspan(MSZIP_MARK_BYTES), uBytes, &sOut)) {
            *psError = "a compressed block is damaged";
            return std::nullopt;
        }
    }
    return sOut;
}

// Each block gets a stream of its own, tied to the earlier ones only by the dictionary. A body of
// 70000 bytes becomes blocks of 32768, 32768 and 4464; an empty body gives just the four size
// bytes.
std::string DeflateMsZip(const std::string &sBody) {
    std::string sOut;
    const uint32_t uFileBytes = static_cast<uint32_t>(X_HEADER_BYTES + sBody.size());
    sOut.append(reinterpret_cast<const char *>(&uFileBytes), 4);
    std::string sDone;
    for (size_t uStart = 0; uStart < sBody.size(); uStart += MSZIP_BLOCK_BYTES) {
        const size_t uBytes = std::min(MSZIP_BLOCK_BYTES, sBody.size() - uStart);
        z_stream stream{};
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const std::span<const Bytef> dictionary = GetDictionary(sDone);
        if (!dictionary.empty()) {
            deflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size()));
        }
        // Room for the worst case lets one call with Z_FINISH complete the stream; the string is
        // then cut to what was written.
        std::string sBlock(deflateBound(&stream, uBytes), '\0');
        stream.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(&sBody[uStart]));
        stream.avail_in = static_cast<uInt>(uBytes);
        stream.next_out = reinterpret_cast<Bytef *>(sBlock.data());
        stream.avail_out = static_cast<uInt>(sBlock.size());
        deflate(&stream, Z_FINISH);
        sBlock.resize(stream.total_out);
        deflateEnd(&stream);

        // The second size includes the two mark bytes, which InflateMsZip takes off again before
        // inflating.
        const uint16_t sizes[2] = {static_cast<uint16_t>(uBytes),
                                   static_cast<uint16_t>(sBlock.size() + MSZIP_MARK_BYTES)};
        sOut.append(reinterpret_cast<const char *>(sizes), sizeof(sizes));
        sOut += "CK";
        sOut += sBlock;
        // Added only after the block is compressed, because its dictionary may hold only what a
        // reader has already inflated.
        sDone.append(sBody, uStart, uBytes);
    }
    return sOut;
}

} // namespace plat
