/*
 * Walks the chunks of a RIFF wave once and keeps its format fields and its own copy of the sample
 * bytes. Loading by path only reads the file and hands its bytes to the parser. The parser clears
 * the object first and again on failure, so a rejected wave leaves it empty, while a file that
 * cannot be read leaves the earlier wave in place. The debug records follow the buffer: one is
 * added when it is allocated and removed when it is cleared.
 */
#include "audio/SoundWave.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"

namespace {

constexpr size_t RIFF_HEADER_BYTES = 12;
constexpr size_t CHUNK_HEADER_BYTES = 8;
constexpr uint32_t FORMAT_FIELD_BYTES = 16;

// The caller must make sure that uAt + 1 is in range. The casts to uint8_t stop a char of 0x80 or
// more from spreading its sign: bytes 44 AC give 0xAC44, or 44100.
uint16_t U16At(std::string_view bytes, size_t uAt) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[uAt]) |
                                 static_cast<uint8_t>(bytes[uAt + 1]) << 8);
}

uint32_t U32At(std::string_view bytes, size_t uAt) {
    // The high half is widened before the shift, as a uint16_t would be promoted to signed int and
    // could overflow it.
    return U16At(bytes, uAt) | static_cast<uint32_t>(U16At(bytes, uAt + 2)) << 16;
}

// The body must hold at least FORMAT_FIELD_BYTES; the caller checks this.
plat::WaveFormat ReadFormat(std::string_view body) {
    plat::WaveFormat format;
    format.wFormatTag = U16At(body, 0);
    format.nChannels = U16At(body, 2);
    format.nSamplesPerSec = U32At(body, 4);
    format.nAvgBytesPerSec = U32At(body, 8);
    format.nBlockAlign = U16At(body, 12);
    format.wBitsPerSample = U16At(body, 14);
    return format; // the extra size is never read: it stays 0
}

} // namespace

CSoundWave::CSoundWave() {
    g_Debug.AddAllocation("CSoundWave");
}

CSoundWave::~CSoundWave() {
    Clear();
    g_Debug.RemoveAllocation("CSoundWave");
}

void CSoundWave::Clear() {
    // Tested before the reset, so that clearing an empty object removes no record.
    if (m_pData) {
        g_Debug.RemoveAllocation("m_pReadedWaveData");
    }
    m_pData.reset();
    m_szName[0] = '\0';
    m_Format = {};
    m_dwDataSize = 0;
}

bool CSoundWave::LoadWaveFromFile(const char *szPath) {
    const std::optional<std::string> bytes = szPath ? plat::ReadWholeFile(szPath) : std::nullopt;
    if (!bytes) {
        g_Console.Print("ERR #1: There's no disk file!");
        return false;
    }
    return LoadWaveFromBytes(szPath, *bytes);
}

// Chunks may come in any order; a later "data" takes the place of an earlier one. A chunk of
// odd size is followed by a pad byte.
bool CSoundWave::LoadWaveFromBytes(const char *szPath, std::string_view bytes) {
    Clear();
    CopyCut(m_szName, szPath ? szPath : "");
    bool bFormat = false;
    std::string_view data;
    bool bData = false;

    size_t uAt = RIFF_HEADER_BYTES;
    // Fewer than 8 bytes left over cannot hold a chunk header and end the walk.
    while (uAt + CHUNK_HEADER_BYTES <= bytes.size()) {
        const std::string_view id = bytes.substr(uAt, 4);
        const uint32_t uSize = U32At(bytes, uAt + 4);
        const size_t uBody = uAt + CHUNK_HEADER_BYTES;
        // The loop condition keeps uBody within the file, so the subtraction cannot wrap, whereas
        // uBody + uSize could with a 32-bit size_t.
        if (uSize > bytes.size() - uBody) {
            g_Console.Printf("ERROR: %s: chunk \"%.4s\" of %u bytes runs past the end of the file",
                             m_szName, id.data(), uSize);
            Clear();
            return false;
        }
        const std::string_view body = bytes.substr(uBody, uSize);
        if (id == "fmt ") {
            bFormat = uSize >= FORMAT_FIELD_BYTES; // a shorter one would run into the next chunk
            if (bFormat) {
                m_Format = ReadFormat(body);
            }
        } else if (id == "data") {
            // Only a view; the bytes are copied once the walk has settled which chunk counts.
            data = body;
            bData = true;
        }
        // With a body at 20 and a size of 5, the next header is at 26.
        uAt = uBody + uSize + (uSize & 1);
    }

    if (!bFormat) {
        g_Console.Print("ERR #2: format chunk wrong");
    }
    if (!bData) {
        g_Console.Print("ERR #3: data chunk wrong");
    }
    if (!bFormat || !bData) {
        Clear();
        return false;
    }
    m_dwDataSize = static_cast<uint32_t>(data.size());
    // An empty "data" chunk still loads, with a null buffer and size 0.
    if (!data.empty()) {
        m_pData = std::make_unique<uint8_t[]>(data.size());
        std::memcpy(m_pData.get(), data.data(), data.size());
        g_Debug.AddAllocation("m_pReadedWaveData");
    }
    return true;
}
