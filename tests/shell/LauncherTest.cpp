/*
 * Drives the launcher's dialogs with text scripts and checks what they leave on disk, in the logs
 * and in the global settings. The helpers of LauncherTest read "px.cfg" into g_Config, open a null
 * graphics adapter, start the joystick manager, hand over the script and then call RunLauncher.
 * The settings and managers are globals that outlive a run, so tests that run several cases clear
 * or release them in between. The last test starts the whole program instead, to see how a
 * launcher's Start or Exit carries on into the main loop.
 */
#include "shell/Launcher.h"

#include <fstream>
#include <sstream>

#include "platform/dialog/Dialog.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "render/TextMgr.h"
#include "shell/Application.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/JoystickMgr.h"
#include "tests/support/Application.h"

namespace {

using testing::HasSubstr;

// 1600x900 is offered by the adapter, yet the launcher is expected to leave it out of its list;
// the test of failing scripts at the end relies on that. 1024x768 has to stay, as it is the mode
// that "px.cfg" configures.
const std::vector<gfx::Size> OFFERED_MODES = {{1920, 1080}, {1600, 900}, {1280, 720},
                                              {1024, 768},  {800, 600},  {640, 480}};

// Reads in binary, so line ends reach the comparisons as they are stored. A fixture that cannot be
// opened gives an empty string and no error of its own.
std::string ReadFixture(const std::string &sName) {
    std::ostringstream text;
    text << std::ifstream(SourcePath("tests/shell/launcher/" + sName), std::ios::binary).rdbuf();
    return text.str();
}

// The launcher as start-up runs it: after "px.cfg", with the graphics card open and the
// dialogs answered by a script.
class LauncherTest : public SandboxTest {
protected:
    // The key file has to be in the sandbox before Init, which reads it.
    LauncherTest() {
        WriteFile(TEXT_KEYS_FILE, ReadFixture("text_keys.txt"));
        g_TextMgr.Init();
    }

    // Script, joystick manager and adapter are global and would otherwise reach the next test.
    // This body runs before the destructor of SandboxTest, so the sandbox still exists here.
    ~LauncherTest() override {
        plat::SetDialogScript(nullptr);
        g_JoystickMgr.Release();
        g_pD3D.reset();
    }

    // Without "save\video.cfg" the video dialog comes first, unless the run before saved it.
    void Run(const char *szScript, const std::vector<gfx::Size> &modes = OFFERED_MODES) {
        plat::RemoveFile(VIDEO_CONFIG_FILE);
        RunAfterEarlierRun(szScript, modes);
    }

