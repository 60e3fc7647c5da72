/*
 * Runs small scripts in a started world and compares the variables and console log they leave with
 * expected text. Start writes a script and its world, loads the script, starts the world and
 * switches scripts on; RunFrames then moves the clock, the frame number and g_GameAI forward
 * together. Actions mostly report by raising an int by different amounts, so the final number
 * tells which of them ran. Other tests call g_GameAI directly to run actions by name or to change
 * variables and objects.
 */
#include "world/GameAI.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "render/Camera.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "tests/world/ScriptDump.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Scripts in the tests spell this path out in their level lines; the two must name the same world,
// or no record is chosen and no action runs.
constexpr const char *WORLD = "worlds\\a.w";
constexpr double FRAME_TIME = 0.25; // exact in binary, so counters add up to whole numbers

class GameAITest : public RunningEngineTest {
protected:
    GameAITest() { m_Game.PlayLevelScripts(); }

    // Reads the script as the only one, and starts the world it is for.
    void Start(const std::string &sScript, const std::string &sWorld = "light\nname lamp\n") {
        WriteFile("scripts\\ai\\test.txt", sScript);
        WriteFile(WORLD, sWorld);
        // The scripts must be loaded before the world starts, because the start picks the level
        // record that belongs to the world. Load replaces the earlier scripts, so a test may call
        // Start repeatedly.
        g_GameAI.Load();
        ASSERT_TRUE(g_Engine.StartWorld(WORLD));
        m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
        g_GameAI.m_bActive = true;
    }

    // The frame time has to be updated before Update, which adds it to the counters. The frame
    // number also rises first: after setting m_dwFrame to N, the first Update sees N + 1.
    void RunFrames(int iFrames) {
        for (int i = 0; i < iFrames; i++) {
            m_Clock.Advance(FRAME_TIME);
            ASSERT_TRUE(g_Engine.UpdateFrameTime());
            m_Game.m_dwFrame++;
            g_GameAI.Update();
        }
    }

    GameStandIn m_Game;
};

// The dump prints a number only when it isn't 0 and the word set only for a set variable, so int n
// alone means that nothing raised it.
struct strEvalCase {
    const char *szName;
    std::string sScript; // after the level line
    int iFrames;
    std::string sVariables; // newest first
};

