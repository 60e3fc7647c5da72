// Lifetime, reset, state and the screen.
#include "platform/gfx/Device.h"

#include "platform/gfx/Backend.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/Log.h"

namespace gfx {

namespace {

// GetFrontBufferData makes its copy in this format as well, so the system surface a caller hands
// it must have it too, or GetRenderTargetData refuses the copy.
constexpr Format BACK_BUFFER_FORMAT = Format::X8R8G8B8;

} // namespace

Device::Device(std::shared_ptr<Backend> pBackend) : m_pBackend(std::move(pBackend)) {}

// The device drops its own shares first, so whatever is left in m_Resources is held by someone
// else and worth reporting.
Device::~Device() {
    ReleaseOwnResources();
    for (const auto &[uId, pResource] : m_Resources) {
        ReportFault("\"" + pResource->GetName() + "\" is still alive at shutdown");
        // The holders may keep these objects after the device is gone, so both links are cut here
        // instead of being left to dangle.
        pResource->m_pBackendObject = nullptr;
        pResource->m_pDevice = nullptr;
    }
    // Detached last, so that the recorder still hears the faults reported above.
    if (m_pRecorder) {
        m_pRecorder->m_pDevice = nullptr;
    }
}

void Device::ReleaseOwnResources() {
    m_State = {};
    m_pBackBuffer = nullptr;
    m_pDepthBuffer = nullptr;
    m_pFixedFunction = nullptr;
    m_FvfDeclarations.clear();
}

const Caps &Device::GetCaps() const {
    return m_pBackend->GetCaps();
}

bool Device::MakesPixels() const {
    return m_pBackend->MakesPixels();
}

Result Device::ReportFault(const std::string &sFault) {
    if (m_LoggedFaults.insert(sFault).second) {
        plat::Log("Graphics: %s", sFault.c_str());
    }
    if (m_pRecorder) {
        m_pRecorder->OnFault(sFault);
    }
    return Result::InvalidCall;
}

Result Device::Reset(const PresentParams &params) {
    // A lost device refuses before anything is touched: bindings and buffers stay as they are
    // until the status has moved on to DeviceNotReset.
    if (m_Status == Result::DeviceLost) {
        return m_Status;
    }
    // Set before the first step that can fail, so that each early return below leaves the device
    // marked as not reset.
    m_Status = Result::DeviceNotReset;
    if (m_ResetFailure != Result::Ok) {
        return m_ResetFailure;
    }
    // Even when this answers false, the bindings and both buffers are already gone. The status set
    // above is what keeps Present and the draws away from the null back buffer.
    if (!ReleaseForReset()) {
        return Result::InvalidCall;
    }

    m_pBackend->BeginReset(params);
    if (const Result result = CreateBackBuffer(params); result != Result::Ok) {
        return result;
    }

    m_Status = Result::Ok;
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::Reset);
    }
    // The state was emptied, so the new buffers have to be bound again. Binding target 0 also sets
    // the viewport, which otherwise would stay at its default size of 0 by 0.
    SetRenderTarget(0, m_pBackBuffer);
    return SetDepthStencilSurface(m_pDepthBuffer);
}

// False when someone else still holds what a reset destroys.
bool Device::ReleaseForReset() {
    // The bindings are shares too. They go before the loop, or a target that only the device still
    // holds would count as alive and block the reset.
    m_State = {};
    m_GammaRamp = {};
    m_bInScene = false;
    m_pBackBuffer = nullptr;
    m_pDepthBuffer = nullptr;

    // The loop runs to its end after a first hit, so that one failed reset names every resource in
    // the way.
    bool bReleased = true;
    for (const auto &[uId, pResource] : m_Resources) {
        if (pResource->BlocksReset()) {
            ReportFault("\"" + pResource->GetName() + "\" is still alive at a reset");
            bReleased = false;
        }
    }
    return bReleased;
}

Result Device::CreateBackBuffer(const PresentParams &params) {
    const TextureDesc color = {.iWidth = params.iWidth,
                               .iHeight = params.iHeight,
                               .format = BACK_BUFFER_FORMAT,
                               .usage = Usage::RenderTarget,
                               .iSamples = params.iSamples};
    // The depth buffer takes over the size and the samples of the color buffer, so the default
    // pair passes the checks that draws make on them.
    TextureDesc depth = color;
    depth.format = params.depthFormat;
    depth.usage = Usage::DepthStencil;
    // With both descriptions checked here, a null surface further down means that the memory ran
    // out, and the two failures get different results.
    if (!CanCreate(color) || !CanCreate(depth)) {
        return ReportFault("the card has no back buffer of this size, depth format and samples");
    }

    m_pBackBuffer = CreateSurface("BackBuffer", color);
    m_pDepthBuffer = CreateSurface("DepthBuffer", depth);
    return m_pBackBuffer && m_pDepthBuffer ? Result::Ok : Result::OutOfVideoMemory;
}

