// What effects learn from the segment queries: whether a glow is in view, what a mortar shell
// bursts over, where a bomb lands and what an explosion reaches.
#include <gmock/gmock.h>

#include <string>

#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/Renderer.h"
#include "shell/Text.h"
#include "tests/support/Effects.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/DeathParams.h"
#include "world/Object.h"

namespace {

// More than the blast takes away, so the crate that is hit keeps hit points to measure.
constexpr float HIT_POINTS = 1000.0f;

// The constructor sets up a small world on disk: textures with their materials, slabs, a wall, the
// bomb's mesh and the templates that the code starts by name. Tests add objects to it, start an
// effect and look at what it did or became.
class FXSegmentTest : public RunningEngineTest {
protected:
    FXSegmentTest() {
        for (const char *szTexture : {"sand.tga", "stone.tga", "glow.tga"}) {
            WriteFile(szTexture, EncodeTga(SolidPicture(1, 1, 0xffffffff)));
        }
        // Each texture line is followed by its material, so the sand slab counts as sand and the
        // stone slab as metal. The file has to be written before ScanTextures reads it.
        WriteFile("scripts\\textures.txt", "texture sand.tga\nsand\ntexture stone.tga\nmetal\n");
        g_Renderer.ScanTextures();
        // A slab whose top is at 0, and a wall a unit thick across the z axis.
        WriteFile("prefabs\\sand.x", WriteShapeX(MakeBox({-10, -1, -10}, {10, 0, 10}, "sand.tga")));
        WriteFile("prefabs\\stone.x",
                  WriteShapeX(MakeBox({-10, -1, -10}, {10, 0, 10}, "stone.tga")));
        WriteFile("prefabs\\special\\bomba.x",
                  WriteShapeX(MakeBox({-1, -1, -1}, {1, 1, 1}, "stone.tga")));
        WriteFile("prefabs\\wall.x", WriteShapeX(MakeBox({-10, -10, 0}, {10, 10, 1}, "stone.tga")));
        for (const char *szName : {"z_wybuch_mozdzierz_piasek", "z_wybuch_mozdzierz_cement_caly",
                                   "z_wybuch_mozdzierz_powietrze", "r_e_wybuch_duzy"}) {
            // A life of 5 s outlasts the steps of the tests, so a burst is still there to be
            // counted.
            WriteAfx(szName, "Type Sprite\nFilename glow.tga\nLife_Time 5\n");
        }
        WriteAfx("glow", "Type Sprite\nFilename glow.tga\nLight_Sprite true\nLife_Time -1\n");
        WriteAfx("boom", "Type Sprite\nFilename glow.tga\nLife_Time 1\nExplosion_Power 1\n");
        // Last, because Init loads the templates written just above.
        g_FXMgr.Init();
    }
    ~FXSegmentTest() override { g_FXMgr.Release(); }

    static void WriteAfx(const char *szName, std::string_view text) {
        WriteFile(("afx\\" + std::string(szName) + ".afx").c_str(), text);
    }

    static HOBJECT AddMesh(const char *szFile, const DV &vAt) {
        return g_Engine.CreateObject(OT_MESH, szFile, DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    }

    void Step(double dSeconds = 0.1) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_FXMgr.Update();
    }

    static int CountLive(const char *szName) { return CountLiveEffects(szName); }

    GameStandIn m_Game;
};

TEST_F(FXSegmentTest, AGlowBehindAWallIsHiddenButGlassDoesNotHideIt) {
    // The wall stands halfway between the origin and the glow at z = 100.
    const HOBJECT hWall = AddMesh("prefabs\\wall.x", DV(0, 0, 50));
    ASSERT_TRUE(hWall);
    const DV vAt(0, 0, 100);
    const strFX *pGlow = g_FXMgr.SpawnByName("glow", &vAt, nullptr);
    Step();
    EXPECT_FALSE(pGlow->m_bGlowVisible);

    // Nothing moves between the two checks, so the flag alone brings the glow back.
    g_Engine.SetObjectFlags2(hWall, FLAG2_SEE_THROUGH, FLAG2_SEE_THROUGH);
    Step(); // the next test falls due after 100 / 6048 s
    EXPECT_TRUE(pGlow->m_bGlowVisible);
}

TEST_F(FXSegmentTest, AMortarShellBurstsAsTheGroundUnderItIsMade) {
    // The slabs reach 10 units from their middles and lie 100 apart, so a shell has at most one of
    // them below it.
    const HOBJECT hSand = AddMesh("prefabs\\sand.x", DV(0, 0, 0));
    const HOBJECT hStone = AddMesh("prefabs\\stone.x", DV(100, 0, 0));
    ASSERT_TRUE(hSand && hStone);
    const struct {
        DV vAt;
        // The object that the search for the ground leaves out. Naming the slab that lies under
        // the shell makes it burst as if in the air.
        HOBJECT hIgnore;
        const char *szBurst;
    } CASES[] = {
        {{0, 10, 0}, hStone, "z_wybuch_mozdzierz_piasek"},
        {{100, 10, 0}, hSand, "z_wybuch_mozdzierz_cement_caly"},
        {{100, 60, 0}, hSand, "z_wybuch_mozdzierz_powietrze"},  // the ground is 60 below
        {{100, 10, 0}, hStone, "z_wybuch_mozdzierz_powietrze"}, // the ground itself is ignored
        {{200, 10, 0}, hSand, "z_wybuch_mozdzierz_powietrze"},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szBurst);
        // The burst in the air is expected three times and no time passes between the cases, so
        // the count must grow by one and not simply be one.
        const int iBefore = CountLive(test.szBurst);
        g_FXMgr.SpawnMortarExplosion(test.hIgnore, &test.vAt);
        EXPECT_EQ(CountLive(test.szBurst), iBefore + 1);
    }
}

