// audio/SoundWave.h: one RIFF wave file read into memory
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/os/NoCopy.h"
#include "platform/sound/SoundTypes.h"

constexpr int MAX_WAVE_NAME = 260;

class CSoundWave : plat::NoCopy {
public:
    CSoundWave();
    ~CSoundWave();

    // False, with a console line, for a missing file, a missing or short "fmt " chunk, no
    // "data" chunk, or a chunk that claims more bytes than the file has.
    bool LoadWaveFromFile(const char *szPath);

    // The same for a file's bytes, named szPath in the messages.
    bool LoadWaveFromBytes(const char *szPath, std::string_view bytes);

    void Clear();

    const char *GetName() const { return m_szName; }
    const plat::WaveFormat &GetFormat() const { return m_Format; }
    uint32_t GetDataSize() const { return m_dwDataSize; }
    const uint8_t *GetData() const { return m_pData.get(); }

private:
    char m_szName[MAX_WAVE_NAME] = {};
    plat::WaveFormat m_Format;
    uint32_t m_dwDataSize = 0;
    std::unique_ptr<uint8_t[]> m_pData;
};
