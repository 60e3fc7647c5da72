// Copies between surfaces, and onto the screen.
#include "platform/gfx/gl/GLBackend.h"

#include <cstring>

#include "platform/gfx/gl/GLProgram.h"
#include "platform/gfx/gl/GLTexture.h"
#include "platform/os/Log.h"

namespace gfx {

namespace {

// One triangle that covers the viewport. A window has its bottom row first.
constexpr const char *PRESENT_VERTEX_SHADER = R"(#version 330 core
uniform bool bToWindow;
out vec2 v_TexCoord;
void main() {
    v_TexCoord = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(v_TexCoord * 2.0 - 1.0, 0.0, 1.0);
    if (bToWindow) {
        gl_Position.y = -gl_Position.y;
    }
}
)";

// The ramp is a lookup table: the column is the channel's 8-bit value and the row is the channel.
// The conversion to ivec3 cuts off the fraction, so 0.5 is added first; otherwise a stored 128
// that comes back as 127.99 would read column 127.
constexpr const char *PRESENT_FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D sPicture;
uniform sampler2D sRamp;
in vec2 v_TexCoord;
out vec4 color;
void main() {
    ivec3 value = ivec3(texture(sPicture, v_TexCoord).rgb * 255.0 + 0.5);
    color = vec4(texelFetch(sRamp, ivec2(value.r, 0), 0).r,
                 texelFetch(sRamp, ivec2(value.g, 1), 0).r,
                 texelFetch(sRamp, ivec2(value.b, 2), 0).r, 1.0);
}
)";

// Leaves the unit active, so that a following glTexImage2D or glGenerateMipmap acts on this
// texture.
void BindTexture(int iUnit, GLuint uTexture) {
    glActiveTexture(GL_TEXTURE0 + iUnit);
    glBindTexture(GL_TEXTURE_2D, uTexture);
}

Rect GetWholeRect(const Surface &surface) {
    return {0, 0, surface.GetWidth(), surface.GetHeight()};
}

void Blit(const Rect &from, const Rect &to, GLenum filter) {
    glBlitFramebuffer(from.iLeft, from.iTop, from.iRight, from.iBottom, to.iLeft, to.iTop,
                      to.iRight, to.iBottom, GL_COLOR_BUFFER_BIT, filter);
}

} // namespace

void GLBackend::BindCopyFramebuffers() {
    // The bindings below bypass the pipeline. If it still believed its own framebuffer to be
    // bound, the next draw could land in the destination of a copy.
    m_Pipeline.ForgetFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uWriteFramebuffer);
}

// Gives the scratch texture the size and format of the surface. WriteTarget also relies on it to
// bring the surface's pixels along.
void GLBackend::FillScratch(const Surface &surface) {
    BindTexture(SCRATCH_UNIT, m_uScratchTexture);
    SpecifyImage(GL_TEXTURE_2D, surface);
}

void GLBackend::AttachScratch(GLenum framebuffer) const {
    glFramebufferTexture2D(framebuffer, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uScratchTexture, 0);
}

// Returns the texture that is read: a multisampled target is resolved into the scratch texture.
GLuint GLBackend::AttachForReading(const Surface &source) {
    BindCopyFramebuffers();
    AttachSurface(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &source);
    // A target that can be sampled has one sample for each pixel, so it is read directly and the
    // scratch texture is left alone.
    if (source.GetTexture().CanBeSampled()) {
        return GetGLObject<GLTexture>(source.GetTexture()).GetName();
    }

    FillScratch(source);
    AttachScratch(GL_DRAW_FRAMEBUFFER);
    // A blit from a multisampled framebuffer may not change the size, which is why StretchTarget
    // scales in a second blit.
    Blit(GetWholeRect(source), GetWholeRect(source), GL_NEAREST);
    // From here on the read framebuffer holds the resolved picture, so callers read in the same
    // way whichever path was taken.
    AttachScratch(GL_READ_FRAMEBUFFER);
    return m_uScratchTexture;
}

void GLBackend::StretchTarget(const Surface &source, const Surface &dest, Stretch filter) {
    AttachForReading(source);
    // Attached after AttachForReading, because a resolve leaves the scratch texture on the draw
    // framebuffer.
    AttachSurface(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &dest);
    Blit(GetWholeRect(source), GetWholeRect(dest),
         filter == Stretch::Linear ? GL_LINEAR : GL_NEAREST);
}

