/*
 * Runs object actions in a small world and checks when they run, what they change and what they
 * report. Start writes a level script and a world of three meshes, loads the script, starts the
 * world and sets the frame from which level scripts run; GiveAction then puts a switched-on action
 * on one object, and the test adds conditions or effects to it before EEngineObject::RunAction is
 * called. Results are read from the objects, the script variables, the engine's globals and the
 * console. Tables of cases start and end a world for each case, so that objects do not carry over.
 */
#include <functional>
#include <string>

#include "render/Camera.h"
#include "render/PostProcess.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;

constexpr const char *WORLD = "worlds\\a.w";
// GiveAction makes the action print this text and Ran looks for it, so the two must use the same
// constant.
constexpr const char *RAN = "the action ran";

class EngineActionsTest : public RunningEngineTest {
protected:
    EngineActionsTest() { m_Game.PlayLevelScripts(); }

    // Objects "a", "b" and "c" in a world of their own, with the level script given.
    void Start(const std::string &sScript = "int n\nlevel worlds\\a.w\n") {
        // The level line has to name the same world as WORLD. Variables such as n must be declared
        // here before a test can set or read them.
        WriteFile("scripts\\ai\\test.txt", sScript);
        WriteFile(WORLD, "mesh prefabs\\box.x\nname a\n"
                         "mesh prefabs\\box.x\nname b\nxpos 10\n"
                         "mesh prefabs\\box.x\nname c\nxpos 20\n");
        // The script file must be written before it is loaded, and the tests set variables only
        // after this call.
        g_GameAI.Load();
        ASSERT_TRUE(g_Engine.StartWorld(WORLD));
        m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
        g_GameAI.m_bActive = true;
    }

    static HOBJECT Find(const char *szName) { return g_Engine.FindObject(szName, true); }

    // The object must exist, since Find's result is used unchecked. The reference belongs to the
    // object and is of no use once the world has ended.
    static strActionParams &GiveAction(const char *szName) {
        strActionParams &action = Find(szName)->m_pAction.Ensure();
        action.action_general_opt.bOn = true;
        CopyCut(action.action_console_print, RAN);
        return action;
    }

    // Prints a line of its own first, so that RAN left by an earlier run is not taken for this
    // one. It needs RAN as the newest line, so an action that prints anything after it would count
    // as not run.
    static bool Ran(const std::function<void()> &run) {
        g_Console.Print("-");
        run();
        return std::string(g_Console.GetLine(0)) == RAN;
    }

    GameStandIn m_Game;
};

TEST_F(EngineActionsTest, TheConditionsDecideWhetherTheActionRuns) {
    // setUp receives both the action's settings and the object's run-time state, because some
    // conditions depend on what happened before, such as an earlier run. bFromProximity is handed
    // to RunAction as its second argument.
    const struct {
        const char *szName;
        std::function<void(strActionParams &, strObjectParams &)> setUp;
        bool bFromProximity;
        bool bRuns;
    } CASES[] = {
        {"switched on, by name", [](auto &, auto &) {}, false, true},
        {"switched off", [](auto &a, auto &) { a.action_general_opt.bOn = false; }, false, false},
        {"from proximity without its switch", [](auto &, auto &) {}, true, false},
        {"from proximity with it",
         [](auto &a, auto &) { a.action_general_opt.bFromProximity = true; }, true, true},
        {"once, and done already",
         [](auto &a, auto &p) {
             // Neither value blocks the run by its name alone: the case combines the once-only
             // switch with the record that the action has been done.
             a.action_general_2.bOnlyOnce = true;
             p.m_bActionDone = true;
         },
         false, false},
        {"its motion still runs", [](auto &, auto &p) { p.m_bActionRunning = true; }, false, false},
        {"if a variable that is unset", [](auto &a, auto &) { CopyCut(a.action_ifset, "n"); },
         false, false},
        {"if a variable that is set",
         [](auto &a, auto &) {
             // The variable n is unset after Start, so this case differs from the one before it
             // only by the SetVariable call.
             CopyCut(a.action_ifset, "n");
             g_GameAI.SetVariable("n", nullptr);
         },
         false, true},
        {"if not a variable that is set",
         [](auto &a, auto &) {
             CopyCut(a.action_action_if_not_set, "n");
             g_GameAI.SetVariable("n", nullptr);
         },
         false, false},
        {"3 s after a run that must wait 5",
         [](auto &a, auto &p) {
             // 3 seconds have passed of the 5 required, so the run is refused.
             a.action_next_run_after = 5.0f;
             p.m_fTimeSinceAction = 3.0f;
         },
         false, false},
        {"5 s after it",
         [](auto &a, auto &p) {
             // The limit itself is enough: 5 seconds passed of 5 required lets the action run.
             a.action_next_run_after = 5.0f;
             p.m_fTimeSinceAction = 5.0f;
         },
         false, true},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szName);
        Start();
        const HOBJECT hA = Find("a");
        // The setup comes after Start because it works on this round's objects and variables; hA
        // is looked up again each time for the same reason.
        test.setUp(GiveAction("a"), *hA->m_pParams);
        EXPECT_EQ(Ran([&] { g_EngineObject.RunAction(hA, test.bFromProximity); }), test.bRuns);
        g_Engine.EndWorld();
    }
}