TEST_F(GameAITest, ActionsRunTheirChainsFrameByFrame) {
    // Counters grow before the actions run, and comparisons are strict. After 20 frames t is 20 *
    // 0.25 = 5, which does not pass 5; frame 21 makes it 5.25. In the restart case t passes 0.5 in
    // frame 3 at 0.75 and goes back to 0. Action c, being older, runs later in that frame and
    // counts 1, then 2 in frame 4, where t is 0.25. In the newest-first case the test sees n as 0,
    // 1, 2 and 3, so only the last is a hit.
    const strEvalCase CASES[] = {
        {"an action every frame, a once action once, an editor action never",
         "int every\nint once\nint ed\n"
         "level worlds\\a.w\naction e\ninc every\naction_once o\ninc once\n"
         "editor_action d\ninc ed\n",
         3, "int ed\nint once 1\nint every 3\n"},
        {"an action_once that fails stays due",
         "int n\nbool b\nlevel worlds\\a.w\naction_once later\nset b\naction_once o\nif b\ninc n\n",
         3, "bool b set\nint n 1\n"},
        {"a missing counter makes no test; a missing bool fails",
         "int a\nint b\nlevel worlds\\a.w\naction x\nif_counter_greater 5 none\ninc a\n"
         "action y\nif none\ninc b\naction z\nifnot none\ninc b\n",
         2, "int b\nint a 2\n"},
        {"a counter passes 5 s only after 5 s",
         "counter t\nbool late\nlevel worlds\\a.w\n"
         "action_once when\nif_counter_greater 5 t\nset late\n",
         20, "bool late\ncounter t 5\n"},
        {"... and in the frame after",
         "counter t\nbool late\nlevel worlds\\a.w\n"
         "action_once when\nif_counter_greater 5 t\nset late\n",
         21, "bool late set\ncounter t 5.25\n"},
        {"setting a counter restarts it; if_set reads only its set byte",
         "counter t\nint n\nlevel worlds\\a.w\naction c\nif t\ninc n\n"
         "action_once r\nif_counter_less 1 t\nif_counter_greater 0.5 t\nset t\n",
         4, "int n 2\ncounter t set 0.25\n"},
        {"the newest action runs first",
         "int n\nint hits\nlevel worlds\\a.w\n"
         "action count\ninc n\naction test\nif_int_greater 2 n\ninc hits\n",
         4, "int hits 1\nint n 4\n"},
        {"an int test of 0 is no test; a missing int fails",
         "int c\nint n\nlevel worlds\\a.w\naction a\nif_int_less 0 n\ninc c\n"
         "action b\nif_int_less 5 none\ndec 3 c\n",
         2, "int n\nint c 2\n"},
        {"counts stop at the ends of an int",
         "int n\nint m\nint k\nlevel worlds\\a.w\naction a\ninc 2000000000 n\n"
         "dec 2000000000 m\ndec 2147483647 m\ndec -2147483648 k\n",
         2, "int k 2147483647\nint m -2147483648\nint n 2147483647\n"},
        {"dec takes 1 unless told more", "int n\nlevel worlds\\a.w\naction a\ndec n\ndec 2 n\n", 2,
         "int n -6\n"},
        {"unset and set of an int restart it",
         "int n\nlevel worlds\\a.w\naction a\ninc 5 n\nunset n\n"
         "inc 2 n\n",
         3, "int n 2\n"},
        {"the first letter's case tells names apart",
         "bool Gate\nlevel worlds\\a.w\naction_once t\nset gate\nset GATE\n", 1,
         "bool gate set\nbool Gate set\n"},
        {"the last declared of a name counts", "int n\nint n\nlevel worlds\\a.w\naction a\ninc n\n",
         1, "int n 1\nint n\n"},
        {"tests with no hostiles, characters or objectives",
         "int n\nlevel worlds\\a.w\naction a\nif_seen_by_hostile\ninc n\naction b\n"
         "if_hostile_blizej_niz 5\ninc n\naction c\nif_dead x\ninc n\naction d\nif_action x\n"
         "inc n\naction e\nif_hit x\ninc n\naction f\nif_player_has x\ninc n\n"
         "action g\nif_alive x\nif_objective_completed x\nifweapondrawn\ninc 10 n\n",
         1, "int n 10\n"},
        {"a distance of 1 or less is no test",
         "int n\nlevel worlds\\a.w\naction a\n"
         "if_hostile_blizej_niz 1\nif_mesh_blizej_niz 1 nothing\ninc n\n",
         1, "int n 1\n"},
    };
    for (const strEvalCase &test : CASES) {
        SCOPED_TRACE(test.szName);
        Start(test.sScript);
        RunFrames(test.iFrames);
        EXPECT_EQ(DumpVariables(), test.sVariables);
    }
}

TEST_F(GameAITest, StartLevelEndsTheChainAndAsksForTheWorld) {
    // The same inc n stands on both sides of start_level. A result of 1 shows that the chain
    // stopped there and that the second frame added nothing.
    Start("int n\nlevel worlds\\a.w\naction_once go\ninc n\nstart_level worlds\\b.w\ninc n\n");
    RunFrames(2);
    EXPECT_EQ(DumpVariables(), "int n 1\n");
    EXPECT_STREQ(g_Engine.m_WorldToStart, "worlds\\b.w");
}

TEST_F(GameAITest, NothingRunsBeforeTheScriptsAreOn) {
    // The record of the other world is the newer one, so a choice by position instead of by world
    // would add 5.
    Start("int n\nlevel worlds\\a.w\naction a\ninc n\nlevel worlds\\other.w\naction b\ninc 5 n\n");
    g_GameAI.m_bActive = false;
    RunFrames(1);
    g_GameAI.m_bActive = true;
    // RunFrames raises the number first, so the next Update sees FIRST_FRAME_OF_SCRIPTS - 1 and
    // does nothing; the one after it sees the first allowed frame.
    m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS - 2;
    RunFrames(1);
    EXPECT_EQ(DumpVariables(), "int n\n");
    RunFrames(1);
    EXPECT_EQ(DumpVariables(), "int n 1\n");
}

