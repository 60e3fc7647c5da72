/*
 * Keeps one OpenGL buffer name for its whole life, refills it through Upload, and owns the vertex
 * arrays that read from it.
 */
#include "platform/gfx/gl/GLBuffer.h"

namespace gfx {

namespace {

// A mesh is uploaded twice: empty when it is created, then with its contents.
constexpr int STATIC_UPLOADS = 2;

} // namespace

GLBuffer::GLBuffer() {
    glGenBuffers(1, &m_uName);
}

GLBuffer::~GLBuffer() {
    // Deleting needs a current context.
    if (!HasCurrentContext()) {
        return;
    }
    for (const VertexArray &array : m_VertexArrays) {
        glDeleteVertexArrays(1, &array.uName);
    }
    glDeleteBuffers(1, &m_uName);
}

void GLBuffer::Upload(const void *pBytes, size_t uBytes) {
    const bool bStatic = m_iUploads < STATIC_UPLOADS;
    // Adds 1 for the first two uploads and 0 from the third on, so the count stops at 2 and later
    // uploads are streamed.
    m_iUploads += bStatic;
    // This target is not used by draws. Binding to the index target instead would alter the
    // current vertex array.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_uName);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(uBytes), pBytes,
                 bStatic ? GL_STATIC_DRAW : GL_STREAM_DRAW);
}

VertexArray *GLBuffer::FindVertexArray(uint64_t uDeclarationId, int iStride) {
    for (VertexArray &array : m_VertexArrays) {
        if (array.uDeclarationId == uDeclarationId && array.iStride == iStride) {
            return &array;
        }
    }
    return nullptr;
}

// The reference holds only until the next call, which may move the elements.
VertexArray &GLBuffer::AddVertexArray(const VertexArray &array) {
    return m_VertexArrays.emplace_back(array);
}

} // namespace gfx