Result Device::SetTexture(int iUnit, Texture *pTexture) {
    if (iUnit < 0 || iUnit >= MAX_SAMPLERS) {
        return ReportFault("there is no sampler " + std::to_string(iUnit));
    }
    if (pTexture && !pTexture->CanBeSampled()) {
        return ReportFault("\"" + pTexture->GetName() + "\" cannot be sampled");
    }
    m_State.pTextures[iUnit] = pTexture;
    return Result::Ok;
}

Result Device::SetFvf(uint32_t uFvf) {
    // While a plain declaration is bound uFvf is already 0, so SetFvf(0) ends here and leaves it
    // bound. After a fixed format, 0 goes on and unbinds that format's declaration.
    if (uFvf == m_State.uFvf) {
        return Result::Ok;
    }
    if (uFvf == 0) {
        SetVertexDeclaration(nullptr);
        return Result::Ok;
    }

    // One declaration is kept for each format and survives resets. A failed creation leaves a null
    // entry, so the next call with that format tries again.
    Ref<VertexDeclaration> &pDeclaration = m_FvfDeclarations[uFvf];
    if (!pDeclaration) {
        pDeclaration = CreateVertexDeclaration("FVF", GetFvfElements(uFvf));
    }
    if (!pDeclaration) {
        return Result::InvalidCall;
    }
    m_State.pDeclaration = pDeclaration;
    m_State.uFvf = uFvf;
    return Result::Ok;
}

void Device::SetVertexDeclaration(VertexDeclaration *pDeclaration) {
    m_State.pDeclaration = pDeclaration;
    // FindDrawFault takes a nonzero uFvf as proof that the bound declaration can feed the
    // fixed-function program, so any other declaration must clear it.
    m_State.uFvf = 0;
}

// Nothing is checked here. FindDrawFault compares the stride and the buffer's size with what a
// draw needs.
void Device::SetStreamSource(VertexBuffer *pVertices, int iStride) {
    m_State.pVertices = pVertices;
    m_State.iStride = iStride;
}

Result Device::SetRenderTarget(int iIndex, Surface *pSurface) {
    if (iIndex < 0 || iIndex >= MAX_RENDER_TARGETS) {
        return ReportFault("there is no render target " + std::to_string(iIndex));
    }
    // A surface is judged by its usage and level, null only by its index: targets 1 and 2 may be
    // unbound, but the viewport below and the draw checks read target 0 without a null test.
    if (pSurface ? pSurface->GetUsage() != Usage::RenderTarget || pSurface->GetLevel() != 0
                 : iIndex == 0) {
        return ReportFault("SetRenderTarget needs a render target, at its first level");
    }

    m_State.pRenderTargets[iIndex] = pSurface;
    if (iIndex == 0) {
        // The depth range goes back to 0 to 1 as well, so a viewport of the caller's own has to be
        // set after target 0, not before.
        m_State.viewport = {0, 0, pSurface->GetWidth(), pSurface->GetHeight()};
    }
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::SetRenderTarget);
    }
    return Result::Ok;
}

Result Device::SetDepthStencilSurface(Surface *pSurface) {
    if (pSurface && pSurface->GetUsage() != Usage::DepthStencil) {
        return ReportFault("\"" + pSurface->GetName() + "\" is no depth buffer");
    }
    m_State.pDepthStencil = pSurface;
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::SetDepthStencil);
    }
    return Result::Ok;
}

Result Device::SetViewport(const Viewport &viewport) {
    if (viewport.iWidth < 0 || viewport.iHeight < 0) {
        return ReportFault("a viewport has a negative size");
    }
    m_State.viewport = viewport;
    return Result::Ok;
}

Result Device::Present() {
    // DeviceNotReset is answered as DeviceLost too; TestCooperativeLevel tells them apart.
    if (m_Status != Result::Ok) {
        return Result::DeviceLost;
    }
    if (m_bInScene) {
        return ReportFault("Present inside a scene");
    }
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::Present);
    }
    m_pBackend->Present(*m_pBackBuffer, m_GammaRamp, nullptr);
    return Result::Ok;
}

Result Device::GetFrontBufferData(Surface *pDest) {
    if (m_Status != Result::Ok) {
        return Result::DeviceLost;
    }
    // The ramp is applied on the way out and is not in the back buffer, so the picture is
    // presented into a temporary target and read back from there. A pDest that does not fit is
    // refused only by that last step.
    const Ref<Surface> pShown =
        CreateSurface("FrontBuffer", {m_pBackBuffer->GetWidth(), m_pBackBuffer->GetHeight(),
                                      BACK_BUFFER_FORMAT, Usage::RenderTarget});
    if (!pShown) {
        return Result::OutOfVideoMemory;
    }
    m_pBackend->Present(*m_pBackBuffer, m_GammaRamp, pShown);
    return GetRenderTargetData(pShown, pDest);
}

} // namespace gfx
