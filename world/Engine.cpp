/*
 * Runs the engine's life from Init to Shutdown and the work of each frame. UpdateFrameTime decides
 * whether a frame is due and sets the time step that others read through GetFrameTime, so it
 * belongs before Update. Update works only while the engine is initialised and has focus; it runs
 * the subsystems with deletion deferred and then frees the objects marked meanwhile. UpdateCamera
 * turns the pair of objects stored by ForceCameraToLook into a view, unless another camera
 * movement takes over. Key events go to the menu while it is active and to the game otherwise.
 */
#include "world/Engine.h"

#include <algorithm>
#include <cstring>

#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/EffectMgr.h"
#include "render/Environment.h"
#include "render/FocusMgr.h"
#include "render/Font.h"
#include "render/MeshMgr.h"
#include "render/MeshSocketsMgr.h"
#include "render/PVS.h"
#include "render/PostProcess.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "render/TTFontMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Mouse.h"
#include "shell/Profiler.h"
#include "shell/Timer.h"
#include "world/EngineObject.h"
#include "world/VehicleMgr.h"

EEngine g_Engine;

namespace {

// Seconds; a shorter interval is not yet a frame, which limits the rate to about 1000 a second.
constexpr double MIN_FRAME_TIME = 0.001;
constexpr double MAX_FRAME_TIME = 0.5; // a stall must not become one huge step
// Seconds of frames gathered before the FPS figure is renewed.
constexpr float FPS_INTERVAL = 0.05f;

constexpr const char *NAME_PREFIXES_FILE = "save\\NamePrefixes.cfg";

} // namespace

void EEngine::LoadNamePrefixes() {
    const std::optional<std::string> bytes = plat::ReadWholeFile(NAME_PREFIXES_FILE);
    // A longer file is accepted and only its beginning used; a shorter one is refused as a whole,
    // so prefixes are never half loaded.
    if (bytes && bytes->size() >= sizeof(m_NamePrefixes)) {
        std::memcpy(m_NamePrefixes.data(), bytes->data(), sizeof(m_NamePrefixes));
        for (auto &prefix : m_NamePrefixes) {
            // The bytes come straight from the disk and may lack a terminator; this limits each
            // prefix to three characters.
            prefix.back() = '\0';
        }
        return;
    }

    m_NamePrefixes = DEFAULT_NAME_PREFIXES;
    // A file that is too short is reported and left as it is. Only when none could be read is one
    // written with the defaults.
    if (bytes) {
        g_Console.Printf("%s is too short, using the default prefixes", NAME_PREFIXES_FILE);
        return;
    }
    plat::SaveFile(NAME_PREFIXES_FILE, [this](FILE *pFile) {
        WriteBytes(pFile, m_NamePrefixes.data(), sizeof(m_NamePrefixes));
    });
}

void EEngine::Init(plat::WindowHandle hWnd) {
    m_bInitialised = true;
    m_hWnd = hWnd;
    LoadNamePrefixes();

    g_Profiler.SetupSlots();
    g_Font.Init();
    g_Camera.SetFarZ(DEFAULT_FAR_Z);

    // The clock must run before m_dLastFrameTime is taken from it. The loading below falls into
    // the first frame's elapsed time, where the cap in UpdateFrameTime limits it.
    QueryTimer(TIMER_RESET);
    QueryTimer(TIMER_START);
    m_dLastFrameTime = QueryTimer(TIMER_ABSOLUTE_TIME);
    m_fFrameTime = 0.0f;
    m_fFPSTime = 0.0f;
    m_dwFPSFrames = 0;

    g_Renderer.ScanTextures();
    g_SkinMeshMgr.Init();
    g_MeshSocketsMgr.LoadAll();
    g_Console.Reset();
    g_EffectMgr.Init();
    g_SoundMgr.Init(hWnd);
    g_Mouse.Init(hWnd);
}

void EEngine::Shutdown() {
    // A DeferredDeletion holds only in the world it was taken in, so raising the serial makes the
    // deletions below take effect at once.
    ++m_dwWorldSerial; // nothing may wait for a frame that never comes
    g_Mouse.Release();
    for (strObject &object : m_hObjects) {
        // Free slots can be passed too, as DeleteObject ignores them. The objects go while the
        // managers released further down still exist.
        DeleteObject(&object);
    }
    g_SpriteMgr.ReleaseAll();
    m_bInitialised = false;

    g_EffectMgr.Release();
    g_SkinMeshMgr.ReleaseAll();
    g_MeshMgr.ReleaseAll();
    g_Renderer.Shutdown();
    g_SoundMgr.Shutdown();
    g_Console.EndLoadingScreen();
    g_Console.ReleaseLoadingPicture();
    g_Font.Release();
    g_TTFontMgr.ReleaseFonts();
    g_TTFontMgr.RemoveFonts();
}

