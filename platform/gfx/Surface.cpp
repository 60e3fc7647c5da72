/*
 * Sizes each surface from its texture's description and mip level, and leaves format, usage and
 * reference count to the texture, so that the surfaces of one texture share them.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Texture.h"

namespace gfx {

// Each level halves the size but stops at 1: a 256 by 64 texture gives 32 by 8 at level 3 and 1 by
// 1 at level 8.
Surface::Surface(Texture &texture, int iFace, int iLevel)
    : m_pTexture(&texture), m_iFace(iFace), m_iLevel(iLevel),
      m_iWidth(std::max(texture.GetDesc().iWidth >> iLevel, 1)),
      m_iHeight(std::max(texture.GetDesc().iHeight >> iLevel, 1)) {
    if (GetUsage() == Usage::Managed || GetUsage() == Usage::SystemMemory) {
        m_Pixels.resize(static_cast<size_t>(GetPitch()) * GetRowCount(GetFormat(), m_iHeight));
    }
}

Format Surface::GetFormat() const {
    return m_pTexture->GetDesc().format;
}

Usage Surface::GetUsage() const {
    return m_pTexture->GetDesc().usage;
}

int Surface::GetPitch() const {
    return GetRowBytes(GetFormat(), m_iWidth);
}

void Surface::Unlock() {
    Backend *pBackend = m_pTexture->GetBackend();
    // System memory surfaces have pixels too, but those stay on the CPU, so only managed ones are
    // uploaded.
    if (pBackend && GetUsage() == Usage::Managed) {
        pBackend->UploadSurface(*this);
    }
}

std::string Surface::GetName() const {
    constexpr const char *FACE_NAMES[CUBE_FACES] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
    return m_pTexture->GetName() + (m_pTexture->GetDesc().bCube ? FACE_NAMES[m_iFace] : "");
}

void Surface::AddRef() const {
    m_pTexture->AddRef();
}

void Surface::Release() const {
    m_pTexture->Release();
}

} // namespace gfx
