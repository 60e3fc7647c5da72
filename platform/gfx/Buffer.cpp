/*
 * Keeps the bytes in system memory and passes them to the backend, if there is one, on Unlock.
 */
#include "platform/gfx/Buffer.h"

#include "platform/gfx/Backend.h"

namespace gfx {

Buffer::Buffer(Device &device, std::string sName, size_t uBytes)
    : Resource(device, std::move(sName)), m_Bytes(uBytes) {}

void Buffer::Unlock() {
    if (Backend *pBackend = GetBackend()) {
        pBackend->UploadBuffer(*this);
    }
}

} // namespace gfx
