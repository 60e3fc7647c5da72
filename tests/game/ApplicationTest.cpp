/*
 * Runs the program from start to exit and checks the exit codes, logs, window and frame order that
 * result. Some tests call WinMain whole and arrange beforehand what will end the run, because the
 * call returns only once the run is over. Others start it through the fixture and drive the loop
 * by passes or frames, with a clock they advance themselves, so that the test decides when a frame
 * or a timer falls due. Outcomes are read back from globals and log files.
 */
#include "shell/Application.h"

#include "game/LoadingScreen.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "render/FocusMgr.h"
#include "shell/CommandMgr.h"
#include "shell/FileIO.h"
#include "shell/JoystickMgr.h"
#include "shell/Launcher.h"
#include "tests/support/Application.h"
#include "tests/support/CallTrace.h"
#include "tests/support/DeviceFaults.h"
#include "world/Engine.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using namespace std::string_literals;

// Marks a run that went through its normal ending; the runs that fail early are checked for its
// absence.
constexpr const char *GOOD_BYE = "Pellax4 engine out, good bye!\n";

TEST_F(ApplicationTest, AWholeRunStartsFreshLogsAndEndsWithCodeZero) {
    CopyDemoData();
    const char *const oldLogs[] = {"!error.txt", "!anims.txt",    "!subsets.txt",
                                   "!techs.txt", "!textures.txt", "!variables.txt"};
    // The old text makes the later checks mean something: an empty file afterwards shows that the
    // start cleared it, not merely that nothing was logged.
    for (const char *szLog : oldLogs) {
        WriteFile(szLog, "old\n");
    }
    WriteFile("!Console.txt", "old\n");
    const std::string sConfig = ReadFile("px.cfg");

    plat::InjectQuit();
    EXPECT_EQ(WinMain(), 0);

    EXPECT_THAT(ConsoleLog(), StartsWith("Welcome to Quarlen.\n"));
    EXPECT_THAT(ConsoleLog(), EndsWith(GOOD_BYE));
    for (const char *szLog : oldLogs) {
        EXPECT_EQ(ReadFile(szLog), "") << szLog;
    }
    // Without a screen the launcher is skipped, and leaves the settings files alone.
    EXPECT_EQ(ReadFile("px.cfg"), sConfig);
    EXPECT_FALSE(FileExists(KEYS_FILE));
    EXPECT_TRUE(FileExists("save\\NamePrefixes.cfg"));
}

TEST_F(ApplicationTest, WithBackupsNothingAfterTheExitCopyStartsANewLog) {
    // The values set before the tracker was switched on are freed after the copy, and logged.
    WriteFile("px.cfg", "BackupConsole 1\nSystemDebug 1\nStartMenu 1\n");
    plat::InjectQuit();
    EXPECT_EQ(WinMain(), 0);

    EXPECT_FALSE(FileExists("!console.txt"));
    // The start may have made a copy too, of what was logged before it.
    std::string sBackups;
    for (const plat::DirectoryEntry &backup : plat::FindFiles("!Console *")) {
        sBackups += ReadFile(backup.sName.c_str());
    }
    EXPECT_THAT(sBackups, HasSubstr("Welcome to Quarlen.\n"));
    // Joining both lines into one string demands that they be neighbours, so a line logged between
    // them fails the test. The s suffix makes the second operand a std::string, without which two
    // character pointers could not be added.
    EXPECT_THAT(sBackups, HasSubstr(GOOD_BYE + "Remove zmienna konsoli nie ma odpowiednika!\n"s));
}

TEST_F(ApplicationTest, AQuitThatIsAlreadyWaitingGivesItsExitCode) {
    plat::PostQuitMessage(3);
    EXPECT_EQ(WinMain(), 3);
    EXPECT_THAT(ConsoleLog(), EndsWith(GOOD_BYE));
}