bool EEngine::UpdateFrameTime() {
    const double dNow = QueryTimer(TIMER_ABSOLUTE_TIME);
    const double dElapsed = dNow - m_dLastFrameTime;
    // m_dLastFrameTime is left alone here, so short intervals add up: calls 0.4 ms apart are
    // refused at 0.4 and 0.8 and accepted at 1.2.
    if (dElapsed < MIN_FRAME_TIME) {
        return false;
    }
    m_dLastFrameTime = dNow;

    // Real time, before scaling, so that slow motion does not change the FPS figure.
    CountFrameForFPS(static_cast<float>(std::min(dElapsed, MAX_FRAME_TIME)));

    // The time scale is applied before the cap, so that no speed-up turns a stall into a step
    // longer than the cap; time never runs backwards.
    const double dScaled = dElapsed * g_Config.GlobalTimeSpeed;
    // At a time speed of 2, 0.1 seconds become 0.2, while 0.4 become 0.8 and are cut to 0.5. A
    // negative speed gives 0.
    m_fFrameTime = dScaled > 0.0 ? static_cast<float>(std::min(dScaled, MAX_FRAME_TIME)) : 0.0f;
    if (m_bGameClockRunning) {
        m_fGameClock += m_fFrameTime;
    }
    return true;
}

void EEngine::CountFrameForFPS(float fSeconds) {
    m_fFPSTime += fSeconds;
    ++m_dwFPSFrames;
    // Four frames of 0.016 seconds make 0.064, the first sum above the interval, and give 4 /
    // 0.064 = 62.5.
    if (m_fFPSTime > FPS_INTERVAL) {
        m_fFPS = static_cast<float>(m_dwFPSFrames) / m_fFPSTime;
        m_dwFPSFrames = 0;
        m_fFPSTime = 0.0f;
    }
}

bool EEngine::Update() {
    if (!g_FocusMgr.m_bOnFocus || !m_bInitialised) {
        return false;
    }

    ++m_dwFrameCounter;
    if (g_Config.Debug > 3) {
        g_Console.PrintDword("*** Klatka: ", m_dwFrameCounter);
    }
    // Asked on every update, so the keyboard is taken again after a release as soon as no menu is
    // active; when it is already held the call does nothing.
    if (!g_pGame->IsMenuActive()) {
        AcquireKeyboard();
    }
    if (g_Config.RecalculateCamera) {
        g_Renderer.m_Presence = {};
        g_Renderer.m_bStaticCasterMoved = false;
        g_Renderer.m_bSkinCasterMoved = false;
    }
    // The first update that finds the clock stopped starts it from zero, so time spent before it
    // is not counted. UpdateFrameTime adds to it from the next frame on.
    if (!m_bGameClockRunning) {
        m_bGameClockRunning = true;
        m_fGameClock = 0.0f;
    }

    UpdateSubsystems();
    // Must follow UpdateSubsystems: its deferral has ended on return, and no subsystem is still
    // working with the objects whose slots are freed here.
    DeleteMarkedObjects();
    g_CubeShadowMgr.Update();
    g_PVS.InitIfNeeded();

    g_Console.SetVariable("TotalObjects", static_cast<float>(m_dwObjectCount));
    return true;
}

void EEngine::UpdateSubsystems() {
    // Lives until the function returns, so an object deleted by one subsystem keeps its slot and
    // memory while the others run.
    const DeferredDeletion deferral;
    {
        const EProfiler::Scope timed(g_Profiler, PROFILE_GAME_PRE_UPDATE);
        g_pGame->PreUpdate();
    }
    {
        const EProfiler::Scope timed(g_Profiler, PROFILE_ENVIRONMENT_UPDATE);
        g_Environment.Update();
    }
    {
        const EProfiler::Scope timed(g_Profiler, PROFILE_OBJECTS_UPDATE);
        const EPerformanceTimer measured(&g_Debug.m_Performance.dEngineObject);
        g_EngineObject.Update();
    }
    {
        const EProfiler::Scope timed(g_Profiler, PROFILE_RENDERER_UPDATE);
        const EPerformanceTimer measured(&g_Debug.m_Performance.dRenderer);
        g_Renderer.Update();
    }
    g_PostProcess.StopMotionBlur();
    // Without braces of its own this timer runs to the end of the function; it starts after
    // StopMotionBlur, which is therefore not measured.
    const EPerformanceTimer measured(&g_Debug.m_Performance.dMovable);
    g_VehicleMgr.Update();
}

