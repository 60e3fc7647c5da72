// platform/gfx/gl/GLBuffer.h: a vertex or index buffer in OpenGL
#pragma once

#include "platform/gfx/gl/GLObject.h"

namespace gfx {

class GLBuffer final : public BackendObject {
public:
    GLBuffer();
    ~GLBuffer() override;

    GLuint GetName() const { return m_uName; }

    // Replaces the storage, so it never waits for a draw that still reads the old contents.
    void Upload(const void *pBytes, size_t uBytes);

private:
    GLuint m_uName = 0;
    int m_iUploads = 0;
};

} // namespace gfx
