// platform/gfx/gl/GLBackend.h: the backend on OpenGL 3.3 core
#pragma once

#include <map>

#include "platform/gfx/Backend.h"
#include "platform/gfx/gl/GLBuffer.h"
#include "platform/gfx/gl/GLContext.h"
#include "platform/gfx/gl/GLPipeline.h"

namespace gfx {

// Its own OpenGL objects are freed with the context.
class GLBackend final : public Backend {
public:
    // The context must be current.
    explicit GLBackend(std::unique_ptr<GLContext> pContext);
    ~GLBackend() override;

    const Caps &GetCaps() const override { return m_Caps; }
    void BeginReset(const PresentParams &params) override;

    bool CreateTexture(Texture &texture) override;
    void UploadSurface(const Surface &surface) override;
    void UploadBuffer(Buffer &buffer) override;

    bool CreateProgram(Program &program, std::string *psLog) override;
    bool ReadsSampler(const Program &program, const ProgramSampler &sampler) const override;

    void Clear(const DeviceState &state, const ClearCall &clear) override;
    void Draw(const DeviceState &state, const Program &program, const DrawCall &draw) override;

    void StretchTarget(const Surface &source, const Surface &dest, Stretch filter) override;
    void GenerateMips(const Texture &texture) override;
    void ReadTarget(const Surface &source, Surface &dest) override;
    void QueueRead(const Surface &source, const Surface &dest) override;
    // False when nothing is queued for the texture of dest or when the pixels have not arrived; in
    // the second case the read stays queued and can be asked for again.
    bool CollectRead(Surface &dest, bool bWait) override;
    void WriteTarget(const Surface &source, const Rect &rect, const Surface &dest, int iX,
                     int iY) override;

    // The picture goes to pDest if there is one, else to the window, else to the headless screen.
    void Present(const Surface &backBuffer, const GammaRamp &ramp, const Surface *pDest) override;

private:
    // A pixel buffer that a target is read into, and the fence that says when it is filled.
    struct QueuedRead {
        // Kept after a read is collected, for the next read into the same texture.
        GLuint uBuffer = 0;
        // Null while no read is pending.
        GLsync hFence = nullptr;
    };

    void ApplyVertices(const DeviceState &state, const DrawCall &draw);

    void BindCopyFramebuffers();
    void FillScratch(const Surface &surface);
    void AttachScratch(GLenum framebuffer) const;
    GLuint AttachForReading(const Surface &source);

    void BindHeadlessScreen(const Size &size);
    bool UsePresentProgram();
    void UploadGammaRamp(const GammaRamp &ramp);

    // Declared first, so that it is destroyed last, after the members whose OpenGL objects live in
    // it.
    const std::unique_ptr<GLContext> m_pContext;
    const Caps m_Caps;
    // Remembers what is bound. Code that binds a framebuffer or a program itself must call the
    // matching Forget method, or a later draw may rely on a stale record.
    GLPipeline m_Pipeline;
    // Refilled by each draw that brings its own vertices.
    GLBuffer m_UserVertices;

    // For copies only; surfaces are attached to these two as each copy needs them.
    GLuint m_uReadFramebuffer = 0;
    GLuint m_uWriteFramebuffer = 0;
    // Holds a resolved multisampled target, or pixels on their way from the CPU to a target. Its
    // contents last until the next FillScratch.
    GLuint m_uScratchTexture = 0;

    std::map<uint64_t, QueuedRead> m_QueuedReads; // by the texture of the surface read into

    // Zero until a Present has linked it. After a failure the next Present tries again.
    GLuint m_uPresentProgram = 0;
    GLint m_iToWindowLocation = -1;
    GLuint m_uGammaTexture = 0;
    GLuint m_uHeadlessFramebuffer = 0;
    GLuint m_uHeadlessScreen = 0;
    // The size that the headless texture was last given; empty before its first use.
    std::optional<Size> m_HeadlessScreenSize;
    // What the gamma texture holds, so that an unchanged ramp is not uploaded again.
    std::optional<GammaRamp> m_UploadedRamp;
};

} // namespace gfx
