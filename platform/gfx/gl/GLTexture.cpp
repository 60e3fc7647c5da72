/*
 * Creates the OpenGL storage behind a Texture and fills or attaches its surfaces. A texture that
 * can be sampled becomes a texture object with an image for each surface; any other becomes a
 * renderbuffer. AttachSurface asks CanBeSampled again to pick the matching attach call, so both
 * places must decide alike.
 */
#include "platform/gfx/gl/GLTexture.h"

namespace gfx {

namespace {

// The six face targets are consecutive numbers starting at positive X, so face 2 is positive Y.
GLenum GetImageTarget(const Surface &surface) {
    return surface.GetTexture().GetDesc().bCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + surface.GetFace()
                                                : GL_TEXTURE_2D;
}

} // namespace

// Compressed and depth formats give only the internal format and leave the other fields to their
// defaults. Formats without a case of their own get 24 bits of depth with 8 of stencil.
GLFormat GetGLFormat(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case Format::X8R8G8B8:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    case Format::A16B16G16R16F:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case Format::G16R16F:
        return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case Format::R32F:
        return {GL_R32F, GL_RED, GL_FLOAT};
    case Format::DXT1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
    case Format::DXT3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
    case Format::DXT5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    case Format::D16:
        return {GL_DEPTH_COMPONENT16};
    case Format::D24X8:
        return {GL_DEPTH_COMPONENT24};
    case Format::D32:
        return {GL_DEPTH_COMPONENT32F};
    default:
        return {GL_DEPTH24_STENCIL8};
    }
}

GLTexture::GLTexture(const Texture &texture) {
    if (texture.CanBeSampled()) {
        CreateTexture(texture);
    } else {
        CreateRenderbuffer(texture.GetDesc());
    }
}

// The name must go to the delete call of its own kind, as renderbuffers and textures are numbered
// separately.
GLTexture::~GLTexture() {
    if (!HasCurrentContext()) {
        return;
    }
    if (m_Target == GL_RENDERBUFFER) {
        glDeleteRenderbuffers(1, &m_uName);
    } else {
        glDeleteTextures(1, &m_uName);
    }
}

void GLTexture::CreateRenderbuffer(const TextureDesc &desc) {
    m_Target = GL_RENDERBUFFER;
    glGenRenderbuffers(1, &m_uName);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uName);
    // One sample or fewer is passed as 0, which asks for ordinary storage without multisampling.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.iSamples > 1 ? desc.iSamples : 0,
                                     GetGLFormat(desc.format).internalFormat, desc.iWidth,
                                     desc.iHeight);
}

void GLTexture::CreateTexture(const Texture &texture) {
    const TextureDesc &desc = texture.GetDesc();
    m_Target = desc.bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glGenTextures(1, &m_uName);
    for (const Surface &surface : texture.GetSurfaces()) {
        Upload(surface);
    }
    // Relies on the uploads having left this texture bound on the active unit. The default maximum
    // level is 1000, so a texture with a shorter chain would be incomplete when sampled with
    // mipmaps; one level gives a maximum of 0.
    glTexParameteri(m_Target, GL_TEXTURE_MAX_LEVEL, desc.iLevels - 1);

    // OpenGL would read the absent colour channels as 0.
    if (desc.format == Format::R32F) {
        glTexParameteri(m_Target, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    }
    // Together with the green swizzle above, R32F reads as (r, 1, 1, 1) and G16R16F as (r, g, 1,
    // 1).
    if (desc.format == Format::R32F || desc.format == Format::G16R16F) {
        glTexParameteri(m_Target, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    }
}

// Leaves the scratch unit active, so code that binds to another unit must select it first, as
// GLPipeline::ApplyTexture does.
void GLTexture::Upload(const Surface &surface) {
    glActiveTexture(GL_TEXTURE0 + SCRATCH_UNIT);
    glBindTexture(m_Target, m_uName);
    SpecifyImage(GetImageTarget(surface), surface);
}

// Defines the image for the surface's level in whatever texture is bound to the target on the
// active unit, so the caller must bind first.
void SpecifyImage(GLenum target, const Surface &surface) {
    const GLFormat format = GetGLFormat(surface.GetFormat());
    const std::span<const std::byte> pixels = surface.GetPixels();
    if (IsCompressed(surface.GetFormat())) {
        glCompressedTexImage2D(target, surface.GetLevel(), format.internalFormat,
                               surface.GetWidth(), surface.GetHeight(), 0,
                               static_cast<GLsizei>(pixels.size()), pixels.data());
    } else {
        // A surface without pixels passes null, which allocates the image but leaves its contents
        // undefined.
        glTexImage2D(target, surface.GetLevel(), format.internalFormat, surface.GetWidth(),
                     surface.GetHeight(), 0, format.channels, format.type,
                     pixels.empty() ? nullptr : pixels.data());
    }
}

// A null surface takes the renderbuffer branch with name 0, which detaches whatever was there, a
// texture included.
void AttachSurface(GLenum framebuffer, GLenum attachment, const Surface *pSurface) {
    const GLuint uName = pSurface ? GetGLObject<GLTexture>(pSurface->GetTexture()).GetName() : 0;
    if (pSurface && pSurface->GetTexture().CanBeSampled()) {
        glFramebufferTexture2D(framebuffer, attachment, GetImageTarget(*pSurface), uName, 0);
    } else {
        glFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, uName);
    }
}

} // namespace gfx
