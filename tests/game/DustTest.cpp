// The floating leaves: spawned upwind of the camera, blown along the wind, dropped beyond 80
// units and spawned again, drawn from their atlas cell, and left out without "DrawDust".
#include "game/Dust.h"

#include <gmock/gmock.h>

#include "platform/gfx/Buffer.h"
#include "render/Camera.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "world/Engine.h"

namespace {

constexpr int ROW_DEMO_LAPS = 0;

class DustTest : public ApplicationTest {
protected:
    void StartDemo(const char *szConfig = "") {
        CopyDemoData();
        Start(std::string("OstatniaTrasa 0\n") + szConfig);
        RunFrames(2);
    }
    static int ActiveLeaves() {
        int iActive = 0;
        for (const strLeaf &leaf : g_Dust.m_Leaves) {
            iActive += leaf.bActive ? 1 : 0;
        }
        return iActive;
    }
};

TEST_F(DustTest, LeavesSpawnUpwindAndComeBackAfterTheCameraLeavesThem) {
    StartDemo();
    ASSERT_NE(g_Dust.m_pDustVB, nullptr) << ConsoleLog();
    EXPECT_NEAR(plat::Length(g_Dust.m_vWind), 1.0f, 1e-4f);
    EXPECT_EQ(g_Dust.m_vWind.y, 0.0f);
    const DV vCamera = g_Camera.GetPosition();
    g_Dust.UpdateLeaves();
    ASSERT_EQ(ActiveLeaves(), MAX_LEAVES);
    for (const strLeaf &leaf : g_Dust.m_Leaves) {
        const DV vOffset = leaf.vPosition - vCamera;
        EXPECT_NEAR(vOffset.y, 0.0f, 1e-3f) << "at the camera's height";
        EXPECT_GE(plat::Length(vOffset), 19.9f);
        EXPECT_LE(plat::Length(vOffset), 60.1f);
        EXPECT_LE(plat::Dot(vOffset, g_Dust.m_vWind), 0.01f) << "upwind";
        EXPECT_GE(leaf.fSpeed, 6.0f);
        EXPECT_LT(leaf.fSpeed, 8.0f);
    }
    g_Dust.FillVertexBuffer();
    EXPECT_EQ(g_Dust.m_iTriangles, 2 * MAX_LEAVES);

    // The camera jumps away: every leaf is dropped, then spawned round its new place.
    const DV vFar = vCamera + DV(500.0f, 0.0f, 0.0f);
    g_Camera.SetPosition(&vFar);
    g_Dust.UpdateLeaves();
    EXPECT_EQ(ActiveLeaves(), 0);
    g_Dust.UpdateLeaves();
    EXPECT_EQ(ActiveLeaves(), MAX_LEAVES);
    for (const strLeaf &leaf : g_Dust.m_Leaves) {
        EXPECT_LE(plat::Distance(leaf.vPosition, vFar), 60.1f);
    }
}

TEST_F(DustTest, EachLeafIsDrawnFromItsFramesCell) {
    StartDemo();
    ASSERT_NE(g_Dust.m_pDustVB, nullptr);
    for (strLeaf &leaf : g_Dust.m_Leaves) {
        leaf = strLeaf{};
    }
    const struct {
        int iRow, iFrame;
        float u, v;
    } cases[] = {{0, 0, 0.0f, 0.0f}, {2, 9, 0.125f, 0.625f}, {3, 7, 0.875f, 0.75f}};
    for (int i = 0; i < 3; i++) {
        strLeaf &leaf = g_Dust.m_Leaves[i];
        leaf.bActive = true;
        leaf.vPosition = g_Camera.GetPosition();
        leaf.iRow = cases[i].iRow;
        leaf.iFrame = cases[i].iFrame;
    }
    g_Dust.FillVertexBuffer();
    ASSERT_EQ(g_Dust.m_iTriangles, 6);
    // Six vertices of x, y, z, colour, u, v a leaf; the first is the cell's top left corner.
    const std::span<const float> data = g_Dust.m_pDustVB->GetData<float>();
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(data[i * 36 + 4], cases[i].u) << i;
        EXPECT_FLOAT_EQ(data[i * 36 + 5], cases[i].v) << i;
        EXPECT_FLOAT_EQ(data[i * 36 + 2 * 6 + 5], cases[i].v + 0.125f) << i;
    }
    // The rare row is drawn bigger: 0.4 each side of the centre, not 0.3.
    const DV vTopLeft(data[72], data[73], data[74]), vTopRight(data[78], data[79], data[80]);
    EXPECT_NEAR(plat::Distance(vTopLeft, vTopRight), 0.8f, 1e-4f);
}

TEST_F(DustTest, WithoutDrawDustAtWorldStartNoLeavesAreDrawnThatWorld) {
    StartDemo("DrawDust 0\n");
    EXPECT_EQ(g_Dust.m_pDustVB, nullptr);
    g_Config.DrawDust = true;
    g_Dust.Update();
    EXPECT_EQ(g_Dust.m_iTriangles, 0);
}

// The wind comes from the seeded generator: a seed gives its own wind, the same every run, and
// it stays for every world of the run.
TEST_F(DustTest, TheSeedGivesTheWind) {
    const auto WindOfRun = [this](int iSeed) {
        StartDemo(("RandomSeed " + std::to_string(iSeed) + "\n").c_str());
        const DV vWind = g_Dust.m_vWind;
        g_Dust.Init(); // another world of the same run
        EXPECT_EQ(g_Dust.m_vWind, vWind);
        Finish();
        return vWind;
    };
    const DV vFirst = WindOfRun(5);
    EXPECT_EQ(WindOfRun(5), vFirst);
    EXPECT_NE(WindOfRun(6), vFirst);
}

} // namespace
