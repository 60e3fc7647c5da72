// platform/gfx/Adapter.h: the way into the layer: what the graphics card offers, and its device
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Format.h"
#include "platform/os/NoCopy.h"

namespace gfx {

class Backend;
class Device;

struct Size {
    bool operator==(const Size &) const = default;

    int iWidth = 0;
    int iHeight = 0;
};

struct Caps {
    // False for D15S1 and D24X4S4 on every real card.
    bool Supports(Format format) const;

    std::string sDriver;
    std::string sDescription;
    Size desktopMode = {1024, 768}; // these two keep their values where there is no screen
    std::vector<Size> screenModes = {{640, 480}, {800, 600}, {1024, 768}};
    int iShaderModel = 3;
    int iMaxSamples = 4;
    int iMaxTextureSize = 4096;
    // 1 where the card filters no better than linearly. A software renderer reports 1, because
    // there each anisotropic lookup costs several linear ones: the default texture quality made
    // a whole pass half as fast again.
    int iMaxAnisotropy = 16;
    std::vector<Format> missingFormats = {Format::D15S1, Format::D24X4S4};
};

// The back buffer is X8R8G8B8. It is stretched over the window, without waiting for the screen.
struct PresentParams {
    int iWidth = 0;
    int iHeight = 0;
    Format depthFormat = Format::D16;
    int iSamples = 1;
    bool bWindowed = true; // false: the window is made to cover the screen
};

// One OpenGL adapter at a time. It may be released before its device.
class Adapter : plat::NoCopy {
public:
    // OpenGL 3.3 for a window of plat::GetNativeWindow. Without a window, or with one that no
    // screen shows, the same rendering runs headless. Null, with a log line, on failure.
    // QUARLEN_GRAPHICS=null in the environment asks for OpenNull's adapter instead, for runs
    // that need the game's drawing calls but no pictures.
    static std::unique_ptr<Adapter> Open(void *pNativeWindow);

    // Keeps state and resources but makes no pixels, and claims whatever caps it is given.
    static std::unique_ptr<Adapter> OpenNull(const Caps &caps = {});

    const Caps &GetCaps() const;

    // Null, with a log line, for parameters beyond the caps.
    std::unique_ptr<Device> CreateDevice(const PresentParams &params);

private:
    explicit Adapter(std::shared_ptr<Backend> pBackend);

    std::shared_ptr<Backend> m_pBackend;
};

// How often the driver has refused a call of ours in this process; each is a fault in this layer
// and is logged. Counted only in builds with assertions.
int GetDriverErrorCount();

} // namespace gfx
