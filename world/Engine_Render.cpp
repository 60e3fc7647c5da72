/*
 * Draws one frame of the world and writes screenshots of it. A frame runs in a fixed order: scene
 * states, the scene itself, a return to the fixed pipeline, then effects and sprites, with
 * post-processing wrapped round all the drawing when it is on. Screenshots take a separate path:
 * the back buffer is read, encoded in memory as a BMP and saved under a numbered name.
 */
#include "world/Engine.h"

#include <string>

#include "platform/d3dx/BmpWriter.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "render/D3DMain.h"
#include "render/FXMgr.h"
#include "render/PostProcess.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScreenPicture.h"
#include "render/SpriteMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"

namespace {

constexpr int MAX_SCREENSHOTS = 1000;

void SetSceneStates(gfx::Device &device) {
    g_RenderStateCache.SetCulling(true);

    gfx::RenderStates &states = device.EditRenderStates();
    states.bZEnable = true;
    states.fillMode = g_Config.WireFrame ? gfx::Fill::Wireframe : gfx::Fill::Solid;
    states.bClipping = true;
    states.bNormalizeNormals = true;
    states.bSpecularEnable = false;
    states.fDepthBias = 0.0f;
    states.bDitherEnable = true;
}

// Effects and sprites are drawn without shaders, whatever the last scene pass left behind.
void ReturnToFixedFunction(gfx::Device &device) {
    device.EditRenderStates().fDepthBias = 0.0f;
    device.SetProgram(nullptr);
    device.SetVertexDeclaration(nullptr);
}

// The first name that is free, or the last one when all are taken.
std::string ChooseScreenshotName() {
    std::string sName;
    for (int i = 0; i < MAX_SCREENSHOTS; i++) {
        // With 0000 and 0001 on disk this gives px_screen0002.bmp. A gap left by a deleted file is
        // filled before higher numbers are tried.
        sName = plat::Format("px_screen%04d.bmp", i);
        if (!FileExists(sName.c_str())) {
            break;
        }
    }
    return sName;
}

} // namespace

void EEngine::Render() {
    if (!m_bInitialised || !g_pD3DInterface || g_pGame->IsLoadingScreenShown()) {
        return;
    }
    SetSceneStates(*g_pD3DInterface);

    // Decided once for the frame, so that BeginSceneCapture and EndSceneCapture are called as a
    // pair or not at all. SimpleRender wins over EnablePostprocessing.
    const bool bPostProcess = g_Config.EnablePostprocessing && !g_Config.SimpleRender;
    if (bPostProcess) {
        g_PostProcess.BeginSceneCapture();
    }

    g_Renderer.Render();
    ReturnToFixedFunction(*g_pD3DInterface);
    g_FXMgr.Render();
    g_SpriteMgr.Render();

    if (bPostProcess) {
        g_PostProcess.EndSceneCapture();
        g_PostProcess.Render();
    }
}

void EEngine::TakeScreenshot() {
    if (!g_pD3DInterface) {
        return;
    }
    const gfx::Ref<gfx::Surface> pPicture = ReadBackBuffer(*g_pD3DInterface);
    if (!pPicture) {
        g_Console.Print("No screenshot: the back buffer cannot be read");
        return;
    }

    const std::string sBytes =
        plat::EncodeBmp(pPicture->GetWidth(), pPicture->GetHeight(), pPicture->GetPixels());
    plat::SaveFile(ChooseScreenshotName().c_str(), [&sBytes](FILE *pFile) {
        WriteBytes(pFile, sBytes.data(), static_cast<int>(sBytes.size()));
    });
}
