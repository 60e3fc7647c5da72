/*
 * Polls the graphics device and carries the game through its loss and reset. TestCooperativeLevel
 * reads the device's state and calls LoseFocus or GainFocus: the first lets go of input and
 * effects, the second releases the device resources, resets the device and builds them again. In
 * GainFocus m_bOnFocus turns true only after the whole rebuild, so a reset that fails leaves it
 * false and a later pass can try again.
 */
#include "render/FocusMgr.h"

#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "render/RenderOccluder.h"
#include "render/SkyShadowMaps.h"
#include "render/TTFontMgr.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Mouse.h"
#include "world/Engine.h"

EFocusMgr g_FocusMgr;

namespace {

void PrintResetFailure(gfx::Result result) {
    g_Console.Print("Reset failed!");
    switch (result) {
    case gfx::Result::InvalidCall:
        g_Console.Print("Invalid call!");
        break;
    case gfx::Result::OutOfVideoMemory:
        g_Console.Print("Out of video memory!");
        break;
    case gfx::Result::OutOfMemory:
        g_Console.Print("Out of memory!");
        break;
    case gfx::Result::DeviceRemoved:
        g_Console.Print("Device removed");
        break;
    case gfx::Result::DeviceLost:
        g_Console.Print("Device lost");
        break;
    case gfx::Result::DriverInternalError:
        g_Console.Print("Driver internal error");
        break;
    // Results without a case print just the general line above.
    default:
        break;
    }
}

} // namespace

bool EFocusMgr::TestCooperativeLevel() {
    if (!g_pD3DInterface) {
        return false;
    }
    switch (g_pD3DInterface->TestCooperativeLevel()) {
    case gfx::Result::Ok:
        if (m_bOnFocus) {
            return true;
        }
        // The device is usable but the focus is still off, for instance when neither SetFocused
        // nor GainFocus has turned it on yet. This pass skips its frame even if GainFocus
        // succeeds; the next one can run.
        g_Console.Print("*** TestCooperativeLevel()==D3D_OK, but m_bOnFocus==false!");
        GainFocus();
        return false;
    case gfx::Result::DeviceLost:
        // The device can stay lost for many passes, but LoseFocus runs on the first alone, so the
        // saved mouse state and fog colour are not overwritten.
        if (m_bOnFocus) {
            LoseFocus();
        }
        return false;
    case gfx::Result::DeviceNotReset:
        g_Console.Print("hr==D3DERR_DEVICENOTRESET, trying to gain focus");
        GainFocus();
        return false;
    // Other results let the frame run, whatever m_bOnFocus says.
    default:
        return true;
    }
}

// The mouse state and fog colour are read before anything is released, since GainFocus puts both
// back.
void EFocusMgr::LoseFocus() {
    g_Mouse.SaveState();
    g_Environment.GetFogColor(&m_dwSavedFogColor, 0);
    m_bFogColorSaved = true;
    g_Engine.ReleaseMouse();
    g_Engine.ReleaseKeyboard();
    g_EffectMgr.OnLostDevice();
    m_bOnFocus = false;
}

void EFocusMgr::GainFocus() {
    // A device can want a reset without having said that it was lost; the input and the effects
    // must still let go first.
    if (m_bOnFocus) {
        LoseFocus();
    }
    g_Console.Print("Probuje FocusMgr::GainFocus");
    ReleaseDeviceResources();

    const gfx::Result result = g_pD3DInterface->Reset(g_d3dpp);
    // On failure m_bOnFocus stays false, the resources stay released and the saved fog colour
    // waits for the attempt that succeeds.
    if (result != gfx::Result::Ok) {
        PrintResetFailure(result);
        return;
    }
    g_Console.Print("g_pD3DInterface->Reset(&g_d3dpp) succeeded!");

    ReacquireInput();
    g_D3DMain.SetDefaultStates();
    g_pBackBuffer = g_pD3DInterface->GetRenderTarget(0);
    g_Camera.SetGamma(g_Camera.GetGamma());
    g_Camera.UpdateProjection();
    g_EffectMgr.OnResetDevice();
    RebuildDeviceResources();

    // Without a LoseFocus before it there is no saved colour, and the preset keeps its own.
    if (m_bFogColorSaved) {
        g_Environment.SetFogColor(m_dwSavedFogColor, 0);
        m_bFogColorSaved = false;
    }
    m_bOnFocus = true;
    g_Console.Print("Focus gained");
}

void EFocusMgr::ReleaseDeviceResources() {
    g_Engine.OnDeviceLostOrReset();
    g_CubeShadowMgr.OnLostDevice();
    g_SkyShadowMaps.OnLostDevice();
    g_PostProcess.OnLostDevice();
    g_RenderOccluder.Release();
    g_TTFontMgr.OnLostDevice();
    g_pBackBuffer = nullptr;
}

void EFocusMgr::RebuildDeviceResources() {
    g_Engine.OnDeviceLostOrReset();
    g_CubeShadowMgr.OnResetDevice();
    g_SkyShadowMaps.OnResetDevice();
    g_PostProcess.OnResetDevice();
    g_RenderOccluder.Create();
    g_TTFontMgr.OnResetDevice();
}

// The keyboard is made afresh, and left released while the menu has it.
void EFocusMgr::ReacquireInput() {
    g_Engine.AcquireMouse();
    g_Mouse.RestoreState();
    g_Engine.AcquireKeyboard();
    g_Engine.ReleaseKeyboard();
    if (!g_pGame->IsMenuActive()) {
        g_Engine.AcquireKeyboard();
    }
}
