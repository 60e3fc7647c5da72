// platform/gfx/gl/GLBuffer.h: a vertex or index buffer in OpenGL
#pragma once

#include <vector>

#include "platform/gfx/gl/GLObject.h"

namespace gfx {

// How a vertex buffer is read with one declaration and stride, and the index buffer last bound
// with it: OpenGL keeps both in the vertex array.
struct VertexArray {
    uint64_t uDeclarationId = 0;
    int iStride = 0;
    GLuint uName = 0;
    uint64_t uIndicesId = 0;
};

class GLBuffer final : public BackendObject {
public:
    GLBuffer();
    ~GLBuffer() override;

    GLuint GetName() const { return m_uName; }

    // Replaces the storage, so it never waits for a draw that still reads the old contents.
    void Upload(const void *pBytes, size_t uBytes);

    // The vertex arrays live and die with the buffer that they read.
    VertexArray *FindVertexArray(uint64_t uDeclarationId, int iStride);
    VertexArray &AddVertexArray(const VertexArray &array);

private:
    GLuint m_uName = 0;
    int m_iUploads = 0;
    std::vector<VertexArray> m_VertexArrays;
};

} // namespace gfx