void GLBackend::GenerateMips(const Texture &texture) {
    // The scratch unit is used so that textures bound to other units stay in place.
    BindTexture(SCRATCH_UNIT, GetGLObject<GLTexture>(texture).GetName());
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Waits for the GPU to finish drawing the source, because glReadPixels writes straight into CPU
// memory. QueueRead and CollectRead split the same work to avoid that wait.
void GLBackend::ReadTarget(const Surface &source, Surface &dest) {
    AttachForReading(source);
    const GLFormat format = GetGLFormat(dest.GetFormat());
    glReadPixels(0, 0, dest.GetWidth(), dest.GetHeight(), format.channels, format.type,
                 dest.Lock().data());
    dest.Unlock();
}

// Starts a copy into a pixel buffer and leaves dest untouched until CollectRead. A second read for
// the same texture replaces one that was not collected.
void GLBackend::QueueRead(const Surface &source, const Surface &dest) {
    AttachForReading(source);
    QueuedRead &read = m_QueuedReads[dest.GetTexture().GetId()];
    if (read.uBuffer == 0) {
        glGenBuffers(1, &read.uBuffer);
    }
    if (read.hFence) {
        glDeleteSync(read.hFence);
    }

    const GLFormat format = GetGLFormat(dest.GetFormat());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.uBuffer);
    // Null asks for new storage without contents, so the driver need not wait for an earlier read
    // into the old storage.
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(dest.GetPixels().size()), nullptr,
                 GL_STREAM_READ);
    // With a pack buffer bound, the last argument is an offset into it, and null means its start.
    glReadPixels(0, 0, dest.GetWidth(), dest.GetHeight(), format.channels, format.type, nullptr);
    // Left bound, the buffer would make ReadTarget's glReadPixels take its memory address for an
    // offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Placed after the read, so the fence signals only when the pixels are in the buffer.
    read.hFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GLBackend::CollectRead(Surface &dest, bool bWait) {
    // Ten seconds, so that a GPU that has stopped answering cannot block the caller forever.
    constexpr GLuint64 WAIT_NANOSECONDS = 10'000'000'000;
    const auto itFound = m_QueuedReads.find(dest.GetTexture().GetId());
    if (itFound == m_QueuedReads.end() || !itFound->second.hFence) {
        return false;
    }
    QueuedRead &read = itFound->second;
    // The flush sends the fence to the GPU. Without it, repeated calls with a timeout of 0 might
    // never see it signal.
    const GLenum status =
        glClientWaitSync(read.hFence, GL_SYNC_FLUSH_COMMANDS_BIT, bWait ? WAIT_NANOSECONDS : 0);
    // The fence is kept here, so a later call can check the same read again.
    if (status == GL_TIMEOUT_EXPIRED || status == GL_WAIT_FAILED) {
        return false;
    }
    glDeleteSync(read.hFence);
    // Marks the read as collected: another call returns false until the next QueueRead.
    read.hFence = nullptr;

    const std::span<std::byte> pixels = dest.Lock();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.uBuffer);
    if (const void *pMapped = glMapBufferRange(
            GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(pixels.size()), GL_MAP_READ_BIT)) {
        std::memcpy(pixels.data(), pMapped, pixels.size());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    dest.Unlock();
    return true;
}

void GLBackend::WriteTarget(const Surface &source, const Rect &rect, const Surface &dest, int iX,
                            int iY) {
    // The whole source goes into the scratch texture, and the blit then picks rect out of it.
    FillScratch(source);
    BindCopyFramebuffers();
    AttachScratch(GL_READ_FRAMEBUFFER);
    AttachSurface(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &dest);
    // The size is kept: a rect from 10, 20 to 42, 52 written at 100, 0 ends at 132, 32.
    Blit(rect, {iX, iY, iX + rect.iRight - rect.iLeft, iY + rect.iBottom - rect.iTop}, GL_NEAREST);
}

