// platform/gfx/gl/GLObject.h: what the OpenGL halves of all resources share
#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/DeviceState.h"

namespace gfx {

// Beyond the units that draws use, so that uploads and presents disturb no binding.
constexpr int SCRATCH_UNIT = MAX_SAMPLERS;
constexpr int GAMMA_UNIT = MAX_SAMPLERS + 1;

// False once the window has been closed, which takes the context out of use.
inline bool HasCurrentContext() {
    return glGetString(GL_VERSION) != nullptr;
}

template <typename T>
T &GetGLObject(const Resource &resource) {
    return *static_cast<T *>(resource.GetBackendObject());
}

} // namespace gfx