TEST_F(EngineActionsTest, RunsAlternateBetweenTheirForwardAndReturnEffects) {
    Start("bool f\nbool r\nlevel worlds\\a.w\n");
    strActionParams &action = GiveAction("a");
    // The default effect belongs to the forward run and the two dest effects to the return run.
    // The return run both sets r and unsets f, so the flags show which direction was taken.
    CopyCut(action.action_default_set, "f");
    CopyCut(action.action_dest_set, "r");
    CopyCut(action.action_dest_unset, "f");
    const HOBJECT hA = Find("a");
    HOBJECT hSetter = nullptr;

    // The acting object is recorded as the setter of the variable, which hSetter then receives.
    g_EngineObject.RunAction(hA, false);
    EXPECT_TRUE(g_GameAI.IsVariableSet("f", &hSetter));
    EXPECT_EQ(hSetter, hA);
    EXPECT_FALSE(g_GameAI.IsVariableSet("r"));

    // Without motion it ends on the next frame and turns round.
    g_EngineObject.RunAction(hA, false);
    EXPECT_FALSE(g_GameAI.IsVariableSet("r")) << "ran again while its motion was running";
    // This ends the running state left by the first run. Without it the next RunAction would be
    // refused like the one above.
    g_EngineObject.UpdateMotion(hA);
    g_EngineObject.RunAction(hA, false);
    EXPECT_TRUE(g_GameAI.IsVariableSet("r"));
    EXPECT_FALSE(g_GameAI.IsVariableSet("f"));
}

TEST_F(EngineActionsTest, EffectsChangeWhatTheyName) {
    // setUp runs after the world has started and changed runs after the action. Both look objects
    // up by name when called, so the table can be built before any world exists.
    const struct {
        const char *szName;
        std::function<void(strActionParams &)> setUp;
        std::function<bool()> changed;
    } CASES[] = {
        {"green point of another object",
         [](auto &a) { CopyCut(a.action_switch_green_point_for, "b"); },
         [] { return Find("b")->m_pParams->m_bGreenPoint; }},
        {"teleport with my rotation",
         [](auto &a) {
             // Object b starts at x = 10, away from a, so equal positions can only come from the
             // teleport. The check covers the place, not the rotation.
             CopyCut(a.action_teleport_object_here, "b");
             a.action_teleport_with_my_rotation = true;
         },
         [] { return Find("b")->m_vPosition == Find("a")->m_vPosition; }},
        {"kill at once",
         [](auto &a) {
             // The victim needs a switched-on death block of its own, as an object without one
             // does not die.
             CopyCut(a.action_kill_object, "b");
             Find("b")->m_pDeath.Ensure().death_params_1.bOn = true;
         },
         [] { return Find("b") && Find("b")->m_pParams->m_bDead; }},
        {"kill after 2.5 s",
         [](auto &a) {
             // With a delay, b only gets a countdown of 2.5 and is not killed inside this call.
             CopyCut(a.action_kill_object, "b");
             a.action_kill_delay = 2.5f;
         },
         [] { return Find("b")->m_pParams->m_fDeathCountdown == 2.5f; }},
        {"the next world", [](auto &a) { CopyCut(a.action_start_world, "worlds\\b.w"); },
         [] { return std::string(g_Engine.m_WorldToStart) == "worlds\\b.w"; }},
        {"black and white, locked, with one object in colour",
         [](auto &a) {
             a.action_player_move_and_view_turn_on_bw_postprocess = true;
             CopyCut(a.action_player_move_and_view_add_object_to_bw_postprocess, "b");
         },
         [] { return g_PostProcess.m_bBWLock && g_PostProcess.IsBWObject(Find("b")); }},
        {"a level-script action", [](auto &a) { CopyCut(a.action_activate_ai_action, "count"); },
         [] { return g_GameAI.FindVariable("n")->m_iValue == 1; }},
        {"sectors hidden",
         [](auto &a) {
             // The sector is given to c, which the action does not name, so c can be hidden only
             // through its sector number.
             a.action_render_params_use_render_params = true;
             a.action_render_params_hide_sectors[0] = 4;
             Find("c")->m_bySector = 4;
         },
         [] { return Find("c")->m_bSectorHidden; }},
        {"the camera forced to look from another object",
         [](auto &a) {
             a.action_camera_position_mesh.bOn = true;
             CopyCut(a.action_camera_position_mesh.szLookFromObject, "c");
         },
         [] { return g_Engine.GetForcedLookFrom() == Find("c"); }},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szName);
        // The editor action count is there for the level-script case: it raises n from 0 to 1. The
        // other cases leave it alone.
        Start("int n\nlevel worlds\\a.w\neditor_action count\ninc n\n");
        test.setUp(GiveAction("a"));
        g_EngineObject.RunAction(Find("a"), false);
        EXPECT_TRUE(test.changed());
        // The black-and-white state sits in a global and one case locks it, so it is switched off
        // here before the next case.
        g_PostProcess.TurnOffBW(true);
        g_Engine.EndWorld();
    }
}

