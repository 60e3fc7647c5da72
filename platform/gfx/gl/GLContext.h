// platform/gfx/gl/GLContext.h: an OpenGL 3.3 core context, on a window or headless
#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Adapter.h"
#include "platform/os/NoCopy.h"

namespace gfx {

// Destroying it frees every OpenGL object that was made in it.
class GLContext : plat::NoCopy {
public:
    // The context is current afterwards. Null, with a log line, on failure.
    static std::unique_ptr<GLContext> Create(void *pNativeWindow);

    virtual ~GLContext() = default;

    virtual void MakeCurrent() = 0;

    virtual void DescribeScreen(Caps & /*caps*/) const {}

    // In pixels; nothing when there is no window to draw on.
    virtual std::optional<Size> GetWindowSize() const { return std::nullopt; }
    virtual void SetFullScreen(bool /*bFullScreen*/) {}
    virtual void SwapBuffers() {}
};

} // namespace gfx
