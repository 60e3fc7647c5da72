/*
 * Checks the blockers held by g_VisBlockers and the marker objects made by g_BezierCamera, inside
 * a running engine. Blockers get their shape in two ways: a helper overwrites the triangles of a
 * new blocker with a flat wall at chosen coordinates, or AddBlocker takes them from a loaded
 * prefab. The walls serve the tests of crossed lines, the prefab the test of where corners land.
 * The blocker list is global, so the fixture empties it after each test, and indices such as
 * EditBlocker(0) rely on that empty start.
 */
#include "world/VisBlockers.h"

#include "shell/Console.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "world/BezierCamera.h"
#include "world/Engine.h"

namespace {

class VisBlockersTest : public RunningEngineTest {
protected:
    ~VisBlockersTest() override { g_VisBlockers.Reset(); }

    // A square wall in the plane z = fZ, from x0 to x1 and y -10 to 10, as two triangles.
    static void Wall(float fZ, float fX0, float fX1) {
        // The marker only gets an entry into the list. Its own shape does not matter, since both
        // triangles are overwritten below.
        const HOBJECT hMarker = Add(OT_MESH, "marker");
        ASSERT_TRUE(g_VisBlockers.AddBlocker(hMarker));
        EVisBlockers::strBlocker &blocker =
            *g_VisBlockers.EditBlocker(g_VisBlockers.GetCount() - 1);
        const DV a(fX0, -10.0f, fZ), b(fX1, -10.0f, fZ), c(fX1, 10.0f, fZ), d(fX0, 10.0f, fZ);
        // The two triangles share the diagonal from a to c, so together they cover the square
        // without a gap.
        blocker.vTriangles[0][0] = a;
        blocker.vTriangles[0][1] = b;
        blocker.vTriangles[0][2] = c;
        blocker.vTriangles[1][0] = a;
        blocker.vTriangles[1][1] = c;
        blocker.vTriangles[1][2] = d;
    }
};

TEST_F(VisBlockersTest, PointsAreHiddenOnlyWhenEveryLineToThemCrossesABlocker) {
    const DV vView(0.0f, 0.0f, 0.0f);
    // Lines from the origin to z = 20 cross the wall plane z = 10 at half their x: -1, 1 and 0.
    // The wall from 0 to 5 misses -1, so the group stays visible until the wall from -5 to 0
    // covers it. Different points may thus be hidden by different blockers.
    const DV vBehind[] = {DV(-2.0f, 0.0f, 20.0f), DV(2.0f, 1.0f, 20.0f), DV(0.0f, 0.0f, 20.0f)};
    EXPECT_FALSE(g_VisBlockers.ArePointsHidden(&vView, vBehind, 3)) << "no blockers";

    Wall(10.0f, 0.0f, 5.0f);
    EXPECT_FALSE(g_VisBlockers.ArePointsHidden(&vView, vBehind, 3)) << "one corner peeks past";
    Wall(10.0f, -5.0f, 0.0f);
    EXPECT_TRUE(g_VisBlockers.ArePointsHidden(&vView, vBehind, 3)) << "behind two blockers";

    // At z = 5 the line ends before the wall plane at z = 10, so it crosses nothing.
    const DV vInFront(0.0f, 0.0f, 5.0f);
    EXPECT_FALSE(g_VisBlockers.ArePointsHidden(&vView, &vInFront, 1));

    const HOBJECT hCharacter = Add(OT_SKINMESH, "character", DV(0.0f, 0.0f, 20.0f));
    const HOBJECT hMesh = Add(OT_MESH, "mesh", DV(0.0f, 0.0f, 20.0f));
    EXPECT_TRUE(g_VisBlockers.IsObjectHidden(&vView, hCharacter));
    EXPECT_FALSE(g_VisBlockers.IsObjectHidden(&vView, hMesh)) << "only characters hide";
    EXPECT_FALSE(g_VisBlockers.IsObjectHidden(nullptr, hCharacter));
}

TEST_F(VisBlockersTest, ABlockerKeepsItsMarkersFirstTwoFacesWhereTheMarkerStands) {
    CopyDemoData();
    const DV vAt(100.0f, 0.0f, 50.0f);
    const HOBJECT hMarker = g_Engine.CreateObject(OT_MESH, "prefabs\\demo\\visibility_blocker.x",
                                                  DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    ASSERT_TRUE(g_VisBlockers.AddBlocker(hMarker));
    for (const auto &vCorners : g_VisBlockers.EditBlocker(0)->vTriangles) {
        EXPECT_NE(vCorners[0], vCorners[1]);
        EXPECT_NE(vCorners[1], vCorners[2]);
        for (const DV &vCorner : vCorners) {
            // Half the marker's diagonal is about 10.8, so 20 is ample, while corners left around
            // the world origin would be over 100 away.
            EXPECT_LE(plat::Distance(vCorner, vAt), 20.0f);
        }
    }

    // The marker is a quad 20 wide and 8 high, loaded centred: from (-10, -4, 0) to (10, 4, 0).
    // Turned to face +x (its right is then -z) and scaled 2 across and 0.5 up, each corner lands
    // at the place plus 2 x along -z and 0.5 y up.
    const EOrientation facingX = EOrientation().InitFromForward(&plat::AXIS_X);
    const HOBJECT hTurned = g_Engine.CreateObject(OT_MESH, "prefabs\\demo\\visibility_blocker.x",
                                                  DEFAULT_OBJECT_FLAGS, 0, &vAt, &facingX);
    const DV vScale(2.0f, 0.5f, 1.0f);
    g_Engine.SetObjectScale(hTurned, &vScale);
    ASSERT_TRUE(g_VisBlockers.AddBlocker(hTurned));
    const auto corner = [&](float fX, float fY) { return vAt + DV(0.0f, 0.5f * fY, -2.0f * fX); };
    // For example, corner(-10, -4) is (100, -2, 70) and corner(10, 4) is (100, 2, 30). The order
    // of corners within a face counts too.
    const DV vExpected[2][3] = {{corner(-10, -4), corner(-10, 4), corner(10, 4)},
                                {corner(-10, -4), corner(10, 4), corner(10, -4)}};
    for (int iFace = 0; iFace < 2; iFace++) {
        for (int iCorner = 0; iCorner < 3; iCorner++) {
            SCOPED_TRACE(testing::Message() << "face " << iFace << " corner " << iCorner);
            EXPECT_THAT(g_VisBlockers.EditBlocker(1)->vTriangles[iFace][iCorner],
                        IsNear(vExpected[iFace][iCorner], 1e-4f));
        }
    }
}

TEST_F(VisBlockersTest, TheFiftyFirstBlockerIsRefusedWithALine) {
    const HOBJECT hMarker = Add(OT_MESH, "marker");
    // The same marker is added each time: duplicates count as separate blockers.
    for (int i = 0; i < MAX_VISIBILITY_BLOCKERS; i++) {
        ASSERT_TRUE(g_VisBlockers.AddBlocker(hMarker));
    }
    EXPECT_FALSE(g_VisBlockers.AddBlocker(hMarker));
    EXPECT_STREQ(g_Console.GetLine(0),
                 "* VisBlockers.cpp * AddBlocker() * MAX_VISIBILITY_BLOCKERS exceeded!");
    EXPECT_FALSE(g_VisBlockers.AddBlocker(nullptr));
    g_VisBlockers.Reset();
    EXPECT_EQ(g_VisBlockers.GetCount(), 0);
}

TEST_F(VisBlockersTest, TheBezierCameraMakesItsMarkersAndTakesThemAway) {
    CopyDemoData();
    g_BezierCamera.Start("loop_a the cart");
    ASSERT_TRUE(g_BezierCamera.IsRunning());
    EXPECT_NE(g_Engine.FindObject("Bezier camera", true), nullptr);
    EXPECT_NE(g_Engine.FindObject("Bezier target", true), nullptr);

    // Started again with no Stop between, so the target marker of the first run has to go here.
    g_BezierCamera.Start("loop_b");
    EXPECT_NE(g_Engine.FindObject("Bezier camera", true), nullptr);
    EXPECT_EQ(g_Engine.FindObject("Bezier target", true), nullptr) << "no target this time";

    g_BezierCamera.Stop();
    EXPECT_FALSE(g_BezierCamera.IsRunning());
    EXPECT_EQ(g_Engine.FindObject("Bezier camera", true), nullptr);
}

} // namespace
