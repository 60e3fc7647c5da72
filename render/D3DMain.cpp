/*
 * Brings the graphics device up and down, draws a frame and passes window input to the engine.
 * Create goes through the size check, the device, a reset with the chosen depth format and
 * samples, the device objects, a first frame and the engine start; Release takes them down again.
 * Render skips the frame unless the device reports Ok and the game has the focus; it then prepares
 * the renderer's targets in one scene and draws the picture in a second. These steps share the
 * global device pointer, the present parameters and the capability flags, so each must find what
 * the earlier ones have set.
 */
#include "render/D3DMain.h"

#include <array>

#include "platform/gfx/Device.h"
#include "platform/window/Message.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/FocusMgr.h"
#include "render/Font.h"
#include "render/PostProcess.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "render/TTFontMgr.h"
#include "render/TextMgr.h"
#include "render/VertexLayouts.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/JoystickMgr.h"
#include "shell/Mouse.h"
#include "shell/Profiler.h"
#include "world/Engine.h"

D3DMain g_D3DMain;
std::unique_ptr<gfx::Adapter> g_pD3D;
gfx::Device *g_pD3DInterface = nullptr;
gfx::PresentParams g_d3dpp;
gfx::Ref<gfx::Surface> g_pBackBuffer;
gfx::Format DepthStencilFormat = gfx::Format::D16;
gfx::Ref<gfx::VertexDeclaration> g_pVertexDeclaration;
gfx::Ref<gfx::VertexDeclaration> g_pSkinVertexDeclaration;
bool g_bMultisampleSupported = false;
bool g_bPS20Supported = false;
bool g_bPS30Supported = false;