TEST_F(FXSegmentTest, ABombBurstsWhereItMeetsTheGround) {
    ASSERT_TRUE(AddMesh("prefabs\\stone.x", DV(0, 0, 0)));
    // A direction of 1 gives 220 units per second, so 0.05 gives 11. Falling 30 units takes about
    // 0.24 s, in which the bomb drifts less than 3 units and stays over the slab; at full speed it
    // would go some 50 and miss.
    const DV vDrop(0, 30, 0), vDirection(0.05f, 0, 0); // slowly along, to land on the slab
    g_FXMgr.DropBomb(&vDrop, &vDirection);
    // Stops at the first burst, or after one second if none comes.
    for (int i = 0; i < 20 && CountLive("r_e_wybuch_duzy") == 0; i++) {
        Step(0.05);
    }
    ASSERT_EQ(CountLive("r_e_wybuch_duzy"), 1);
    for (unsigned uSlot = 0; uSlot < MAX_FX; uSlot++) {
        const strFX &fx = g_FXMgr.GetEffect(uSlot);
        if (fx.m_bUsed && std::string_view(fx.name) == "r_e_wybuch_duzy") {
            EXPECT_GT(fx.m_vPosition.y, -1.0f); // above the slab's bottom, not through it
            EXPECT_LT(fx.m_vPosition.y, 30.0f);
        }
    }
}

// A wall between the blast and a crate shelters it; the crate in the open loses hit points by its
// distance.
TEST_F(FXSegmentTest, AnEffectWithExplosionPowerHurtsWhatNoWallShelters) {
    auto addCrate = [](const DV &vAt) {
        const HOBJECT h = AddMesh("prefabs\\box.x", vAt);
        h->m_pDeath.Ensure().death_params_1.bOn = true;
        h->m_pParams->m_fHitPoints = HIT_POINTS;
        return h;
    };
    // Both crates are 160 from the blast, on opposite sides, so the wall is all that sets them
    // apart.
    const HOBJECT hOpen = addCrate(DV(0, 0, -160));
    const HOBJECT hBehind = addCrate(DV(0, 0, 160));
    ASSERT_TRUE(AddMesh("prefabs\\wall.x", DV(0, 0, 50)));

    const DV vCentre;
    const DV vFar(1000, 1000, 1000);
    // The blast is at the origin. Moving the flashes away first makes sure that finding one there
    // later is the explosion's doing.
    for (DV &vFlash : g_Renderer.m_vFlashPos) {
        vFlash = vFar;
    }
    m_Game.m_dwFrame = 150; // too early in the level: nothing happens
    g_FXMgr.SpawnByName("boom", &vCentre, nullptr);
    EXPECT_EQ(hOpen->m_pParams->m_fHitPoints, HIT_POINTS);
    EXPECT_EQ(g_Renderer.m_vFlashPos[0], vFar);

    // The same call with a later frame now takes effect, which shows that the frame count alone
    // held the first one back.
    m_Game.m_dwFrame = 300;
    g_FXMgr.SpawnByName("boom", &vCentre, nullptr);
    // At a distance of 160 the power of 1 costs 300 hit points.
    EXPECT_FLOAT_EQ(hOpen->m_pParams->m_fHitPoints, HIT_POINTS - 300.0f);
    EXPECT_EQ(hBehind->m_pParams->m_fHitPoints, HIT_POINTS);
    EXPECT_EQ(g_Renderer.m_vFlashPos[0], vCentre) << "the explosion flashes";
    EXPECT_GT(g_Renderer.m_fFlashTime[0], 0.0f);
}

} // namespace
