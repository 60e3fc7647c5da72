/*
 * Checks where the projectors of the static and the animated shadow cascade are placed, when their
 * maps go out of date and which render target is bound while they are drawn. An update places the
 * projectors from the camera and the sky light and withdraws the up-to-date mark where a map has
 * to be drawn again; drawing then happens between BeginRender and EndRender. The maps, camera,
 * environment and video options are globals, so the fixture sets them up before a test and puts
 * values back afterwards.
 */
#include "render/SkyShadowMaps.h"

#include <cmath>
#include <cstring>

#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "tests/support/Graphics.h"

namespace {

class SkyShadowMapsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        DepthStencilFormat = gfx::Format::D24S8;
        const DV vDown(0.0f, -1.0f, 1.0f);
        g_Environment.SetSkyLightDirection(&vDown);
        MoveCamera({0, 0, 0});
        // A static map of 256 keeps the targets small and differs from the animated sizes, so a
        // mix-up of the two cascades would show.
        g_SkyShadowMaps.SetProjector(SKY_CASCADE_STATIC, 256, 12000, 9000, 0.76f);
        g_SkyShadowMaps.Activate();
    }

    void TearDown() override {
        g_SkyShadowMaps.Deactivate();
        // The projector's settings outlive the test, so the size of 2048 is put back for whatever
        // runs next in the process.
        g_SkyShadowMaps.SetProjector(SKY_CASCADE_STATIC, 2048, 12000, 9000, 0.76f);
        g_Environment.sky_light_use = true;
        g_VideoOptions = {};
        GraphicsTest::TearDown();
    }

    static void MoveCamera(const DV &vPos) { g_Camera.SetPosition(&vPos); }

    // A single NaN or infinity in the matrix is enough to fail, which is how a degenerate view
    // shows itself.
    static bool IsFinite(const plat::Mat4 &mat) {
        for (const auto &row : mat.m) {
            for (const float f : row) {
                if (!std::isfinite(f)) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(SkyShadowMapsTest, TheAnimatedCascadeTakesItsSizeFromTheShadowQuality) {
    const struct {
        int iQuality;
        int iAnimatedSize;
    } CASES[] = {{0, 2048}, {1, 1024}, {2, 512}};
    // The animated size halves with each step of the quality value: 2048, 1024, 512. The static
    // size comes from SetProjector and stays 256 throughout.
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.iQuality);
        g_VideoOptions.ShadowQuality = c.iQuality;
        g_SkyShadowMaps.CreateTargets(SKY_CASCADE_STATIC);
        g_SkyShadowMaps.CreateTargets(SKY_CASCADE_ANIMATED);
        EXPECT_EQ(g_SkyShadowMaps.GetTexture(SKY_CASCADE_STATIC)->GetDesc().iWidth, 256);
        EXPECT_EQ(g_SkyShadowMaps.GetTexture(SKY_CASCADE_ANIMATED)->GetDesc().iWidth,
                  c.iAnimatedSize);
        EXPECT_EQ(g_SkyShadowMaps.GetTexture(SKY_CASCADE_ANIMATED)->GetDesc().format,
                  gfx::Format::R32F);
        // Released within the loop, so the next round creates its targets with its own quality.
        g_SkyShadowMaps.ReleaseTargets();
    }
}

TEST_F(SkyShadowMapsTest, TheStaticProjectorMovesOnlyWithTheCamerasFourUnits) {
    g_SkyShadowMaps.Update();
    // A copy, so the comparisons below are with the first place and not with wherever later
    // updates put the eye.
    const DV vFirst = g_SkyShadowMaps.GetLastEye(SKY_CASCADE_STATIC);
    // Both marks are set by hand, as if the maps had been drawn; only then can the next update be
    // seen to withdraw one.
    g_SkyShadowMaps.SetUpToDate(SKY_CASCADE_STATIC);
    g_SkyShadowMaps.SetUpToDate(SKY_CASCADE_ANIMATED);

    MoveCamera({3, 0, 0});
    g_SkyShadowMaps.Update();
    EXPECT_EQ(g_SkyShadowMaps.GetLastEye(SKY_CASCADE_STATIC), vFirst);
    EXPECT_TRUE(g_SkyShadowMaps.IsUpToDate(SKY_CASCADE_STATIC));
    EXPECT_FALSE(g_SkyShadowMaps.IsUpToDate(SKY_CASCADE_ANIMATED)) << "placed on every update";

    // The distance counts from the camera's place at the last placement, not from the last update:
    // 5 units from the origin move the eye, although the step from 3 is just 2.
    MoveCamera({5, 0, 0});
    g_SkyShadowMaps.Update();
    EXPECT_NE(g_SkyShadowMaps.GetLastEye(SKY_CASCADE_STATIC), vFirst);
    EXPECT_FALSE(g_SkyShadowMaps.IsUpToDate(SKY_CASCADE_STATIC));
}

TEST_F(SkyShadowMapsTest, TheEyeStandsUpSunAndIsSnappedToWholeUnits) {
    const DV vAlongZ(0, 0, 1);
    g_Environment.SetSkyLightDirection(&vAlongZ);
    MoveCamera({10.7f, -3.9f, 4750.2f}); // half the depth range of 9000 behind it
    g_SkyShadowMaps.PlaceProjector(SKY_CASCADE_STATIC);
    const DV &vEye = g_SkyShadowMaps.GetLastEye(SKY_CASCADE_STATIC);
    // The eye is the camera moved back by 4500 along the light: 4750.2 - 4500 = 250.2, which
    // becomes 250. The fraction is cut off towards zero, so -3.9 gives -3 and not -4.
    EXPECT_EQ(vEye, DV(10, -3, 250));
}

TEST_F(SkyShadowMapsTest, AVerticalOrMissingSkyLightStillGivesAView) {
    // A light straight up or down can be parallel to the up vector of a view, and a zero direction
    // has no length to normalise. Either could fill the matrices with NaN.
    for (const DV &vSky : {DV(0, -1, 0), DV(0, 1, 0), DV(0, 0, 0)}) {
        SCOPED_TRACE(vSky.y);
        g_Environment.SetSkyLightDirection(&vSky);
        g_SkyShadowMaps.Activate();
        g_SkyShadowMaps.PlaceProjector(SKY_CASCADE_STATIC);
        EXPECT_TRUE(IsFinite(g_SkyShadowMaps.GetView(SKY_CASCADE_STATIC)));
        EXPECT_TRUE(IsFinite(g_SkyShadowMaps.GetProjection(SKY_CASCADE_STATIC)));
    }
}

TEST_F(SkyShadowMapsTest, WithoutTheSkyLightOnlyTheAnimatedCascadeIsDrawn) {
    g_Environment.sky_light_use = false;
    g_SkyShadowMaps.Update();
    // The static projector was not placed: its eye reads this far-off value and not a point near
    // the camera.
    EXPECT_EQ(g_SkyShadowMaps.GetLastEye(SKY_CASCADE_STATIC), DV(-1e8f, -1e8f, -1e8f));

    const gfx::Ref<gfx::Surface> pBackBuffer = m_pDevice->GetRenderTarget(0);
    m_pDevice->BeginScene();
    // With the sky light off, beginning the static cascade leaves the back buffer bound. EndRender
    // is still called and must cope with a pass that bound nothing.
    g_SkyShadowMaps.BeginRender(SKY_CASCADE_STATIC);
    EXPECT_EQ(m_pDevice->GetRenderTarget(0), pBackBuffer);
    g_SkyShadowMaps.EndRender();

    g_SkyShadowMaps.BeginRender(SKY_CASCADE_ANIMATED);
    gfx::Texture *pMap = g_SkyShadowMaps.GetTexture(SKY_CASCADE_ANIMATED);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(m_pDevice->GetRenderTarget(0), pMap->GetSurface(0));
    g_SkyShadowMaps.EndRender();
    m_pDevice->EndScene();
    EXPECT_EQ(m_pDevice->GetRenderTarget(0), pBackBuffer);

    // Cleared to the farthest value.
    const int iSize = pMap->GetDesc().iWidth;
    // The map is copied to a system memory surface of the same size and format before its pixels
    // are read. The first four bytes are one texel, since R32F holds a single float.
    const gfx::Ref<gfx::Surface> pRead =
        m_pDevice->CreateSystemSurface("Read", iSize, iSize, gfx::Format::R32F);
    ASSERT_EQ(m_pDevice->GetRenderTargetData(pMap->GetSurface(0), pRead), gfx::Result::Ok);
    float fTexel = 0.0f;
    std::memcpy(&fTexel, pRead->GetPixels().data(), sizeof(fTexel));
    EXPECT_EQ(fTexel, 1.0f);
}

TEST_F(SkyShadowMapsTest, AnUpdateSetsTheFactorsThatAWorldGave) {
    g_SkyShadowMaps.SetProjector(SKY_CASCADE_STATIC, 256, 12000, 9000, 0.5f);
    g_SkyShadowMaps.Update();
    uint32_t dwSize, dwWidth, dwDepth;
    float fFactor;
    g_SkyShadowMaps.GetProjector(SKY_CASCADE_STATIC, &dwSize, &dwWidth, &dwDepth, &fFactor);
    // The update replaces the 0.5 given above by 0.1, and the epsilon follows the new factor: 0.1
    // * 0.0037 = 0.00037.
    EXPECT_EQ(fFactor, 0.1f);
    EXPECT_FLOAT_EQ(g_SkyShadowMaps.GetShadowEpsilon(SKY_CASCADE_STATIC), 0.1f * 0.0037f);
    g_SkyShadowMaps.GetProjector(SKY_CASCADE_ANIMATED, &dwSize, &dwWidth, &dwDepth, &fFactor);
    EXPECT_EQ(dwWidth, 60u);
    EXPECT_EQ(dwDepth, 580u);
}

} // namespace
