/*
 * Records a virtual-clock output as a 16-bit PCM wave file. Each write appends samples at the end,
 * then goes back to rewrite the header with the new sizes and flushes. A byte limit, rounded down
 * to whole frames, keeps those sizes within 32 bits.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundOutputSink.h"

namespace plat {

namespace {

// 12 bytes of RIFF start, 24 of the format chunk and 8 of the data chunk's head.
constexpr long HEADER_BYTES = 44;
constexpr uint32_t FRAME_BYTES = SOUND_OUTPUT_CHANNELS * 2;

// Low byte first, as the format demands, whatever the machine's own byte order.
void PutU32(FILE *pFile, uint32_t u) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    std::fwrite(bytes, 1, 4, pFile);
}

void PutU16(FILE *pFile, uint16_t u) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
    std::fwrite(bytes, 1, 2, pFile);
}

// The sizes are kept right after every write, so a run that ends without closing still leaves
// a file that players read.
class WaveSink final : public SoundOutputSink {
public:
    WaveSink(FilePtr pFile, const char *szPath, uint32_t uMaxDataBytes)
        : m_pFile(std::move(pFile)), m_sPath(szPath), m_uMaxDataBytes(uMaxDataBytes) {
        // Writes a header for no sound yet, so the samples of the first write land behind it.
        WriteHeader();
    }

    void Write(const int16_t *pSamples, int iFrames) override {
        if (m_bFull) {
            return;
        }
        // m_uDataBytes never passes the limit, so the subtraction cannot wrap.
        const uint32_t uRoomFrames = (m_uMaxDataBytes - m_uDataBytes) / FRAME_BYTES;
        // The part that still fits is written. A write that fills the file exactly does not set
        // m_bFull; the next one that brings frames finds no room and logs the line, once.
        if (static_cast<uint32_t>(iFrames) > uRoomFrames) {
            iFrames = static_cast<int>(uRoomFrames);
            m_bFull = true;
            Log("The sound output \"%s\" is as long as a wave file can be; the recording stops",
                m_sPath.c_str());
        }
        FILE *pFile = m_pFile.get();
        m_Bytes.clear();
        for (int i = 0; i < iFrames * SOUND_OUTPUT_CHANNELS; ++i) {
            const auto u = static_cast<uint16_t>(pSamples[i]);
            m_Bytes.push_back(static_cast<uint8_t>(u));
            m_Bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
        // WriteHeader left the position just behind the header, where these samples would
        // overwrite the first ones.
        std::fseek(pFile, 0, SEEK_END);
        std::fwrite(m_Bytes.data(), 1, m_Bytes.size(), pFile);
        m_uDataBytes += static_cast<uint32_t>(iFrames) * FRAME_BYTES;
        WriteHeader();
        std::fflush(pFile);
    }

private:
    void WriteHeader() {
        FILE *pFile = m_pFile.get();
        std::fseek(pFile, 0, SEEK_SET);
        std::fwrite("RIFF", 1, 4, pFile);
        // The RIFF size leaves out its own 8-byte start: 400 bytes of sound give 436.
        PutU32(pFile, static_cast<uint32_t>(HEADER_BYTES - 8) + m_uDataBytes);
        std::fwrite("WAVEfmt ", 1, 8, pFile);
        PutU32(pFile, 16);
        PutU16(pFile, WAVE_FORMAT_PCM);
        PutU16(pFile, SOUND_OUTPUT_CHANNELS);
        PutU32(pFile, SOUND_OUTPUT_RATE);
        PutU32(pFile, SOUND_OUTPUT_RATE * SOUND_OUTPUT_CHANNELS * 2);
        PutU16(pFile, SOUND_OUTPUT_CHANNELS * 2);
        PutU16(pFile, 16);
        std::fwrite("data", 1, 4, pFile);
        PutU32(pFile, m_uDataBytes);
    }

    FilePtr m_pFile;
    std::string m_sPath;
    uint32_t m_uMaxDataBytes;
    std::vector<uint8_t> m_Bytes;
    uint32_t m_uDataBytes = 0;
    bool m_bFull = false;
};

} // namespace

std::unique_ptr<SoundOutputSink> OpenWaveSink(const char *szPath, uint32_t uMaxDataBytes) {
    // The mode empties a file that is already there. A null path takes the same way out as a
    // failed open.
    FilePtr pFile = szPath ? OpenFile(szPath, "w+b") : nullptr;
    if (!pFile) {
        Log("The sound output \"%s\" cannot be written; nothing is recorded", szPath ? szPath : "");
        return nullptr;
    }
    // A limit of 10 bytes becomes 8, two whole frames.
    return std::make_unique<WaveSink>(std::move(pFile), szPath,
                                      uMaxDataBytes / FRAME_BYTES * FRAME_BYTES);
}

} // namespace plat