namespace {

constexpr float DEFAULT_FOG_FAR = 10000.0f;
constexpr int HARDWARE_CREATE_TRIES = 3;
// Both the least the card must offer for g_bMultisampleSupported and the number ChooseSamples asks
// for.
constexpr int ANTIALIASING_SAMPLES = 4;

// The tries of the depth-format search, and what they want.
constexpr int WANTED_DEPTH_BITS = 15;
constexpr int WANTED_STENCIL_BITS = 4;
constexpr int FALLBACK_STENCIL_BITS = 1;

// Owns the device. g_pD3DInterface is a plain pointer to the same object, so whoever resets this
// one must clear that one too.
std::unique_ptr<gfx::Device> s_pDevice;

struct strDepthCandidate {
    gfx::Format format;
    int iMaxDepth;
    int iMaxStencil;
    // Set for the formats without stencil bits: they match only when the wanted stencil count is
    // exactly 0.
    bool bNeedsNoStencil;
};

// In the order they are tried.
constexpr strDepthCandidate DEPTH_CANDIDATES[] = {
    {gfx::Format::D16, 16, 0, true},      {gfx::Format::D15S1, 15, 1, false},
    {gfx::Format::D24X8, 24, 0, true},    {gfx::Format::D24S8, 24, 8, false},
    {gfx::Format::D24X4S4, 24, 4, false}, {gfx::Format::D32, 32, 0, true},
};

// Both limits are included: with a largest texture of 4096, 4096 x 1 passes, while 4097 x 1 and 0
// x 600 do not.
bool IsUsableScreenSize(int iWidth, int iHeight, const gfx::Caps &caps) {
    return iWidth >= 1 && iHeight >= 1 && iWidth <= caps.iMaxTextureSize &&
           iHeight <= caps.iMaxTextureSize;
}

// A size the card cannot have would only make every try of the creation fail.
void CheckScreenSize(const gfx::Caps &caps) {
    if (IsUsableScreenSize(g_Config.screenwidth, g_Config.screenheight, caps)) {
        return;
    }
    // The fallback size comes from the member defaults of strConfig, so it follows them when they
    // change. The message is printed before the assignments, while g_Config still holds the
    // refused size.
    constexpr strConfig DEFAULTS;
    g_Console.PrintError("The screen cannot be %i x %i (the card allows 1 to %i); using %i x %i",
                         g_Config.screenwidth, g_Config.screenheight, caps.iMaxTextureSize,
                         DEFAULTS.screenwidth, DEFAULTS.screenheight);
    g_Config.screenwidth = DEFAULTS.screenwidth;
    g_Config.screenheight = DEFAULTS.screenheight;
    g_Config.ApplyScreenSize();
}

// What the device is first created with: D16 and one sample, whatever the options say.
// ResetForGame then puts in the depth format and sample count for the game.
gfx::PresentParams MakePresentParams() {
    return {.iWidth = g_Config.screenwidth,
            .iHeight = g_Config.screenheight,
            .depthFormat = gfx::Format::D16,
            .iSamples = 1,
            .bWindowed = g_Config.Windowed};
}

// A multisampled back buffer cannot lend its depth to the post-processing targets.
int ChooseSamples() {
    if (!g_Config.EnableAntialiasing || !g_bMultisampleSupported) {
        return 1;
    }
    if (g_Config.EnablePostprocessing) {
        g_Console.Print("Antialiasing is off while post-processing is on");
        return 1;
    }
    return ANTIALIASING_SAMPLES;
}

// Drops the references to objects the device made. Release calls this before it destroys the
// device.
void ReleaseDeviceObjects() {
    g_pVertexDeclaration = nullptr;
    g_pSkinVertexDeclaration = nullptr;
    g_pBackBuffer = nullptr;
}

// The renderer's own targets (shadow maps, water, lists) are drawn before the frame, in a scene
// of their own: a device draws nothing outside one.
void PrepareRendererFrame() {
    g_pD3DInterface->BeginScene();
    g_Renderer.PrepareFrame();
    g_pD3DInterface->EndScene();
}

// The camera moves before the renderer prepares its targets, so that these are drawn from this
// frame's view. With a menu up, the camera, the sprites and the effects stand still. This must run
// before DrawFrame opens its scene, because scenes do not nest.
void PrepareScene() {
    if (g_pGame->IsMenuActive()) {
        PrepareRendererFrame();
        return;
    }
    const EProfiler::Scope profile(g_Profiler, PROFILE_PRERENDER);
    g_Engine.UpdateCamera();
    PrepareRendererFrame();
    g_SpriteMgr.Update();
    g_FXMgr.PrepareRender();
}

// A menu takes the place of the world even while the world runs. With neither, nothing is drawn
// here and the frame shows the cleared background with the console on top.
void RenderScene() {
    if (g_pGame->IsMenuActive()) {
        const EProfiler::Scope profile(g_Profiler, PROFILE_GAME_RENDER);
        g_pGame->RenderMenu();
    } else if (g_Engine.m_bWorldRunning) {
        {
            // The inner block ends the engine's profile scope before the game's begins, so the two
            // times do not overlap.
            const EProfiler::Scope profile(g_Profiler, PROFILE_ENGINE_RENDER);
            g_Engine.Render();
        }
        const EProfiler::Scope profile(g_Profiler, PROFILE_GAME_RENDER);
        g_pGame->Render();
    }
}

// A full-screen device belongs to the screen only while its window has the focus.
void OnFocusMessage(uint32_t uMsg) {
    if (!g_pD3DInterface || g_d3dpp.bWindowed) {
        return;
    }
    const gfx::Result status = g_pD3DInterface->TestCooperativeLevel();
    // Each step needs the state the other one leaves: Ok becomes DeviceLost, and DeviceLost
    // becomes DeviceNotReset. A second kill-focus message finds the device no longer Ok and
    // changes nothing. The reset itself is not done here; until the status is Ok again, Render
    // draws nothing.
    if (uMsg == plat::MSG_KILL_FOCUS && status == gfx::Result::Ok) {
        g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    } else if (uMsg == plat::MSG_SET_FOCUS && status == gfx::Result::DeviceLost) {
        g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    }
}

} // namespace

