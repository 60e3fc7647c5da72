/*
 * Builds a texture's surfaces in one flat list, face by face and level by level within a face, and
 * finds them again with the same arithmetic.
 */
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <bit>

namespace gfx {

namespace {

int CountLevels(const TextureDesc &desc) {
    if (desc.usage != Usage::Managed && desc.usage != Usage::RenderTarget) {
        return 1;
    }
    // Counts the halvings down to 1: a longer side of 256 or of 300 gives 9 levels. A request for
    // more is cut to that.
    const int iFull = std::bit_width(static_cast<unsigned>(std::max(desc.iWidth, desc.iHeight)));
    return desc.iLevels == FULL_MIP_CHAIN ? iFull : std::min(desc.iLevels, iFull);
}

int CountFaces(const TextureDesc &desc) {
    return desc.bCube ? CUBE_FACES : 1;
}

} // namespace

Texture::Texture(Device &device, std::string sName, const TextureDesc &desc)
    : Resource(device, std::move(sName)), m_Desc(desc) {
    m_Desc.iLevels = CountLevels(desc);
    for (int iFace = 0; iFace < CountFaces(m_Desc); ++iFace) {
        for (int iLevel = 0; iLevel < m_Desc.iLevels; ++iLevel) {
            // GetCubeSurface hands out pointers into this vector, so it must not grow after the
            // constructor.
            m_Surfaces.emplace_back(*this, iFace, iLevel);
        }
    }
}

Surface *Texture::GetCubeSurface(int iFace, int iLevel) {
    if (iFace < 0 || iFace >= CountFaces(m_Desc) || iLevel < 0 || iLevel >= m_Desc.iLevels) {
        return nullptr;
    }
    // With 4 levels, face 2 at level 1 is entry 9.
    return &m_Surfaces[iFace * m_Desc.iLevels + iLevel];
}

bool Texture::CanBeSampled() const {
    return m_Desc.usage == Usage::Managed ||
           (m_Desc.usage == Usage::RenderTarget && m_Desc.iSamples == 1);
}

bool Texture::BlocksReset() const {
    return m_Desc.usage == Usage::RenderTarget || m_Desc.usage == Usage::DepthStencil;
}

} // namespace gfx
