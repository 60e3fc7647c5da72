#include <gtest/gtest.h>

#include "render/Camera.h"
#include "render/PostProcess.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/Object.h"

namespace {

class AutofocusTest : public RunningEngineTest {
protected:
    AutofocusTest() {
        const DV vForward(0, 0, 1);
        g_Camera.SetOrientation(&EOrientation().InitFromForward(&vForward));
        g_Camera.SetFarZ(500.0f);
    }
    // The box's model has a small cube 1 to the right of its origin and 0.5 up: placed so that
    // the cube's centre is on the view, its near face is 0.1 short of the distance.
    static HOBJECT AddAhead(float fDistance) {
        const DV vAt(-1.0f, -0.5f, fDistance);
        return g_Engine.CreateObject(OT_MESH, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vAt,
                                     nullptr);
    }

    GameStandIn m_Game;
};

TEST_F(AutofocusTest, TheFocusIsOnTheFirstThingAheadButNotOnTheUsersVehicle) {
    EXPECT_EQ(g_PostProcess.MeasureFocus(), 200.0f); // nothing ahead
    const HOBJECT hFar = AddAhead(600.0f);
    EXPECT_EQ(g_PostProcess.MeasureFocus(), 200.0f); // beyond the far plane
    const HOBJECT hNear = AddAhead(300.0f);
    EXPECT_NEAR(g_PostProcess.MeasureFocus(), 299.9f, 1e-3f);
    const HOBJECT hVehicle = AddAhead(20.0f);
    m_Game.m_hVehicle = hVehicle;
    EXPECT_NEAR(g_PostProcess.MeasureFocus(), 299.9f, 1e-3f);
    m_Game.m_hVehicle = nullptr;
    EXPECT_NEAR(g_PostProcess.MeasureFocus(), 19.9f, 1e-3f);
    EXPECT_TRUE(hFar && hNear);
}

} // namespace