TEST_F(GameAITest, ActionsRunByNameFromFrame12WhateverTheirBytes) {
    // The names differ only in case and the amounts are 1 and 10, so the total tells which of the
    // two actions a call ran.
    Start("int n\nlevel worlds\\a.w\neditor_action Ed\ninc n\naction_once ed\ninc 10 n\n");
    g_GameAI.m_bActive = false;
    m_Game.m_dwFrame = FIRST_FRAME_OF_NAMED_ACTIONS - 1;
    g_GameAI.RunActionByName("ED");
    EXPECT_EQ(DumpVariables(), "int n\n");

    m_Game.m_dwFrame = FIRST_FRAME_OF_NAMED_ACTIONS;
    // Each call runs both actions, whatever the case of the name: 11 + 11 = 22. Neither the editor
    // mark, the once mark nor m_bActive holds them back, and a null name adds nothing.
    g_GameAI.RunActionByName("ED");
    g_GameAI.RunActionByName("ed");
    g_GameAI.RunActionByName(nullptr);
    EXPECT_EQ(DumpVariables(), "int n 22\n");
    // The newest step is that of action_once ed. Running it by name leaves it due for the normal
    // frame run.
    EXPECT_EQ(g_GameAI.GetCurrentLevel()->m_pFirstStep->m_bDone, 0);
}

TEST_F(GameAITest, OnceActionsStayDoneInTheNextWorld) {
    Start("int n\nbool flag\nlevel worlds\\a.w\naction_once o\ninc n\nset flag\n"
          "action every\ninc 10 n\n");
    RunFrames(1);
    EXPECT_EQ(DumpVariables(), "bool flag set\nint n 11\n");

    // Starting the world again without Load resets the variables but keeps m_bDone. The once
    // action is therefore skipped, and only the 10 of action every arrives.
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    EXPECT_EQ(DumpVariables(), "bool flag\nint n\n");
    m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
    g_GameAI.m_bActive = true;
    RunFrames(1);
    EXPECT_EQ(DumpVariables(), "bool flag\nint n 10\n");
}

TEST_F(GameAITest, TheWorldStartTakesTheNewestRecordOfItsWorld) {
    // Both records fit the world when case is ignored. Only the newest supplies settings: the
    // light multiplier becomes 3, and winter from the older one is not mixed in.
    Start("level WORLDS\\A.W\nLight_Power_Multiplier 2\nwinter\naction_once x\naction_once X\n"
          "level worlds\\a.w\nLight_Power_Multiplier 3\naction x\nsound sounds\\s.wav\n"
          "action X\nmusic SOUNDS\\M.WAV\n");
    EXPECT_STREQ(g_GameAI.GetCurrentLevel()->m_szWorld, "worlds\\a.w");
    EXPECT_STREQ(g_Config.runworld, "worlds\\a.w");
    EXPECT_EQ(g_Config.LightPowerMultiplier, 3.0f);
    EXPECT_EQ(g_GameAI.m_bWinter, 0);

    const std::string sLog = ConsoleLog();
    // Action names are compared without regard to case, also in the older record that isn't
    // chosen. A repeated name is reported, not refused.
    EXPECT_THAT(sLog, HasSubstr("Swiat: WORLDS\\A.W\nPorownuje X z x\n *** Identyczne!\n"));
    EXPECT_THAT(sLog, HasSubstr("*** Error! Repeated AI action name X\n"));

    WriteFile("worlds\\none.w", "light\n");
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\none.w"));
    EXPECT_EQ(g_GameAI.GetCurrentLevel(), nullptr);
    EXPECT_FALSE(g_GameAI.m_bActive);
    // The start switched the scripts off because no record fits. Switching them on by hand makes
    // Update meet the null current level, which it has to survive.
    g_GameAI.m_bActive = true;
    RunFrames(1);
}

TEST_F(GameAITest, AWorldNameTooLongForRunworldIsCut) {
    // The name has 7 + 100 + 2 = 109 characters. The world starts under its full name; only the
    // copy in runworld is cut, with one byte kept for the closing zero.
    const std::string sWorld = "worlds\\" + std::string(100, 'w') + ".w";
    WriteFile("scripts\\ai\\test.txt", "level " + sWorld + "\n");
    WriteFile(sWorld.c_str(), "light\n");
    g_GameAI.Load();
    ASSERT_TRUE(g_Engine.StartWorld(sWorld.c_str()));
    EXPECT_EQ(std::string(g_Config.runworld), sWorld.substr(0, MAX_RUNWORLD_NAME - 1));
}

