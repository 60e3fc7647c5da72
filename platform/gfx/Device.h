// platform/gfx/Device.h: the graphics device; README.md beside it gives the conventions
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Commands.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Result.h"

namespace gfx {

class Recorder;
struct DrawCall;

// Setting something only stores it; the card hears of it at the next draw or clear. A call that
// is refused answers InvalidCall or null and logs why. Main thread only.
class Device : plat::NoCopy {
public:
    ~Device();

    const Caps &GetCaps() const;
    // False on the null adapter: nothing drawn can be read back.
    bool MakesPixels() const;

    // --- Resources. The name is for fault reports and recordings. Contents start as zeros, but
    // those of targets and depth buffers are undefined.

    Ref<Texture> CreateTexture(const char *szName, const TextureDesc &desc);
    Ref<Surface> CreateDepthStencilSurface(const char *szName, int iWidth, int iHeight,
                                           Format format);
    Ref<Surface> CreateSystemSurface(const char *szName, int iWidth, int iHeight, Format format);
    Ref<VertexBuffer> CreateVertexBuffer(const char *szName, size_t uBytes);
    Ref<IndexBuffer> CreateIndexBuffer(const char *szName, size_t uIndices);
    Ref<VertexDeclaration> CreateVertexDeclaration(const char *szName,
                                                   std::span<const VertexElement> elements);

    // Null, with the reason in *psLog, when it does not compile or link.
    Ref<Program> CreateProgram(ProgramDesc desc, std::string *psLog);

    // --- State. To save and restore some of it, copy it out of GetState and assign it back. The
    // device keeps a share of whatever is bound.

    const DeviceState &GetState() const { return m_State; }

    RenderStates &EditRenderStates() { return m_State.render; }
    SamplerStates &EditSampler(int iUnit) { return m_State.samplers[iUnit]; }
    TextureStage &EditTextureStage(int iStage) { return m_State.stages[iStage]; }
    Transforms &EditTransforms() { return m_State.transforms; }

    Result SetTexture(int iUnit, Texture *pTexture);

    // Null: no shaders, the fixed-function pipeline, which needs a fixed vertex format.
    void SetProgram(Program *pProgram) { m_State.pProgram = pProgram; }

    // A fixed format and a declaration replace each other, but format 0 leaves a declaration be.
    Result SetFvf(uint32_t uFvf);
    void SetVertexDeclaration(VertexDeclaration *pDeclaration);
    void SetStreamSource(VertexBuffer *pVertices, int iStride);
    void SetIndices(IndexBuffer *pIndices) { m_State.pIndices = pIndices; }

    // --- Targets

    Ref<Surface> GetBackBuffer() const { return m_pBackBuffer; }
    Ref<Surface> GetRenderTarget(int iIndex) const { return m_State.pRenderTargets[iIndex]; }
    Ref<Surface> GetDepthStencilSurface() const { return m_State.pDepthStencil; }
    Viewport GetViewport() const { return m_State.viewport; }

    // Target 0 cannot be null, and setting it makes the viewport the whole of it.
    Result SetRenderTarget(int iIndex, Surface *pSurface);
    Result SetDepthStencilSurface(Surface *pSurface);
    Result SetViewport(const Viewport &viewport);

    // --- Drawing

    // Clears the viewport of every bound target, whatever the render states say. A flag for a
    // buffer that is not there is ignored.
    void Clear(uint32_t uFlags, Color color, float fZ = 1.0f, int iStencil = 0);

    // Draws are accepted only between these two.
    Result BeginScene();
    Result EndScene();

    Result DrawPrimitive(Primitive primitive, int iFirstVertex, int iPrimitives);
    Result DrawIndexedPrimitive(Primitive primitive, int iBaseVertex, int iFirstIndex,
                                int iPrimitives);
    // From the caller's memory; the stream source is left as it is.
    Result DrawPrimitiveUP(Primitive primitive, int iPrimitives, const void *pVertices,
                           int iStride);

    // --- Copies

    // One whole target onto another, converting size and format.
    Result StretchRect(const Surface *pSource, Surface *pDest, Stretch filter);

