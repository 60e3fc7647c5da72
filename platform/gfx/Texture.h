// platform/gfx/Texture.h: 2D and cube textures
#pragma once

#include <vector>

#include "platform/gfx/Resource.h"
#include "platform/gfx/Surface.h"

namespace gfx {

constexpr int CUBE_FACES = 6; // in the order +X, -X, +Y, -Y, +Z, -Z
constexpr int FULL_MIP_CHAIN = 0;

struct TextureDesc {
    int iWidth = 1;
    int iHeight = 1;
    Format format = Format::A8R8G8B8;
    Usage usage = Usage::Managed;
    int iLevels = 1; // or FULL_MIP_CHAIN
    bool bCube = false;
    int iSamples = 1; // above 1 only in the device's own back buffer and depth buffer
};

class Texture : public Resource {
public:
    // iLevels is the number of levels that exist.
    const TextureDesc &GetDesc() const { return m_Desc; }

    // Null for a level or face that does not exist.
    Surface *GetSurface(int iLevel = 0) { return GetCubeSurface(0, iLevel); }
    Surface *GetCubeSurface(int iFace, int iLevel = 0);

    std::span<const Surface> GetSurfaces() const { return m_Surfaces; }

    bool CanBeSampled() const;
    bool BlocksReset() const override;

private:
    friend class Device;
    friend class Surface;

    Texture(Device &device, std::string sName, const TextureDesc &desc);

    TextureDesc m_Desc;
    std::vector<Surface> m_Surfaces;
};

} // namespace gfx
