// platform/gfx/Buffer.h: vertex and index buffers
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/gfx/Resource.h"

namespace gfx {

// A buffer survives a reset and keeps a copy in system memory, so reading it costs nothing.
class Buffer : public Resource {
public:
    size_t GetSize() const { return m_Bytes.size(); }

    // The whole buffer as elements of the caller's type; it keeps its contents between locks.
    template <typename T>
    std::span<const T> GetData() const {
        return {reinterpret_cast<const T *>(m_Bytes.data()), m_Bytes.size() / sizeof(T)};
    }
    template <typename T>
    std::span<T> Lock() {
        return {reinterpret_cast<T *>(m_Bytes.data()), m_Bytes.size() / sizeof(T)};
    }
    void Unlock(); // draws see the changes from here on

protected:
    friend class Device;

    Buffer(Device &device, std::string sName, size_t uBytes);

private:
    std::vector<std::byte> m_Bytes;
};

class VertexBuffer : public Buffer {
    using Buffer::Buffer;
};

using Index = uint16_t;

class IndexBuffer : public Buffer {
    using Buffer::Buffer;
};

} // namespace gfx
