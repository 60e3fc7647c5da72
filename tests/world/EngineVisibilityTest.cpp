/*
 * Tests what the engine decides about objects from the camera: whether they are in view, which
 * level of detail they get and whether they turn to face it. Frame advances the test clock, lets
 * the engine take the new time and then runs the object update, in that order, because visibility
 * rechecks depend on elapsed time. The level of detail test skips the frame, sets the camera
 * distance by hand and calls ChooseLod directly.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "physics/CollisionMgr.h"
#include "render/Camera.h"
#include "shell/Config.h"
#include "shell/Text.h"
#include "tests/support/CollisionBox.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

namespace {

using testing::ElementsAre;

class EngineVisibilityTest : public RunningEngineTest {
protected:
    EngineVisibilityTest() {
        g_Engine.m_bWorldRunning = true;
        m_Game.m_dwFrame = 300;
        const EOrientation alongZ;
        g_Camera.SetOrientation(&alongZ);
        g_EngineObject.OnWorldStart();
    }

    // A step of 0.125 is exact in binary, so repeated frames add up without rounding drift.
    void Frame(double dSeconds = 0.125) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_EngineObject.Update();
    }

    static HOBJECT AddMesh(const char *szName, const DV &vPos, float fRange) {
        const HOBJECT hMesh = Add(OT_MESH, szName, vPos);
        hMesh->m_fRange = fRange;
        // An ASSERT would not compile here, in a function that returns a value.
        EXPECT_TRUE(GiveCubeRecord(hMesh, fRange));
        return hMesh;
    }

    GameStandIn m_Game;
};

TEST_F(EngineVisibilityTest, ObjectsInsideOutsideAndAcrossTheViewAndHiddenByDistance) {
    // The camera at the origin looks along +Z; the view's volume opens 49.5 degrees to each side
    // and reaches the far distance of 10240.
    struct strCase {
        const char *szName;
        DV vPos;
        float fRange;
        // Zero means no limit: at distance 3000 the mesh with 0 is seen while the one with 2000 is
        // not.
        int iDisappear;
        bool bInView;
    } const CASES[] = {
        {"ahead", {0, 0, 3000}, 50, 0, true},
        {"behind", {0, 0, -3000}, 50, 0, false},
        {"beside", {6000, 0, 1000}, 50, 0, false},
        {"its centre beside, its box across", {2700, 0, 2000}, 600, 0, true},
        {"behind but near", {0, 0, -200}, 50, 0, true},
        {"behind, within its own range", {0, 0, -500}, 600, 0, true},
        {"beyond its disappear range", {0, 0, 3000}, 50, 2000, false},
        {"within its disappear range", {0, 0, 1900}, 50, 2000, true},
        {"beyond the far distance", {0, 0, 11000}, 50, 0, false},
    };
    std::vector<HOBJECT> objects;
    // The fourth case lies about 53.5 degrees off the axis, outside the 49.5, and is seen only
    // because its box reaches in. The two seen behind the camera qualify by nearness: one is 200
    // away, the other 500 away with a range of 600.
    for (const strCase &c : CASES) {
        objects.push_back(AddMesh(c.szName, c.vPos, c.fRange));
        g_Engine.SetDisappearRange(objects.back(), c.iDisappear);
    }
    // Placed like "ahead", so only the cleared visible flag can keep it out of view.
    const HOBJECT hInvisible = AddMesh("invisible", DV(0.0f, 0.0f, 3000.0f), 50.0f);
    g_Engine.SetObjectFlags(hInvisible, 0, FLAG_VISIBLE);
    const HOBJECT hLight = Add(OT_LIGHT, "light", DV(0.0f, 0.0f, 3000.0f));

    Frame();
    for (size_t i = 0; i < std::size(CASES); i++) {
        EXPECT_EQ(objects[i]->m_bInView, CASES[i].bInView) << CASES[i].szName;
        EXPECT_TRUE(objects[i]->m_bPrepared) << CASES[i].szName;
    }
    EXPECT_FALSE(hInvisible->m_bInView);
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(g_EngineObject.GetCameraFinder(), hLight));
    EXPECT_TRUE(g_CollisionMgr.IsObjectInFinder(g_EngineObject.GetCameraFinder(), objects[0]));
}

TEST_F(EngineVisibilityTest, AStillCameraRechecksEveryObjectAThirdOfASecondApart) {
    const HOBJECT hMesh = AddMesh("box", DV(0.0f, 0.0f, 3000.0f), 50.0f);
    std::vector<int> rechecks;
    std::vector<bool> inView;
    // Three frames of 0.125 make 0.375 seconds, the first sum past a third, so rechecks fall on
    // frames 1, 4 and 7. The mesh moved behind after frame 1 still counts as in view in frames 2
    // and 3.
    for (int i = 1; i <= 7; i++) {
        Frame();
        if (g_EngineObject.m_bRecheckVisibility) {
            rechecks.push_back(i);
        }
        inView.push_back(hMesh->m_bInView);
        if (i == 1) {
            const DV vBehind(0.0f, 0.0f, -3000.0f);
            g_Engine.SetObjectPosition(hMesh, &vBehind, false); // unseen until the recheck
        }
    }
    EXPECT_THAT(rechecks, ElementsAre(1, 4, 7));
    EXPECT_THAT(inView, ElementsAre(true, true, true, false, false, false, false));

    // A turn of the camera recomputes the view at once.
    const DV vBack(0.0f, 0.0f, -1.0f);
    g_Camera.SetOrientation(&EOrientation().InitFromForward(&vBack));
    g_Camera.UpdateViewMatrix();
    Frame();
    // Frame 8 is no scheduled recheck, so the flag can only come from the turn.
    EXPECT_TRUE(g_EngineObject.m_bRecheckVisibility);
    EXPECT_TRUE(hMesh->m_bInView);
}

TEST_F(EngineVisibilityTest, TheLevelOfDetailFollowsTheDistanceAndTheRange) {
    const HOBJECT hMesh = AddMesh("box", DV(), 100.0f);
    std::vector<int> levels;
    // For a range of 100 the detail first drops between 700 and 900, where the floor of 800
    // applies because 2 x 100 is less. The later steps fall between 2199 and 3000 and between 4199
    // and 5000.
    for (const float fDistance : {700.0f, 900.0f, 2199.0f, 3000.0f, 4199.0f, 5000.0f}) {
        hMesh->m_fCameraDistance = fDistance;
        g_EngineObject.ChooseLod(hMesh);
        levels.push_back(hMesh->m_iLod);
        EXPECT_GE(hMesh->m_fVisTimer, 0.4f);
        EXPECT_LT(hMesh->m_fVisTimer, 0.6f);
    }
    EXPECT_THAT(levels, ElementsAre(-1, 0, 0, 1, 1, 2));

    // A large mesh keeps its detail farther: 2 x 1000 is above the floor of 800.
    hMesh->m_fRange = 1000.0f;
    hMesh->m_fCameraDistance = 1900.0f;
    g_EngineObject.ChooseLod(hMesh);
    EXPECT_EQ(hMesh->m_iLod, -1);

    g_Config.UseLod = false;
    hMesh->m_fCameraDistance = 5000.0f;
    g_EngineObject.ChooseLod(hMesh);
    EXPECT_EQ(hMesh->m_iLod, -1);
}

TEST_F(EngineVisibilityTest, LightsAheadAreSeenAndLightsBehindOrPastTheirRangeAreNot) {
    const auto addLight = [](const char *szName, const DV &vPos, int iDisappear) {
        const HOBJECT hLight = Add(OT_LIGHT, szName, vPos);
        hLight->m_fRange = 40.0f;
        g_Engine.SetDisappearRange(hLight, iDisappear);
        return hLight;
    };
    const HOBJECT hAhead = addLight("ahead", DV(0.0f, 0.0f, 500.0f), 0);
    const HOBJECT hBehind = addLight("behind", DV(0.0f, 0.0f, -500.0f), 0);
    // Stands at the same place as "ahead", so its disappear range of 300 alone hides it at
    // distance 500.
    const HOBJECT hGone = addLight("gone", DV(0.0f, 0.0f, 500.0f), 300);
    const HOBJECT hAround = addLight("around", DV(0.0f, 0.0f, -20.0f), 0);
    Frame();
    EXPECT_TRUE(hAhead->m_bInView);
    EXPECT_FALSE(hBehind->m_bInView);
    EXPECT_FALSE(hGone->m_bInView);
    EXPECT_TRUE(hAround->m_bInView) << "the camera stands in its light";
}

TEST_F(EngineVisibilityTest, OnlyObjectsNamedMinigunTurnToTheCamera) {
    // Names match without regard to case, and a gun at +100 on an axis must face back along that
    // axis.
    const HOBJECT hGun = Add(OT_MESH, "MINIGUN", DV(100.0f, 0.0f, 0.0f));
    const HOBJECT hLeft = Add(OT_MESH, "minigun_l", DV(0.0f, 0.0f, 100.0f));
    // Shares the first gun's position, so only its name keeps it at the default forward +Z.
    const HOBJECT hOther = Add(OT_MESH, "minigun2", DV(100.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_NEAR(hGun->m_Orientation.m_vForward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hLeft->m_Orientation.m_vForward.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hOther->m_Orientation.m_vForward.z, 1.0f, 1e-5f);
}

} // namespace
