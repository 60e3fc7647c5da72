/*
 * Checks how lights are given shadow slots and how the cube map of a slot is drawn. A test writes
 * a small world as text and starts it, which makes the maps and water targets in the sizes the
 * video options ask for; AddLight then gives a light a slot, and RenderCubeMaps fills the maps of
 * lights that are in view. The slot number and the flag for a valid map live in the light's own
 * parameters. No whole frame is rendered, so the tests set by hand the flags they need from the
 * rest of one. Drawn depths are read back from the device texel by texel.
 */
#include "render/CubeShadowMgr.h"

#include <cstring>
#include <string>

#include "platform/gfx/Texture.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/FocusMgr.h"
#include "render/MeshMgr.h"
#include "shell/Config.h"
#include "tests/support/DrawingEngine.h"

using testing::HasSubstr;

namespace {

constexpr const char *WORLD = "worlds\\lights.w";

// Writes one light block of the world format. The empty line at its end closes the block, so that
// blocks can simply be joined. snprintf cuts text that does not fit in the 160 characters,
// terminator included.
std::string Light(const char *szName, float fX, float fRange, int iFlags = 29) {
    char szText[160];
    std::snprintf(szText, sizeof(szText), "light\nname %s\nxpos %g\nflags %d\nrange %g\n\n", szName,
                  fX, iFlags, fRange);
    return szText;
}

class CubeShadowMgrTest : public DrawingEngineTest {
protected:
    CubeShadowMgrTest() : DrawingEngineTest({"CubeDepth"}) {}

    // The options are global and several tests change them, so they go back to their defaults for
    // the next one.
    ~CubeShadowMgrTest() override { g_VideoOptions = {}; }

    static HOBJECT Find(const char *szName) { return g_Engine.FindObject(szName, true); }

    static int SlotOf(const char *szName) { return Find(szName)->m_pParams->m_iShadowSlot; }

    // One texel of the slot's cube map, at the centre of the face.
    float ReadCubeTexel(int iSlot, int iFace) {
        gfx::Texture *pCube = g_CubeShadowMgr.GetCubeMap(iSlot);
        const int iSize = g_CubeShadowMgr.GetCubeSize();
        // The pixels of a render target cannot be read directly, so the face is copied to a
        // surface in system memory of the same size and format.
        const gfx::Ref<gfx::Surface> pRead =
            m_pDevice->CreateSystemSurface("Read", iSize, iSize, gfx::Format::R32F);
        EXPECT_EQ(m_pDevice->GetRenderTargetData(pCube->GetCubeSurface(iFace), pRead),
                  gfx::Result::Ok);
        float fValue = 0.0f;
        // Rows lie one after the other without padding. For a size of 128 the texel is in row 64
        // and column 64, at byte (64 x 128 + 64) x 4 = 33024.
        const size_t uOffset = (iSize / 2 * iSize + iSize / 2) * sizeof(float);
        std::memcpy(&fValue, pRead->GetPixels().data() + uOffset, sizeof(fValue));
        return fValue;
    }
};

TEST_F(CubeShadowMgrTest, QualitiesChooseTheSizesOfTheMapsAndTheWater) {
    const struct {
        // A higher quality number means smaller maps: each step halves the cubes and cuts the
        // water targets to a half, then to a quarter.
        int iShadowQuality, iWaterQuality, iCubeSize, iWaterSize;
    } CASES[] = {{0, 0, 128, 512}, {1, 1, 64, 256}, {2, 2, 32, 128}};
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.iShadowQuality);
        // The options have to be set before the world starts, as its start is what makes the maps;
        // EndWorld below frees them for the next round.
        g_VideoOptions.ShadowQuality = c.iShadowQuality;
        g_VideoOptions.WaterQuality = c.iWaterQuality;
        StartWorld(WORLD, Light("a", 0, 100));
        EXPECT_EQ(g_CubeShadowMgr.GetSlotCount(), 1);
        ASSERT_NE(g_CubeShadowMgr.GetCubeMap(0), nullptr);
        EXPECT_EQ(g_CubeShadowMgr.GetCubeMap(0)->GetDesc().iWidth, c.iCubeSize);
        EXPECT_EQ(g_CubeShadowMgr.GetCubeMap(1), nullptr);
        for (int i = 0; i < NUM_WATER_TARGETS; ++i) {
            ASSERT_NE(g_CubeShadowMgr.GetWaterTarget(static_cast<EWaterTarget>(i)), nullptr);
            EXPECT_EQ(
                g_CubeShadowMgr.GetWaterTarget(static_cast<EWaterTarget>(i))->GetDesc().iWidth,
                c.iWaterSize);
        }
        g_Engine.EndWorld();
        EXPECT_EQ(g_CubeShadowMgr.GetCubeMap(0), nullptr);
    }
}

