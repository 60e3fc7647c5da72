/*
 * Holds a copy of a complete file in memory and serves reads from a moving position, so nothing is
 * read from disk after Open. Open checks the size, loads the file and passes it to OpenBytes,
 * which makes the copy; both begin with Close, so one object can be used for several files in
 * turn.
 */
#include "audio/MusicSource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"

CMusicSource::CMusicSource() {
    g_Debug.AddAllocation("CMusicSource");
}

CMusicSource::~CMusicSource() {
    Close();
    g_Debug.RemoveAllocation("CMusicSource");
}

int CMusicSource::Open(const char *szPath) {
    Close();
    const std::optional<uint64_t> uSize = szPath ? plat::FileSize(szPath) : std::nullopt;
    if (!uSize) {
        return -1;
    }
    if (*uSize > MAX_MUSIC_FILE_BYTES) {
        g_Console.Printf("ERROR in CMusicSource::Open(): %s is too large to play", szPath);
        return -1;
    }
    const std::optional<std::string> bytes = plat::ReadWholeFile(szPath);
    if (!bytes) {
        return -1;
    }
    return OpenBytes(szPath, reinterpret_cast<const uint8_t *>(bytes->data()),
                     static_cast<uint32_t>(bytes->size()));
}

// The bytes are copied and stay the caller's. They must not lie in this object's own block, which
// Close frees first.
int CMusicSource::OpenBytes(const char *szPath, const uint8_t *pBytes, uint32_t uSize) {
    Close();
    CopyCut(m_szPath, szPath ? szPath : "");
    // The nothrow form turns a failed allocation into a null pointer, handled below. One byte is
    // the least asked for, so an empty file opens too.
    m_pData.reset(new (std::nothrow) uint8_t[std::max<uint32_t>(uSize, 1)]);
    if (!m_pData) {
        g_Console.Print("ERROR in CMusicSource::Open(): Out of Memory!");
        return -1;
    }
    g_Debug.AddAllocation("MusicSource.m_pData");
    if (uSize) {
        std::memcpy(m_pData.get(), pBytes, uSize);
    }
    m_dwSize = uSize;
    m_dwPosition = 0;
    m_bOpen = true;
    return 0;
}

uint32_t CMusicSource::Read(void *pBuffer, int iBytes) {
    if (!pBuffer || !m_bOpen || iBytes <= 0) {
        return 0;
    }
    m_bAtEnd = false;
    uint32_t uCount = static_cast<uint32_t>(iBytes);
    // The sum is made in 64 bits so that it cannot wrap. With 10 bytes held and the position at 8,
    // a request for 4 copies 2 and sets the flag; a request for exactly 2 sets it as well.
    if (m_dwPosition + static_cast<uint64_t>(uCount) >= m_dwSize) {
        m_bAtEnd = true;
        uCount = m_dwSize - m_dwPosition;
    }
    std::memcpy(pBuffer, m_pData.get() + m_dwPosition, uCount);
    m_dwPosition += uCount;
    return uCount;
}

uint32_t CMusicSource::Seek(int64_t iOffset) {
    // The at-end flag is left alone here; the next valid Read works it out again.
    m_dwPosition = static_cast<uint32_t>(std::clamp<int64_t>(iOffset, 0, m_dwSize));
    return m_dwPosition;
}

void CMusicSource::Close() {
    if (m_pData) {
        g_Debug.RemoveAllocation("MusicSource.m_pData");
    }
    m_pData.reset();
    m_szPath[0] = '\0';
    m_dwSize = 0;
    m_dwPosition = 0;
    m_bOpen = false;
    m_bAtEnd = false;
}
