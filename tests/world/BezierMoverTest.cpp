/*
 * Drives a mover along short hand-written Bezier paths and checks where it stands, which way it
 * faces and which events fire. A test builds its path from Node texts; StartOn writes them to a
 * file, loads them into the global g_BezierMgr and starts a new object at node "a", and Step then
 * moves that object by an exact number of seconds. Most nodes are 30 units long with a speed of
 * 10, so t seconds are 10 * t units and the expected z values can be worked out by hand.
 */
#include <string>

#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/BezierMgr.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;

// A straight node from z0 to z0 + 30 along +z, its control points at the thirds so that its
// samples are evenly spaced, with the extra lines given.
std::string Node(const char *szName, int iNr, int iNext, float fZ0, const char *szExtra = "") {
    // The text is cut at 511 characters, so the extra lines must stay short or the node loses its
    // last settings.
    char szNode[512];
    snprintf(szNode, sizeof(szNode),
             "bezier_node %s\nnr %d\npos 0 0 %g\nksztalt1 0 0 %g\nksztalt2 0 0 %g\n"
             "values 10 0 0 0 0\nnext_in_path_nr %d\n%s\n",
             szName, iNr, fZ0, fZ0 + 10, fZ0 + 20, iNext, szExtra);
    return szNode;
}

class BezierMoverTest : public RunningEngineTest {
protected:
    // The nodes live in a global manager, so they are dropped here rather than left for the next
    // test.
    ~BezierMoverTest() override { g_BezierMgr.Clear(); }

    // The path must hold a node named "a", where the mover starts. With the defaults it passes
    // blockers, has no first pause and is still active after a lap of a closed path.
    HOBJECT StartOn(const std::string &sBezier, int iLapLimit = 0, bool bPassBlockers = true,
                    double dFirstPause = 0.0) {
        WriteFile("worlds\\test.bzr", sBezier);
        EXPECT_TRUE(g_BezierMgr.LoadFile("worlds\\test.bzr"));
        const HOBJECT hMover = Add(OT_MESH, "mover");
        strBezierMoving moving;
        CopyCut(moving.bezier_moving_____start_node_name, "a");
        moving.bezier_moving_____params0.bOn = true;
        moving.bezier_moving_____params0.iLapLimit = iLapLimit;
        moving.bezier_moving_____params0.bPassBlockersAtStart = bPassBlockers;
        moving.bezier_moving_____params0.dFirstStartPause = dFirstPause;
        g_Engine.SetBezierMoving(hMover, &moving);
        g_Engine.StartBezierMoving(hMover);
        return hMover;
    }

    // Goes straight to the manager instead of through an engine frame, so steps of 7 or 100
    // seconds are not cut to the engine's longest frame time.
    static void Step(HOBJECT hMover, double dSeconds) { g_BezierMgr.MoveObject(hMover, dSeconds); }

    // Gives a new object an action whose console line shows that a node set it off. The object's
    // name is what the node's give_action_to_mesh line refers to.
    static strActionParams &Printing(const char *szName, const char *szText) {
        strActionParams &action = Add(OT_MESH, szName)->m_pAction.Ensure();
        action.action_general_opt.bOn = true;
        CopyCut(action.action_console_print, szText);
        return action;
    }
};

