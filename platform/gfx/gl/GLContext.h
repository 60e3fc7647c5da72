// platform/gfx/gl/GLContext.h: an OpenGL 3.3 core context, on a window or headless
#pragma once

#include <memory>
#include <optional>

#include "platform/os/NoCopy.h"

namespace gfx {

struct WindowSize {
    int iWidth = 0;
    int iHeight = 0;
};

// Destroying it frees every OpenGL object that was made in it.
class GLContext : plat::NoCopy {
public:
    // The context is current afterwards. Null, with a log line, on failure.
    static std::unique_ptr<GLContext> Create(void *pNativeWindow);

    virtual ~GLContext() = default;

    virtual void MakeCurrent() = 0;

    // In pixels; nothing when there is no window to draw on.
    virtual std::optional<WindowSize> GetWindowSize() const { return std::nullopt; }
    virtual void SetFullScreen(bool /*bFullScreen*/) {}
    virtual void SwapBuffers() {}
};

} // namespace gfx
