#include <gmock/gmock.h>

#include "platform/gfx/Buffer.h"
#include "platform/os/Clock.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "shell/Config.h"
#include "tests/support/EngineData.h"
#include "tests/support/Graphics.h"
#include "tests/support/Managers.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

using testing::HasSubstr;

namespace {

// The engine runs on a device that draws, and the camera at the origin looks along +Z with the
// world's x to the right: one unit is four pixels, and (0, 0, 10) is the middle of the screen.
class FXMgrDrawTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_Config.SystemDebug = 1;
        WriteEngineTextures();
        WriteEngineModels();
        g_Engine.Init(plat::WindowHandle::None);
        const DV vOrigin;
        g_Camera.SetPosition(&vOrigin);
    }
    void TearDown() override {
        g_FXMgr.Release();
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        ResetManagers();
        GraphicsTest::TearDown();
    }

    static void WriteAfx(const char *szName, const std::string &sText) {
        WriteFile((std::string("afx\\") + szName + ".afx").c_str(), sText);
    }
    static void WriteTexture(const char *szName, uint32_t dwColor = 0xffffffff) {
        WriteFile(szName, EncodeTga(SolidPicture(1, 1, dwColor)));
    }
    // A sprite of the texture that lives for ever, white and opaque unless the text says more.
    static void WriteSprite(const char *szName, const char *szTexture, const std::string &sMore) {
        WriteAfx(szName, std::string("Type Sprite\nFilename ") + szTexture +
                             "\nLife_Time -1\ndwAlpha 1\nAlpha 0 255\ndwColor 1\n"
                             "Color 0 255 255 255\nScale 4 4 4\n" +
                             sMore);
    }

    strFX *Spawn(const char *szName, const DV &vAt = DV(0, 0, 10)) {
        return g_FXMgr.SpawnByName(szName, &vAt, nullptr);
    }

    // One frame of the effects, prepared for drawing.
    void Step(double dSeconds = 0.02) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_FXMgr.Update();
        g_FXMgr.PrepareRender();
    }

    // Draws what the step prepared over black, as the camera sees it.
    void DrawFrame() {
        gfx::Transforms &transforms = m_pDevice->EditTransforms();
        transforms.matView = plat::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        transforms.matProjection = plat::MatrixOrthoLH(16.0f, 12.0f, 1.0f, 100.0f);
        // as the scene passes before it leave them
        m_pDevice->EditRenderStates().bLighting = false;
        m_pDevice->BeginScene();
        m_pDevice->Clear(gfx::CLEAR_ALL, BLACK);
        g_FXMgr.Render();
        m_pDevice->EndScene();
    }

    plat::FakeClock m_Clock;
};

TEST_F(FXMgrDrawTest, EachBucketIsOneDrawInItsBlendAfterTheSparks) {
    WriteTexture("smoke.tga");
    WriteTexture("fire.tga");
    WriteTexture("soot.tga");
    WriteSprite("smoke", "smoke.tga", "");
    WriteSprite("smoke_glow", "smoke.tga", "Additive true\n");
    WriteSprite("fire", "fire.tga", "Additive true\n");
    WriteSprite("soot", "soot.tga", "Multiply true\n");
    WriteAfx("spark", "Type Spark\nLife_Time -1\n");
    g_FXMgr.Init();
    for (const char *szName : {"smoke", "smoke", "fire", "soot", "smoke_glow", "spark", "spark"}) {
        Spawn(szName);
    }
    Step();
    EXPECT_EQ(g_FXMgr.GetSparkCount(), 2u);
    DrawFrame();

    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].iPrimitives, 2 * 6); // the sparks: six triangles each
    EXPECT_EQ(draws[0].render.destBlend, gfx::Blend::One);
    EXPECT_EQ(draws[0].textures[0], "");
    // Multiply, then normal, then additive: the smoke bucket takes the blend of its last sprite.
    const struct {
        const char *szTexture;
        int iPrimitives;
        gfx::Blend src, dest;
    } expected[] = {
        {"soot", 2, gfx::Blend::Zero, gfx::Blend::SrcColor},
        {"smoke", 6, gfx::Blend::SrcColor, gfx::Blend::One},
        {"fire", 2, gfx::Blend::SrcColor, gfx::Blend::One},
    };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const gfx::Event &draw = draws[i + 1];
        EXPECT_THAT(draw.textures[0], HasSubstr(expected[i].szTexture));
        EXPECT_EQ(draw.iPrimitives, expected[i].iPrimitives);
        EXPECT_EQ(draw.render.srcBlend, expected[i].src);
        EXPECT_EQ(draw.render.destBlend, expected[i].dest);
        EXPECT_FALSE(draw.render.bZWriteEnable);
    }
    // The sprite passes put the blend back; the spark pass leaves its depth states set.
    EXPECT_FALSE(m_pDevice->GetState().render.bAlphaBlendEnable);
    EXPECT_FALSE(m_pDevice->GetState().render.bZWriteEnable);
}