// Without a window the picture goes to a texture of our own, so that a frame costs what it would
// on a screen.
void GLBackend::Present(const Surface &backBuffer, const GammaRamp &ramp, const Surface *pDest) {
    const std::optional<Size> windowSize = m_pContext->GetWindowSize();
    const bool bToWindow = !pDest && windowSize;
    const Size size = pDest       ? Size{pDest->GetWidth(), pDest->GetHeight()}
                      : bToWindow ? *windowSize
                                  : Size{backBuffer.GetWidth(), backBuffer.GetHeight()};
    if (!UsePresentProgram()) {
        return;
    }
    // glUniform1i sets the program in use, so UsePresentProgram has to come first.
    glUniform1i(m_iToWindowLocation, bToWindow);

    // A picture that can be sampled needs no framebuffer to be read from.
    const bool bResolve = !backBuffer.GetTexture().CanBeSampled();
    const GLuint uPicture = bResolve ? AttachForReading(backBuffer)
                                     : GetGLObject<GLTexture>(backBuffer.GetTexture()).GetName();
    UploadGammaRamp(ramp);
    m_Pipeline.ForgetFramebuffer();
    // The destination is bound only now, because a resolve binds the copy framebuffers itself.
    if (pDest) {
        BindCopyFramebuffers();
        AttachSurface(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, pDest);
    } else if (bToWindow) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        BindHeadlessScreen(size);
    }
    // Bound last: the resolve and the headless screen put textures of their own on this unit, and
    // the gamma upload makes another unit active.
    BindTexture(SCRATCH_UNIT, uPicture);

    // The viewport has the size of the destination, so a picture of another size is stretched to
    // fit by the sampler's linear filter.
    m_Pipeline.ApplyViewport({0, 0, size.iWidth, size.iHeight});
    // Flipping y for a window reverses the triangle's winding, so culling has to be off.
    m_Pipeline.ApplyRenderStates({.bZEnable = false, .cullMode = Cull::None});
    m_Pipeline.DisableVertices();
    // The shader makes the corners from gl_VertexID: 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
    // 3), and the part inside the viewport has texture coordinates from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (bToWindow) {
        m_pContext->SwapBuffers();
    }
}

void GLBackend::BindHeadlessScreen(const Size &size) {
    // An empty optional differs from any size, so the first call creates the storage. Later calls
    // do so only when the size changes.
    if (m_HeadlessScreenSize != size) {
        m_HeadlessScreenSize = size;
        BindTexture(SCRATCH_UNIT, m_uHeadlessScreen);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.iWidth, size.iHeight, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uHeadlessFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_uHeadlessScreen, 0);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uHeadlessFramebuffer);
}

bool GLBackend::UsePresentProgram() {
    if (m_uPresentProgram == 0) {
        std::string sLog;
        m_uPresentProgram = LinkShaders(PRESENT_VERTEX_SHADER, PRESENT_FRAGMENT_SHADER, &sLog);
        if (m_uPresentProgram == 0) {
            plat::Log("Graphics: the picture cannot be shown: %s", sLog.c_str());
            return false;
        }
        glUseProgram(m_uPresentProgram);
        // Texture units are stored in the program, so setting them once after linking is enough.
        glUniform1i(glGetUniformLocation(m_uPresentProgram, "sPicture"), SCRATCH_UNIT);
        glUniform1i(glGetUniformLocation(m_uPresentProgram, "sRamp"), GAMMA_UNIT);
        m_iToWindowLocation = glGetUniformLocation(m_uPresentProgram, "bToWindow");
    }
    // The present program is put in use behind the pipeline's back, so the next draw must not
    // count on its earlier one.
    m_Pipeline.ForgetProgram();
    glUseProgram(m_uPresentProgram);
    return true;
}

// One row for each channel.
void GLBackend::UploadGammaRamp(const GammaRamp &ramp) {
    if (m_UploadedRamp == ramp) {
        return;
    }
    m_UploadedRamp = ramp;
    const std::array rows = {ramp.red, ramp.green, ramp.blue};
    BindTexture(GAMMA_UNIT, m_uGammaTexture);
    // GL_R16 is normalised: the shader reads 65535 as 1.0. The channels lie one after another in
    // the array, which makes them rows 0 to 2.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, GAMMA_STEPS, rows.size(), 0, GL_RED, GL_UNSIGNED_SHORT,
                 rows.data());
}

} // namespace gfx