TEST_F(ApplicationTest, WithoutAWindowTheRunEndsEarlyWithAFailure) {
    // Copied into a string because setenv may invalidate the pointer from getenv. The variable
    // must already be set, since a std::string cannot be built from null.
    const std::string sDriver = getenv("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "none", 1);
    EXPECT_EQ(WinMain(), EXIT_CODE_NO_DEVICE);
    setenv("SDL_VIDEODRIVER", sDriver.c_str(), 1);

    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot reach the display"));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr(GOOD_BYE)));
    // The shutdown still has to happen on this path, although the farewell line is never logged.
    EXPECT_TRUE(g_bShutdownDone);
    EXPECT_EQ(g_pDirectInput, nullptr);
}

TEST_F(ApplicationTest, WithoutADeviceTheRunEndsEarlyWithAFailure) {
    WriteFile("px.cfg", "StartMenu 1\n");
    DeviceFaults faults;
    faults.m_iFailingCreates = 4; // every way that the device is asked for
    EXPECT_EQ(WinMain(), EXIT_CODE_NO_DEVICE);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr(GOOD_BYE)));
}

TEST_F(ApplicationTest, ACancelledLauncherEndsTheRunBeforeThereIsADevice) {
    WriteFile("px.cfg", "BackupConsole 1\n");
    CallTrace trace;
    // The hook sets the flag at whichever traced call comes first. The single entry expected below
    // then shows that no other traced call followed it.
    trace.m_OnCall = [](const std::string &) { g_bLauncherCancelled = true; };
    EXPECT_EQ(WinMain(), 0);

    EXPECT_THAT(trace.m_Calls, testing::ElementsAre("ETTFontMgr::InstallFonts"));
    EXPECT_EQ(ConsoleLog(), "Welcome to Quarlen.\nInput init OK!\nfont names can't be read!\n"
                            "font faces can't be read!\n");
    EXPECT_FALSE(g_D3DMain.m_bCreated || g_pD3D || g_pDirectInput);
}

TEST_F(ApplicationTest, TheWindowIsAPopupUnlessWindowedIsSet) {
    // Both cases ask for 1024 by 768, yet neither window gets that size: the popup is 1 by 1 and
    // the captioned window 800 by 600.
    const struct {
        const char *szConfig;
        plat::WindowStyle style;
        int iWidth, iHeight;
    } cases[] = {
        {"ScreenWidth 1024\nScreenHeight 768\n", plat::WindowStyle::Popup, 1, 1},
        {"Windowed 1\nScreenWidth 1024\nScreenHeight 768\n", plat::WindowStyle::Captioned, 800,
         600},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.szConfig);
        Start(expected.szConfig);
        EXPECT_EQ(plat::GetWindowStyle(g_hWnd), expected.style);
        EXPECT_EQ(g_rcWindow.iWidth, expected.iWidth);
        EXPECT_EQ(g_rcWindow.iHeight, expected.iHeight);
        Finish();
    }
}

TEST_F(ApplicationTest, EveryWayOutShutsDownOnceWithItsExitCode) {
    const struct {
        const char *szWay;
        // Stored as a function so that g_hWnd is read when the way out is taken; the table is
        // built before the first start.
        std::function<void()> leave;
        int iExitCode;
    } waysOut[] = {
        {"closed", [] { plat::InjectClose(g_hWnd); }, 0},
        {"closed while the device is lost",
         [] {
             g_FocusMgr.m_bOnFocus = false;
             plat::InjectClose(g_hWnd);
         },
         0},
        // The key is the last message taken; its code is no exit code.
        {"quit by the game after a key",
         [] {
             PressKey(plat::SCAN_ENTER);
             g_Engine.Quit();
         },
         0},
        {"quit message", [] { plat::PostQuitMessage(5); }, 5},
    };
    for (const auto &way : waysOut) {
        SCOPED_TRACE(way.szWay);
        StartInPlay();
        // Created after the start, so that only calls made while leaving are counted. It spans
        // both RunMainLoop and Finish, which together may release the device just once.
        const CallTrace trace;
        way.leave();
        EXPECT_EQ(RunMainLoop(), way.iExitCode);
        Finish();

        EXPECT_EQ(std::ranges::count(trace.m_Calls, "D3DMain::Release"), 1);
        EXPECT_THAT(ConsoleLog(), EndsWith(GOOD_BYE));
    }
}

