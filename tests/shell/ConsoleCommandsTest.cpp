/*
 * Runs console commands, singly or as script files, and reads the outcome back from the global
 * objects they change: configuration, camera, environment, post-process and engine. Three tables
 * tie option names to live configuration fields, so one loop can check defaults and number
 * conversion. The other tests write a script through Exec and compare state and log text
 * afterwards. Since this state is global, the fixture's destructor clears the world and the
 * managers, and within a test each script starts from what the previous one left.
 */
#include "shell/ConsoleCommands.h"

#include <climits>

#include "render/Camera.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "tests/support/EngineData.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "world/ActionParams.h"
#include "world/Engine.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One option under test. value is a reference into g_Config, so it shows what a command has just
// written, while initial is a separate copy of the expected default.
template <typename T>
struct strValue {
    std::string sName;
    const T &value;
    T initial;
};

// The field name is also turned into the command text, so both come from one word: VALUE(sound,
// true) gives { "sound", g_Config.sound, true }.
#define VALUE(name, initial)                                                                       \
    { #name, g_Config.name, initial }

// Every switch is run once with a text that gives true and once with one that gives false.
// Whatever its default, one of the two runs has to change it, so a command that does nothing is
// noticed.
const strValue<bool> SWITCHES[] = {
    VALUE(Windowed, false),
    VALUE(UseLod, true),
    VALUE(UseOPT, true),
    VALUE(UsePVS, true),
    VALUE(DrawMultitextures, true),
    VALUE(DrawTextures, true),
    VALUE(DrawCharacterTextures, true),
    VALUE(DrawAmbientLitObjects, true),
    VALUE(DrawSkylightLitObjects, true),
    VALUE(DrawDetail, true),
    VALUE(DrawTransparent, true),
    VALUE(DrawModels, true),
    VALUE(DrawWater, true),
    VALUE(DrawSky, true),
    VALUE(PrintPolygonCount, false),
    VALUE(DrawShadows, true),
    VALUE(DrawAnimatedShadows, true),
    VALUE(SimpleRender, false),
    VALUE(DrawNotImportant, true),
    VALUE(DrawGrass, true),
    VALUE(DrawDust, true),
    VALUE(DrawPostprocess, true),
    VALUE(WireFrame, false),
    VALUE(AOEnable, true),
    VALUE(AODrawSurface, false),
    VALUE(HDRMeasureLuminance, true),
    VALUE(AORenderScene, true),
    VALUE(DrawPhysics, false),
    VALUE(RecalculateOccluders, true),
    VALUE(RecalculateCamera, true),
    VALUE(RecalculateSkyShadow, true),
    VALUE(RecalculateSkyLightEveryFrame, false),
    VALUE(UseSkyLight, true),
    VALUE(mucha, false),
    VALUE(RaportUndefinedTextures, false),
    VALUE(RaportDoubleTextures, false),
    VALUE(raporttextures, false),
    VALUE(extractusedtextures, false),
    VALUE(raportsubsets, false),
    VALUE(raporttechs, false),
    VALUE(DrawProjectors, true),
    VALUE(PrintShakeScreenDistance, false),
    VALUE(DrawStickMarkers, false),
    VALUE(RaportVariables, false),
    VALUE(LoadOneLevelTextureOnly, false),
    VALUE(WideScreen, false),
    VALUE(AddFX, true),
    VALUE(DrawFX, true),
    VALUE(DrawSprites, true),
    VALUE(UpdateBezier, true),
    VALUE(UpdateObjects, true),
    VALUE(UpdateObjectsLoop, true),
    VALUE(UpdateModels, true),
    VALUE(DebugPerformance, false),
    VALUE(DebugVM, false),
    VALUE(DrawFPS, false),
    VALUE(sound, true),
    VALUE(StartMenu, false),
    VALUE(EnableAntialiasing, false),
    VALUE(developer, false),
    VALUE(God, false),
    VALUE(Demo, false),
    VALUE(UpdatePostacMgr, true),
    VALUE(DrawWorld, false),
    VALUE(DebugCharacters, false),
    VALUE(DebugHeroLights, false),
    VALUE(loadmodels, false),
    VALUE(DrawTranslucent, false),
    VALUE(DrawCharacterPaths, false),
    VALUE(DrawPaths, false),
    VALUE(DrawLights, false),
    VALUE(DrawCameraCoordinates, false),
    VALUE(DrawCompass, false),
};

// No default here is 7, the value the test sets; a new entry with that default would pass even if
// its command did nothing.
const strValue<int> INTEGERS[] = {
    VALUE(numconsolelines, 5),    VALUE(steering, 0),
    VALUE(OstatniaTrasa, 0),      VALUE(Disable, 0),
    VALUE(Difficulty, 1),         VALUE(DebugLights, 0),
    VALUE(NumApprovedLights, 30), VALUE(screenwidth, 640),
    VALUE(screenheight, 480),     VALUE(Debug, 0),
    VALUE(SystemDebug, 0),
};

// Defaults are compared exactly, so each must be the same float literal as the field's, suffix
// included. None may be 7.25, the value the test sets.
const strValue<float> FLOATS[] = {
    VALUE(ASDist, 5.0f),        VALUE(ASLim, 0.8f),
    VALUE(Desaturacja, 0.0f),   VALUE(HDRTargetLuminance, 0.5f),
    VALUE(HDRSpeed, 0.1f),      VALUE(SkinmeshLightCoef, 1.0f),
    VALUE(SkyLightPower, 1.0f), VALUE(LightPowerMultiplier, 1.0f),
    VALUE(SkinMeshSpeed, 1.0f), VALUE(GlobalTimeSpeed, 1.0f),
    VALUE(MuchaSpeed, 640.0f),  VALUE(CorpseDisappearTime, 300.0f),
};

class ConsoleCommandsTest : public SandboxTest {
protected:
    // The body runs before m_Game and the SandboxTest base are destroyed, so the objects and
    // managers are cleared while both still exist.
    ~ConsoleCommandsTest() override {
        g_Engine.DeleteWorldObjects(true);
        ResetManagers();
    }

    // Writes the script and runs it at once. The path matters, because a script named like the
    // configuration file is treated differently by runworld. No newline is added, so a last line
    // without one must run as well.
    static void Exec(std::string_view lines, const char *szPath = "script.txt") {
        WriteFile(szPath, lines);
        g_Console.ExecFile(szPath);
    }

    // Checks each entry in turn: default first, then the value after the command "name text".
    // expected is what the text converts to, not the text itself. The last entry's value stays set
    // on return.
    template <typename T, size_t N>
    static void ExpectSettable(const strValue<T> (&values)[N], const char *szText, T expected) {
        for (const auto &[sName, value, initial] : values) {
            // Assignment overwrites the object in place, so the references in the tables stay
            // bound and see the defaults again. Without it, the second pass over SWITCHES would
            // start from values set by the first.
            g_Config = {};
            EXPECT_EQ(value, initial) << sName;
            g_Console.ExecCommand((sName + ' ' + szText).c_str());
            EXPECT_EQ(value, expected) << sName << ' ' << szText;
        }
    }

    // The mesh file has to exist before the object that names it is created. The engine keeps the
    // object; the caller gets a handle, and the fixture's destructor deletes what is left.
    static HOBJECT AddMesh(const char *szFile, uint32_t dwFlags = 0, const DV &vPos = {}) {
        WriteTestMesh(szFile);
        return g_Engine.CreateObject(OT_MESH, szFile, dwFlags, 0, &vPos, nullptr);
    }

    GameStandIn m_Game;
};

// Switches and integers drop the fraction: "0.9" becomes 0 and so false, "7.9" becomes 7, and "-2"
// is true because it is not zero. Floats keep the fraction. The empty error log shows that no
// command complained.
TEST_F(ConsoleCommandsTest, EverySwitchAndNumberHasItsDefaultAndTakesAValue) {
    ExpectSettable(SWITCHES, "-2", true);
    ExpectSettable(SWITCHES, "0.9", false);
    ExpectSettable(INTEGERS, "7.9", 7);
    ExpectSettable(FLOATS, "7.25", 7.25f);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ConsoleCommandsTest, AFileSetsValuesAndThenTheScreenSize) {
    // The key file must be in place before Init, as the script's >Width is replaced by the text
    // stored under that key, 2048.
    WriteFile(TEXT_KEYS_FILE, ">Width 2048");
    g_TextMgr.Init();
    // CR LF, a lone CR and a lone LF each end a line, an empty line is skipped, and a tab
    // separates name and value like a space. Case does not matter, and the text after 2.5 is
    // ignored. A name that is no command becomes a console variable.
    Exec("SCREENWIDTH\t>Width  \r\n\r\nscreenheight 384\rOwnName 2.5 m\n  Debug 3");

    // The scales follow from the new size without a separate call: 2048 / 1024 = 2 and 384 / 768 =
    // 0.5.
    EXPECT_EQ(g_Config.sx, 2.0f);
    EXPECT_EQ(g_Config.sy, 0.5f);
    EXPECT_EQ(g_Console.GetVariable("ownname"), 2.5f);
    EXPECT_EQ(g_Config.Debug, 0) << "an indented line has no name";
    EXPECT_EQ(ConsoleLog(), "");

    // In a window the size is 800 x 600 whatever was asked for. The width comes after Windowed and
    // still loses, so the size is settled once the whole file has been read.
    Exec("Windowed 1\nscreenwidth 1920");
    EXPECT_EQ(g_Config.screenwidth, 800);
    EXPECT_EQ(g_Config.screenheight, 600);
    EXPECT_EQ(g_Config.sx, 800.0f / 1024.0f);
}

TEST_F(ConsoleCommandsTest, BadInputIsReportedAndTheRestStillRuns) {
    testing::internal::CaptureStderr();
    // The test has not created this file. Running it must report the name on stderr and leave the
    // default width alone.
    g_Console.ExecFile(CONFIG_FILE);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("px.cfg"));
    EXPECT_EQ(g_Config.screenwidth, 640);

    const std::string sLongName(200, 'n');
    // If the reader cut the second line after 257 characters, the next piece would begin with "God
    // 1" and run as a command. The whole line has to be skipped, and the lines after it must still
    // run.
    Exec("MuchaSpeed fast\n" + std::string(257, 'x') + "God 1" + std::string(10'000, ' ') + '\n' +
         sLongName + " 1\n" + sLongName + " 2\nDebug 3");

    // Text that is no number is reported and also stored as 0; the default of 640 is not kept.
    EXPECT_EQ(g_Config.MuchaSpeed, 0.0f);
    EXPECT_FALSE(g_Config.God) << "the tail of a long line is no command";
    // Both lines must reach the same variable, so a name of 200 characters has to be found again
    // and not added twice.
    EXPECT_EQ(g_Console.GetVariable(sLongName.c_str()), 2.0f);
    EXPECT_EQ(g_Config.Debug, 3);
    EXPECT_THAT(ConsoleLog(), AllOf(HasSubstr("MuchaSpeed: \"fast\" is not a number"),
                                    HasSubstr("Line too long")));
}

TEST_F(ConsoleCommandsTest, FreedValuesLeaveTheTrackerBalanced) {
    g_Config.SystemDebug = 1;
    g_Console.SetVariable("a", 1.0f);
    g_Console.SetVariable("A", 2.0f);
    // "a" and "A" are one variable: the second call replaces the value, so a single allocation is
    // on record under this label.
    EXPECT_EQ(g_Debug.GetAllocationCount("zmienna konsoli"), 1);

    g_Console.FreeVariables();
    EXPECT_EQ(g_Console.FindVariable("a"), nullptr);
    EXPECT_EQ(g_Debug.GetTotalAllocationCount(), 0);
}

// From the configuration file, recognised in capitals too, the name is only remembered. From
// another script it is also handed to the engine as the world to start.
TEST_F(ConsoleCommandsTest, RunWorldStartsAWorldOnlyOutsideTheConfigurationFile) {
    Exec("runworld worlds\\a.w", "PX.CFG");
    EXPECT_STREQ(g_Config.runworld, "worlds\\a.w");
    EXPECT_STREQ(g_Engine.m_WorldToStart, "");

    // The second name, 80 characters long, is refused as a whole: both places keep b.w instead of
    // a shortened name.
    Exec("runworld worlds\\b.w\nrunworld " + std::string(80, 'w'));
    EXPECT_STREQ(g_Config.runworld, "worlds\\b.w");
    EXPECT_STREQ(g_Engine.m_WorldToStart, "worlds\\b.w");
    EXPECT_THAT(ErrorLog(), HasSubstr("runworld: the name is too long"));
}

TEST_F(ConsoleCommandsTest, ColoursAreSetWholeOrByChannel) {
    // The rows build on each other and must run in this order. 10 20 30 is 0x0a141e; setting red
    // to 1 gives 0x01141e, then green 2 gives 0x01021e and blue 3 gives 0x010203, which shows that
    // a channel command leaves the other two alone.
    const std::pair<const char *, uint32_t> cases[] = {
        {"Fog 10 20 30\nambient 10 20 30\nSkyLight 10 20 30", 0x0a141e},
        {"fogr 1\nambientr 1\nskylightr 1", 0x01141e},
        {"fogg 2\nambientg 2\nskylightg 2", 0x01021e},
        {"fogb 3\nambientb 3\nskylightb 3", 0x010203},
    };
    for (const auto &[szLines, dwExpected] : cases) {
        Exec(szLines);
        uint32_t dwFog = 0;
        uint32_t dwSkyLight = 0;
        DV vAmbient;
        g_Environment.GetFogColor(&dwFog, 0);
        g_Environment.GetSkyLightColor(&dwSkyLight);
        g_Environment.GetAmbientR(&vAmbient.x, 0);
        g_Environment.GetAmbientG(&vAmbient.y, 0);
        g_Environment.GetAmbientB(&vAmbient.z, 0);
        EXPECT_THAT((std::array{dwFog, dwSkyLight, VectorToColor(&vAmbient, false)}),
                    testing::Each(dwExpected))
            << szLines;
        // The line was used up by the command, so no console variable called Fog came into being
        // and the lookup gives 0.
        EXPECT_EQ(g_Console.GetVariable("Fog"), 0.0f);
    }
}

TEST_F(ConsoleCommandsTest, PairedValuesUseEachOther) {
    // Each pair is set by two commands that may come in either order or alone. With rotation 90
    // and no pitch yet, the sky light points along +x. Rotation 180 with pitch 30 gives (0, -sin
    // 30, -cos 30).
    Exec("BloomCone 3\nSkyLightRotation 90\nLensFlareRotation 180\nLensFlarePitch 30");
    EXPECT_EQ(g_PostProcess.m_fBloomPower, 0.0f);
    EXPECT_LT(plat::Distance(g_Environment.GetSkyLightDirection(), {1, 0, 0}), 1e-5f);
    EXPECT_LT(plat::Distance(g_Environment.GetLensFlareDirection(), {0, -0.5f, -0.866f}), 1e-3f);

    // The pitch is combined with the rotation of 90 from the first script: (cos 30, -sin 30, 0) =
    // (0.866, -0.5, 0). The expected numbers are rounded to three digits, hence the wider
    // tolerance.
    Exec("BloomPower 4\nSkyLightPitch 30");
    EXPECT_EQ(g_PostProcess.m_fBloomCone, 3.0f);
    EXPECT_EQ(g_PostProcess.m_fBloomPower, 4.0f);
    EXPECT_LT(plat::Distance(g_Environment.GetSkyLightDirection(), {0.866f, -0.5f, 0}), 1e-3f);
}

TEST_F(ConsoleCommandsTest, SettersReachTheirOwners) {
    // Gamma comes before the channel commands: it gives 1.25 to the channels, then GammaR and
    // GammaB replace two of them and green keeps 1.25.
    Exec("FOV 1.5\nfarz 500\nGamma 1.25\nGammaR 0.75\nGammaB 1.5\nAODepth 7\nAOIntensity 2\n"
         "DrawFog 1\nfogfar 90\nfognear 9\ngimme 500");
    float fFar = 0.0f;
    float fNear = 0.0f;
    g_Environment.GetFogFar(&fFar, 0);
    g_Environment.GetFogNear(&fNear, 0);

    // AODepth is stored as the sample radius unchanged, while AOIntensity is multiplied by 1000,
    // so 2 becomes 2000.
    EXPECT_THAT((std::array{g_Camera.GetFOV(), g_Camera.GetFarZ(), g_PostProcess.m_fAOSampleRadius,
                            g_PostProcess.m_fAODistanceScale, fFar, fNear}),
                ElementsAre(1.5f, 500.0f, 7.0f, 2000.0f, 90.0f, 9.0f));
    EXPECT_EQ(g_Camera.GetChannelGammas(), (DV{0.75f, 1.25f, 1.5f}));
    EXPECT_TRUE(g_Environment.IsFogOn());
    EXPECT_EQ(m_Game.m_iMoney, 500);

    // The profile's sum is the game's (tests/game/ProfileMgrTest.cpp); the number is the console's.
    m_Game.m_iMoney = 0;
    // The number does not fit an int and must stop at the largest one instead of wrapping round.
    Exec("gimme 99999999999");
    EXPECT_EQ(m_Game.m_iMoney, INT_MAX);
}

TEST_F(ConsoleCommandsTest, DeleteCommandsMarkAndCount) {
    const HOBJECT hWindow = AddMesh("prefabs\\Barn_WINDOWS.x");
    const HOBJECT hWeed = AddMesh("prefabs\\weed.x", FLAG_NOT_IMPORTANT);

    // An argument of 0 does nothing and prints nothing, which is why the log below has just two
    // lines. The weed must survive DeleteWindows 1.
    Exec("DeleteWindows 0\nDeleteNotImportant 0\nDeleteWindows 1");
    // The commands only mark the object, so its handle can still be read here.
    EXPECT_TRUE(hWindow->m_bDeleteAtFrameEnd);
    EXPECT_FALSE(hWeed->m_bDeleteAtFrameEnd);
    // "WINDOWS" is matched regardless of case, yet the stored file name must keep its capitals.
    EXPECT_STREQ(hWindow->m_pParams->m_szFileName, "prefabs\\Barn_WINDOWS.x");

    Exec("DeleteNotImportant 1");
    EXPECT_TRUE(hWeed->m_bDeleteAtFrameEnd);
    EXPECT_EQ(ConsoleLog(), "Deleted windows: 1\nDeleted NotImportant: 1\n");
}

TEST_F(ConsoleCommandsTest, SectorsHideAndShow) {
    const HOBJECT hMesh = AddMesh("a.x");
    hMesh->m_bySector = 255;
    // The rows act on one mesh in sequence. It is hidden again before "SectorShow 3", so showing
    // another sector has something to get wrong, and SectorShowAll then finds it hidden.
    const std::pair<const char *, bool> cases[] = {{"SectorHide 255", true},
                                                   {"SectorShow 255", false},
                                                   {"SectorHide 255", true},
                                                   {"SectorShow 3", true},
                                                   {"SectorShowAll", false}};
    for (const auto &[szLine, bHidden] : cases) {
        g_Console.ExecCommand(szLine);
        EXPECT_EQ(hMesh->m_bSectorHidden, bHidden) << szLine;
    }
}

TEST_F(ConsoleCommandsTest, ActionAndWipeOutActAndEndTheInterpretation) {
    // A million units away, far outside the 5000 given to WipeOut, while the bell at the origin is
    // well inside.
    const HOBJECT hFar = AddMesh("far.x", 0, {1e6f, 0.0f, 0.0f});
    const HOBJECT hBell = AddMesh("bell.x");
    // Action looks the object up by this name, not by its mesh file.
    CopyCut(hBell->m_pParams->m_szName, "bell");
    strActionParams action;
    action.action_general_opt.bOn = true;
    CopyCut(action.action_console_print, "ding");
    g_Engine.SetActionParams(hBell, &action);

    // A variable set directly may share a command's name; the script must leave its value alone.
    g_Console.SetVariable("Fog", 5.0f);
    Exec("Action bell\nWipeOut 5000\nrunworld a.w");
    EXPECT_THAT(ConsoleLog(), testing::StartsWith("ding\n"));
    // Unlike the delete commands above, WipeOut removes the object at once, not at the end of the
    // frame.
    EXPECT_FALSE(IsLive(hFar));
    EXPECT_TRUE(IsLive(hBell));
    EXPECT_EQ(g_Console.GetVariable("Fog"), 5.0f);
}

} // namespace