    // Leaves "save\video.cfg" as the last run left it, which is how a test reaches the main dialog
    // directly. g_Config is not cleared here: a test that must not inherit values from an earlier
    // run clears it first.
    void RunAfterEarlierRun(const char *szScript,
                            const std::vector<gfx::Size> &modes = OFFERED_MODES) {
        g_Console.ExecFile(CONFIG_FILE);
        gfx::Caps caps;
        // These modes fill the list of the main dialog. With an empty vector the list has no
        // selection, which a script sees as #-1.
        caps.screenModes = modes;
        g_pD3D = gfx::Adapter::OpenNull(caps);
        g_JoystickMgr.Init(plat::WindowHandle::None);
        // The script has to be set before RunLauncher, because without one the launcher asks
        // nothing and the game starts as it is.
        plat::SetDialogScript(szScript);
        RunLauncher(plat::WindowHandle::None);
    }
};

// The video dialog comes first, and OK there opens the main dialog.
TEST_F(LauncherTest, EveryWayThroughTheDialogsRewritesTheConfigurationAsItsFixture) {
    const std::string sConfig = ReadFixture("px.cfg");
    // In the scripts 135 is the video dialog and 130 the main one, where 1007 lists the modes,
    // 1010 the steering, 1001 is Start, 1000 Exit and 1002 leads back to the video settings. A
    // dialog whose steps do not close it takes its default button, so "dialog 135; dialog 130"
    // passes the first with OK. In the windowed case with 1002, the choice of 1280x720 is dropped:
    // the window's own 800x600 is selected when the main dialog returns, whereas Start keeps the
    // chosen mode.
    const struct {
        const char *szName;
        const char *szAddedLines;
        std::vector<gfx::Size> modes;
        const char *szScript;
        const char *szExpected; // null: as it was
        // Expected in g_bLauncherCancelled: true for Exit, Escape and the close box, false after
        // Start.
        bool bCancelled;
    } cases[] = {
        {"Start opens on the configured mode and takes another", "", OFFERED_MODES,
         "dialog 135; dialog 130; expect-selected 1007 1024x768; select 1007 1280x720; click 1001",
         "start_1280x720.cfg", false},
        {"an empty script presses Start", "", OFFERED_MODES, "", "start_same_mode.cfg", false},
        {"Exit", "", OFFERED_MODES, "dialog 135; dialog 130; select 1007 1280x720; click 1000",
         nullptr, true},
        {"Escape is Exit", "", OFFERED_MODES, "dialog 135; dialog 130; cancel", nullptr, true},
        {"the close box is Exit", "", OFFERED_MODES, "dialog 135; dialog 130; close", nullptr,
         true},
        {"a window saves its own size on the way to the video settings", "Windowed 1\n",
         OFFERED_MODES,
         "dialog 135; dialog 130; select 1007 1280x720; click 1002; dialog 135; close;"
         "dialog 130; expect-selected 1007 800x600; click 1000",
         "video_windowed.cfg", true},
        {"a window's Start saves the mode chosen", "Windowed 1\n", OFFERED_MODES,
         "dialog 135; dialog 130; select 1007 1280x720; click 1001", "start_windowed.cfg", false},
        {"steering beyond the controllers is the keyboard", "steering 3\n", OFFERED_MODES,
         "dialog 135; dialog 130; expect-selected 1010 #0; click 1001", "steering_reset.cfg",
         false},
        {"with no mode offered the size stays",
         "",
         {},
         "dialog 135; dialog 130; expect-selected 1007 #-1; click 1001",
         "start_same_mode.cfg",
         false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        // Back to the defaults, so that a line such as "Windowed 1" from one case does not last
        // into the next.
        g_Config = {};
        WriteFile(CONFIG_FILE, sConfig + test.szAddedLines);
        Run(test.szScript, test.modes);

        // Without a fixture the file must equal what was written above, byte for byte. This is how
        // the Exit cases show that the selected 1280x720 was not saved.
        const std::string sExpected =
            test.szExpected ? ReadFixture(test.szExpected) : sConfig + test.szAddedLines;
        EXPECT_EQ(ReadFile(CONFIG_FILE), sExpected);
        // The backup is there only while the file is rewritten, so a finished run must leave none
        // behind.
        EXPECT_FALSE(FileExists("px.bak"));
        EXPECT_EQ(g_bLauncherCancelled, test.bCancelled);
        // Run calls Init again for the next case. After the last case the destructor releases a
        // second time, so Release has to bear two calls in a row.
        g_JoystickMgr.Release();
    }
}

TEST_F(LauncherTest, AConfigurationFileThatIsMissingIncompleteOrCannotBeBackedUp) {
    // Start with no "px.cfg" at all: the choice cannot be kept, and the launcher must say so in
    // the console log and not create the file.
    Run("dialog 135; dialog 130; select 1007 1280x720; click 1001");
    EXPECT_FALSE(FileExists(CONFIG_FILE));
    EXPECT_FALSE(FileExists("px.bak"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("There is no px.cfg to keep the launcher's choice in."));

    // Lines that are not there are added, so the choice lasts.
    WriteFile(CONFIG_FILE, "StartMenu 1\n");
    Run("dialog 135; dialog 130; select 1007 1280x720; click 1001");
    // The existing line stays first and the three missing ones follow it. "steering 0" is written
    // although the script never touched the steering.
    EXPECT_EQ(ReadFile(CONFIG_FILE),
              "StartMenu 1\nScreenWidth 1280\nScreenHeight 720\nsteering 0\n");

    // Without its backup the file is not touched.
    WriteFile(CONFIG_FILE, "StartMenu 1\n");
    // A directory with the backup's name makes the copy fail, which stands for any failure to
    // write the backup.
    plat::MakeDirectory("px.bak");
    Run("dialog 135; dialog 130; select 1007 1280x720; click 1001");
    EXPECT_EQ(ReadFile(CONFIG_FILE), "StartMenu 1\n");
    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot copy px.cfg to px.bak; it stays as it was."));
}

TEST_F(LauncherTest, OnceTheVideoSettingsAreSavedTheMainDialogComesFirst) {
    WriteFile(CONFIG_FILE, ReadFixture("px.cfg"));
    // Control 1045 is the option for floating leaves. The main dialog is then left with Exit, so
    // the video settings have to be saved by OK in their own dialog and not by Start.
    Run("dialog 135; check 1045 0; dialog 130; click 1000");
    // With the defaults back, DrawDust is true in memory, so the false expected below has to come
    // from the saved file.
    g_Config = {};
    RunAfterEarlierRun("dialog 130; expect-selected 1007 1024x768; click 1000");
    EXPECT_FALSE(g_Config.DrawDust);
}

TEST_F(LauncherTest, TheDialogsShowTheirTextsAndTheStateOfTheOptions) {
    WriteFile(CONFIG_FILE, ReadFixture("px.cfg"));
    // Has to exist before Run, whose Init of the joystick manager looks for controllers.
    plat::VirtualJoystick wheel({.szName = "Kierownica"});
    // Both dialogs dump into the same file, so one fixture covers them.
    Run("dialog 135; dump launcher_dump.txt; dialog 130; dump launcher_dump.txt; click 1000");
    EXPECT_EQ(ReadFile("launcher_dump.txt"), ReadFixture("dump.txt"));
}

// Each case starts on the defaults and changes what it names in the video dialog.
TEST_F(LauncherTest, TheVideoDialogSetsItsOptionsAndClearsWhatDependsOnThem) {
    // Gathers options that are spread over g_Config and g_VideoOptions. The defaulted comparison
    // covers each member, so a case also fails when an option it does not name has changed.
    struct strOptions {
        bool bShadows, bAnimatedShadows, bLightShadows, bShadowsPS30, bPostprocessing, bDust;
        int iShadowQuality, iWorldTextureQuality, iModelTextureQuality;
        bool operator==(const strOptions &) const = default;
    };
    // What the dialog must leave when nothing is touched: the six switches on and the three
    // qualities at 0.
    const strOptions DEFAULTS = {true, true, true, true, true, true, 0, 0, 0};
    // Numbers belong to their dialog: 1007 is the shadow quality here, not the list of modes.
    // Switching shadows off (1021) also clears animated, light and PS30 shadows, and switching
    // them on again does not bring these back: two clicks on 1021 give true, false, false, false.
    // Pixel shader 2.0 disables and clears shadows and post-processing but leaves the dust alone.
    // List entries are chosen by text or by index from zero, so "Niska" and #2 are the same entry
    // of 1007.
    const struct {
        const char *szName;
        bool bForcePS20;
        const char *szSteps;
        strOptions expected;
    } cases[] = {
        {"nothing changed", false,
         "expect-enabled 1024 1; expect-enabled 1007 1; expect-enabled 1022 0;"
         "expect-checked 1022 0",
         DEFAULTS},
        {"no shadows, so none of theirs",
         false,
         "check 1021 0; expect-enabled 1024 0; expect-enabled 1007 0; expect-checked 1024 0",
         {false, false, false, false, true, true, 0, 0, 0}},
        {"shadows back on leave the others off",
         false,
         "click 1021; click 1021",
         {true, false, false, false, true, true, 0, 0, 0}},
        {"no animated shadows",
         false,
         "check 1024 0",
         {true, false, true, true, true, true, 0, 0, 0}},
        {"no post-processing",
         false,
         "check 1040 0",
         {true, true, true, true, false, true, 0, 0, 0}},
        {"no floating leaves",
         false,
         "check 1045 0",
         {true, true, true, true, true, false, 0, 0, 0}},
        {"the three qualities",
         false,
         "select 1007 Niska; select 1009 #1; select 1008 #2; expect-selected 1007 #2",
         {true, true, true, true, true, true, 2, 1, 2}},
        {"pixel shader 2.0 only",
         true,
         "expect-enabled 1021 0; expect-enabled 1040 0; expect-checked 1021 0",
         {false, false, false, false, false, true, 0, 0, 0}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        g_Config = {};
        g_VideoOptions = {};
        g_VideoOptions.ForcePS20 = test.bForcePS20;
        // Both start as true, so the check that they are false afterwards proves that the dialog
        // clears them.
        g_VideoOptions.DrawHDR = true;
        g_VideoOptions.DrawDepthOfField = true;
        // Control 1 is OK. It ends each script, so the case itself holds only the steps that
        // matter to it.
        plat::SetDialogScript((std::string(test.szSteps) + "; click 1").c_str());
        RunVideoDialog(plat::WindowHandle::None);
        EXPECT_TRUE(g_bShowMainDialog);

        // The values have to stand in the order of the members of strOptions; two neighbouring
        // flags in the wrong order would still compile.
        const strOptions options = {g_Config.DrawShadows,
                                    g_Config.DrawAnimatedShadows,
                                    g_VideoOptions.DrawLightShadows,
                                    g_VideoOptions.DrawShadowsPS30,
                                    g_Config.EnablePostprocessing,
                                    g_Config.DrawDust,
                                    g_VideoOptions.ShadowQuality,
                                    g_VideoOptions.WorldTextureQuality,
                                    g_Config.ModelTextureQuality};
        EXPECT_TRUE(options == test.expected);
        EXPECT_FALSE(g_VideoOptions.DrawHDR || g_VideoOptions.DrawDepthOfField);
        EXPECT_TRUE(g_VideoOptions.VideoSpare1);
        g_JoystickMgr.Release();
    }
}

TEST_F(LauncherTest, WithoutAScreenOrAScriptTheGameStartsAsItIsAndNothingIsSaved) {
    WriteFile(CONFIG_FILE, ReadFixture("px.cfg") + "steering 3\n");
    g_Console.ExecFile(CONFIG_FILE);
    // No script is set in this test, so the launcher has nobody to answer its dialogs.
    g_pD3D = gfx::Adapter::OpenNull();
    RunLauncher(plat::WindowHandle::None);

    EXPECT_FALSE(g_bLauncherCancelled);
    // The steering is put right in memory only: 3 becomes 0 because there is no such controller,
    // while the file keeps "steering 3".
    EXPECT_EQ(g_Config.steering, 0);
    EXPECT_EQ(ReadFile(CONFIG_FILE), ReadFixture("px.cfg") + "steering 3\n");
    EXPECT_FALSE(FileExists(KEYS_FILE));
    EXPECT_FALSE(FileExists(VIDEO_CONFIG_FILE));

    // Settings saved before are read all the same.
    g_Config.DrawDust = false;
    // Saves false and then sets true in memory, so that only reading the file can bring false
    // back. An ASSERT, as the rest proves nothing without the file.
    ASSERT_TRUE(g_D3DMain.SaveVideoConfig());
    g_Config.DrawDust = true;
    RunLauncher(plat::WindowHandle::None);
    EXPECT_FALSE(g_Config.DrawDust);
}

// So that a script run by hand, or by a test of the whole program, cannot pass by mistake.
TEST_F(LauncherTest, AScriptThatCannotBeFollowedEndsTheProcessWithItsOwnCode) {
    WriteFile(CONFIG_FILE, ReadFixture("px.cfg"));
    // Steps are counted from 1 with "dialog 135" as the first, hence "step 2" in the messages. The
    // second case fails because Run removes the saved video settings, so dialog 135 opens before
    // 130.
    const struct {
        const char *szScript;
        const char *szMessage;
    } cases[] = {
        {"dialog 135; expect-checked 1021 0", "step 2: expect-checked 1021 0: found 1"},
        {"dialog 130", "dialog 135 opened where the script has steps for dialog 130"},
        {"dialog 135; click 1022", "step 2: control 1022 is disabled"},
        {"dialog 135; dialog 130; select 1007 1600x900", "the list has no entry 1600x900"},
        {"dialog 135; press 1", "unknown step \"press\""},
    };
    for (const auto &test : cases) {
        // The run takes place in a child process, whose exit code and standard error are checked,
        // so the failure does not end the test program and the child's globals are lost with it.
        EXPECT_EXIT(Run(test.szScript), testing::ExitedWithCode(plat::DIALOG_SCRIPT_FAILED),
                    HasSubstr(test.szMessage))
            << test.szScript;
    }
}

using LauncherRunTest = ApplicationTest;

// The dialogs' own quit messages must not reach the main loop.
TEST_F(LauncherRunTest, AfterStartTheMainLoopRunsAndAfterExitTheRunEndsWithZero) {
    // The empty script lets both dialogs take their default button, OK and then Start.
    plat::SetDialogScript("");
    Start();
    EXPECT_TRUE(g_D3DMain.m_bCreated);
    // True means that no quit message was waiting, although two dialogs have just closed.
    EXPECT_TRUE(HandleMessages());
    Finish();

    // The video settings were saved by the first run.
    plat::SetDialogScript("dialog 130; click 1000");
    // Exit has to return from WinMain before the renderer is created, which the next check
    // confirms.
    EXPECT_EQ(WinMain(), 0);
    EXPECT_FALSE(g_D3DMain.m_bCreated);
    EXPECT_THAT(ConsoleLog(), testing::Not(HasSubstr("good bye")));
    // This fixture does not derive from LauncherTest, whose destructor would clear the script.
    plat::SetDialogScript(nullptr);
}

} // namespace
