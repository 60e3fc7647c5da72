/*
 * Checks how paths of cubic curves are read from .bzr text and looked up by length. Most tests
 * write a text into the sandbox, load it into the global g_BezierMgr, then ask for nodes by name,
 * for the point at a distance along a path, or for the path's nearest sample. Many expected values
 * rest on the 200 samples, hence 199 steps, into which the curve of a linked node is cut. The last
 * test reaches the manager through the engine's world loading instead.
 */
#include "world/BezierMgr.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "shell/Console.h"
#include "shell/Debug.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "world/BezierMover.h"
#include "world/Engine.h"

namespace {

using testing::HasSubstr;

constexpr float TOLERANCE = 2e-3f; // 200 float steps summed

// A file that cannot be opened gives an empty text here, not a failure.
std::string Fixture(const char *szName) {
    std::ostringstream text;
    text << std::ifstream(SourcePath(std::string("tests/world/bezier/") + szName)).rdbuf();
    return text.str();
}

class BezierMgrTest : public RunningEngineTest {
protected:
    // ResetManagers does not list g_BezierMgr, so its nodes are cleared here. This runs before the
    // base destructor shuts the engine down.
    ~BezierMgrTest() override { g_BezierMgr.Clear(); }

    // Loading adds to the nodes already there, so a second call in one test extends the first.
    bool Load(const std::string &sText) {
        WriteFile("worlds\\test.bzr", sText);
        return g_BezierMgr.LoadFile("worlds\\test.bzr");
    }

