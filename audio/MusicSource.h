// audio/MusicSource.h: a whole music file held in memory and read like a file
#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/NoCopy.h"

constexpr int MAX_MUSIC_PATH = 260;

// A track longer than this would be hours of music; such a file is refused, not read.
constexpr uint64_t MAX_MUSIC_FILE_BYTES = 256u << 20;

class CMusicSource : plat::NoCopy {
public:
    CMusicSource();
    ~CMusicSource();

    // 0, or -1 for a null path, a file that does not open, or one too large to hold.
    int Open(const char *szPath);

    // Takes the bytes themselves, for readers of memory; 0 or -1 like Open.
    int OpenBytes(const char *szPath, const uint8_t *pBytes, uint32_t uSize);

    // Bytes copied; the at-end flag is set when the read reached the end.
    uint32_t Read(void *pBuffer, int iBytes);
    uint32_t Tell() const { return m_dwPosition; }
    uint32_t Seek(int64_t iOffset); // clamped to 0..size
    void Close();

    bool IsOpen() const { return m_bOpen; }
    bool IsAtEnd() const { return m_bAtEnd; }
    uint32_t GetSize() const { return m_dwSize; }

private:
    char m_szPath[MAX_MUSIC_PATH] = {};
    uint32_t m_dwSize = 0;
    std::unique_ptr<uint8_t[]> m_pData;
    uint32_t m_dwPosition = 0;
    bool m_bOpen = false;
    bool m_bAtEnd = false;
};
