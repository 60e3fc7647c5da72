/*
 * Exercises the engine's frame and the lifetime of its objects: how elapsed time becomes frame
 * time, when a deletion takes effect, and what is left after a world ends. A test adds objects or
 * starts the small world written by the constructor, then runs frames or engine calls and inspects
 * the object table, its high marks and the allocation counts. Several tests turn on deletion being
 * put off during a frame: an object deleted by its own action must stay readable until that action
 * is done, yet nothing may remain allocated afterwards.
 */
#include "physics/PhysXEngineMgr.h"
#include "render/FocusMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"
#include "tests/support/CallTrace.h"
#include "tests/support/EngineData.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/EngineObject.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char *WORLD = "worlds\\a.w";

class EngineFrameTest : public RunningEngineTest {
protected:
    // Gives every test a world with a single light; tests that need other contents overwrite the
    // file before starting it.
    EngineFrameTest() { WriteFile(WORLD, "light\r\nname lamp\r\n"); }

    // Without the console's values, which the engine adds to and never takes back.
    static int CountAllocations() {
        // Freed before counting, so that the difference between two counts comes from objects and
        // not from console values.
        g_Console.FreeVariables();
        return CountObjectAllocations();
    }

    static strActionParams &GiveAction(HOBJECT hObject) {
        strActionParams &action = hObject->m_pAction.Ensure();
        action.action_general_opt.bOn = true;
        return action;
    }
};

TEST_F(EngineFrameTest, FrameTimeIsScaledThenClamped) {
    // The rows share one engine and build on each other. The two steps of 0.0006 make one frame of
    // 0.0012, and the refused one leaves the old frame time of 0.1. The rate is frames over time,
    // each frame capped at 0.5: after the stall it is 2 frames over 0.0012 + 0.5. Very short
    // frames leave the last rate standing, as in the third and the last row.
    const struct {
        double dElapsed;
        float fSpeed;
        bool bDue;
        float fFrameTime, fFPS;
    } STEPS[] = {
        {0.1, 1.0f, true, 0.1f, 10.0f},          {0.0006, 1.0f, false, 0.1f, 10.0f},
        {0.0006, 1.0f, true, 0.0012f, 10.0f},    // time too short for a frame is not lost
        {3.0, 2.0f, true, 0.5f, 2.0f / 0.5012f}, // the rate is of unscaled time
        {0.25, 0.0f, true, 0.0f, 4.0f},          {1e7, 1.0f, true, 0.5f, 2.0f},
        {0.002, 1.0f, true, 0.002f, 2.0f}, // still exact after months of uptime
    };
    for (const auto &step : STEPS) {
        SCOPED_TRACE(step.dElapsed);
        g_Config.GlobalTimeSpeed = step.fSpeed;
        m_Clock.Advance(step.dElapsed);
        EXPECT_EQ(g_Engine.UpdateFrameTime(), step.bDue);
        EXPECT_NEAR(g_Engine.GetFrameTime(), step.fFrameTime, 1e-6);
        EXPECT_NEAR(g_Engine.GetFPS(), step.fFPS, 1e-3);
    }
}

// Whatever the time speed, a stall gives one frame of at most the cap, and the physics as many
// steps as that; time never runs backwards.
TEST_F(EngineFrameTest, NoTimeSpeedMakesAFrameLongerThanTheCap) {
    ASSERT_TRUE(g_PhysXEngineMgr.Init());
    // Scaling comes before the cap: 3 seconds at speed 10 would be 30 but give 0.5, while a
    // sixtieth at speed 10 stays below the cap at a sixth. Each step bound is the frame time times
    // 60, plus one: 10 + 1, 30 + 1 and 0 + 1. A negative speed counts as 0.
    const struct {
        double dElapsed;
        float fSpeed, fFrameTime;
        int iMaxSteps;
    } FRAMES[] = {{1.0 / 60.0, 10.0f, 1.0f / 6.0f, 11},
                  {3.0, 1.0f, 0.5f, 31},
                  {3.0, 10.0f, 0.5f, 31},
                  {3.0, 1e9f, 0.5f, 31},
                  {3.0, 0.0f, 0.0f, 1},
                  {3.0, -1.0f, 0.0f, 1}};
    for (const auto &frame : FRAMES) {
        SCOPED_TRACE(frame.fSpeed);
        g_Config.GlobalTimeSpeed = frame.fSpeed;
        m_Clock.Advance(frame.dElapsed);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        EXPECT_NEAR(g_Engine.GetFrameTime(), frame.fFrameTime, 1e-6);
        EXPECT_LE(g_PhysXEngineMgr.UpdateWithFrameTime(g_Engine.GetFrameTime()), frame.iMaxSteps);
    }
    g_PhysXEngineMgr.ReleaseAll();
}

TEST_F(EngineFrameTest, NothingRunsWithoutFocusOrAfterShutdown) {
    g_FocusMgr.m_bOnFocus = false;
    EXPECT_FALSE(g_Engine.Update());

    // The focus is given back so that the second refusal can only come from the shutdown.
    g_FocusMgr.m_bOnFocus = true;
    Add(OT_SPRITE);
    g_Engine.Shutdown();
    EXPECT_FALSE(g_Engine.Update());
    EXPECT_EQ(g_Engine.GetFrameCounter(), 0u);
    EXPECT_EQ(CountAllocations(), 0);
}