TEST_F(EngineActionsTest, AnObjectDoesNotShakeTheScreenTwiceInARow) {
    Start();
    for (const char *szName : {"a", "b"}) {
        strActionParams &action = GiveAction(szName);
        action.action_shake_screen = action.action_short_shake_screen = true;
    }
    // The shake is recognised by its console message, and the debug setting is turned on for it.
    g_Config.Debug = 1;
    // Clears the running state after each run; otherwise a second run would be refused as still
    // running and would say nothing about shaking. The message is looked for in the third newest
    // line, so a change in what an action prints after it moves the line.
    const auto Shakes = [](const char *szName) {
        g_EngineObject.RunAction(Find(szName), false);
        Find(szName)->m_pParams->m_bActionRunning = false;
        return std::string(g_Console.GetLine(2)).ends_with(" ustawia shake screen.");
    };
    EXPECT_TRUE(Shakes("a"));
    // Only the last shaker is held back: a directly after a is refused, but a after b shakes
    // again.
    EXPECT_FALSE(Shakes("a"));
    EXPECT_TRUE(Shakes("b"));
    EXPECT_TRUE(Shakes("a"));

    // Another object given the slot of the last shaker is a new one.
    const int iSlot = Find("a")->m_iSlot;
    g_Engine.DeleteObject(Find("a"));
    const HOBJECT hNew = Add(OT_MESH, "a");
    // The rest of the test means something only if the new object takes the old slot, so this is
    // required rather than expected. Remembering the last shaker by slot number alone would refuse
    // the new a.
    ASSERT_EQ(hNew->m_iSlot, iSlot);
    strActionParams &action = GiveAction("a");
    action.action_shake_screen = action.action_short_shake_screen = true;
    EXPECT_TRUE(Shakes("a"));
}

TEST_F(EngineActionsTest, ARingOfActionsHandedOnAtOnceEndsWithALine) {
    Start();
    CopyCut(GiveAction("a").action_give_action_to___mesh, "b");
    CopyCut(GiveAction("b").action_give_action_to___mesh, "a");

    // a starts b and b tries to start a within the same call. The ring ends because a already
    // counts as running when its turn comes again; without that the calls would nest without end.
    g_EngineObject.RunAction(Find("a"), false);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Action of a is running already, not run again"));
    EXPECT_TRUE(Find("a")->m_pParams->m_bActionRunning);
    EXPECT_TRUE(Find("b")->m_pParams->m_bActionRunning);
}

TEST_F(EngineActionsTest, MissingObjectsAreReportedAndTheRestStillRuns) {
    Start();
    strActionParams &action = GiveAction("a");
    CopyCut(action.action_push_object, "ghost");
    // Object b exists but is a plain mesh, so this reports the wrong kind of object, while the two
    // uses of ghost report a missing one.
    CopyCut(action.action_set_anim_for_object_name, "b");
    CopyCut(action.action_make_object_move_on_bezier_object_name, "ghost");
    g_EngineObject.RunAction(Find("a"), false);

    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("SetAnimFor b - obiekt nie jest skinmeshem!\n"));
    EXPECT_THAT(sLog, HasSubstr("Zmuszenie obiektu do ruchu na bezierze failed - nie ma obiektu!"
                                "ghost\n"));
    EXPECT_THAT(sLog, HasSubstr("a nie znalazl obiektu do kopniecia ghost\n"));
    // The action's own console line must still appear, which shows that none of the three failures
    // cut the action short.
    EXPECT_THAT(sLog, HasSubstr(RAN));
    EXPECT_TRUE(Find("a")->m_pParams->m_bActionRunning);
}

} // namespace