TEST_F(FXMgrDrawTest, OnlyTheFirst128SparksOfAFrameAreDrawn) {
    WriteAfx("spark", "Type Spark\nLife_Time -1\n");
    g_FXMgr.Init();
    for (int i = 0; i < 130; i++) {
        Spawn("spark", DV(static_cast<float>(i % 10), 0, 10));
    }
    Step();
    EXPECT_EQ(g_FXMgr.GetSparkCount(), static_cast<uint32_t>(MAX_FX_SPARKS));
    DrawFrame();
    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].iPrimitives, 6 * MAX_FX_SPARKS);
}

TEST_F(FXMgrDrawTest, AnAnimatedSpriteShowsTheCellOfItsTime) {
    WriteTexture("sheet.tga");
    WriteSprite("sheet", "sheet.tga", "Animated_Sprite_Texture true\nAnimated_Sprite_FPS 16\n");
    g_FXMgr.Init();
    const strFX *pSheet = Spawn("sheet");
    // In frames of a sixteenth of a second, the sheet's own.
    const struct {
        int iFrames;
        float fLeft, fTop;
    } frames[] = {
        {9, 0.125f, 0.25f}, // frame 9: column 1 of row 1
        {23, 0.0f, 0.0f},   // two seconds: the cycle starts again
        {1, 0.125f, 0.0f},
        {16, 0.125f, 0.5f}, // frame 17
    };
    for (const auto &frame : frames) {
        SCOPED_TRACE(frame.iFrames);
        for (int i = 0; i < frame.iFrames; i++) {
            Step(0.0625);
        }
        const strSpriteVertex *pQuad =
            g_FXMgr.GetBucket(pSheet->m_Texture).pVB->GetData<strSpriteVertex>().data();
        EXPECT_FLOAT_EQ(pQuad[0].fU, frame.fLeft);
        EXPECT_FLOAT_EQ(pQuad[0].fV, frame.fTop);
        EXPECT_FLOAT_EQ(pQuad[2].fU, frame.fLeft + 0.125f);
        EXPECT_FLOAT_EQ(pQuad[2].fV, frame.fTop + 0.25f);
    }
}

TEST_F(FXMgrDrawTest, SpritesAndSparksShowWhereTheyAre) {
    WriteTexture("red.tga", 0xffff0000);
    WriteSprite("red", "red.tga", "");
    WriteSprite("plain", "red.tga", "dwColor 1\nColor 0 0 255 0\n");
    WriteAfx("spark", "Type Spark\nLife_Time -1\n");
    g_FXMgr.Init();
    Spawn("red", DV(-4, 0, 10));
    // An effect whose texture failed draws with a white texel: its colour alone.
    strFX *pPlain = Spawn("plain", DV(4, 0, 10));
    pPlain->m_Texture = NO_TEXTURE;
    Step();
    DrawFrame();
    EXPECT_THAT(ReadPixel(16, 24), IsColor(RED));   // 4 units to the left of the middle
    EXPECT_THAT(ReadPixel(48, 24), IsColor(GREEN)); // a 4-unit sprite reaches 2 units out
    EXPECT_THAT(ReadPixel(32, 24), IsColor(BLACK));
    EXPECT_THAT(ReadPixel(16, 4), IsColor(BLACK));
}