void EEngine::UpdateCamera() {
    // Both flags are cleared each frame and raised again below only while a look is in force.
    m_bForcedLookActive = false;
    g_Config.WideScreen = false;

    for (strObject &object : GetSlots(FIRST_SKINMESH_SLOT, g_iSkinMeshMark)) {
        if (object.m_bUsed) {
            object.Object.pSkinMesh->UpdateMatrices();
        }
    }

    if (m_hForcedLookFrom && m_hForcedLookAt) {
        HoldForcedLook();
        m_bForcedLookActive = true;
        g_Config.WideScreen = true;
    }
    // The order sets the precedence: each of these two runs after the forced look and overrides
    // it, switching the wide screen off again.
    if (g_Camera.IsMovingToObject()) {
        g_Camera.UpdateMoveToObject();
        m_bForcedLookActive = true;
        g_Config.WideScreen = false;
    }
    if (g_Camera.IsLookingFromObject()) {
        g_Camera.UpdateLookFromObject();
        m_bForcedLookActive = true;
        g_Config.WideScreen = false;
    }

    // Comes after all the looks, so that the view is built from the final camera.
    g_Camera.UpdateViewMatrix();
    g_Camera.UpdateSoundListener();
}

void EEngine::HoldForcedLook() {
    const DV vDirection = m_hForcedLookAt->m_vPosition - m_hForcedLookFrom->m_vPosition;
    g_Camera.SetPosition(&m_hForcedLookFrom->m_vPosition);
    // The temporary orientation lives only until the end of this statement, so SetOrientation must
    // not keep the pointer.
    g_Camera.SetOrientation(&EOrientation().InitFromForward(&vDirection));

    if (g_Config.Debug > 2) {
        g_Console.Printf("%s->%s: %f", m_hForcedLookFrom->m_pParams->m_szName,
                         m_hForcedLookAt->m_pParams->m_szName, m_hForcedLookAt->m_fCameraDistance);
    }
}

void EEngine::ForceCameraToLook(HOBJECT hFrom, HOBJECT hAt) {
    if (g_Config.Debug > 2) {
        g_Console.Print("EEngine::ForceCameraToLook");
        if (hFrom) {
            g_Console.Print("Jest from");
        }
        if (hAt) {
            g_Console.Print("Jest at");
        }
    }

    // Gives the previous object its flags back, and must come before the new ones are saved: if
    // the same object is passed again, FLAG_NO_INTERSECT would otherwise be saved as its original
    // flags. With no previous object the null handle is ignored.
    SetObjectFlags(m_hForcedLookFrom, m_dwForcedLookSavedFlags, ALL_BITS);
    m_hForcedLookFrom = hFrom;
    m_hForcedLookAt = hAt;
    // Without hFrom the look is off whatever hAt holds, as UpdateCamera needs both.
    if (!hFrom) {
        return;
    }

    // The camera sits inside this object, so it must be neither drawn nor hit.
    m_dwForcedLookSavedFlags = hFrom->m_dwFlags;
    // The mask covers every bit, so this flag replaces all the others until the saved value is put
    // back.
    SetObjectFlags(hFrom, FLAG_NO_INTERSECT, ALL_BITS);

    g_Camera.ResetFOV();
    g_Camera.SetPosition(&hFrom->m_vPosition);
}

void EEngine::OnKeyDown(int iVirtualKey) {
    if (g_pGame->IsMenuActive()) {
        g_pGame->OnMenuKeyDown(iVirtualKey);
    } else {
        g_pGame->OnKeyDown(iVirtualKey);
    }
}

void EEngine::OnKeyUp(int iVirtualKey) {
    if (g_pGame->IsMenuActive()) {
        g_pGame->OnMenuKeyUp(iVirtualKey);
    } else {
        g_pGame->OnKeyUp(iVirtualKey);
    }
}

void EEngine::AcquireKeyboard() {
    // The flag makes repeated calls harmless and pairs each InitKeyboard with one ReleaseKeyboard.
    if (!m_bKeyboardAcquired) {
        m_bKeyboardAcquired = true;
        g_CommandMgr.InitKeyboard(m_hWnd);
    }
}

void EEngine::ReleaseKeyboard() {
    if (m_bKeyboardAcquired) {
        m_bKeyboardAcquired = false;
        g_CommandMgr.ReleaseKeyboard();
    }
}

void EEngine::AcquireMouse() {
    // No flag is kept for the mouse, so every call is passed on.
    g_Mouse.Init(m_hWnd);
}

void EEngine::ReleaseMouse() {
    g_Mouse.Release();
}