TEST_F(EngineFrameTest, TheDeletionPassTakesMarkedObjectsOfEveryType) {
    for (const ObjectType type : {OT_MESH, OT_SKINMESH, OT_LIGHT, OT_SPRITE}) {
        Add(type);
        // One object of each type is marked and one is not, so four of the eight must be left.
        Add(type)->m_bDeleteAtFrameEnd = true;
    }
    UpdateEngine();
    EXPECT_EQ(g_Engine.GetObjectCount(), 4u);
}

TEST_F(EngineFrameTest, AnActionMayDeleteItsOwnObject) {
    // Counted before any object is added, so the last check covers the objects and the action
    // block together.
    const int iAllocations = CountAllocations();
    const HOBJECT hTrigger = Add(OT_MESH, "trigger");
    hTrigger->m_bySector = 3;
    Add(OT_SPRITE)->m_bySector = 3;
    strActionParams &action = GiveAction(hTrigger);
    // The trigger is in sector 3 itself, so its action deletes the object that carries it. The
    // console line is handled later in the same action and must still be readable.
    action.action_render_params_delete_sector = 3;
    CopyCut(action.action_console_print, "read after the deletion");

    g_Engine.RunObjectAction("trigger");
    EXPECT_STREQ(g_Console.GetLine(0), "read after the deletion");
    // The deleted object can no longer be found by name, and after a frame it must also be out of
    // the count and its memory freed.
    EXPECT_EQ(g_Engine.FindObject("trigger", true), nullptr);

    UpdateEngine();
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
    EXPECT_EQ(CountAllocations(), iAllocations);
}

TEST_F(EngineFrameTest, AScriptRunInsideAFrameMayRepeatItsActionAndWipeItOut) {
    // The script calls the very action that runs it and then wipes out objects; with a range of
    // -9999 even objects at the origin go.
    WriteFile("scripts\\wipe.txt", "Action trigger\nWipeOut -9999\n");
    strActionParams &action = GiveAction(Add(OT_MESH, "trigger"));
    CopyCut(action.action_run_script, "scripts\\wipe.txt");
    CopyCut(action.action_start_world, WORLD); // read after the script has run

    CallTrace trace;
    // The trace calls back when the named method is entered, which places the action in the middle
    // of a frame, where deletions are put off.
    trace.m_OnCall = [](const std::string &sMethod) {
        if (sMethod == "EEngineObject::Update") {
            g_Engine.RunObjectAction("trigger");
        }
    };
    UpdateEngine();

    // Exactly one line shows that the nested call did not run the action, and with it the script,
    // a second time.
    EXPECT_THAT(ReadLines(CONSOLE_LOG), testing::Contains(HasSubstr("WipeOut complete")).Times(1));
    EXPECT_STREQ(g_Engine.m_WorldToStart, WORLD);
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
}

TEST_F(EngineFrameTest, WorldEndAndShutdownFreeEveryObjectEvenInsideAFrame) {
    for (const bool bShutdown : {false, true}) {
        SCOPED_TRACE(bShutdown ? "shutdown" : "world end");
        // Stands in for a running frame: while it lives, deleted objects are normally kept until
        // later. World end and shutdown have to free them in spite of it.
        const EEngine::DeferredDeletion deferral;
        for (const ObjectType type : {OT_MESH, OT_SKINMESH, OT_LIGHT, OT_SPRITE}) {
            Add(type);
            // Leaves one live and one deleted object of each type, so both states have to be
            // cleaned up.
            g_Engine.DeleteObject(Add(type));
        }
        bShutdown ? g_Engine.Shutdown() : g_Engine.EndWorld();
        EXPECT_TRUE(std::ranges::none_of(g_Engine.m_hObjects, [](const strObject &object) {
            return object.m_bUsed || object.m_bDeleted;
        }));
        EXPECT_EQ(g_Debug.GetAllocationCount("strBezierMover"), 0);
        // Each mark must be back at the first slot of its type. Meshes start at 0 and so add
        // nothing to the sum.
        EXPECT_EQ(g_iMeshMark + g_iSkinMeshMark + g_iLightMark + g_iSpriteMark,
                  FIRST_SKINMESH_SLOT + FIRST_LIGHT_SLOT + FIRST_SPRITE_SLOT);

        // The rest of the frame that ended the world frees at once too.
        const HOBJECT hLate = Add(OT_MESH);
        // The deferral is still in scope, but after the world has ended a deletion must no longer
        // leave an object waiting in the table.
        g_Engine.DeleteObject(hLate);
        EXPECT_FALSE(hLate->m_bDeleted);
    }
}

