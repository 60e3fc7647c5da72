/*
 * Carries the program from its first text to its last log line. RunProgram loads the texts, claims
 * the game's title, starts the application, runs the loop it was given and finishes. Each pass of
 * the main loop handles one message or, when none is waiting, at most one frame. Closing the
 * window and leaving the loop both lead to ShutdownApplication, where g_bShutdownDone lets the
 * work happen once per start.
 */
#include "shell/Application.h"

#include "platform/os/File.h"
#include "platform/os/Random.h"
#include "platform/window/Instance.h"
#include "render/D3DMain.h"
#include "render/FocusMgr.h"
#include "render/LensFlare.h"
#include "render/TTFontMgr.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/JoystickMgr.h"
#include "shell/Launcher.h"
#include "shell/Profiler.h"
#include "shell/Timer.h"
#include "world/Engine.h"

plat::WindowHandle g_hWnd = plat::WindowHandle::None;
plat::WindowRect g_rcWindow;
plat::DateTime g_stStart;
bool g_bShutdownDone = false;

namespace {

constexpr const char *MUTEX_NAME = "Quarlen";

constexpr const char *OLD_LOGS[] = {ERROR_LOG,    "!anims.txt",    "!subsets.txt",
                                    "!techs.txt", "!textures.txt", "!variables.txt"};

const char *GetGameName() {
    return g_TextMgr.GetText(">GameName");
}

void StartLogsAndConfiguration() {
    // The old logs go before ReportProblems writes, or the problems just found in the text file
    // would be deleted with them.
    for (const char *szLog : OLD_LOGS) {
        plat::RemoveFile(szLog);
    }
    g_Console.Init();
    g_TextMgr.ReportProblems();

    // Has to come before the seed is chosen and the window opened, since both read g_Config.
    g_Console.ExecFile(CONFIG_FILE);
    g_Console.BackupLogAtStart();
    g_Console.Print("Welcome to Quarlen.");
}

// "px.cfg" may fix the seed, so that a headless run repeats itself.
void SeedRandomGenerator() {
    // Zero stands for no fixed seed, and the timer supplies one.
    if (g_Config.RandomSeed != 0) {
        plat::SeedRandom(static_cast<uint32_t>(g_Config.RandomSeed));
        return;
    }
    const float fHundredths = static_cast<float>(QueryTimer(TIMER_ABSOLUTE_TIME)) * 100.0f;
    // The step through int64_t keeps a large value defined: it wraps to its low 32 bits, where a
    // direct conversion from float would be undefined. A timer value of 12.5 gives the seed 1250.
    plat::SeedRandom(static_cast<uint32_t>(static_cast<int64_t>(fHundredths)));
}

bool OpenMainWindow() {
    plat::WindowDesc desc{.szTitle = GetGameName(), .pfnProc = MainWndProc};
    if (g_Config.Windowed) {
        desc.style = plat::WindowStyle::Captioned;
        desc.iWidth = WINDOWED_WIDTH;
        desc.iHeight = WINDOWED_HEIGHT;
    }
    g_hWnd = plat::OpenWindow(desc);
    g_rcWindow = plat::GetWindowRect(g_hWnd);
    plat::BringWindowToTop(g_hWnd);
    g_stStart = plat::UtcTime();
    return g_hWnd != plat::WindowHandle::None;
}

bool OpenGraphicsAdapter() {
    g_pD3D = gfx::Adapter::Open(plat::GetNativeWindow(g_hWnd));
    if (!g_pD3D) {
        plat::ShowMessageBox("DX9.0c or newer could not have been found!", "Px message");
        return false;
    }
    return true;
}

StartResult RunLauncherAndCreateDevice() {
    g_JoystickMgr.Init(g_hWnd);
    RunLauncher(g_hWnd);
    // Done before the test for a cancelled launcher, so a cancelled start has fonts to remove as
    // well; StartApplication sees to that through ReleaseHostResources.
    g_TTFontMgr.InstallFonts();
    if (g_bLauncherCancelled) {
        return StartResult::Cancelled;
    }

    plat::BringWindowToTop(g_hWnd);
    g_D3DMain.Create(g_hWnd);
    return g_D3DMain.m_bCreated ? StartResult::Running : StartResult::Failed;
}

StartResult OpenWindowAndDevice() {
    // The adapter is opened on the window's native handle, so it is not tried when the window
    // failed.
    if (!OpenMainWindow() || !OpenGraphicsAdapter()) {
        return StartResult::Failed;
    }
    return RunLauncherAndCreateDevice();
}

void StartGame() {
    g_FocusMgr.SetFocused();
    g_D3DMain.Render();
    g_pGame->Init();
    plat::BringWindowToTop(g_hWnd);
}

// Each step does nothing when start-up did not get that far.
void ReleaseHostResources() {
    g_TTFontMgr.RemoveFonts();
    g_JoystickMgr.Release();
    plat::ShutdownWindows();
    g_hWnd = plat::WindowHandle::None;
}

// Only here, between frames, so that no frame ever sees half a world.
void StartRequestedWorld() {
    // An empty name means that no world was asked for.
    if (g_Engine.m_WorldToStart[0] == '\0') {
        return;
    }
    if (g_Config.Debug) {
        g_Console.Print2("Starting world ", g_Engine.m_WorldToStart);
    }
    g_Engine.StartWorld(g_Engine.m_WorldToStart);
}

void RunFrame() {
    g_Console.PrintQueuedLines();
    g_Profiler.BeginFrame();

    {
        // Covers the whole block, engine and game together. The inner braces end the engine's
        // timer before the game's begins, and the lens flares count towards the game.
        const EPerformanceTimer update(&g_Debug.m_Performance.dUpdate);
        {
            const EPerformanceTimer engine(&g_Debug.m_Performance.dEngine);
            const EProfiler::Scope profile(g_Profiler, PROFILE_ENGINE_UPDATE);
            g_Engine.Update();
        }
        const EPerformanceTimer game(&g_Debug.m_Performance.dMainGame);
        const EProfiler::Scope profile(g_Profiler, PROFILE_GAME_UPDATE);
        g_pGame->Update();
        g_LensFlare.Update();
    }

    // A menu is drawn even when no world is being rendered.
    if (g_Engine.m_bWorldRendering || g_pGame->IsMenuActive()) {
        const EPerformanceTimer render(&g_Debug.m_Performance.dRender);
        g_D3DMain.Render();
    }
    if (g_pGame->IsLoadingScreenShown()) {
        g_pGame->RenderLoadingScreen();
    }
    StartRequestedWorld();
}

} // namespace

