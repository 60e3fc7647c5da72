/*
 * Keeps one picture in a system-memory surface, filled from a file or from the back buffer, and
 * copies a rectangle of it onto the back buffer. Loading and capturing both drop the old surface
 * before making the new one and reset the source rectangle to the whole picture. Drawing then uses
 * that rectangle and the stored destination point.
 */
#include "render/ScreenPicture.h"

#include <cstring>

#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "render/D3DMain.h"
#include "shell/FileIO.h"
#include "shell/Text.h"

namespace {

constexpr uint32_t OPAQUE_BLACK_KEY = 0xff000000;

} // namespace

gfx::Ref<gfx::Surface> ReadBackBuffer(gfx::Device &device) {
    const gfx::Ref<gfx::Surface> pBackBuffer = device.GetBackBuffer();
    if (!pBackBuffer) {
        return nullptr;
    }
    // Size and format are taken from the back buffer so that the read-back is one to one.
    gfx::Ref<gfx::Surface> pCopy = device.CreateSystemSurface(
        "Screenshot", pBackBuffer->GetWidth(), pBackBuffer->GetHeight(), pBackBuffer->GetFormat());
    if (!pCopy || device.GetRenderTargetData(pBackBuffer, pCopy) != gfx::Result::Ok) {
        return nullptr;
    }
    return pCopy;
}

EScreenPicture::EScreenPicture() = default;

EScreenPicture::~EScreenPicture() {
    Release();
}

// A bad name, a missing device or a size of zero or less returns before Release, so the current
// picture survives. A later failure leaves no picture loaded.
int EScreenPicture::Load(const char *szFile, int iWidth, int iHeight) {
    if (!IsValidFileName(szFile)) {
        AppendLineToFile(szFile);
        return -1;
    }
    if (!g_pD3DInterface || iWidth <= 0 || iHeight <= 0) {
        return -1;
    }
    Release();
    const gfx::Format format = g_pD3DInterface->GetBackBuffer()->GetFormat();
    std::optional<plat::Image> image =
        plat::LoadSurfaceFromFile(szFile, iWidth, iHeight, OPAQUE_BLACK_KEY, &m_Info);
    if (!image) {
        return -1;
    }
    m_pSurface = g_pD3DInterface->CreateSystemSurface("EScreenPicture", iWidth, iHeight, format);
    if (!m_pSurface) {
        return -1;
    }
    const std::vector<std::byte> &pixels = image->levels[0].pixels;
    std::span<std::byte> dest = m_pSurface->Lock();
    // The smaller of the two sizes bounds the copy, so it neither reads past the image nor writes
    // past the locked surface.
    std::memcpy(dest.data(), pixels.data(), std::min(dest.size(), pixels.size()));
    m_pSurface->Unlock();
    // Any earlier source rectangle is lost here, so SetSourceRect has to come after loading.
    m_SourceRect = {0, 0, iWidth, iHeight};
    return 0;
}

int EScreenPicture::LoadFullScreen(const char *szFile) {
    if (!g_pD3DInterface) {
        return -1;
    }
    const gfx::Ref<gfx::Surface> pBack = g_pD3DInterface->GetBackBuffer();
    return pBack ? Load(szFile, pBack->GetWidth(), pBack->GetHeight()) : -1;
}

bool EScreenPicture::CaptureBackBuffer() {
    Release();
    if (!g_pD3DInterface) {
        return false;
    }
    m_pSurface = ReadBackBuffer(*g_pD3DInterface);
    if (!m_pSurface) {
        return false;
    }
    m_SourceRect = {0, 0, m_pSurface->GetWidth(), m_pSurface->GetHeight()};
    return true;
}

void EScreenPicture::SetSourceRect(int iLeft, int iTop, int iRight, int iBottom) {
    m_SourceRect = {iLeft, iTop, iRight, iBottom};
}

// The stored source rectangle and destination also apply to a surface passed in, not only to the
// picture's own.
void EScreenPicture::Draw(const gfx::Surface *pSurface) const {
    const gfx::Surface *pSource = pSurface ? pSurface : m_pSurface.Get();
    if (!pSource || !g_pD3DInterface) {
        return;
    }
    const gfx::Ref<gfx::Surface> pBack = g_pD3DInterface->GetBackBuffer();
    if (!pBack) {
        return;
    }
    // A picture wider than the screen keeps to it: the copy is cut at the back buffer's edges.
    gfx::Rect rect = m_SourceRect;
    // On a back buffer 800 wide with a destination x of 700, a source from 0 to 256 is cut to 0 to
    // 100. At x 800 nothing is left, and the test below skips the copy.
    rect.iRight = std::min(rect.iRight, rect.iLeft + pBack->GetWidth() - m_iDestX);
    rect.iBottom = std::min(rect.iBottom, rect.iTop + pBack->GetHeight() - m_iDestY);
    if (rect.iRight > rect.iLeft && rect.iBottom > rect.iTop) {
        g_pD3DInterface->UpdateSurface(pSource, rect, pBack.Get(), m_iDestX, m_iDestY);
    }
}

// The point is stored, so later calls of Draw use it too.
void EScreenPicture::DrawAt(int iX, int iY) {
    m_iDestX = iX;
    m_iDestY = iY;
    Draw(nullptr);
}

void EScreenPicture::Release() {
    m_pSurface = nullptr;
}