TEST_F(BezierMoverTest, AMoverGoesAtItsNodesSpeedAndFacesAlongThePath) {
    const HOBJECT hMover = StartOn(Node("a", 1, 2, 0.0f, "fixed_rotation 0 90 0\n") +
                                   Node("b", 2, 3, 30.0f) + Node("c", 3, 0, 60.0f));
    const struct {
        double dSeconds;
        float fZ;
    } FRAMES[] = {{0.5, 5.0f}, {1.0, 15.0f}, {1.5, 30.0f}, {0.25, 32.5f}};
    // The steps add up on one mover: 5, then 5 + 10 = 15, then 15 + 15 = 30, which is exactly node
    // b, then 2.5 into b.
    for (const auto &frame : FRAMES) {
        Step(hMover, frame.dSeconds);
        EXPECT_NEAR(hMover->m_vPosition.z, frame.fZ, 2e-3f);
    }
    // Past the first node its turn of 90 degrees is blended away toward the next node's none.
    EXPECT_NEAR(hMover->m_Orientation.m_vForward.z, 1.0f, 1e-3f);

    const HOBJECT hTurned =
        StartOn(Node("a", 1, 2, 0.0f, "fixed_rotation 0 90 0\n") + Node("b", 2, 0, 30.0f));
    // Only 5 of the 30 units along a, the full turn of 90 degrees still holds, so a path along +z
    // gives a forward vector along +x.
    Step(hTurned, 0.5);
    EXPECT_NEAR(hTurned->m_Orientation.m_vForward.x, 1.0f, 1e-3f) << "yawed right of +z";
    EXPECT_NEAR(hTurned->m_Orientation.m_vForward.z, 0.0f, 1e-3f);
}

TEST_F(BezierMoverTest, ALongStepCrossesNodesAndFiresEveryEventInOrder) {
    Printing("x", "entered b");
    Printing("y", "entered c");
    const HOBJECT hMover =
        StartOn(Node("a", 1, 2, 0.0f) + Node("b", 2, 3, 30.0f, "give_action_to_mesh x\n") +
                    Node("c", 3, 4, 60.0f, "give_action_to_mesh y\n") + Node("d", 4, 0, 90.0f),
                1);
    // 70 units in one step pass b at 30 and c at 60 and end 10 beyond c. Both events must fire
    // although the mover stops at neither node.
    Step(hMover, 7.0);
    EXPECT_NEAR(hMover->m_vPosition.z, 70.0f, 2e-3f);
    EXPECT_THAT(ConsoleLog(), HasSubstr("entered b\nentered c\n"));

    // 1000 more units are far beyond d at 90, which names no next node. With a lap limit of 1 the
    // mover must end there instead of starting again at a.
    Step(hMover, 100.0);
    EXPECT_FALSE(hMover->m_pBezierMover->m_bActive) << "an open path with one lap ends";
    EXPECT_EQ(hMover->m_pBezierMover->m_pNode->name, std::string("d"));
}

TEST_F(BezierMoverTest, ABlockerHoldsTheMoverUntilItIsLetPass) {
    const HOBJECT hMover =
        StartOn(Node("a", 1, 2, 0.0f) + Node("b", 2, 3, 30.0f, "blocker 1\n") +
                    Node("c", 3, 4, 60.0f, "blocker 1\n") + Node("d", 4, 0, 90.0f),
                0, false);
    Step(hMover, 4.0);
    // The first 40 units already run into the blocker at 30; the second step shows that the time
    // spent waiting does not carry the mover over it.
    Step(hMover, 4.0);
    EXPECT_NEAR(hMover->m_vPosition.z, 30.0f, 2e-3f) << "held at the first blocker";

    g_Engine.AllowPassingBlockers(hMover, true);
    // From 30 the mover goes 40 units to 70, so the permission also covers the blocker at 60.
    Step(hMover, 4.0);
    EXPECT_NEAR(hMover->m_vPosition.z, 70.0f, 2e-3f) << "and passes the next one";
}

TEST_F(BezierMoverTest, PausesAndRampsHoldTheMover) {
    const HOBJECT hMover = StartOn(Node("a", 1, 2, 0.0f) + Node("b", 2, 0, 30.0f), 0, true, 3.0);
    Step(hMover, 2.0);
    EXPECT_EQ(hMover->m_vPosition.z, 0.0f);
    // 1 second of the 3 second pause is left; the remaining 0.5 seconds of this step are travelled
    // at 10 units a second. Time left over from a pause is not lost.
    Step(hMover, 1.5);
    EXPECT_NEAR(hMover->m_vPosition.z, 5.0f, 2e-3f) << "half a second after the pause";

    g_Engine.SlowDownBezierMoving(hMover, 2.0f);
    Step(hMover, 1.0); // at full speed, then half
    Step(hMover, 1.0);
    Step(hMover, 1.0); // at rest
    // The ramp lasts 2 seconds and each step uses the speed at its start: 5 + 10 + 5 + 0 = 20.
    // Coming to rest this way leaves the mover active, unlike the end of a path.
    EXPECT_NEAR(hMover->m_vPosition.z, 20.0f, 2e-3f);
    EXPECT_TRUE(hMover->m_pBezierMover->m_bActive);
}