void D3DMain::Create(plat::WindowHandle hWnd) {
    m_bCreated = false;
    if (!g_pD3D) {
        plat::ShowMessageBox("DX9.0c or newer could not have been found!", "Px message");
        return;
    }
    const gfx::Caps &caps = g_pD3D->GetCaps();
    LogAdapter();
    // Must be known before ResetForGame, where ChooseSamples reads it.
    g_bMultisampleSupported = caps.iMaxSamples >= ANTIALIASING_SAMPLES;

    // May replace the size in g_Config, so it comes before MakePresentParams copies that size.
    CheckScreenSize(caps);
    gfx::PresentParams params = MakePresentParams();
    DepthStencilFormat = params.depthFormat;
    if (!CreateDevice(params)) {
        return;
    }
    if (!ResetForGame(&params)) {
        // The declarations and the back buffer have not been made yet, so the device is all there
        // is to give back.
        g_pD3DInterface = nullptr;
        s_pDevice.reset();
        return;
    }

    g_pVertexDeclaration =
        g_pD3DInterface->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
    g_pSkinVertexDeclaration =
        g_pD3DInterface->CreateVertexDeclaration("SkinVertex", SKIN_VERTEX_ELEMENTS);
    // From here on Release also ends the world and shuts down the game and the engine. The returns
    // above leave the flag false, and Release then frees just the graphics objects.
    m_bCreated = true;
    g_pBackBuffer = g_pD3DInterface->GetRenderTarget(0);
    // Stored only now, because ResetForGame may have changed the depth format and the samples to
    // ones the device accepted.
    g_d3dpp = params;

    if (!g_TTFontMgr.CreateFonts()) {
        g_Console.Print("No TrueType font could be made; texts are left out");
    }
    RenderFirstFrame();
    // Settles the shader flags and ForcePS20 before the engine starts.
    ReadCaps();
    g_Engine.Init(hWnd);
    SetDefaultStates();

    g_Environment.SetFogColor(0, 0);
    g_Environment.SetFogFar(DEFAULT_FOG_FAR, 0);
    g_Environment.SetFogNear(0.0f, 0);
}

void D3DMain::LogAdapter() const {
    const gfx::Caps &caps = g_pD3D->GetCaps();
    g_Console.Printf("> Driver: %s", caps.sDriver.c_str());
    g_Console.Printf("> Description: %s", caps.sDescription.c_str());
}

// Three tries as they are, then one without the hardware's vertex processing, which this card
// does not tell apart.
bool D3DMain::CreateDevice(const gfx::PresentParams &params) {
    // One line for each try after the first: tries 1 and 2 read entries 0 and 1. A higher
    // HARDWARE_CREATE_TRIES needs more lines here, or the index runs past the end.
    static constexpr const char *RETRY_LINES[] = {
        "First Create failed, checking for different format",
        "Second Create failed, checking for last different format"};

    for (int iTry = 0; iTry < HARDWARE_CREATE_TRIES && !s_pDevice; ++iTry) {
        if (iTry > 0) {
            g_Console.Print(RETRY_LINES[iTry - 1]);
        }
        s_pDevice = g_pD3D->CreateDevice(params);
    }
    if (!s_pDevice) {
        g_Console.Print("Switching to no light mode");
        g_Console.Print("Your video hardware seems to be not compatible with hardware TnL");
        g_Console.Print("You will not have light in the game, sorry.");
        s_pDevice = g_pD3D->CreateDevice(params);
    }
    if (!s_pDevice) {
        AppendLineToFile("First CreateDevice failed");
        g_Console.PrintError("The graphics device cannot be created");
        plat::ShowMessageBox(g_TextMgr.GetText(">NoMode"), "Pellax4");
        return false;
    }

    g_Console.Print("CreateDevice OK");
    g_pD3DInterface = s_pDevice.get();
    g_Debug.ResetVideoMemoryTotal();
    return true;
}

