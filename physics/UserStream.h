// physics/UserStream.h: the file stream that cooked meshes are written and read through
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/File.h"

// Values go as they lie in memory, little-endian. A read past the end gives zeros and a store
// that fails is remembered: HasFailed tells, so a caller never takes a short file for a whole one.
class UserStream {
public:
    UserStream(const char *szFileName, bool bLoad); // "rb" when loading, else "wb"

    bool IsOpen() const { return m_pFile != nullptr; }
    bool HasFailed() const { return m_bFailed || !m_pFile; }
    void Close() { m_pFile.reset(); }

    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    float readFloat();
    double readDouble();
    void readBuffer(void *pBuffer, size_t uSize);

    UserStream &storeByte(uint8_t byValue);
    UserStream &storeWord(uint16_t wValue);
    UserStream &storeDword(uint32_t dwValue);
    UserStream &storeFloat(float fValue); // its four bytes, as storeDword writes them
    UserStream &storeDouble(double dValue);
    UserStream &storeBuffer(const void *pBuffer, size_t uSize);

private:
    plat::FilePtr m_pFile;
    bool m_bFailed = false;
};