    // A target into a system surface of the same size and format.
    Result GetRenderTargetData(const Surface *pTarget, Surface *pDest);

    // The same copy without waiting for the card: queued now, it is collected a frame or so later
    // (or at once with bWait). Collect answers whether a copy queued into pDest has come, and then
    // pDest holds the target as it was at the queueing. A copy queued anew replaces the last.
    Result QueueRenderTargetData(const Surface *pTarget, Surface *pDest);
    bool CollectRenderTargetData(Surface *pDest, bool bWait = false);

    // Makes every lower level of a render target from its first, each an average of the one
    // above: for a pass that reads a target's mean or a cheap blur of it.
    Result GenerateMipSubLevels(Texture *pTexture);

    // A rectangle of a system surface onto a target of the same format, with its top left corner
    // at (iX, iY). What lies outside either surface is left out.
    Result UpdateSurface(const Surface *pSource, const Rect &rect, Surface *pTarget, int iX,
                         int iY);

    // --- The screen

    // The ramp changes what Present shows, never the back buffer.
    void SetGammaRamp(const GammaRamp &ramp) { m_GammaRamp = ramp; }
    const GammaRamp &GetGammaRamp() const { return m_GammaRamp; }

    // The back buffer keeps its picture.
    Result Present();

    // The back buffer as Present shows it, into a system surface of its size and format.
    Result GetFrontBufferData(Surface *pDest);

    // --- Loss and reset. While the status is not Ok, nothing is drawn.

    Result TestCooperativeLevel() const { return m_Status; }

    // Makes a new back buffer and returns every state to its default. InvalidCall while a render
    // target, a depth buffer or a share of the back buffer is still held. After a failure the
    // status is DeviceNotReset.
    Result Reset(const PresentParams &params);

    // OpenGL never loses a device, so tests say when it is: DeviceLost, which refuses resets,
    // then DeviceNotReset, which lasts until one succeeds.
    void InjectStatus(Result status) { m_Status = status; }
    // Resets fail with this until it is Ok again.
    void InjectResetFailure(Result failure) { m_ResetFailure = failure; }

    // --- Diagnostics

    // Effects announce what they begin and end, for the recorder and for the check that nothing
    // is left open at the end of a scene.
    void BeginTechnique() { ++m_iOpenTechniques; }
    void EndTechnique() { --m_iOpenTechniques; }
    void BeginPass(Program *pProgram);
    void EndPass();

    // For a misuse of the device or of an effect: logs each distinct text once, tells the
    // recorder every time, and returns InvalidCall.
    Result ReportFault(const std::string &sFault);

private:
    friend class Adapter;
    friend class Recorder;
    friend class Resource;

    explicit Device(std::shared_ptr<Backend> pBackend);

    bool CanCreate(const TextureDesc &desc) const;
    Result CheckReadback(const Surface *pTarget, const Surface *pDest);
    Ref<Surface> CreateSurface(const char *szName, const TextureDesc &desc);

    bool ReleaseForReset();
    Result CreateBackBuffer(const PresentParams &params);
    void ReleaseOwnResources();

    const char *FindDrawFault(const DrawCall &draw) const;
    bool UsesDepthOfOtherSamples() const;
    const Program *PrepareFixedFunction();
    Result Draw(DrawCall draw);

    const std::shared_ptr<Backend> m_pBackend;
    std::map<uint64_t, Resource *> m_Resources; // all that are alive, by id
    Recorder *m_pRecorder = nullptr;
    std::set<std::string> m_LoggedFaults;

    Result m_Status = Result::DeviceNotReset;
    Result m_ResetFailure = Result::Ok;
    bool m_bInScene = false;
    int m_iOpenTechniques = 0;
    int m_iOpenPasses = 0;

    DeviceState m_State;
    GammaRamp m_GammaRamp;
    Ref<Surface> m_pBackBuffer;
    Ref<Surface> m_pDepthBuffer;
    Ref<Program> m_pFixedFunction;
    std::map<uint32_t, Ref<VertexDeclaration>> m_FvfDeclarations;
};

} // namespace gfx
