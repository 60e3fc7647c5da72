// render/ScreenPicture.h: a picture file copied straight onto the back buffer, without blending
#pragma once

#include "platform/d3dx/Image.h"
#include "platform/gfx/Commands.h"
#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"

namespace gfx {
class Surface;
} // namespace gfx

namespace gfx {
class Device;
} // namespace gfx

// A copy of the back buffer in system memory; null when the device cannot be read, as while it
// is lost.
gfx::Ref<gfx::Surface> ReadBackBuffer(gfx::Device &device);

class EScreenPicture : plat::NoCopy {
public:
    EScreenPicture();
    ~EScreenPicture();

    // 0, or -1 when the picture cannot be loaded; it is scaled to the size. Opaque black becomes
    // transparent black.
    int Load(const char *szFile, int iWidth, int iHeight);
    int LoadFullScreen(const char *szFile); // the back buffer's size
    // The back buffer as it is now becomes the picture; false when it cannot be read.
    bool CaptureBackBuffer();

    void SetSourceRect(int iLeft, int iTop, int iRight, int iBottom);
    // Copies the source rectangle of that surface, or of the picture's own when null, to the
    // destination point. What would fall outside the back buffer is left out.
    void Draw(const gfx::Surface *pSurface) const;
    void DrawAt(int iX, int iY);
    void Release(); // safe twice

    bool IsLoaded() const { return m_pSurface; }
    const plat::ImageInfo &GetInfo() const { return m_Info; }
    const gfx::Rect &GetSourceRect() const { return m_SourceRect; }

    int m_iDestX = 0;
    int m_iDestY = 0;

private:
    gfx::Ref<gfx::Surface> m_pSurface;
    plat::ImageInfo m_Info;
    gfx::Rect m_SourceRect{0, 0, 256, 256};
};