// Searches twice, with the wanted bits handed to FindStencilFormat through the members. For 15
// depth and 4 stencil bits, D16 has no stencil and D15S1 has too little, so D24S8 is the first
// that fits, then D24X4S4. The second search wants 1 stencil bit, which also lets D15S1 in. If
// that fails too, the result is D16, without stencil.
gfx::Format D3DMain::ChooseDepthFormat() {
    gfx::Format format = gfx::Format::D16;
    m_iWantedDepthBits = WANTED_DEPTH_BITS;
    m_iWantedStencilBits = WANTED_STENCIL_BITS;
    if (FindStencilFormat(gfx::Format::X8R8G8B8, &format)) {
        return format;
    }
    AppendLineToFile("4-bit stencil failed");
    m_iWantedStencilBits = FALLBACK_STENCIL_BITS;
    if (FindStencilFormat(gfx::Format::X8R8G8B8, &format)) {
        return format;
    }
    AppendLineToFile("Second FindStencilFormat failed");
    g_Console.Print("Running game WITHOUT stencil shadows!");
    return gfx::Format::D16;
}

// Gives the device the depth format found and, where it can be had, antialiasing.
bool D3DMain::ResetForGame(gfx::PresentParams *pParams) {
    // The caller's parameters are changed in place, so on success they hold what the device took.
    // DepthStencilFormat is set along with them before each try, to keep the two in step.
    pParams->depthFormat = ChooseDepthFormat();
    pParams->iSamples = ChooseSamples();
    DepthStencilFormat = pParams->depthFormat;
    if (g_pD3DInterface->Reset(*pParams) == gfx::Result::Ok) {
        return true;
    }

    // The plainest back buffer there is: no stencil and one sample.
    g_Console.Print("Reset failed, trying D16 without antialiasing");
    pParams->depthFormat = gfx::Format::D16;
    pParams->iSamples = 1;
    DepthStencilFormat = gfx::Format::D16;
    if (g_pD3DInterface->Reset(*pParams) == gfx::Result::Ok) {
        return true;
    }
    g_Console.PrintError("The graphics device cannot be reset for the game");
    return false;
}

// Leaves *pOut alone when it returns false. The order of DEPTH_CANDIDATES decides between several
// formats that fit, so a smaller one listed earlier wins over a larger one.
bool D3DMain::FindStencilFormat(gfx::Format adapterFormat, gfx::Format *pOut) const {
    // Our back buffer is always X8R8G8B8, and every depth format the card has matches it.
    if (adapterFormat != gfx::Format::X8R8G8B8 || !g_pD3D) {
        return false;
    }
    for (const strDepthCandidate &candidate : DEPTH_CANDIDATES) {
        const bool bWanted =
            m_iWantedDepthBits <= candidate.iMaxDepth &&
            (candidate.bNeedsNoStencil ? m_iWantedStencilBits == 0
                                       : m_iWantedStencilBits <= candidate.iMaxStencil);
        if (bWanted && g_pD3D->GetCaps().Supports(candidate.format)) {
            *pOut = candidate.format;
            return true;
        }
    }
    return false;
}

// Create calls this before g_Engine.Init, so the window already shows the loading caption while
// the engine starts.
void D3DMain::RenderFirstFrame() const {
    gfx::Device &device = *g_pD3DInterface;
    device.Clear(gfx::CLEAR_ALL, g_Camera.GetBackgroundColor(), 1.0f, 0);
    device.BeginScene();
    g_Font.BuildGlyphSheets();
    g_Console.DrawLoadingCaption();
    device.EndScene();
    device.Present();
}

// Model 1 clears both flags, model 2 sets just the first, and model 3 or higher sets both.
// ReadCaps goes by the flags and does not use the result.
bool D3DMain::CheckPixelShaders() const {
    const int iModel = g_pD3DInterface->GetCaps().iShaderModel;
    if (iModel < 2) {
        g_Console.Print("PixelShader model 2.0 not supported!");
        g_bPS20Supported = g_bPS30Supported = false;
        return false;
    }
    g_bPS20Supported = true;
    g_bPS30Supported = iModel >= 3;
    if (!g_bPS30Supported) {
        g_Console.Print("PixelShader model 3.0 not supported!");
        g_Console.Print("PixelShader model 2.0 detected.");
    } else {
        g_Console.Print("PixelShader model 3.0 detected.");
    }
    return true;
}

void D3DMain::ReadCaps() {
    CheckPixelShaders();
    if (!g_bPS30Supported) {
        // Saved at once, so the next LoadVideoConfig reads it back. On a model 3.0 card the option
        // stays as it was.
        g_VideoOptions.ForcePS20 = true;
        SaveVideoConfig();
    }
}

