// platform/d3dx/ByteReader.h: little-endian fields of a file in memory; private to the layer
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace plat {

// Every read checks what is left first: a failed read takes nothing and answers false.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes) : m_Bytes(bytes) {}

    size_t GetOffset() const { return m_uOffset; }
    size_t GetRemaining() const { return m_Bytes.size() - m_uOffset; }
    bool IsAtEnd() const { return m_uOffset == m_Bytes.size(); }

    bool Skip(size_t uBytes) {
        if (uBytes > GetRemaining()) {
            return false;
        }
        m_uOffset += uBytes;
        return true;
    }

    bool Take(size_t uBytes, std::span<const std::byte> *pBytes) {
        if (uBytes > GetRemaining()) {
            return false;
        }
        *pBytes = m_Bytes.subspan(m_uOffset, uBytes);
        m_uOffset += uBytes;
        return true;
    }

    template <typename T>
    bool Read(T *pValue) {
        static_assert(std::is_arithmetic_v<T>);
        if (sizeof(T) > GetRemaining()) {
            return false;
        }
        std::memcpy(pValue, m_Bytes.data() + m_uOffset, sizeof(T)); // the machine is little-endian
        m_uOffset += sizeof(T);
        return true;
    }

private:
    std::span<const std::byte> m_Bytes;
    size_t m_uOffset = 0;
};

// The field at a fixed offset of a header that is known to be long enough.
template <typename T>
T PeekField(std::span<const std::byte> bytes, size_t uOffset) {
    T value;
    std::memcpy(&value, bytes.data() + uOffset, sizeof(T));
    return value;
}

} // namespace plat
