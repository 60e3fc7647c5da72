// Creating resources and copying between surfaces.
#include "platform/gfx/Device.h"

#include <algorithm>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/Log.h"

namespace gfx {

namespace {

bool SuitsUsage(const TextureDesc &desc) {
    // Refuses both mismatches: a depth format with any other usage, and a depth buffer with a
    // color format.
    if (IsDepth(desc.format) != (desc.usage == Usage::DepthStencil)) {
        return false;
    }
    if (desc.usage == Usage::Managed) {
        return desc.iSamples == 1;
    }
    // Outside Managed no compressed format is allowed, and a cube has to be a render target with
    // one sample. So there are no cube depth buffers and no cubes in system memory.
    return !IsCompressed(desc.format) &&
           (!desc.bCube || (desc.usage == Usage::RenderTarget && desc.iSamples == 1));
}

// Null has no usage, so callers can test this first and then dereference the surface in the same
// condition.
bool HasUsage(const Surface *pSurface, Usage usage) {
    return pSurface && pSurface->GetUsage() == usage;
}

// Empty when there is no such pair.
std::string FindUnitConflict(std::span<const ProgramSampler> samplers) {
    // Each sampler is tried in both roles, so a clash is found whichever of the two comes first.
    // Samplers of the same kind may share a unit.
    for (const ProgramSampler &flat : samplers) {
        for (const ProgramSampler &cube : samplers) {
            if (flat.iUnit == cube.iUnit && !flat.bCube && cube.bCube) {
                return flat.sName + " and " + cube.sName + " read one unit as 2D and as a cube";
            }
        }
    }
    return {};
}

} // namespace

bool Device::CanCreate(const TextureDesc &desc) const {
    const Caps &caps = GetCaps();
    // Sorting the sides lets one test serve both: the shorter must be at least 1, the longer
    // within the card's limit, and a cube needs them equal. With a limit of 4096, 4096 by 1 passes
    // and 4097 by 1 does not. A level count of 0 is accepted.
    const auto [iShortSide, iLongSide] = std::minmax(desc.iWidth, desc.iHeight);
    return iShortSide >= 1 && iLongSide <= caps.iMaxTextureSize &&
           (!desc.bCube || iShortSide == iLongSide) && desc.iLevels >= 0 && desc.iSamples >= 1 &&
           desc.iSamples <= caps.iMaxSamples && caps.Supports(desc.format) && SuitsUsage(desc);
}

Ref<Texture> Device::CreateTexture(const char *szName, const TextureDesc &desc) {
    if (!CanCreate(desc)) {
        ReportFault(std::string("\"") + szName + "\" has a size or a format the card cannot use");
        return nullptr;
    }

    Ref<Texture> pTexture = new Texture(*this, szName, desc);
    // System memory textures never reach the backend. Running out of video memory is no misuse, so
    // it is logged directly and not reported as a fault, and the recorder is not told.
    if (desc.usage != Usage::SystemMemory && !m_pBackend->CreateTexture(*pTexture)) {
        plat::Log("Graphics: no video memory for \"%s\"", szName);
        return nullptr;
    }
    return pTexture;
}

Ref<Surface> Device::CreateSurface(const char *szName, const TextureDesc &desc) {
    const Ref<Texture> pTexture = CreateTexture(szName, desc);
    return pTexture ? pTexture->GetSurface() : nullptr;
}

Ref<Surface> Device::CreateDepthStencilSurface(const char *szName, int iWidth, int iHeight,
                                               Format format) {
    return CreateSurface(szName, {iWidth, iHeight, format, Usage::DepthStencil});
}

Ref<Surface> Device::CreateSystemSurface(const char *szName, int iWidth, int iHeight,
                                         Format format) {
    return CreateSurface(szName, {iWidth, iHeight, format, Usage::SystemMemory});
}

Ref<VertexBuffer> Device::CreateVertexBuffer(const char *szName, size_t uBytes) {
    Ref<VertexBuffer> pBuffer = new VertexBuffer(*this, szName, uBytes);
    pBuffer->Unlock();
    return pBuffer;
}

Ref<IndexBuffer> Device::CreateIndexBuffer(const char *szName, size_t uIndices) {
    // The caller counts indices, but buffers are sized in bytes, which is also what the check for
    // reads past the end compares.
    Ref<IndexBuffer> pBuffer = new IndexBuffer(*this, szName, uIndices * sizeof(Index));
    pBuffer->Unlock();
    return pBuffer;
}

Ref<VertexDeclaration> Device::CreateVertexDeclaration(const char *szName,
                                                       std::span<const VertexElement> elements) {
    // The test for empty has to come first, because the minimum of an empty range is undefined. If
    // the smallest offset is not negative, none is.
    if (elements.empty() || std::ranges::min(elements, {}, &VertexElement::iOffset).iOffset < 0) {
        ReportFault(std::string("\"") + szName + "\" describes no vertex");
        return nullptr;
    }
    return new VertexDeclaration(*this, szName, elements);
}

Ref<Program> Device::CreateProgram(ProgramDesc desc, std::string *psLog) {
    const ProgramOrigin &origin = desc.origin;
    // The name is built before desc is moved into the program, because origin refers into desc and
    // must not be read afterwards. An effect "Water" with a technique "Blur" gives "Water:Blur".
    std::string sName =
        origin.sEffect.empty() ? "FixedFunction" : origin.sEffect + ":" + origin.sTechnique;
    Ref<Program> pProgram = new Program(*this, std::move(sName), std::move(desc));
    if (!m_pBackend->CreateProgram(*pProgram, psLog)) {
        return nullptr;
    }

    // Samplers the finished program does not read are dropped, which can be asked only once the
    // backend has made it. It has to happen before the search for conflicts: a 2D and a cube
    // sampler on unit 0 are no clash when just one of them is read.
    std::erase_if(pProgram->m_Desc.samplers, [&](const ProgramSampler &sampler) {
        return !m_pBackend->ReadsSampler(*pProgram, sampler);
    });
    *psLog = FindUnitConflict(pProgram->m_Desc.samplers);
    // The search result has replaced whatever the backend wrote to the log, so the log is empty on
    // success and names the two samplers on failure. psLog itself must not be null.
    return psLog->empty() ? pProgram : nullptr;
}

Result Device::StretchRect(const Surface *pSource, Surface *pDest, Stretch filter) {
    // The source may be multisampled, the destination may not. The usage tests reject null before
    // pDest is dereferenced.
    if (!HasUsage(pSource, Usage::RenderTarget) || !HasUsage(pDest, Usage::RenderTarget) ||
        pSource == pDest || pDest->GetTexture().GetDesc().iSamples > 1) {
        return ReportFault("StretchRect needs a target and another that is not multisampled");
    }
    if (m_pRecorder) {
        m_pRecorder->OnCopy(EventType::StretchRect, *pSource, *pDest);
    }
    m_pBackend->StretchTarget(*pSource, *pDest, filter);
    return Result::Ok;
}

Result Device::GenerateMipSubLevels(Texture *pTexture) {
    if (!pTexture || pTexture->GetDesc().usage != Usage::RenderTarget ||
        pTexture->GetDesc().bCube || !pTexture->CanBeSampled()) {
        return ReportFault("GenerateMipSubLevels needs a 2D render target");
    }
    // A texture with a single level has nothing below it to fill, so the call succeeds without
    // work.
    if (pTexture->GetDesc().iLevels > 1) {
        m_pBackend->GenerateMips(*pTexture);
    }
    return Result::Ok;
}

// Shared by the immediate and the queued copy, so both follow the same rules, and the recorder
// gets the same event for either. The event is sent only for a copy that is accepted.
Result Device::CheckReadback(const Surface *pTarget, const Surface *pDest) {
    if (m_Status != Result::Ok) {
        return Result::DeviceLost;
    }
    if (!HasUsage(pTarget, Usage::RenderTarget) || !HasUsage(pDest, Usage::SystemMemory) ||
        pTarget->GetWidth() != pDest->GetWidth() || pTarget->GetHeight() != pDest->GetHeight() ||
        pTarget->GetFormat() != pDest->GetFormat()) {
        return ReportFault("GetRenderTargetData needs a target and a system surface just like it");
    }
    if (m_pRecorder) {
        m_pRecorder->OnCopy(EventType::GetRenderTargetData, *pTarget, *pDest);
    }
    return Result::Ok;
}

Result Device::GetRenderTargetData(const Surface *pTarget, Surface *pDest) {
    const Result result = CheckReadback(pTarget, pDest);
    if (result == Result::Ok) {
        m_pBackend->ReadTarget(*pTarget, *pDest);
    }
    return result;
}

Result Device::QueueRenderTargetData(const Surface *pTarget, Surface *pDest) {
    const Result result = CheckReadback(pTarget, pDest);
    if (result == Result::Ok) {
        m_pBackend->QueueRead(*pTarget, *pDest);
    }
    return result;
}

bool Device::CollectRenderTargetData(Surface *pDest, bool bWait) {
    // False can mean a device that is not Ok, a surface of the wrong kind or a copy that has not
    // come yet. No fault is reported, so it can be polled.
    return m_Status == Result::Ok && HasUsage(pDest, Usage::SystemMemory) &&
           m_pBackend->CollectRead(*pDest, bWait);
}

Result Device::UpdateSurface(const Surface *pSource, const Rect &rect, Surface *pTarget, int iX,
                             int iY) {
    if (!HasUsage(pSource, Usage::SystemMemory) || !HasUsage(pTarget, Usage::RenderTarget) ||
        pSource->GetFormat() != pTarget->GetFormat()) {
        return ReportFault("UpdateSurface needs a system surface and a target of one format");
    }
    if (m_pRecorder) {
        m_pRecorder->OnCopy(EventType::UpdateSurface, *pSource, *pTarget);
    }

    // Adding the shift turns a source position into a target position, so each target edge can be
    // brought back into source coordinates and one clip serves both surfaces. Take columns 10 to
    // 50 of a source 64 wide, placed at iX -4 on a target 30 wide: the shift is -14, the left edge
    // becomes 14 and the right edge 44, and the 30 columns land at 0.
    const int iShiftX = iX - rect.iLeft;
    const int iShiftY = iY - rect.iTop;
    const Rect clipped = {
        std::max({rect.iLeft, 0, -iShiftX}),
        std::max({rect.iTop, 0, -iShiftY}),
        std::min({rect.iRight, pSource->GetWidth(), pTarget->GetWidth() - iShiftX}),
        std::min({rect.iBottom, pSource->GetHeight(), pTarget->GetHeight() - iShiftY}),
    };
    // A rectangle that is empty or lies wholly outside leaves nothing to copy. That is no fault,
    // and the recorder has already heard of the call.
    if (clipped.iLeft < clipped.iRight && clipped.iTop < clipped.iBottom) {
        m_pBackend->WriteTarget(*pSource, clipped, *pTarget, clipped.iLeft + iShiftX,
                                clipped.iTop + iShiftY);
    }
    return Result::Ok;
}

} // namespace gfx
