// platform/gfx/Surface.h: one image: a mip level, a cube face, a target or a depth buffer
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Format.h"

namespace gfx {

class Texture;

enum class Usage {
    Managed,      // locked and sampled; survives a reset
    RenderTarget, // drawn to (level 0) and sampled; must be released before a reset
    DepthStencil, // one level; must be released before a reset
    SystemMemory, // locked only: the CPU's end of a copy to or from a target
};

// Rows run from the top down, without padding. A surface is a part of its texture, and a
// Ref<Surface> keeps the whole texture alive.
class Surface {
public:
    Surface(Texture &texture, int iFace, int iLevel);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    Format GetFormat() const;
    Usage GetUsage() const;
    int GetPitch() const;

    // The pixels, which keep their contents between locks. Empty for render targets and depth
    // buffers: Device::GetRenderTargetData reads a target.
    std::span<const std::byte> GetPixels() const { return m_Pixels; }
    std::span<std::byte> Lock() { return m_Pixels; }
    void Unlock(); // draws see the changes from here on

    const Texture &GetTexture() const { return *m_pTexture; }
    int GetFace() const { return m_iFace; }
    int GetLevel() const { return m_iLevel; }

    // The texture's name; a cube face adds its axis, as in "Shadow+X".
    std::string GetName() const;

    void AddRef() const;
    void Release() const;

private:
    Texture *m_pTexture;
    int m_iFace;
    int m_iLevel;
    int m_iWidth;
    int m_iHeight;
    std::vector<std::byte> m_Pixels;
};

} // namespace gfx