// A frame takes a mover at most once round its path, so that its cost is bounded at any speed;
// a node's speed below 0 counts as 0 and is named when the file is read.
TEST_F(BezierMoverTest, AnySpeedKeepsTheMoverOnItsPathWithinALapAFrame) {
    const struct {
        const char *szSpeedA, *szSpeedB;
        int iLaps; // in a frame
        float fZ;
        bool bNamed;
    } SPEEDS[] = {{"0", "0", 0, 0.0f, false},
                  {"-1", "-1", 0, 0.0f, true},
                  {"10", "-1", 0, 30.0f, true},
                  {"1e6", "1e6", 1, 0.0f, false},
                  {"1e9", "1e9", 1, 0.0f, false}};
    for (const auto &speed : SPEEDS) {
        SCOPED_TRACE(std::string(speed.szSpeedA) + " " + speed.szSpeedB);
        const std::string sA = std::string("values ") + speed.szSpeedA + " 0 0 0 0\n";
        const std::string sB = std::string("values ") + speed.szSpeedB + " 0 0 0 0\n";
        // Closed: from a to b to c and back to a.
        const size_t uLogged = ConsoleLog().size();
        // Only text logged after uLogged counts for this round, since a warning from an earlier
        // round may still be in the log.
        const HOBJECT hMover =
            StartOn(Node("a", 1, 2, 0.0f, sA.c_str()) + Node("b", 2, 3, 30.0f, sB.c_str()) +
                    Node("c", 3, 1, 60.0f, sB.c_str()));
        const strBezierMover &mover = *hMover->m_pBezierMover;
        // Laps are compared with the count before the step. At 1e6 the 20 seconds ask for twenty
        // million units, yet the count may rise by one only and the mover must stand at a again.
        const int iLaps = mover.m_iLaps;
        Step(hMover, 20.0); // long enough to slow from 10 to none along a
        EXPECT_EQ(mover.m_iLaps - iLaps, speed.iLaps);
        EXPECT_TRUE(mover.m_bActive);
        EXPECT_EQ(hMover->m_vPosition, DV(0.0f, 0.0f, speed.fZ));
        EXPECT_EQ(ConsoleLog().find("speed below 0", uLogged) != std::string::npos, speed.bNamed);
        // The path and the mover go before the next round, which loads nodes of the same names.
        // The reference mover must not be used after the deletion.
        g_BezierMgr.Clear();
        g_Engine.DeleteObject(hMover);
    }
}

TEST_F(BezierMoverTest, APathWithoutLengthEndsTheFrame) {
    // The first path is a single node with no next one; the second is two nodes on the same spot
    // that lead to each other, a closed path whose laps use up no distance.
    for (const char *szPath : {"bezier_node a\nnr 1\npos 1 2 3\nvalues 10 0 0 0 0\n",
                               "bezier_node a\nnr 1\npos 1 2 3\nksztalt1 1 2 3\nksztalt2 1 2 "
                               "3\nnext_in_path_nr 2\nvalues 10\n"
                               "bezier_node b\nnr 2\npos 1 2 3\nksztalt1 1 2 3\nksztalt2 1 2 "
                               "3\nnext_in_path_nr 1\nvalues 10\n"}) {
        SCOPED_TRACE(szPath);
        const HOBJECT hMover = StartOn(szPath);
        // That this call returns is half of the test: a loop that runs until the distance is used
        // up would never end here.
        Step(hMover, 1.0);
        EXPECT_EQ(hMover->m_vPosition, DV(1.0f, 2.0f, 3.0f));
        g_BezierMgr.Clear();
        g_Engine.DeleteObject(hMover);
    }
}

} // namespace