    static DV PointAt(const char *szStart, double dDistance, DV *pvDirection = nullptr) {
        // No test expects these starting values, so a lookup that leaves its outputs unwritten
        // shows up as a wrong point.
        DV vPosition(-1.0f, -1.0f, -1.0f), vDirection(-1.0f, -1.0f, -1.0f);
        g_BezierMgr.GetPointAtDistance(szStart, dDistance, &vPosition, &vDirection);
        if (pvDirection) {
            *pvDirection = vDirection;
        }
        return vPosition;
    }
};

void ExpectNear(const DV &vActual, const DV &vExpected, float fTolerance = TOLERANCE) {
    EXPECT_NEAR(vActual.x, vExpected.x, fTolerance);
    EXPECT_NEAR(vActual.y, vExpected.y, fTolerance);
    EXPECT_NEAR(vActual.z, vExpected.z, fTolerance);
}

TEST_F(BezierMgrTest, EveryKeyFillsItsFieldAndFaultsAreToldOnce) {
    ASSERT_TRUE(Load(Fixture("allkeys.bzr")));
    const strBezierNode *pNode = g_BezierMgr.FindNode("EVERY KEY");
    ASSERT_NE(pNode, nullptr);
    ASSERT_EQ(pNode, g_BezierMgr.GetNodes());
    EXPECT_EQ(pNode->pListNext->name[0], '\0');

    EXPECT_EQ(pNode->nr, 7);
    EXPECT_EQ(pNode->pos, DV(1.0f, 2.0f, 0.0f)); // the later line, short of a word
    EXPECT_EQ(pNode->ksztalt1, DV(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(pNode->ksztalt2, DV(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(pNode->fixed_rotation, DV(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(pNode->interpolation_rotation, DV(40.0f, 50.0f, 60.0f));
    EXPECT_TRUE(pNode->road_beginning && pNode->dont_follow && pNode->emit_bomb && pNode->blocker &&
                pNode->dont_render && pNode->pause_in_node);
    EXPECT_STREQ(pNode->gameai_set, "cart at gate");
    EXPECT_STREQ(pNode->gameai_unset, "cart_gone");
    EXPECT_STREQ(pNode->give_action_to_mesh, "lift");
    EXPECT_EQ(pNode->pause_pause_time, 1.5);
    EXPECT_THAT(pNode->values, testing::ElementsAre(50.0f, -10.0f, 1.0f, 2.0f, 3.0f));
    // No node carries the number 99, so the number is kept but the link stays null.
    EXPECT_EQ(pNode->next_in_path_nr, 99);
    EXPECT_EQ(pNode->pNext, nullptr);
    // A node without a successor has no curve to sample and holds 2 points instead of 200.
    EXPECT_EQ(pNode->iNumPoints, 2u);

    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("test.bzr(1): no bezier_node before it, line ignored: \"pos 9 9 "
                                "9\"\n"));
    EXPECT_THAT(sLog, HasSubstr("test.bzr(23): no such key, line ignored: \"ksztalt3 1 2 3\"\n"));
    EXPECT_THAT(sLog, HasSubstr("test.bzr(24): words missing, read as 0: \"pos 1 2\"\n"));
}

TEST_F(BezierMgrTest, TooLongTextsAreCutAndTooManyNodesRefused) {
    const std::string sLong(200, 'x');
    std::string sText = "bezier_node " + sLong + "\ngameai_set " + sLong + "\n";
    // These are MAX_BEZIER_NODES nodes on top of the long-named one, so exactly the last is one
    // too many.
    for (int i = 1; i <= MAX_BEZIER_NODES; i++) {
        sText += "bezier_node\nnext_in_path_nr -1\n";
    }
    ASSERT_TRUE(Load(sText));

    // The name is cut to leave room for its terminator, so the node is found by the first
    // MAX_BEZIER_NAME - 1 characters.
    const strBezierNode *pFirst =
        g_BezierMgr.FindNode(sLong.substr(0, MAX_BEZIER_NAME - 1).c_str());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(std::string(pFirst->gameai_set), sLong.substr(0, MAX_BEZIER_TEXT - 1));
    EXPECT_EQ(g_Debug.GetAllocationCount("BezierNode"), MAX_BEZIER_NODES);

    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("test.bzr(1): text cut to the length of its field: \"bezier_node "
                                "xxx"));
    EXPECT_THAT(sLog, HasSubstr("test.bzr: 1 more like line 1: "));
    EXPECT_THAT(sLog, HasSubstr(std::to_string(2 * MAX_BEZIER_NODES + 1) +
                                "): MAX_BEZIER_NODES exceeded, node and its lines ignored"));

    g_BezierMgr.Clear();
    EXPECT_EQ(g_Debug.GetAllocationCount("BezierNode"), 0);
    EXPECT_EQ(g_BezierMgr.GetNodes(), nullptr);
}

TEST_F(BezierMgrTest, DamagedFilesAreReadAsFarAsTheyMakeSense) {
    using namespace std::string_literals;
    // The s suffix covers the whole joined literal, so the zero byte after "huge" and all that
    // follows it reach the file. The node's name ends at that byte.
    ASSERT_TRUE(Load("bezier_node huge\0hidden\npos 3.4028234e38 nan -1e99\n"
                     "ksztalt1 3.4028234e38 0 -3.4028234e38\nksztalt2 3.4028234e38 3.4028234e38 "
                     "-3.4028234e38\nnr 99999999999\nnext_in_path_nr 99999999999\n"s +
                     std::string(300, 'x') + "\nvalues 1"));
    const strBezierNode *pNode = g_BezierMgr.FindNode("huge");
    ASSERT_NE(pNode, nullptr);
    // The nan is read as 0, and -1e99 is held at the lowest finite float.
    EXPECT_EQ(pNode->pos,
              DV(std::numeric_limits<float>::max(), 0.0f, -std::numeric_limits<float>::max()));
    // The two oversized numbers are read as the same value, so the node becomes its own successor.
    EXPECT_EQ(pNode->pNext, pNode);
    EXPECT_THAT(pNode->values, testing::ElementsAre(1.0f, 0.0f, 0.0f, 0.0f, 0.0f));

    DV vPosition, vDirection, vNearest;
    double dAlong = 0.0;
    // The results are not checked: with coordinates at the edge of the float range, the point is
    // that both calls return.
    g_BezierMgr.GetPointAtDistance("huge", 1e300, &vPosition, &vDirection);
    g_BezierMgr.FindNearestPoint("huge", &vPosition, &vNearest, &dAlong);
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("Line too long"));
    // The overlong line counts as one line, the seventh, so the values line is still reported as
    // the eighth.
    EXPECT_THAT(sLog, HasSubstr("test.bzr(8): words missing, read as 0: \"values 1\"\n"));
}

TEST_F(BezierMgrTest, NodesLinkByNumberAndTheLaterOfANameWins) {
    EXPECT_FALSE(g_BezierMgr.LoadFile("worlds\\missing.bzr"));
    ASSERT_TRUE(Load("bezier_node first\nnr 0\npos 1 0 0\nbezier_node unnumbered\npos 2 0 0\n"
                     "bezier_node First\nnr 5\nnext_in_path_nr 77\n"));
    // Names match without regard to case, so this finds the third node and not the first.
    EXPECT_STREQ(g_BezierMgr.FindNode("FIRST")->name, "First");
    EXPECT_EQ(g_BezierMgr.FindNode(""), nullptr);
    EXPECT_EQ(g_BezierMgr.FindNode(nullptr), nullptr);

    // No next_in_path_nr links to a node numbered 0, the node itself included.
    const strBezierNode *pUnnumbered = g_BezierMgr.FindNode("unnumbered");
    // Two nodes have the number 0, "first" by its nr line and this one by default; the link goes
    // to the later of them.
    EXPECT_EQ(pUnnumbered->pNext, pUnnumbered);
    EXPECT_EQ(g_BezierMgr.FindNode("First")->pNext, nullptr);

    // A second file adds to the first.
    ASSERT_TRUE(Load("bezier_node more\nnr 77\n"));
    // The link to 77 was null after the first file, so loading must link the earlier nodes again
    // as well.
    EXPECT_EQ(g_BezierMgr.FindNode("First")->pNext, g_BezierMgr.FindNode("more"));
}

TEST_F(BezierMgrTest, CurvesAreCubicsBetweenTheirNodes) {
    ASSERT_TRUE(Load("bezier_node p\nnr 1\nksztalt1 0 3 0\nksztalt2 3 3 0\nnext_in_path_nr 2\n"
                     "bezier_node q\nnr 2\npos 3 0 0\nnext_in_path_nr -1\n"));
    const strBezierNode *pNode = g_BezierMgr.FindNode("p");
    DV vPoint;
    // Time 1 of 2 is the middle of the curve, where the four points weigh 1, 3, 3 and 1 eighths: x
    // = (3 * 3 + 3) / 8 = 1.5 and y = (3 * 3 + 3 * 3) / 8 = 2.25.
    EBezierMgr::EvaluateCurve(pNode, 1.0, 2.0, &vPoint);
    EXPECT_EQ(vPoint, DV(1.5f, 2.25f, 0.0f));
    // Times outside 0 to 2 are held at the curve's ends.
    EBezierMgr::EvaluateCurve(pNode, -0.5, 2.0, &vPoint);
    EXPECT_EQ(vPoint, DV());
    EBezierMgr::EvaluateCurve(pNode, 2.5, 2.0, &vPoint);
    EXPECT_EQ(vPoint, DV(3.0f, 0.0f, 0.0f));
    // The last node has no curve, so any time tried on it gives its own position.
    EBezierMgr::EvaluateCurve(g_BezierMgr.FindNode("q"), 1.0, 2.0, &vPoint);
    EXPECT_EQ(vPoint, DV(3.0f, 0.0f, 0.0f));

    EXPECT_EQ(pNode->iNumPoints, 200u);
    EXPECT_EQ(pNode->samples[0], DV());
    EXPECT_EQ(pNode->samples[199], DV(3.0f, 0.0f, 0.0f));
    // A node keeps the last step of the curve that leads into it, which the direction at the node
    // needs.
    EXPECT_EQ(g_BezierMgr.FindNode("q")->vIncomingStep, pNode->samples[199] - pNode->samples[198]);
}

TEST_F(BezierMgrTest, AnOpenPathGivesItsPointsAlongItsLength) {
    ASSERT_TRUE(Load(Fixture("straight.bzr")));
    EXPECT_NEAR(g_BezierMgr.FindNode("A")->length, 300.0, TOLERANCE);
    EXPECT_NEAR(g_BezierMgr.GetPathLength("A"), 600.0, TOLERANCE);
    // A path's length counts from the named node onwards, so starting at the second node leaves
    // one curve of the two.
    EXPECT_NEAR(g_BezierMgr.GetPathLength("b"), 300.0, TOLERANCE);
    EXPECT_EQ(g_BezierMgr.GetPathLength("C"), 0.0);
    EXPECT_EQ(g_BezierMgr.GetPathLength("nothing"), 0.0);
    EXPECT_EQ(g_BezierMgr.GetPathLength(nullptr), 0.0);

    // The control points lie at thirds, so samples are evenly spaced along straight lines.
    const DV X(1.0f, 0.0f, 0.0f), Z(0.0f, 0.0f, 1.0f);
    struct strCase {
        double dDistance;
        DV vPosition, vDirection;
    };
    // A distance before the start gives the start. 450 uses up the first curve's 300 and goes 150
    // along the second.
    const strCase CASES[] = {
        {-5.0, DV(), X},
        {0.0, DV(), X},
        {150.0, DV(150.0f, 0.0f, 0.0f), X},
        {450.0, DV(300.0f, 0.0f, 150.0f), Z},
        {599.9, DV(300.0f, 0.0f, 299.9f), Z},
        {1e9, DV(300.0f, 0.0f, 300.0f), Z}, // past the end: the last node, going its way in
    };
    for (const strCase &test : CASES) {
        SCOPED_TRACE(test.dDistance);
        DV vDirection;
        ExpectNear(PointAt("A", test.dDistance, &vDirection), test.vPosition);
        ExpectNear(vDirection, test.vDirection, 1e-4f);
    }
    // At the corner the direction turns halfway from one curve into the next.
    DV vDirection;
    // Samples lie 300 / 199 = 1.508 apart, so this is half a step, 0.754, before the corner at
    // 300.
    ExpectNear(PointAt("A", 300.0 - 300.0 / 199 / 2, &vDirection), DV(299.246f, 0.0f, 0.0f));
    // The sample before the corner points along X and the corner itself along the mean of X and Z,
    // (0.5, 0, 0.5). Halfway between them is (0.75, 0, 0.25), the direction of (3, 0, 1).
    ExpectNear(vDirection, Normalize(DV(3.0f, 0.0f, 1.0f)), 1e-3f);

    DV vUntouched(7.0f, 7.0f, 7.0f);
    g_BezierMgr.GetPointAtDistance("nothing", 10.0, &vUntouched, &vUntouched);
    EXPECT_EQ(vUntouched, DV(7.0f, 7.0f, 7.0f));
    // Null outputs must be accepted; there is nothing to compare.
    g_BezierMgr.GetPointAtDistance("A", 10.0, nullptr, nullptr);
}

TEST_F(BezierMgrTest, TheNearestPointIsASampleBeforeTheEnd) {
    ASSERT_TRUE(Load(Fixture("straight.bzr")));
    DV vNearest;
    double dAlong = -1.0;
    const DV vBeyond(300.0f, 0.0f, 1000.0f);
    g_BezierMgr.FindNearestPoint("A", &vBeyond, &vNearest, &dAlong);
    const strBezierNode *pB = g_BezierMgr.FindNode("B");
    // The path's end at z = 300 would be nearer, but the last sample of a curve is not a
    // candidate, so the one before it wins.
    EXPECT_EQ(vNearest, pB->samples[198]);
    EXPECT_NEAR(dAlong, 300.0 + 300.0 * 198 / 199, TOLERANCE);

    const DV vBeside(100.2f, 50.0f, 0.0f);
    g_BezierMgr.FindNearestPoint("A", &vBeside, &vNearest, &dAlong);
    // 100.2 lies between sample 66 at 99.497 and sample 67 at 101.005. The answer is the nearer
    // sample itself, not a point between the two.
    ExpectNear(vNearest, DV(300.0f * 66 / 199, 0.0f, 0.0f));
    EXPECT_NEAR(dAlong, 300.0 * 66 / 199, TOLERANCE);

    // A path of a single node offers just its own position, at distance 0.
    g_BezierMgr.FindNearestPoint("C", &vBeside, &vNearest, &dAlong);
    EXPECT_EQ(vNearest, DV(300.0f, 0.0f, 300.0f));
    EXPECT_EQ(dAlong, 0.0);
    vNearest = DV(7.0f, 7.0f, 7.0f);
    g_BezierMgr.FindNearestPoint("nothing", &vBeside, &vNearest, &dAlong);
    g_BezierMgr.FindNearestPoint("A", &vBeside, nullptr, &dAlong);
    EXPECT_EQ(vNearest, DV(7.0f, 7.0f, 7.0f));
}

TEST_F(BezierMgrTest, AClosedPathCountsEachNodeOnceAndWrapsAround) {
    ASSERT_TRUE(Load(Fixture("loop.bzr")));
    EXPECT_NEAR(g_BezierMgr.GetPathLength("L1"), 400.0, TOLERANCE);
    EXPECT_NEAR(g_BezierMgr.GetPathLength("L3"), 400.0, TOLERANCE);
    // 450 is one lap of 400 and 50 more. From L3 the first node is 200 away, so 250 reaches the
    // same point.
    ExpectNear(PointAt("L1", 450.0), DV(50.0f, 0.0f, 0.0f));
    ExpectNear(PointAt("L3", 250.0), DV(50.0f, 0.0f, 0.0f));
    // Ten thousand laps multiply the small error in the loop's length, hence the wider tolerance.
    ExpectNear(PointAt("L1", 4000050.0), DV(50.0f, 0.0f, 0.0f), 0.05f);

    // The first sample's direction knows the curve coming in, from the loop's last node.
    DV vDirection;
    PointAt("L1", 0.0, &vDirection);
    // The loop comes in along -Z and leaves along X, and the direction at the node is the mean of
    // both.
    ExpectNear(vDirection, Normalize(DV(1.0f, 0.0f, -1.0f)), 1e-3f);

    DV vNearest;
    double dAlong = 0.0;
    const DV vPoint(-10.0f, 0.0f, 60.0f);
    g_BezierMgr.FindNearestPoint("L1", &vPoint, &vNearest, &dAlong);
    // The last side runs from z = 100 down to 0, so its sample 80 lies at 100 * 119 / 199 = 59.8,
    // the nearest to 60. Three sides of 100 come before it.
    ExpectNear(vNearest, DV(0.0f, 0.0f, 100.0f * 119 / 199));
    EXPECT_NEAR(dAlong, 300.0 + 100.0 * 80 / 199, TOLERANCE);
}

TEST_F(BezierMgrTest, PathsWithoutLengthEndAtOnce) {
    ASSERT_TRUE(Load(Fixture("degenerate.bzr")));
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in BezierMgr: Bezier Node length is zero!\n"
                                        "ERROR in BezierMgr: Bezier Node length is zero!\n"
                                        "ERROR in BezierMgr: Bezier Node length is zero!\n"));

    for (const char *szStart : {"z1", "z2", "self"}) {
        SCOPED_TRACE(szStart);
        const DV vExpected = g_BezierMgr.FindNode(szStart)->pos;
        EXPECT_EQ(g_BezierMgr.GetPathLength(szStart), 0.0);
        DV vDirection;
        // No number of laps uses up a distance on a path of length 0, so the lookup has to stop by
        // itself and give the node's position without a direction.
        EXPECT_EQ(PointAt(szStart, 1e6, &vDirection), vExpected);
        EXPECT_EQ(vDirection, DV());

        DV vNearest;
        double dAlong = -1.0;
        g_BezierMgr.FindNearestPoint(szStart, &vExpected, &vNearest, &dAlong);
        EXPECT_EQ(vNearest, vExpected);
        EXPECT_EQ(dAlong, 0.0);
    }
    DV vDirection;
    // A node with no curve at all behaves the same way.
    EXPECT_EQ(PointAt("solo", 50.0, &vDirection), DV(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(vDirection, DV());
}

TEST_F(BezierMgrTest, TheWorldPutsItsMoversOnTheirPaths) {
    // All three meshes name the same start node. "starts" differs in the fifth number of params0,
    // while "placed" and "stays" differ in the last number of params1, which decides whether a
    // mesh that does not move is put on the node.
    WriteFile("worlds\\movers.w", "mesh prefabs\\box.x\nname starts\n"
                                  "bezier_moving_____start_node_name B\n"
                                  "bezier_moving_____params0 0 1 0 0 1 0 1\n"
                                  "mesh prefabs\\box.x\nname placed\n"
                                  "bezier_moving_____start_node_name b\n"
                                  "bezier_moving_____params0 0 1 0 0 0 0 1\n"
                                  "bezier_moving_____params1 0 1\n"
                                  "mesh prefabs\\box.x\nname stays\nxpos 5\n"
                                  "bezier_moving_____start_node_name B\n"
                                  "bezier_moving_____params0 0 1 0 0 0 0 1\n"
                                  "bezier_moving_____params1 0 0\n");
    WriteFile("worlds\\movers.bzr", Fixture("straight.bzr"));
    // Only the .w file is named; the paths come from the .bzr file of the same name beside it.
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\movers.w"));

    EXPECT_TRUE(g_Engine.IsBezierMoving(g_Engine.FindObject("starts", true)));
    const HOBJECT hPlaced = g_Engine.FindObject("placed", true);
    EXPECT_FALSE(g_Engine.IsBezierMoving(hPlaced));
    EXPECT_EQ(hPlaced->m_vPosition, DV(300.0f, 0.0f, 0.0f));
    // The home position moves along with the object, not just its current position.
    EXPECT_EQ(hPlaced->m_pParams->m_vHomePos, DV(300.0f, 0.0f, 0.0f));
    EXPECT_EQ(g_Engine.FindObject("stays", true)->m_vPosition, DV(5.0f, 0.0f, 0.0f));

    // The fixture's destructor calls EndWorld again, so a second call must do no harm.
    g_Engine.EndWorld();
    EXPECT_EQ(g_BezierMgr.GetNodes(), nullptr);
}

} // namespace
