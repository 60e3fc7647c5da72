/*
 * Checks that the lens flare stays off while a world with a flare direction runs, and that a laser
 * table keeps its order whatever index is removed.
 */
#include "render/LensFlare.h"

#include "render/LaserMgr.h"
#include "tests/support/RunningEngine.h"

namespace {

using LensFlareTest = RunningEngineTest;

TEST_F(LensFlareTest, TheFlareStaysDarkThroughAWorld) {
    WriteFile("worlds\\sun.w", "world_general_properties\nlens_flare_direction 45 30\n"
                               "mesh prefabs\\box.x\n");
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\sun.w"));
    for (int i = 0; i < 5; i++) {
        UpdateEngine();
        g_LensFlare.Update();
    }
    EXPECT_EQ(g_LensFlare.GetIntensity(), 0.0f);
    EXPECT_FALSE(g_LensFlare.IsEnabled());
    EXPECT_FALSE(g_LensFlare.HasSprites());

    // Set by hand, so that the check after EndWorld shows a reset and not a value that was zero
    // all along.
    g_LensFlare.m_vSunDirection = DV(0, 1, 0);
    g_Engine.EndWorld();
    EXPECT_EQ(g_LensFlare.m_vSunDirection, DV());
}

TEST_F(LensFlareTest, RemovingLasersLeavesTheTableInactiveAndInRange) {
    ELaserMgr lasers;
    // The largest unsigned value stands in for an index far outside the table.
    for (const unsigned n : {0u, 255u, 256u, 300u, ~0u}) {
        lasers.RemoveLaser(n);
    }
    for (int i = 0; i < MAX_LASERS; i++) {
        EXPECT_FALSE(lasers.GetLaser(i).m_bActive);
        EXPECT_EQ(lasers.GetLaser(i).m_iIndex, i);
    }
    EXPECT_EQ(lasers.m_dwVertexFormat, 0x142u);
}

} // namespace
