// render/D3DMain.h: owns the graphics device, drives the drawing of a frame and keeps the video
// options of "save\video.cfg"
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

namespace gfx {
class Surface;
class VertexDeclaration;
} // namespace gfx

constexpr const char *VIDEO_CONFIG_FILE = "save\\video.cfg";
constexpr int32_t VIDEO_CFG_VERSION = 5;
constexpr int VIDEO_CFG_SIZE = 35;

// Quality levels run from 0, the best, to 2.
constexpr int32_t BEST_QUALITY = 0;
constexpr int32_t LOWEST_QUALITY = 2;

// What the video dialog is told of the card, whatever it is.
constexpr int DETECTED_VIDEO_MEMORY = 512; // megabytes
constexpr int HARDWARE_CLASS = 0;

// The video options that are no console values; the others (DrawShadows, SimpleRender, ...) live
// in g_Config under their console names. The launcher's video dialog edits both.
struct strVideoOptions {
    bool DrawLightShadows = true;
    bool DrawDepthOfField = false;
    bool DrawShadowsPS30 = true;
    bool VideoSpare1 = true;
    bool DrawWaterReflections = true;
    int32_t ShadowQuality = BEST_QUALITY;
    int32_t WorldTextureQuality = BEST_QUALITY;
    int32_t WaterQuality = BEST_QUALITY;
    bool VideoSpare2 = true;
    bool ForcePS20 = false;
    bool DrawHDR = true;

    // Only the video dialog's description reads these; they are not stored.
    int DetectedVideoMemory = DETECTED_VIDEO_MEMORY;
    int HardwareClass = HARDWARE_CLASS;
};

extern strVideoOptions g_VideoOptions;

class D3DMain : plat::NoCopy {
public:
    // False when the file was missing, damaged or of another version: the defaults have then
    // been written, and the launcher opens the video dialog first.
    bool LoadVideoConfig();
    bool SaveVideoConfig() const; // false, with a console line, when the file was not written
    void ResetVideoConfig();

    // Also starts the engine. m_bCreated tells whether it succeeded; a failure is on the console.
    void Create(plat::WindowHandle hWnd);
    void Release();

    void Render();

    // Also after a device reset.
    void SetDefaultStates() const;

    // The first depth format that the card has and that has at least the wanted bits.
    bool FindStencilFormat(gfx::Format adapterFormat, gfx::Format *pOut) const;

    int m_iWantedDepthBits = 0;
    int m_iWantedStencilBits = 0;
    bool m_bCreated = false;

private:
    bool CreateDevice(const gfx::PresentParams &params);
    gfx::Format ChooseDepthFormat();
    bool ResetForGame(gfx::PresentParams *pParams);
    void LogAdapter() const;
    bool CheckPixelShaders() const;
    void ReadCaps();
    void RenderFirstFrame() const;
    void DrawFrame();
};

extern D3DMain g_D3DMain;

// The graphics card. Start-up opens it, because the launcher needs it before there is a device.
extern std::unique_ptr<gfx::Adapter> g_pD3D;

// The device; null before it is created and after it is released.
extern gfx::Device *g_pD3DInterface;

// What the last successful reset of the creation used; a device reset uses it again.
extern gfx::PresentParams g_d3dpp;

// Render target 0 as the device made it; null while the device is being reset.
extern gfx::Ref<gfx::Surface> g_pBackBuffer;

// The depth format of the back buffer, which every depth buffer of the same size shares.
extern gfx::Format DepthStencilFormat;

extern gfx::Ref<gfx::VertexDeclaration> g_pVertexDeclaration;
extern gfx::Ref<gfx::VertexDeclaration> g_pSkinVertexDeclaration;

extern bool g_bMultisampleSupported; // 4 samples
extern bool g_bPS20Supported;
extern bool g_bPS30Supported;

// The input half of the window procedure; it ignores other messages. Focus messages of a
// full-screen window also lose the device and give it back, as a screen of its own would.
void HandleInputMessage(uint32_t uMsg, uintptr_t wParam);