TEST_F(ApplicationTest, AFrameRunsOnlyWhenOneIsDueAndNoMessageWaits) {
    Start();
    RunPass();
    EXPECT_EQ(g_Engine.GetFrameCounter(), 0u);

    // A whole second makes a frame due, but the key press, the key release and the timer message
    // each use up a pass before it.
    m_Clock.Advance(1.0);
    PressKey(plat::SCAN_A);
    ReleaseKey(plat::SCAN_A);
    for (const uint32_t uMsg : {plat::MSG_KEY_DOWN, plat::MSG_KEY_UP, plat::MSG_TIMER}) {
        RunPass();
        EXPECT_EQ(m_LastMessage.uMsg, uMsg);
        EXPECT_EQ(g_Engine.GetFrameCounter(), 0u);
    }
    // The clock stands still over these two passes, so the counter ends at 1: a long gap gives one
    // frame, with no catching up.
    RunPass();
    RunPass();
    EXPECT_EQ(g_Engine.GetFrameCounter(), 1u);
}

TEST_F(ApplicationTest, InputArrivesOnlyThroughTheTimer) {
    StartInPlay();
    const uint32_t dwFrames = g_Engine.GetFrameCounter();
    PressKey(plat::SCAN_UP);
    // At 1.5 ms a frame runs but the timer is not yet due, so the command stays up. The 0.5 ms
    // added below makes 2 ms, and the next pass brings the key in. HandleMessages clears the
    // waiting key message first, as it would otherwise take the frame's pass.
    m_Clock.Advance(0.0015);
    HandleMessages();
    RunPass();
    EXPECT_EQ(g_Engine.GetFrameCounter(), dwFrames + 1);
    EXPECT_FALSE(g_CommandMgr.IsCommandDown(COMMAND_FORWARD));

    m_Clock.Advance(0.0005);
    RunPass();
    EXPECT_TRUE(g_CommandMgr.IsCommandDown(COMMAND_FORWARD));
}

TEST_F(ApplicationTest, AWorldRequestedDuringAFrameStartsOnceAfterItInTheSamePass) {
    Start("StartMenu 1\nDebug 1\n");
    g_LoadingScreen.m_bShown = true;
    {
        // The inner block ends the trace before the later frames; a hook still in place would
        // request the world again at the next PreUpdate.
        CallTrace trace;
        trace.m_OnCall = [](const std::string &sMethod) {
            if (sMethod == "CMainGame::PreUpdate") {
                g_Engine.SetWorldToStart("*");
            }
        };
        RunFrames(1);

        const std::vector<std::string> steps = {
            "CMainGame::PreUpdate", "CMainGame::Update",      "ELensFlare::Update",
            "D3DMain::Render",      "CLoadingScreen::Render", "CMainGame::OnStartWorld"};
        // Drops calls outside the list but keeps repeats, so a step that ran twice fails the
        // comparison as surely as one out of order.
        std::erase_if(trace.m_Calls,
                      [&](const auto &sCall) { return !std::ranges::count(steps, sCall); });
        EXPECT_EQ(trace.m_Calls, steps);
    }

    RunFrames(2);
    EXPECT_EQ(std::ranges::count(ReadLines("!console.txt"), "Starting world *"), 1);
}

TEST_F(ApplicationTest, WhileTheDeviceIsLostNothingRuns) {
    StartInPlay();
    const uint32_t dwFrames = g_Engine.GetFrameCounter();
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    g_Engine.SetWorldToStart("*");
    PressKey(plat::SCAN_UP);
    RunFrames(2);

    EXPECT_EQ(g_Engine.GetFrameCounter(), dwFrames);
    // The request is held, not dropped, while frames are stopped.
    EXPECT_STREQ(g_Engine.m_WorldToStart, "*");
    EXPECT_FALSE(g_CommandMgr.IsCommandDown(COMMAND_FORWARD));
}

} // namespace