TEST_F(EngineFrameTest, WipeOutDeletesByWholeUnitsBeyondTheRange) {
    const HOBJECT hNear = Add(OT_LIGHT, "", {0.0f, 0.0f, 420.9f});
    const HOBJECT hFar = Add(OT_LIGHT, "", {0.0f, 421.0f, 0.0f});
    // Distances count in whole units: 420.9 is taken as 420 and stays, 421 goes. The two lights
    // lie on different axes, so height counts as well as depth.
    g_Engine.WipeOut(100.5f);
    EXPECT_TRUE(hNear->m_bUsed);
    EXPECT_FALSE(hFar->m_bUsed);
    EXPECT_STREQ(g_Console.GetLine(0), "WipeOut complete for 100.500000");
}

TEST_F(EngineFrameTest, EndWorldLeavesTheTableEmptyAndTheTrackerAsBefore) {
    const int iAllocations = CountAllocations();
    // The objects carry action, effect, death and blinking settings, so the final count also
    // covers the blocks hanging on them. With the two added by hand there are five objects.
    WriteFile(WORLD, "mesh prefabs\\box.x\naction_general_opt 1 0\nset_fx smoke\n"
                     "skinmesh models\\man.x\ndeath_params_1 1\nlight\nblinking1 1\n");
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    Add(OT_MESH);
    Add(OT_SPRITE);
    EXPECT_EQ(g_Engine.GetObjectCount(), 5u);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Meshes loaded: 1\n"));

    g_Engine.EndWorld();
    EXPECT_TRUE(std::ranges::none_of(g_Engine.m_hObjects, &strObject::m_bUsed));
    // The marks return to the first slots of mesh, skinmesh, light and sprite, so a new world
    // fills the table from the start again.
    EXPECT_THAT((std::array{g_iMeshMark, g_iSkinMeshMark, g_iLightMark, g_iSpriteMark}),
                ElementsAre(0, 3400, 3800, 3900));
    EXPECT_EQ(CountAllocations(), iAllocations);
}

TEST_F(EngineFrameTest, DeletingTheWorldsObjectsSparesTheGamesButNoLight) {
    Add(OT_MESH)->m_bWorldObject = true;
    Add(OT_SKINMESH)->m_bWorldObject = true;
    // This light is not marked as the world's and still goes, whereas the unmarked mesh below is
    // spared.
    Add(OT_LIGHT);
    const HOBJECT hTractor = Add(OT_MESH);
    g_Engine.DeleteWorldObjects(false);
    EXPECT_TRUE(hTractor->m_bUsed);
    EXPECT_EQ(g_Engine.GetObjectCount(), 1u);
}

TEST_F(EngineFrameTest, NoWorldAndAMissingWorldBothEndTheOldOne) {
    // An asterisk or an empty name asks for no world and succeeds; a missing file fails. The
    // failing name comes last, so the earlier rounds can expect an empty error log.
    for (const auto &[szName, bResult] : {std::pair("*", true), {"", true}, {"gone.w", false}}) {
        SCOPED_TRACE(szName);
        ASSERT_TRUE(g_Engine.StartWorld(WORLD));
        ASSERT_TRUE(g_Engine.m_bWorldRunning);

        EXPECT_EQ(g_Engine.StartWorld(szName), bResult);
        EXPECT_FALSE(g_Engine.m_bWorldRunning || g_Engine.m_bWorldChangePending);
        EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
        EXPECT_EQ(ErrorLog(), bResult ? "" : "Cannot load world gone.w\n");
    }
}

TEST_F(EngineFrameTest, AWorldWithoutANameIsRefusedAndTheOldOneKept) {
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    // A null name is not the same as an empty one: it is refused before the running world is
    // touched.
    EXPECT_FALSE(g_Engine.StartWorld(nullptr));
    EXPECT_TRUE(g_Engine.m_bWorldRunning);
    EXPECT_NE(g_Engine.FindObject("lamp", false), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("StartWorld without a name"));
}

TEST_F(EngineFrameTest, UnimportantObjectsAreDroppedAfterLoadingWhenAsked) {
    // The flags differ by 64 alone (65 is 64 + 1), so that bit decides which light is dropped when
    // unimportant objects are not drawn.
    WriteFile(WORLD, "light\nflags 65\nlight\nflags 1\n");
    for (const bool bDraw : {true, false}) {
        g_Config.DrawNotImportant = bDraw;
        ASSERT_TRUE(g_Engine.StartWorld(WORLD));
        EXPECT_EQ(g_Engine.GetObjectCount(), bDraw ? 2u : 1u);
    }
}

TEST_F(EngineFrameTest, SectorZeroIsNoSector) {
    const HOBJECT hInside = Add(OT_LIGHT), hOutside = Add(OT_MESH);
    hInside->m_bySector = 2;
    hInside->m_pParams->m_bHasShadowSlot = true;
    // Sector numbers are stored in a byte, where 256 would wrap to 0. Neither 0 nor 256 may hide
    // the mesh that has no sector.
    for (const int iSector : {0, 2, 256}) {
        g_EngineObject.SetSectorHidden(iSector, true);
    }
    g_EngineObject.DeleteSector(0);
    // Hiding a sector also takes the shadow slot away from the lights in it.
    EXPECT_TRUE(hInside->m_bSectorHidden && !hInside->m_pParams->m_bHasShadowSlot);
    EXPECT_TRUE(hOutside->m_bUsed && !hOutside->m_bSectorHidden);
}

} // namespace