TEST_F(GameAITest, VariablesAreMadeOnDemandAndReportedAsAsked) {
    Start("counter c\nlevel worlds\\a.w\n");
    const HOBJECT hLamp = g_Engine.FindObject("lamp", false);
    g_Config.Debug = 1;
    g_Config.RaportVariables = true;

    g_GameAI.SetVariable("made", hLamp);
    g_GameAI.UnsetVariable("unmade", nullptr);
    g_GameAI.SetVariable("wymus_muzyke", hLamp);
    g_GameAI.UnsetVariable("zabron_muzyke", nullptr);
    // An empty name, one with a leading blank and a null must not create a variable; the dump
    // below would list it.
    for (const char *szIgnored : {"", " lead", static_cast<const char *>(nullptr)}) {
        g_GameAI.SetVariable(szIgnored, hLamp);
    }
    EXPECT_EQ(DumpVariables(), "bool zabron_muzyke\nbool wymus_muzyke set\nbool unmade\n"
                               "bool made set\ncounter c\n");

    HOBJECT hSetter = nullptr;
    EXPECT_TRUE(g_GameAI.IsVariableSet("made", &hSetter));
    EXPECT_EQ(hSetter, hLamp);
    EXPECT_FALSE(g_GameAI.IsVariableSet("unmade", &hSetter));
    EXPECT_FALSE(g_GameAI.IsVariableSet("", nullptr));
    EXPECT_FALSE(g_GameAI.TestVariable(nullptr));
    // The first letter must match exactly and the rest may differ in case, so MADE misses made and
    // mADE finds it.
    EXPECT_TRUE(g_GameAI.TestVariable("MADE") == false && g_GameAI.TestVariable("mADE"));

    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("zmienna made set by lamp\nzmienna unmade unset!\n"
                                "wymus_muzyke SET by lamp\nzmienna wymus_muzyke set by lamp\n"
                                "zmienna zabron_muzyke unset!\n"));
    EXPECT_EQ(ReadLines(VARIABLES_REPORT),
              (std::vector<std::string>{"zmienna made set by lamp", "zmienna unmade unset",
                                        "zmienna wymus_muzyke set by lamp",
                                        "zmienna zabron_muzyke unset"}));

    // A reset clears the values but keeps the variables themselves, including those made on
    // demand.
    g_GameAI.ResetVariables();
    EXPECT_EQ(DumpVariables(), "bool zabron_muzyke\nbool wymus_muzyke\nbool unmade\n"
                               "bool made\ncounter c\n");
    EXPECT_FALSE(g_GameAI.IsVariableSet("made", &hSetter));
}

TEST_F(GameAITest, EveryOneOfManyVariablesIsFoundByItsName) {
    constexpr int VARIABLES = 300;
    std::string sScript;
    for (int i = 0; i < VARIABLES; i++) {
        sScript += "int vName" + std::to_string(i) + "\n";
    }
    // Counters of one name stack and the newest counts; a bool is made once.
    Start(sScript + "counter dup\nbool flag\ncounter dup\nbool flag\nlevel worlds\\a.w\n");
    // The second bool flag adds nothing to the list, which leaves the second dup at the head.
    const strzmienne *pNewestDup = g_GameAI.GetVariables();
    ASSERT_STREQ(pNewestDup->m_szName, "dup");
    EXPECT_EQ(g_GameAI.FindVariable("dUP"), pNewestDup);
    int iFlags = 0;
    for (const strzmienne *pVariable = pNewestDup; pVariable; pVariable = pVariable->m_pNext) {
        iFlags += std::string_view(pVariable->m_szName) == "flag";
    }
    EXPECT_EQ(iFlags, 1);
    for (int i = 0; i < VARIABLES; i++) {
        const std::string sNumber = std::to_string(i);
        // Only the first letter keeps its case here, so the search must succeed; the search for
        // VName below changes that letter and must fail.
        const strzmienne *pVariable = g_GameAI.FindVariable(("vNAME" + sNumber).c_str());
        ASSERT_NE(pVariable, nullptr) << i;
        EXPECT_STREQ(pVariable->m_szName, ("vName" + sNumber).c_str());
        EXPECT_EQ(pVariable, g_GameAI.FindVariable(("vname" + sNumber).c_str()));
        EXPECT_EQ(g_GameAI.FindVariable(("VName" + sNumber).c_str()), nullptr);
    }
    g_GameAI.ResetVariables();
    EXPECT_NE(g_GameAI.FindVariable("vName0"), nullptr);
}