int WinMain() {
    return RunProgram(RunMainLoop);
}

// The loop is a parameter, so a caller can run its own between the same start and finish. Returns
// 0 when the title could not be claimed or the launcher was cancelled, EXIT_CODE_NO_DEVICE when
// start-up failed, and otherwise the loop's own result.
int RunProgram(int (*pRunLoop)()) {
    // Nothing may write a file before this test: a second copy must leave the first one's alone.
    g_TextMgr.Init();
    // Lives until this function returns, and so outlasts the last log lines that FinishApplication
    // writes.
    plat::Instance instance;
    if (!instance.ClaimTitle(GetGameName())) {
        return 0;
    }
    instance.HoldNamedMutex(MUTEX_NAME);

    switch (StartApplication()) {
    case StartResult::Running:
        break;
    // No FinishApplication on this path or the next: StartApplication has already released what it
    // opened.
    case StartResult::Cancelled:
        return 0;
    case StartResult::Failed:
        return EXIT_CODE_NO_DEVICE;
    }
    const int iExitCode = pRunLoop();
    FinishApplication();
    return iExitCode;
}

StartResult StartApplication() {
    // Cleared on every start, or a second one in the same process would never be shut down.
    g_bShutdownDone = false;
    StartLogsAndConfiguration();
    SeedRandomGenerator();

    const StartResult result = OpenWindowAndDevice();
    if (result != StartResult::Running) {
        // The engine has not been started, so there is nothing for ShutdownApplication to do.
        g_bShutdownDone = true;
        g_pD3D.reset();
        // With the flag already set, a destroy message that arrives while the windows close finds
        // ShutdownApplication with nothing to do.
        ReleaseHostResources();
        return result;
    }
    StartGame();
    return result;
}

// Messages come first, so a frame runs only when none is waiting. The frame time is not asked for
// while the device is unusable, because the test before it fails. False ends the loop.
bool RunLoopPass(plat::Message *pLastMessage) {
    if (plat::TakeMessage(pLastMessage)) {
        plat::DispatchMessage(*pLastMessage);
    } else if (g_FocusMgr.TestCooperativeLevel() && g_Engine.UpdateFrameTime()) {
        RunFrame();
    }
    return !g_Engine.m_bQuit && pLastMessage->uMsg != plat::MSG_QUIT;
}

int RunMainLoop() {
    plat::Message message;
    plat::PeekMessage(&message);
    // A quit message found here ends the program without a single pass.
    if (message.uMsg != plat::MSG_QUIT) {
        while (RunLoopPass(&message)) {
        }
    }
    // A loop left through the engine's quit flag ends normally, whatever message came last.
    return message.uMsg == plat::MSG_QUIT ? static_cast<int>(message.wParam) : 0;
}

void FinishApplication() {
    // Returns at once when destroying the window has already brought it about.
    ShutdownApplication();
    g_Console.Print("Pellax4 engine out, good bye!");
    g_Console.BackupLogAtExit();
    g_Console.FreeVariables();
    ReleaseHostResources();
}

void ShutdownApplication() {
    if (g_bShutdownDone) {
        return;
    }
    // Set before the release, so that a call arriving during it turns back instead of releasing
    // twice.
    g_bShutdownDone = true;
    g_D3DMain.Release();
    // The quit message makes RunLoopPass return false when the shutdown began with the window and
    // not with the engine's quit flag.
    plat::PostQuitMessage(0);
}

intptr_t MainWndProc(plat::WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
    // Also while the device is lost, or the program would spin on without a window.
    if (uMsg == plat::MSG_DESTROY) {
        ShutdownApplication();
        return 0;
    }
    // Input is only looked at here; the message still goes on to the default handling.
    HandleInputMessage(uMsg, wParam);
    return plat::DefaultWindowProc(hWnd, uMsg, wParam, lParam);
}
