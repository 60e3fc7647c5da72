/*
 * Moves single values and whole buffers between memory and one binary file. The typed reads and
 * stores all end in readBuffer or storeBuffer, which do the file access and set a shared failure
 * flag that nothing here clears. Fields carry no tags, so they must be read back in the order and
 * sizes in which they were stored.
 */
#include "physics/UserStream.h"

#include <cstring>

UserStream::UserStream(const char *szFileName, bool bLoad)
    : m_pFile(plat::OpenFile(szFileName, bLoad ? "rb" : "wb")) {}

void UserStream::readBuffer(void *pBuffer, size_t uSize) {
    if (!m_pFile || std::fread(pBuffer, 1, uSize, m_pFile.get()) != uSize) {
        // A partly filled buffer is cleared too: if 3 of 4 bytes arrive, the caller gets four
        // zeros, and the typed reads never return an uninitialised value.
        std::memset(pBuffer, 0, uSize);
        m_bFailed = true;
    }
}

uint8_t UserStream::readByte() {
    uint8_t by;
    readBuffer(&by, sizeof(by));
    return by;
}

uint16_t UserStream::readWord() {
    uint16_t w;
    readBuffer(&w, sizeof(w));
    return w;
}

uint32_t UserStream::readDword() {
    uint32_t dw;
    readBuffer(&dw, sizeof(dw));
    return dw;
}

float UserStream::readFloat() {
    float f;
    readBuffer(&f, sizeof(f));
    return f;
}

double UserStream::readDouble() {
    double d;
    readBuffer(&d, sizeof(d));
    return d;
}

UserStream &UserStream::storeBuffer(const void *pBuffer, size_t uSize) {
    if (!m_pFile || std::fwrite(pBuffer, 1, uSize, m_pFile.get()) != uSize) {
        m_bFailed = true;
    }
    return *this;
}

UserStream &UserStream::storeByte(uint8_t byValue) {
    return storeBuffer(&byValue, sizeof(byValue));
}

UserStream &UserStream::storeWord(uint16_t wValue) {
    return storeBuffer(&wValue, sizeof(wValue));
}

UserStream &UserStream::storeDword(uint32_t dwValue) {
    return storeBuffer(&dwValue, sizeof(dwValue));
}

UserStream &UserStream::storeFloat(float fValue) {
    uint32_t dwBits;
    std::memcpy(&dwBits, &fValue, sizeof(dwBits));
    return storeDword(dwBits);
}

UserStream &UserStream::storeDouble(double dValue) {
    return storeBuffer(&dValue, sizeof(dValue));
}
