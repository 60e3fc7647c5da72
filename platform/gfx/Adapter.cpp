/*
 * Chooses what makes the pixels, OpenGL or a null backend, and creates devices on it. Adapter and
 * device are handed the same shared backend.
 */
#include "platform/gfx/Adapter.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/Device.h"
#include "platform/gfx/NullBackend.h"
#include "platform/gfx/gl/GLBackend.h"

namespace gfx {

bool Caps::Supports(Format format) const {
    // The list names the exceptions, so a format not in it counts as supported.
    return std::ranges::find(missingFormats, format) == missingFormats.end();
}

Adapter::Adapter(std::shared_ptr<Backend> pBackend) : m_pBackend(std::move(pBackend)) {}

std::unique_ptr<Adapter> Adapter::Open(void *pNativeWindow) {
    // An unset variable gives null, which must be ruled out before the comparison.
    if (const char *szAsked = std::getenv("QUARLEN_GRAPHICS");
        szAsked && std::string_view(szAsked) == "null") {
        return OpenNull();
    }
    std::unique_ptr<GLContext> pContext = GLContext::Create(pNativeWindow);
    if (!pContext) {
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Adapter>(new Adapter(std::make_shared<GLBackend>(std::move(pContext))));
}

std::unique_ptr<Adapter> Adapter::OpenNull(const Caps &caps) {
    return std::unique_ptr<Adapter>(new Adapter(std::make_shared<NullBackend>(caps)));
}

const Caps &Adapter::GetCaps() const {
    return m_pBackend->GetCaps();
}

std::unique_ptr<Device> Adapter::CreateDevice(const PresentParams &params) {
    std::unique_ptr<Device> pDevice(new Device(m_pBackend));
    // The first Reset applies the parameters; if it fails, the new device is destroyed on return.
    if (pDevice->Reset(params) != Result::Ok) {
        return nullptr;
    }
    return pDevice;
}

} // namespace gfx