TEST_F(GameAITest, DeactivationKeepsTheFlagsOfTheFirstOne) {
    Start("level worlds\\a.w\n", "mesh prefabs\\box.x\nname crate\nflags 13\n");
    const HOBJECT hCrate = g_Engine.FindObject("crate", false);
    ASSERT_NE(hCrate, nullptr);

    // The first call stores the flags, 13, and puts FLAG_NO_INTERSECT in their place. The second
    // call finds the object already inactive and must neither change nor store 0x400, or Activate
    // would bring back the wrong value.
    g_GameAI.Deactivate("crate");
    EXPECT_EQ(hCrate->m_dwFlags, FLAG_NO_INTERSECT);
    g_Engine.SetObjectFlags(hCrate, 0x400, ALL_BITS);
    g_GameAI.Deactivate("CRATE");
    EXPECT_EQ(hCrate->m_dwFlags, 0x400u);
    EXPECT_FALSE(hCrate->m_bInView);

    g_GameAI.Activate("crate");
    EXPECT_EQ(hCrate->m_dwFlags, 13u);
    EXPECT_TRUE(hCrate->m_bInView);
    // Cleared by hand to show that Activate leaves an object alone when it is already active.
    hCrate->m_bInView = false;
    g_GameAI.Activate("crate");
    EXPECT_FALSE(hCrate->m_bInView);

    g_GameAI.Deactivate("");
    g_GameAI.Deactivate("ghost");
    g_GameAI.Activate(nullptr);
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("GameAI.Deactivate can't find object ghost\n"
                                "GameAI.Activate can't find object \n"));
    // Deactivate passes over an empty name silently. A message for it would stand directly before
    // the one for ghost, which is the pair ruled out here.
    EXPECT_THAT(sLog, Not(HasSubstr("can't find object \nGameAI.Deactivate")));
}

TEST_F(GameAITest, CommandsReachObjectsAndSayWhenThereIsNone) {
    // The crate is 100 away from the camera, so 150 passes the nearer test and 50 the farther one.
    // The actions that must fail add 10, which would show as 11. A command whose object is missing
    // logs a message and the chain goes on, so print still comes after deactivate ghost.
    Start("int near\nint far\nlevel worlds\\a.w\n"
          "action_once a\nset_anim crate walk\nset_anim ghost walk\nattach_object ghost crate top\n"
          "deactivate ghost\nprint Hello  there\nkill_object ghost\n"
          "action n\nif_mesh_blizej_niz 150 crate\ninc near\n"
          "action m\nif_mesh_blizej_niz 50 crate\ninc 10 near\n"
          "action f\nif_mesh_dalej_niz 50 crate\ninc far\n"
          "action g\nif_mesh_dalej_niz 50 ghost\ninc 10 far\n",
          "mesh prefabs\\box.x\nname crate\nzpos 100\n");
    const DV vCamera;
    g_Camera.SetPosition(&vCamera);
    RunFrames(1);

    EXPECT_EQ(DumpVariables(), "int far 1\nint near 1\n");
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("Object to set anim crate is NOT a skinmesh!\n"
                                "Object to set anim ghost NOT found!\n"
                                "Nie znaleziono obiektu do attachowania!\n"
                                "GameAI.Deactivate can't find object ghost\n"
                                "Hello  there\n"));
}