TEST_F(CubeShadowMgrTest, ALightHoldsItsSlotWhileItIsDrawnAndLosesItASecondLater) {
    StartWorld(WORLD, Light("a", 0, 100) + Light("b", 10, 100) + Light("c", 20, 100) +
                          Light("d", 30, 100) + Light("plain", 40, 100, 13));
    EXPECT_EQ(g_CubeShadowMgr.GetSlotCount(), 3);
    // Slots go out in the order of the calls, 0 to a, 1 to b and 2 to c, which leaves none for d.
    for (const char *szName : {"a", "b", "c", "d"}) {
        g_CubeShadowMgr.AddLight(Find(szName));
    }
    EXPECT_EQ(SlotOf("a"), 0);
    EXPECT_EQ(SlotOf("c"), 2);
    EXPECT_EQ(SlotOf("d"), NO_SHADOW_SLOT) << "three slots for four casters";

    // Each step: the frame's time, the lights drawn in it, and who holds the slots after it.
    const struct {
        double dSeconds;
        std::vector<const char *> drawn;
        std::vector<const char *> holders;
    } STEPS[] = {
        {0.5, {"a", "b", "c"}, {"a", "b", "c"}},
        {0.5, {"a", "b"}, {"a", "b", "c"}}, // c was last drawn 0.5 s ago
        {0.4, {"a", "b"}, {"a", "b", "c"}},
        {0.15, {"a"}, {"a", "b", "-"}}, // 1.05 s for c
        {0.5, {"a"}, {"a", "b", "-"}},
        {0.5, {"a"}, {"a", "-", "-"}},
    };
    for (const auto &step : STEPS) {
        SCOPED_TRACE(step.dSeconds);
        // Clears the mark on all lights first, since otherwise a light drawn in an earlier step
        // would still count as drawn in this one.
        for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
            light.m_pParams->m_bLitThisFrame = false;
        }
        for (const char *szName : step.drawn) {
            Find(szName)->m_pParams->m_bLitThisFrame = true;
        }
        m_Clock.Advance(step.dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_CubeShadowMgr.Update();
        for (int i = 0; i < 3; ++i) {
            const HOBJECT hHolder = g_CubeShadowMgr.GetSlotLight(i);
            // A dash stands for an empty slot, because a string comparison needs text on both
            // sides.
            EXPECT_STREQ(hHolder ? hHolder->m_pParams->m_szName : "-", step.holders[i]);
        }
        // Comes after Update, so a light marked in this step has its time renewed only once the
        // old times have been judged.
        g_CubeShadowMgr.KeepVisibleLights();
    }
    // A light that returns takes the first free slot and a fresh map.
    Find("c")->m_pParams->m_bShadowValid = true;
    g_CubeShadowMgr.AddLight(Find("c"));
    // Slots 1 and 2 are both free, and the lower one is taken.
    EXPECT_EQ(SlotOf("c"), 1);
    EXPECT_FALSE(Find("c")->m_pParams->m_bShadowValid);

    g_Engine.DeleteObject(Find("a"));
    EXPECT_EQ(g_CubeShadowMgr.GetSlotLight(0), nullptr);
}

TEST_F(CubeShadowMgrTest, TheMapHoldsHowCloseTheNearestCasterIsAlongEachFace) {
    StartWorld(WORLD, Light("a", 0, 200) +
                          "mesh prefabs\\box.x\nname wall\nxpos 50\nscaling_axis 1 20 20\n\n");
    const HOBJECT hLight = Find("a");
    const HOBJECT hWall = g_Engine.FindObject("wall", false);
    // A frame would link objects to the lights that reach them; here the test makes the link
    // between the wall and the light itself.
    g_Engine.SetObjectLights(hWall, std::span(&hLight, 1));
    g_MeshMgr.SetLOD(hWall, -1); // as the visibility pass does for what the camera sees
    g_CubeShadowMgr.AddLight(hLight);
    hLight->m_bInView = true;
    m_pDevice->BeginScene();
    g_CubeShadowMgr.RenderCubeMaps();
    m_pDevice->EndScene();
    EXPECT_TRUE(hLight->m_pParams->m_bShadowValid);

    // The wall's face is 49 units along +X and faces the light; the bias and the constant epsilon
    // of the best quality, 4.5 and 0.4 thousandths of the range, keep it that much nearer.
    // Nothing lies along -X.
    EXPECT_NEAR(ReadCubeTexel(0, 0), 1.0f - 49.0f / 200.0f - (4.5f + 0.4f) / 1000.0f, 2e-4f);
    EXPECT_EQ(ReadCubeTexel(0, 1), 0.0f);
    // Face 4 looks along +Z in Direct3D's order of cube faces, where the wall does not reach.
    EXPECT_EQ(ReadCubeTexel(0, 4), 0.0f);
}