TEST_F(FXMgrDrawTest, DistortionQuadsStayInsideTheirBuffer) {
    WriteTexture("haze_normal.tga", 0xffc08080);
    std::string sNames[3];
    for (int i = 0; i < 3; i++) {
        sNames[i] = "haze" + std::to_string(i);
        WriteTexture((sNames[i] + ".tga").c_str());
        WriteSprite(sNames[i].c_str(), (sNames[i] + ".tga").c_str(),
                    "DistortionNormal haze_normal.tga\n");
    }
    for (int i = 0; i < 17; i++) {
        const std::string sName = "n" + std::to_string(i);
        WriteTexture((sName + ".tga").c_str());
        WriteSprite(sName.c_str(), "smoke.tga", "DistortionNormal " + sName + ".tga\n");
    }
    WriteTexture("smoke.tga");
    g_FXMgr.Init();
    for (int i = 0; i < 600; i++) {
        for (const std::string &sName : sNames) {
            Spawn(sName.c_str());
        }
    }
    Step();
    ASSERT_EQ(g_FXMgr.GetDistortionCount(), 1);
    const strFXDistortion &haze = g_FXMgr.GetDistortion(0);
    EXPECT_LE(haze.dwTriangles, static_cast<uint32_t>(FX_BUCKET_VERTICES / 3));
    EXPECT_GE(haze.dwTriangles, static_cast<uint32_t>(MAX_FX_BUCKET_QUADS));
    // The first bucket ends once its distortion quads reach the bucket's limit.
    EXPECT_EQ(g_FXMgr.GetBucket(Spawn(sNames[0].c_str())->m_Texture).dwQuads, 317u);

    for (int i = 0; i < 17; i++) {
        Spawn(("n" + std::to_string(i)).c_str());
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Error: Trying to exceed MAX_DISTORTION_NORMALS!"));
    EXPECT_EQ(g_FXMgr.GetDistortionCount(), MAX_DISTORTION_NORMALS);
}

TEST_F(FXMgrDrawTest, TheHazeIsDrawnIntoTheDistortionTarget) {
    WriteTexture("smoke.tga");
    WriteTexture("haze_normal.tga", 0xffff8080);
    WriteSprite("haze", "smoke.tga", "DistortionNormal haze_normal.tga\n");
    g_FXMgr.Init();
    Spawn("haze");
    Step();
    const gfx::Ref<gfx::Texture> pTarget = MakeTarget("distortion");
    gfx::Transforms &transforms = m_pDevice->EditTransforms();
    transforms.matView = plat::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    transforms.matProjection = plat::MatrixOrthoLH(16.0f, 12.0f, 1.0f, 100.0f);
    m_pDevice->EditRenderStates().bLighting = false;
    m_pDevice->BeginScene();
    m_pDevice->SetRenderTarget(0, pTarget->GetSurface());
    EXPECT_EQ(g_FXMgr.GetDistortion(0).dwTriangles, 2u);
    m_pDevice->Clear(gfx::CLEAR_ALL, 0xff808080);
    g_FXMgr.DrawDistortion();
    m_pDevice->SetRenderTarget(0, m_pDevice->GetBackBuffer());
    m_pDevice->EndScene();
    EXPECT_THAT(ReadPixel(32, 24, pTarget->GetSurface()), IsColor(0xffff8080));
    EXPECT_THAT(ReadPixel(4, 4, pTarget->GetSurface()), IsColor(0xff808080));
    // Drawn once, the quads are spent.
    EXPECT_EQ(g_FXMgr.GetDistortion(0).dwTriangles, 0u);
}

} // namespace
