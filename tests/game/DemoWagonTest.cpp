// The demo's scripted wagon driven by the game's frames.
#include "game/MainGame.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/RunningEngine.h"
#include "world/GameAI.h"
#include "world/VehicleMgr.h"

namespace {

// Seconds per step: the 400 steps below make 8 seconds of game time.
constexpr float FRAME = 0.02f;

// NullGraphics stands first among the bases, so it is constructed before the engine fixture and
// destroyed after it.
class DemoWagonTest : private NullGraphics, public RunningEngineTest {};

TEST_F(DemoWagonTest, TheDemoWagonDrivesItsLoopOnItsWheelsAndAimsAtTheFarm) {
    CopyDemoData();
    g_MeshSocketsMgr.LoadAll(); // the game reads them when the engine starts
    g_Renderer.ScanTextures();
    g_TextMgr.Init();
    g_GameAI.Load();
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    g_MainGame.m_bRunning = true;
    g_MainGame.SetStarted();

    const HOBJECT hWagon = g_Engine.FindObject("wagon", true);
    const HOBJECT hFarm = g_Engine.FindObject("level_start", true);
    ASSERT_TRUE(hWagon && hFarm);
    // A copy, not a reference, so it keeps the starting place while the wagon moves.
    const DV vStart = hWagon->m_vPosition;
    for (int iFrame = 1; iFrame <= 400; iFrame++) {
        UpdateEngine(FRAME);
        g_MainGame.Update();
    }
    const strVehicle *pWagon = g_VehicleMgr.FindInstance("wagon");
    ASSERT_TRUE(pWagon);
    // Straight-line distance from the start, not the way travelled: on a loop, another frame count
    // could end nearer the start.
    EXPECT_GT(plat::Distance(hWagon->m_vPosition, vStart), 10.0f);
    EXPECT_STREQ(pWagon->target, "level_start");
    EXPECT_NE(pWagon->turretAngle, 0.0f);
    for (const strVehicleParts *pParts : {&pWagon->wheels, &pWagon->leadWheels}) {
        for (int i = 0; i < 2; i++) {
            ASSERT_TRUE(pParts->objects[i]);
            // A wheel's centre one radius above height 0 means that it rests on the ground.
            EXPECT_NEAR(pParts->objects[i]->m_vPosition.y, pParts->radius[i], 1e-3f);
        }
    }
    const DV vToFarm = plat::Normalize(hFarm->m_vPosition - hWagon->m_vPosition);
    const DV &vAim = pWagon->turret->m_Orientation.m_vForward;
    // Zeroing y leaves the turret's pitch out of it. Both dot products use the same flattened
    // direction, so its shortened length does not affect which is greater.
    EXPECT_GT(plat::Dot(DV(vAim.x, 0, vAim.z), DV(vToFarm.x, 0, vToFarm.z)),
              plat::Dot(hWagon->m_Orientation.m_vForward, DV(vToFarm.x, 0, vToFarm.z)))
        << "the turret is turned towards the farm, further than the wagon faces";
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_EQ(ConsoleLog().find("FAILED dla"), std::string::npos) << "every socket is there";
}

} // namespace
