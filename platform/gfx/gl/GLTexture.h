// platform/gfx/gl/GLTexture.h: a texture in OpenGL
#pragma once

#include "platform/gfx/gl/GLObject.h"

namespace gfx {

struct GLFormat {
    GLenum internalFormat;
    GLenum channels = 0; // with type: the layout of a locked surface
    GLenum type = 0;
};

GLFormat GetGLFormat(Format format);

// A renderbuffer when the texture cannot be sampled.
class GLTexture final : public BackendObject {
public:
    explicit GLTexture(const Texture &texture);
    ~GLTexture() override;

    GLuint GetName() const { return m_uName; }

    void Upload(const Surface &surface);

private:
    void CreateRenderbuffer(const TextureDesc &desc);
    void CreateTexture(const Texture &texture);

    GLenum m_Target;
    GLuint m_uName = 0;
};

// Gives a level of the bound texture the surface's size and format, and its pixels if it has any.
void SpecifyImage(GLenum target, const Surface &surface);

// Null empties the attachment.
void AttachSurface(GLenum framebuffer, GLenum attachment, const Surface *pSurface);

} // namespace gfx