void D3DMain::SetDefaultStates() const {
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    states.bZEnable = true;
    g_RenderStateCache.ResetCulling();
    states.fillMode = g_Config.WireFrame ? gfx::Fill::Wireframe : gfx::Fill::Solid;
    states.bLighting = false;
    states.shadeMode = gfx::Shade::Gouraud;
    states.bFogEnable = false;
    states.bDitherEnable = false;
    states.bClipping = true;
    states.bNormalizeNormals = false;
    states.bSpecularEnable = false;
    states.fogTableMode = gfx::FogMode::None;
    // Fog starts switched off, but its mode is ready: turning on bFogEnable alone gives linear fog
    // per vertex.
    states.fogVertexMode = gfx::FogMode::Linear;
    states.bRangeFogEnable = false;
}

void D3DMain::Release() {
    // The window can be closed while the launcher is still up.
    if (m_bCreated) {
        // World, game and engine go first, while the device still exists; after them come the
        // objects, the device and last the adapter that made it.
        g_Engine.EndWorld();
        g_pGame->Shutdown();
        g_Engine.Shutdown();
    }

    ReleaseDeviceObjects();
    g_pD3DInterface = nullptr;
    s_pDevice.reset();
    g_pD3D.reset();
    m_bCreated = false;
    // Key and timer messages that still arrive are now dropped by HandleInputMessage, and focus
    // messages stop at the null device pointer.
    g_FocusMgr.m_bOnFocus = false;
}

void D3DMain::Render() {
    // The null test must come first, since the status is asked of the device itself.
    if (!g_pD3DInterface || g_pD3DInterface->TestCooperativeLevel() != gfx::Result::Ok ||
        !g_FocusMgr.m_bOnFocus) {
        return;
    }
    PrepareScene();
    DrawFrame();
}

void D3DMain::DrawFrame() {
    gfx::Device &device = *g_pD3DInterface;
    const gfx::Color clearColor = g_Engine.m_bWorldRunning ? g_Camera.GetBackgroundColor() : 0;

    {
        const EProfiler::Scope profile(g_Profiler, PROFILE_RENDER);
        const bool bClearPostProcess = g_Config.DrawPostprocess && !g_pGame->IsMenuActive();
        // The post-processing targets are bound just for the clear, so that they too start the
        // frame empty; the scene begins after they are unbound.
        if (bClearPostProcess) {
            g_PostProcess.BindClearTargets();
        }
        device.Clear(gfx::CLEAR_ALL, clearColor, 1.0f, 0);
        if (bClearPostProcess) {
            g_PostProcess.UnbindClearTargets();
        }

        device.BeginScene();
        RenderScene();
        g_Console.Render();
    }
    // The block above has closed PROFILE_RENDER, so its time is in before the frame is totalled.
    // The profiler's own picture must still be drawn before EndScene.
    g_Profiler.EndFrame();
    g_Profiler.Draw();
    device.EndScene();
    device.Present();
}

void HandleInputMessage(uint32_t uMsg, uintptr_t wParam) {
    // Handled ahead of the focus test below, because the message that brings the focus back can
    // come while m_bOnFocus is still false.
    if (uMsg == plat::MSG_KILL_FOCUS || uMsg == plat::MSG_SET_FOCUS) {
        OnFocusMessage(uMsg);
        return;
    }
    if (!g_FocusMgr.m_bOnFocus) {
        return;
    }
    switch (uMsg) {
    case plat::MSG_KEY_DOWN:
        g_Engine.OnKeyDown(static_cast<int>(wParam));
        break;
    case plat::MSG_KEY_UP:
        g_Engine.OnKeyUp(static_cast<int>(wParam));
        break;
    // Mouse, keyboard and joystick are polled at the pace of the timer, not once per drawn frame.
    case plat::MSG_TIMER:
        g_Mouse.Update();
        g_CommandMgr.PollKeyboard();
        g_JoystickMgr.Poll();
        break;
    }
}