TEST_F(CubeShadowMgrTest, ADeviceResetReleasesEveryTargetAndDrawsTheMapsAgain) {
    StartWorld(WORLD, Light("a", 0, 200) +
                          "mesh prefabs\\box.x\nname wall\nxpos 50\nscaling_axis 1 20 20\n\n");
    const HOBJECT hLight = Find("a");
    const HOBJECT hWall = g_Engine.FindObject("wall", false);
    g_Engine.SetObjectLights(hWall, std::span(&hLight, 1));
    g_MeshMgr.SetLOD(hWall, -1);
    g_CubeShadowMgr.AddLight(hLight);
    hLight->m_bInView = true;
    const auto drawFrame = [this] {
        m_pDevice->BeginScene();
        g_CubeShadowMgr.RenderCubeMaps();
        m_pDevice->EndScene();
    };
    drawFrame();
    const float fBefore = ReadCubeTexel(0, 0);

    // The reset is refused while any target is still held.
    g_d3dpp = {64, 48, gfx::Format::D24S8};
    m_pDevice->InjectStatus(gfx::Result::DeviceNotReset);
    // This call notices the injected status and performs the reset, with the targets released
    // before it and made again after it.
    g_FocusMgr.TestCooperativeLevel();
    ASSERT_EQ(m_pDevice->TestCooperativeLevel(), gfx::Result::Ok);
    ASSERT_NE(g_CubeShadowMgr.GetCubeMap(0), nullptr);
    EXPECT_NE(g_CubeShadowMgr.GetWaterTarget(WATER_REFRACTION_DEPTH), nullptr);
    // The new textures do not hold the old pictures, so the flag has to fall for the next frame to
    // draw the map again.
    EXPECT_FALSE(hLight->m_pParams->m_bShadowValid);
    drawFrame();
    // Exact equality is meant: the same scene drawn into a map of the same size must give the same
    // value.
    EXPECT_EQ(ReadCubeTexel(0, 0), fBefore);
    g_d3dpp = {};
}

TEST_F(CubeShadowMgrTest, AFarLightIsDrawnOnlyWithinThreeTimesItsRange) {
    const struct {
        float fRange;
        bool bDrawn;
    } CASES[] = {{500, false}, {1200, true}};
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.fRange);
        StartWorld(WORLD, Light("a", 3000, c.fRange));
        g_CubeShadowMgr.AddLight(Find("a"));
        Find("a")->m_bInView = true;
        g_CubeShadowMgr.RenderCubeMaps();
        EXPECT_EQ(Find("a")->m_pParams->m_bShadowValid, c.bDrawn);
        g_Engine.EndWorld();
    }
}

TEST_F(CubeShadowMgrTest, WithoutLightShadowsSlotsStillTakeLightsButNothingIsMade) {
    g_VideoOptions.DrawLightShadows = false;
    StartWorld(WORLD, Light("a", 0, 100));
    EXPECT_EQ(g_CubeShadowMgr.GetCubeMap(0), nullptr);
    g_CubeShadowMgr.AddLight(Find("a"));
    // The slot is taken although it has no map behind it, so whoever uses a slot must be ready for
    // a null cube map.
    EXPECT_EQ(SlotOf("a"), 0);
    Find("a")->m_bInView = true;
    g_CubeShadowMgr.RenderCubeMaps();
    EXPECT_FALSE(Find("a")->m_pParams->m_bShadowValid);
}

TEST_F(CubeShadowMgrTest, WithoutTheEffectNothingIsMade) {
    g_EffectMgr.Release();
    // The effects are already loaded when a test begins, so they are released, the file is removed
    // and Init then looks for it in vain.
    plat::RemoveFile("fx\\CubeDepth.fxc");
    g_EffectMgr.Init();
    StartWorld(WORLD, Light("a", 0, 100));
    EXPECT_THAT(ConsoleLog(), HasSubstr("No CubeDepth effect"));
    EXPECT_EQ(g_CubeShadowMgr.GetCubeMap(0), nullptr);
}

} // namespace