TEST_F(GameAITest, TheDemoScriptRunsOnTheDemoWorld) {
    CopyDemoData();
    g_TextMgr.Init();
    g_GameAI.Load();
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    ASSERT_NE(g_GameAI.GetCurrentLevel(), nullptr);
    // The path is a closed right triangle with legs of 30 and 18, about 82.99 long in all.
    EXPECT_NEAR(g_BezierMgr.GetPathLength("loop_a"), 30.0 + 18.0 + std::sqrt(18.0 * 18 + 30 * 30),
                1e-3);
    // A complaint about a script line begins with the file name and a bracket, so this text must
    // be absent.
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("demo.txt(")));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("demo.bzr(")));

    m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
    g_GameAI.m_bActive = true;
    g_GameAI.SetVariable("started", nullptr);
    // 21 frames make 5.25 s, and the message must wait for the frame after them.
    RunFrames(21);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("The crate gave way.")));
    RunFrames(1);
    EXPECT_THAT(ConsoleLog(), HasSubstr("The crate gave way.\n"));

    g_GameAI.SetVariable("cart_at_gate", nullptr);
    RunFrames(2);
    EXPECT_EQ(g_GameAI.FindVariable("laps")->m_iValue, 1);
    EXPECT_FALSE(g_GameAI.TestVariable("cart_at_gate"));
}

// Steps made by hand, so that one step may hold several tests.
TEST_F(GameAITest, TheFirstTestAStepHoldsDecides) {
    // One frame prepares the values used by the cases: on is set, three is 3 and t is 0.25.
    Start("bool on\nbool off\nint three\ncounter t\nlevel worlds\\a.w\naction a\ninc 3 three\n"
          "set on\n");
    RunFrames(1);

    struct strCase {
        const char *szName;
        std::function<void(strakcje &)> Fill;
        bool bRuns;
    };
    // Where a step holds two tests, they would give opposite answers, so the result shows which
    // one decided. With three at 3 and t at 0.25, 3 > 2 lets the step run although 0.25 < 0.1 is
    // false. A counter limit of 0.001 is passed over, since 0.25 > 0.001 would have been true, and
    // the name test behind it fails.
    const strCase CASES[] = {
        {"no test", [](strakcje &) {}, true},
        {"set bool", [](strakcje &s) { CopyCut(s.m_szIfSet, "on"); }, true},
        {"if_set decides before hostiles",
         [](strakcje &s) {
             CopyCut(s.m_szIfSet, "on");
             s.m_bIfSeenByHostile = 1;
         },
         true},
        {"if_set decides before if_not_set",
         [](strakcje &s) {
             CopyCut(s.m_szIfSet, "on");
             CopyCut(s.m_szIfNotSet, "on");
         },
         true},
        {"missing if_not_set", [](strakcje &s) { CopyCut(s.m_szIfNotSet, "ghost"); }, false},
        {"hostile distance above 1", [](strakcje &s) { s.m_fHostileNearer = 1.5f; }, false},
        {"mesh before int",
         [](strakcje &s) {
             s.m_fMeshFarther = 2.0f;
             s.m_iIntGreater = 1;
             CopyCut(s.m_szIntName, "three");
         },
         false},
        {"int before counter",
         [](strakcje &s) {
             s.m_iIntGreater = 2;
             CopyCut(s.m_szIntName, "three");
             s.m_fCounterLess = 0.1f;
             CopyCut(s.m_szCounterName, "t");
         },
         true},
        {"counter at 0.001 is no test",
         [](strakcje &s) {
             s.m_fCounterGreater = 0.001f;
             CopyCut(s.m_szCounterName, "t");
             CopyCut(s.m_szIfSeenBy, "x");
         },
         false},
        {"counter before names",
         [](strakcje &s) {
             s.m_fCounterLess = 1.0f;
             CopyCut(s.m_szCounterName, "t");
             CopyCut(s.m_szIfSeenBy, "x");
         },
         true},
        {"if_hit is never true", [](strakcje &s) { CopyCut(s.m_szIfHit, "x"); }, false},
    };
    for (const strCase &test : CASES) {
        SCOPED_TRACE(test.szName);
        strakcje step;
        strakcje next;
        CopyCut(next.m_szSet, "ran");
        step.m_pChain = &next;
        test.Fill(step);
        // The variable keeps its state between cases, so it is cleared before each run; otherwise
        // a case that must not run would find it set.
        g_GameAI.UnsetVariable("ran", nullptr);
        EXPECT_EQ(g_GameAI.RunActionChain(&step), test.bRuns);
        EXPECT_EQ(g_GameAI.TestVariable("ran"), test.bRuns);
    }
}

} // namespace
