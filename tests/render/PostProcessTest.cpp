/*
 * Runs whole frames through g_PostProcess on a small device and checks the recorded passes and
 * targets, the pixels on the screen and the luminance values. A test sets the switches with Apply,
 * calls Create, then draws with RunFrame, which clears the targets, captures a scene and renders
 * the passes. The recorder supplies the order of techniques and targets, ReadPixel the result.
 * Further cases cover a lost device, allocation counts and devices on which Create must fail while
 * the frame still reaches the screen. The post-process object, the effect manager and the options
 * are global, so the fixture puts them back after each test.
 */
#include "render/PostProcess.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/fx/Effect.h"
#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/VertexLayouts.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Graphics.h"
#include "tests/support/Picture.h"
#include "world/Object.h"

using testing::AllOf;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The defaults are the usual setting: HDR and ambient occlusion on, the rest off. Tests name the
// fields that differ, so {.bAO = false} still has HDR on.
struct strSwitches {
    bool bEnable = true;
    bool bHDR = true;
    bool bAO = true;
    bool bDepthOfField = false;
    bool bBW = false;
};

uint8_t Channel(gfx::Color color, int iShift) {
    // The cast keeps the low byte after the shift: 16 picks red, 8 green and 0 blue. From
    // 0xff330000, a shift of 16 leaves 0xff33, which is cut to 0x33.
    return static_cast<uint8_t>(color >> iShift);
}

class PostProcessTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The effect is taken from the demo data and must be in place before g_EffectMgr.Init
        // below, which loads it.
        std::ifstream file(SourcePath("data/demo/fx/dof.fxc"));
        std::stringstream text;
        text << file.rdbuf();
        WriteFile("fx\\dof.fxc", text.str());
        g_EffectMgr.Init();
        m_Game.m_dwFrame = POSTPROCESS_FIRST_FRAME;
        g_Config.SystemDebug = true;
        // Lighting stays off so that drawn rectangles keep the exact colours the pixel checks
        // expect.
        m_pDevice->EditRenderStates().bLighting = false;
        g_pVertexDeclaration = m_pDevice->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
    }

    void TearDown() override {
        // The declaration, the targets and the effects belong to the device, so they go before the
        // base fixture's TearDown. Some tests have already released the targets by now, so the two
        // calls below must bear being repeated.
        g_pVertexDeclaration = nullptr;
        g_PostProcess.ReleaseTargets();
        g_PostProcess.Destroy();
        g_EffectMgr.Release();
        g_VideoOptions = {};
        // These fields outlive a test because the object is global. The bloom power is not among
        // them: a test that changes it sets it back to 0.3 itself.
        g_PostProcess.m_bBW = false;
        g_PostProcess.m_fMaxCoC = 1.0f;
        g_PostProcess.m_fCurrentLuminance = g_PostProcess.m_fMeasuredLuminance = 0.5f;
        GraphicsTest::TearDown();
    }

    // Call this before Create, which reads the switches: with bEnable off it creates nothing.
    void Apply(const strSwitches &switches) {
        g_Config.EnablePostprocessing = switches.bEnable;
        g_VideoOptions.DrawHDR = switches.bHDR;
        g_Config.AOEnable = switches.bAO;
        g_VideoOptions.DrawDepthOfField = switches.bDepthOfField;
        g_PostProcess.m_bBW = switches.bBW;
    }

    // One frame: the scene is whatever fillScene draws into the captured target.
    template <typename Fill>
    void RunFrame(const Fill &fillScene) {
        // The order is that of a real frame. The targets are cleared in one go while bound
        // together, then unbound before the capture begins, and Render comes after the capture has
        // ended because it reads the captured scene. When post-processing is not running, the same
        // calls leave the scene on the back buffer.
        m_pDevice->BeginScene();
        g_PostProcess.BindClearTargets();
        m_pDevice->Clear(gfx::CLEAR_ALL, BLACK);
        g_PostProcess.UnbindClearTargets();
        g_PostProcess.BeginSceneCapture();
        fillScene();
        g_PostProcess.EndSceneCapture();
        g_PostProcess.Render();
        m_pDevice->EndScene();
    }

    void RunFrame(gfx::Color scene = BLACK) {
        // Clears the colour alone, as the depth was already cleared at the start of the frame.
        RunFrame([&] { m_pDevice->Clear(gfx::CLEAR_TARGET, scene); });
    }

    static std::vector<std::string> Techniques(std::initializer_list<const char *> names) {
        std::vector<std::string> result;
        for (const char *szName : names) {
            result.push_back(szName);
        }
        return result;
    }

    // A device of that screen size in place of the fixture's, with the effects loaded on it.
    void ReopenDevice(int iWidth, int iHeight) {
        // What was made on the old device is let go before it closes, and the new device then gets
        // all that SetUp gave the first: the lighting state, the effects and the vertex
        // declaration. The recorder is replaced too, since it is tied to one device. A failed
        // ASSERT returns from this helper alone, so callers check IsCreated for themselves.
        g_pVertexDeclaration = nullptr;
        g_EffectMgr.Release();
        CloseDevice();
        m_pDevice =
            gfx::Adapter::Open(nullptr)->CreateDevice({iWidth, iHeight, gfx::Format::D24S8});
        ASSERT_TRUE(m_pDevice);
        g_pD3DInterface = m_pDevice.get();
        m_pRecorder = std::make_unique<gfx::Recorder>(*m_pDevice);
        m_pDevice->EditRenderStates().bLighting = false;
        g_EffectMgr.Init();
        g_pVertexDeclaration = m_pDevice->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
    }

    void ClearRect(gfx::Surface *pTarget, const gfx::Viewport &rect, gfx::Color color) {
        // The viewport limits the clear to the rectangle. The earlier target is held by a
        // reference and bound again at the end, so the helper can be used between Create and a
        // frame.
        const gfx::Ref<gfx::Surface> pSaved = m_pDevice->GetRenderTarget(0);
        m_pDevice->SetRenderTarget(0, pTarget);
        m_pDevice->SetViewport(rect);
        m_pDevice->Clear(gfx::CLEAR_TARGET, color);
        m_pDevice->SetRenderTarget(0, pSaved);
    }

    GameStandIn m_Game;
};

TEST_F(PostProcessTest, SwitchesChooseThePassChain) {
    // HDR adds the scale-down, tone-mapping and luminance passes ahead of the bloom, and depth of
    // field adds FilterDoF just before ToScreen. Black and white adds no technique of its own.
    // With both HDR and ambient occlusion off, no pass carries the scene onward, so it is copied
    // by a stretch instead.
    const struct {
        strSwitches switches;
        std::vector<std::string> techniques;
        bool bStretch;
    } CASES[] = {
        {{.bEnable = false}, {}, false},
        {{},
         Techniques({"AO", "HDRScaleDown", "HDRToMain", "HDRMeasureLuminance", "HDRScaleDown",
                     "DownFilter", "BrightPass", "BloomHorizontal", "BloomVertical", "Combine",
                     "ToScreen"}),
         false},
        {{.bHDR = false, .bAO = false, .bDepthOfField = true, .bBW = true},
         Techniques({"DownFilter", "BrightPass", "BloomHorizontal", "BloomVertical", "Combine",
                     "FilterDoF", "ToScreen"}),
         true},
        {{.bHDR = false, .bAO = true},
         Techniques({"AO", "DownFilter", "BrightPass", "BloomHorizontal", "BloomVertical",
                     "Combine", "ToScreen"}),
         false},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(&c - CASES);
        Apply(c.switches);
        g_PostProcess.Create();
        EXPECT_EQ(g_PostProcess.IsCreated(), c.switches.bEnable);
        // Drops what Create recorded, so the sequence holds the frame alone.
        m_pRecorder->Forget();
        RunFrame();
        EXPECT_THAT(m_pRecorder->GetTechniqueSequence(), ElementsAreArray(c.techniques));
        const bool bStretched =
            std::ranges::count(m_pRecorder->GetEvents(), gfx::EventType::StretchRect,
                               &gfx::Event::type) > 0;
        EXPECT_EQ(bStretched, c.bStretch);
        // Targets are made to suit the switches, so each case gives them up before the next one
        // creates its own.
        g_PostProcess.ReleaseTargets();
        g_PostProcess.Destroy();
    }
}

TEST_F(PostProcessTest, TargetsFollowThePasses) {
    Apply({.bAO = false});
    g_PostProcess.Create();
    m_pRecorder->Forget();
    RunFrame();
    // The four bloom passes alternate between two targets: DownFilter writes Bloom1, BrightPass
    // Bloom0, BloomHorizontal Bloom1 and BloomVertical Bloom0. A pass can thus read the result of
    // the one before while it writes to the other target. Likewise the luminance goes to
    // LuminanceB first and then to LuminanceA.
    const std::vector<std::string> expected = {"BackBuffer",
                                               "PostProcess.HDR",
                                               "PostProcess.AO0",
                                               "PostProcess.Distortion",
                                               "PostProcess.HDR64",
                                               "PostProcess.HDR16",
                                               "PostProcess.HDR04",
                                               "PostProcess.HDR01",
                                               "PostProcess.Main",
                                               "PostProcess.LuminanceB",
                                               "PostProcess.LuminanceA",
                                               "PostProcess.Bloom1",
                                               "PostProcess.Bloom0",
                                               "PostProcess.Bloom1",
                                               "PostProcess.Bloom0",
                                               "PostProcess.Target",
                                               "BackBuffer"};
    EXPECT_THAT(m_pRecorder->GetTargetSequence(), ElementsAreArray(expected));
}

TEST_F(PostProcessTest, NothingRunsBeforeTheLevelHasStartedOrWithDrawPostprocessOff) {
    Apply({});
    g_PostProcess.Create();
    // Each entry blocks the passes by one condition alone, and the end of the loop undoes all
    // three before the next. The frame number is the last one that is still too early.
    const std::function<void()> setUps[] = {
        [this] { m_Game.m_dwFrame = POSTPROCESS_FIRST_FRAME - 1; },
        [] { g_Config.DrawPostprocess = false; }, [] { g_Config.WireFrame = true; }};
    for (const auto &setUp : setUps) {
        setUp();
        m_pRecorder->Forget();
        RunFrame(RED);
        EXPECT_THAT(m_pRecorder->GetTechniqueSequence(), IsEmpty());
        EXPECT_THAT(ReadPixel(10, 10), IsColor(RED)) << "drawn straight to the screen";
        m_Game.m_dwFrame = POSTPROCESS_FIRST_FRAME;
        g_Config.DrawPostprocess = true;
        g_Config.WireFrame = false;
    }
}

TEST_F(PostProcessTest, TheMotionBlurGrowsWithTheTractorsSpeedUpToFifteen) {
    Apply({});
    g_PostProcess.Create();
    // The coefficient is 0.8 * speed / 15, with the speed capped at 15: 3 gives 0.16, 7.5 gives
    // 0.4, and 40 gives the same 0.8 as 15. Low speeds give none at all: 1.4 would come to about
    // 0.07 but must read 0.
    const struct {
        float fSpeed, fCoef;
    } CASES[] = {{0.0f, 0.0f}, {1.4f, 0.0f},  {3.0f, 0.16f},
                 {7.5f, 0.4f}, {15.0f, 0.8f}, {40.0f, 0.8f}};
    fx::Effect &effect = *g_EffectMgr.Find("dof")->pEffect;
    for (const auto &c : CASES) {
        m_Game.m_fSpeed = c.fSpeed;
        RunFrame();
        plat::Vec4 vCoef;
        // The value is read back from the effect itself, where the frame just drawn has left it.
        ASSERT_TRUE(effect.GetVectorArray("fMotionBlurCoef", {&vCoef, 1}));
        EXPECT_NEAR(vCoef.x, c.fCoef, 1e-5f) << c.fSpeed;
    }
}

TEST_F(PostProcessTest, BloomBrightensOnlyTheNeighbourhoodOfABrightSpot) {
    // With HDR off the scene is not tone-mapped, so the grey background can be compared exactly.
    Apply({.bHDR = false, .bAO = false});
    g_PostProcess.Create();
    RunFrame([&] {
        m_pDevice->Clear(gfx::CLEAR_TARGET, 0xff202020);
        DrawRect({0, 0, 16, 12}, WHITE);
    });
    EXPECT_THAT(ReadPixel(4, 4), IsColor(WHITE));
    // The spot ends at x = 16, so x = 20 is background that can get brighter through the glow
    // alone. It must rise by more than 8 steps, which rules out rounding.
    EXPECT_GT(Channel(ReadPixel(20, 6), 0), 0x20 + 8) << "beside the spot";
    EXPECT_THAT(ReadPixel(63, 47), IsColor(0xff202020)) << "far from it";

    // The same scene without bloom shows that the brightening came from it and not from the
    // drawing or the filters.
    g_PostProcess.m_fBloomPower = 0.0f;
    RunFrame([&] {
        m_pDevice->Clear(gfx::CLEAR_TARGET, 0xff202020);
        DrawRect({0, 0, 16, 12}, WHITE);
    });
    EXPECT_THAT(ReadPixel(20, 6), IsColor(0xff202020)) << "no bloom at power 0";
    g_PostProcess.m_fBloomPower = 0.3f;
}

// The glow's centre of brightness, outside the dot, is the dot's centre: every pass of the
// eighth-size targets reads its texels at their centres. Each dot covers four texels of those
// targets, one in the middle of the screen, the other nearer a corner.
TEST_F(PostProcessTest, ABrightDotsBloomIsCentredOnIt) {
    // On 256 x 192 the eighth-size targets are 32 x 24. The first dot then covers texels 15 and 16
    // across and 11 and 12 down, exactly around the middle, and the second covers 8 and 9 by 6 and
    // 7.
    ReopenDevice(256, 192);
    Apply({.bHDR = false, .bAO = false});
    g_PostProcess.Create();
    ASSERT_TRUE(g_PostProcess.IsCreated());
    g_PostProcess.m_fBloomPower = 1.0f;
    for (const gfx::Rect &dot : {gfx::Rect{120, 88, 136, 104}, gfx::Rect{64, 48, 80, 64}}) {
        SCOPED_TRACE(dot.iLeft);
        RunFrame([&] {
            m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
            DrawRect(dot, WHITE);
        });
        const strPicture picture = ReadPicture();
        double dSum = 0.0, dX = 0.0, dY = 0.0;
        for (int iY = 0; iY < picture.iHeight; ++iY) {
            for (int iX = 0; iX < picture.iWidth; ++iX) {
                // The dot's own pixels are left out: they are full white wherever the glow lies
                // and would pull the average to the dot's centre, hiding a shift.
                if (iX >= dot.iLeft && iX < dot.iRight && iY >= dot.iTop && iY < dot.iBottom) {
                    continue;
                }
                const double dGlow = Brightness(picture.pixels[iY * picture.iWidth + iX]);
                dSum += dGlow;
                dX += dGlow * iX;
                dY += dGlow * iY;
            }
        }
        // Also guards the divisions below, since a picture without glow would give 0 / 0.
        ASSERT_GT(dSum, 1000.0) << "a glow about the dot";
        // The right edge is exclusive, hence the - 1: columns 120 to 135 have their centre at
        // 127.5. One texel of the small targets is 8 pixels wide, so even half a texel of drift, 4
        // pixels, is well beyond the tolerance of 1.
        EXPECT_NEAR(dX / dSum, (dot.iLeft + dot.iRight - 1) * 0.5, 1.0);
        EXPECT_NEAR(dY / dSum, (dot.iTop + dot.iBottom - 1) * 0.5, 1.0);
        if (HasFailure()) {
            picture.Save("bloom_dot.png");
        }
    }
    g_PostProcess.m_fBloomPower = 0.3f;
}

TEST_F(PostProcessTest, TheLuminanceOfAUniformGreyIsThatGrey) {
    Apply({.bAO = false});
    g_PostProcess.Create();
    ASSERT_TRUE(g_PostProcess.IsHDRCreated());
    // The measurement may take some frames to arrive, so the loop runs until the value leaves its
    // starting 0.5, for at most 20 frames. The grey must therefore not itself measure 0.5; 0x40 /
    // 255 is about 0.25.
    for (int iFrame = 0; iFrame < 20 && g_PostProcess.m_fMeasuredLuminance == 0.5f; ++iFrame) {
        RunFrame(0xff404040);
    }
    EXPECT_NEAR(g_PostProcess.m_fMeasuredLuminance, 0x40 / 255.0f, 0.01f);
}

TEST_F(PostProcessTest, LuminanceAdaptsAtItsRateWithoutOvershooting) {
    // A step is the rate times the frame time, taken towards the measured value. Half a second
    // moves it by half the rate. Where the remaining distance is less than a step, as from 0.5 to
    // 0.45, the value stops at the measured one. No device objects are needed, so Create is not
    // called.
    const struct {
        float fCurrent, fMeasured, fFrameTime, fExpected;
    } CASES[] = {
        {0.5f, 0.2f, 1.0f, 0.5f - HDR_ADAPTATION_RATE},
        {0.2f, 0.5f, 0.5f, 0.2f + 0.5f * HDR_ADAPTATION_RATE},
        {0.5f, 0.45f, 1.0f, 0.45f},
        {0.3f, 0.35f, 10.0f, 0.35f},
        {0.05f, 0.0f, 10.0f, MIN_LUMINANCE}, // the tone map divides by it
    };
    for (const auto &c : CASES) {
        g_PostProcess.m_fCurrentLuminance = c.fCurrent;
        g_PostProcess.m_fMeasuredLuminance = c.fMeasured;
        g_PostProcess.AdaptLuminance(c.fFrameTime);
        EXPECT_FLOAT_EQ(g_PostProcess.m_fCurrentLuminance, c.fExpected) << &c - CASES;
    }
}

TEST_F(PostProcessTest, DepthOfFieldBlursTheFarAndKeepsTheFocusedSharp) {
    Apply({.bHDR = false, .bAO = false, .bDepthOfField = true});
    g_PostProcess.Create();
    g_PostProcess.SetMaxCoC(8.0f);
    // Depth is stored as a fraction of the far distance. 0x33 / 255 is 0.2, so the right half,
    // filled with 0x33, lies exactly at the focus distance, and the left half, filled with 0xff,
    // at the far plane.
    g_PostProcess.m_fFocusDistance = g_Camera.GetFarZ() * 0x33 / 255.0f;
    gfx::Surface *pDepth = g_PostProcess.GetTarget(PP_DEPTH)->GetSurface();
    ClearRect(pDepth, {0, 0, WIDTH / 2, HEIGHT}, 0xffff0000);         // far
    ClearRect(pDepth, {WIDTH / 2, 0, WIDTH / 2, HEIGHT}, 0xff330000); // in focus
    // Without this the white stripes would glow into the black ones, and the sharp half could not
    // be checked for pure black.
    g_PostProcess.m_fBloomPower = 0.0f;
    RunFrame([&] {
        m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
        // Stripes of two white and two black pixels: columns 48 and 8 are white, 50 and 10 black.
        // In focus they must stay as drawn, while the blur must turn both kinds into a middling
        // grey.
        for (int iX = 0; iX < WIDTH; iX += 4) {
            DrawRect({iX, 0, iX + 2, HEIGHT}, WHITE);
        }
    });
    g_PostProcess.m_fBloomPower = 0.3f;
    EXPECT_THAT(ReadPixel(48, 20), IsColor(WHITE));
    EXPECT_THAT(ReadPixel(50, 20), IsColor(BLACK));
    for (const int iX : {8, 10}) {
        const uint8_t uGrey = Channel(ReadPixel(iX, 20), 0);
        EXPECT_GT(uGrey, 0x30) << iX;
        EXPECT_LT(uGrey, 0xd0) << iX;
    }
}

TEST_F(PostProcessTest, BlackAndWhiteKeepsOnlyTheListedObjectsColoured) {
    Apply({.bHDR = false, .bAO = false, .bBW = true});
    g_PostProcess.Create();
    g_PostProcess.m_fBloomPower = 0.0f;
    m_pDevice->BeginScene();
    // The mask is captured in a scene of its own before the frame that uses it.
    g_PostProcess.BeginBWCapture();
    // The rectangle counts in the mask's pixels, a quarter of the screen's each way. From an
    // eighth to a quarter of the width therefore becomes the right half of the screen, and the top
    // quarter becomes its full height.
    DrawRect({WIDTH / 8, 0, WIDTH / 4, HEIGHT / 4}, WHITE); // a listed object: alpha 1
    g_PostProcess.EndBWCapture();
    m_pDevice->EndScene();
    RunFrame(RED);
    g_PostProcess.m_fBloomPower = 0.3f;
    EXPECT_THAT(ReadPixel(WIDTH - 4, 10), IsColor(RED));
    const gfx::Color grey = ReadPixel(4, 10);
    EXPECT_EQ(Channel(grey, 16), Channel(grey, 8));
    // Red counts with a weight of 0.2126 in the grey, so full red gives about 54.
    EXPECT_NEAR(Channel(grey, 16), 0.2126 * 255, 2);
}

TEST_F(PostProcessTest, TheOcclusionOverlayCoversTheScreen) {
    Apply({});
    g_Config.AODrawSurface = true;
    g_PostProcess.Create();
    // The scene is red, so a white pixel can come from the overlay alone; white stands for no
    // occlusion.
    RunFrame(RED); // nothing occludes an empty position target
    g_Config.AODrawSurface = false;
    EXPECT_THAT(ReadPixel(30, 30), IsColor(WHITE));
}

TEST_F(PostProcessTest, SurvivesADeviceLoss) {
    Apply({});
    g_PostProcess.Create();
    RunFrame(RED);
    // The first round rebuilds the targets in OnResetDevice, the second skips that call and leaves
    // it to the next frame to create them.
    for (const bool bRebuild : {true, false}) {
        g_PostProcess.OnLostDevice();
        // The second call in a row finds nothing left to release and must do no harm.
        g_PostProcess.OnLostDevice();
        ASSERT_EQ(g_EffectMgr.OnLostDevice(), gfx::Result::Ok);
        // The order is fixed: a reset succeeds once the targets and the effects have let go of the
        // device.
        ASSERT_EQ(m_pDevice->Reset(PARAMS), gfx::Result::Ok) << "no target is left alive";
        // The reset puts the render states back to their defaults, so lighting has to be switched
        // off again.
        m_pDevice->EditRenderStates().bLighting = false;
        if (bRebuild) {
            g_PostProcess.OnResetDevice();
        }
        RunFrame(BLUE); // the targets come back lazily without the rebuild
        RunFrame(BLUE);
        EXPECT_THAT(ReadPixel(30, 30), IsColor(BLUE)) << bRebuild;
    }
}

TEST_F(PostProcessTest, CreatingAndReleasingInTurnLeaksNothing) {
    // The noise texture's record stays in the registry, which lets it go with the world.
    Apply({});
    // One full round comes before the count is taken. The noise texture's record is then already
    // included and does not look like a leak in the rounds below.
    g_PostProcess.Create();
    g_PostProcess.ReleaseTargets();
    g_PostProcess.Destroy();
    const int iBefore = g_Debug.GetTotalAllocationCount();
    // Switching between off and on shows that a disabled Create allocates nothing, even right
    // after an enabled one, and that each round returns to the same total.
    for (const bool bEnable : {false, true, false, true}) {
        Apply({.bEnable = bEnable});
        g_PostProcess.Create();
        EXPECT_EQ(g_Debug.GetAllocationCount("PostProcess"), bEnable ? MAX_POSTPROCESS_TARGETS : 0);
        RunFrame();
        g_PostProcess.ReleaseTargets();
        g_PostProcess.Destroy();
        EXPECT_EQ(g_Debug.GetTotalAllocationCount(), iBefore);
    }
    // A target still alive would make this reset fail, so it catches what the allocation counts do
    // not see.
    EXPECT_EQ(m_pDevice->Reset(PARAMS), gfx::Result::Ok);
}

TEST_F(PostProcessTest, AScreenTooSmallForTheTargetsDrawsWithoutPostProcessing) {
    CloseDevice();
    // A width of 7 leaves the eighth-size targets 7 / 8 = 0 pixels wide, while the height of 48
    // would still give 6. One side too small is enough for Create to give up.
    m_pDevice = gfx::Adapter::Open(nullptr)->CreateDevice({7, 48, gfx::Format::D24S8});
    ASSERT_TRUE(m_pDevice);
    g_pD3DInterface = m_pDevice.get();
    m_pRecorder = std::make_unique<gfx::Recorder>(*m_pDevice);
    m_pDevice->EditRenderStates().bLighting = false;
    Apply({});
    g_PostProcess.Create();
    EXPECT_FALSE(g_PostProcess.IsCreated());
    EXPECT_THAT(ConsoleLog(), HasSubstr("PostProcess: a screen of 7 x 48 cannot have its targets"));
    // The frame calls must still work with nothing created and let the scene through to the back
    // buffer.
    RunFrame(GREEN);
    EXPECT_THAT(ReadPixel(3, 3), IsColor(GREEN));
}

TEST_F(PostProcessTest, AMissingEffectOrShaderModelLeavesItUncreated) {
    // With the effects released, the lookup of "dof" fails while the device itself is capable. The
    // allocation count shows that Create left no targets behind.
    g_EffectMgr.Release();
    Apply({});
    g_PostProcess.Create();
    EXPECT_FALSE(g_PostProcess.IsCreated());
    EXPECT_EQ(g_Debug.GetAllocationCount("PostProcess"), 0);

    // The second half swaps in a null device that offers shader model 1, so this time the device
    // is the reason. Both messages are looked for in the same log at the end.
    gfx::Caps caps;
    caps.iShaderModel = 1;
    OpenDevice(gfx::Adapter::OpenNull(caps));
    g_PostProcess.Create();
    EXPECT_FALSE(g_PostProcess.IsCreated());
    EXPECT_THAT(ConsoleLog(),
                AllOf(HasSubstr("PostProcess: no effect \"dof\""),
                      HasSubstr("EPostProcess::Create error - PS 2.0 not supported!")));
}

TEST(PostProcessState, BlackAndWhiteLockAndList) {
    // A local object is enough here: the switch and the list work without a device.
    EPostProcess post;
    // The argument is the lock. Once black and white is turned on with it, turning it off without
    // it has no effect; without the lock either call works at once.
    post.TurnOnBW(true);
    post.TurnOffBW(false);
    EXPECT_TRUE(post.m_bBW) << "locked";
    post.TurnOffBW(true);
    EXPECT_FALSE(post.m_bBW);
    post.TurnOnBW(false);
    post.TurnOffBW(false);
    EXPECT_FALSE(post.m_bBW);

    // Two more objects than the list holds, so that additions beyond the limit are tried as well.
    strObject objects[MAX_BW_OBJECTS + 2];
    for (strObject &object : objects) {
        // An object counts as listed only while it is in use, so the flag has to be set for the
        // checks to mean anything.
        object.m_bUsed = true;
        post.AddBWObject(&object);
    }
    post.AddBWObject(nullptr);
    EXPECT_TRUE(post.IsBWObject(&objects[MAX_BW_OBJECTS - 1]));
    EXPECT_FALSE(post.IsBWObject(&objects[MAX_BW_OBJECTS])) << "a ninth is ignored";
    // The flag is looked at when the question is asked, so an object deleted after it was added
    // stops matching without being taken off the list.
    objects[0].m_bUsed = false;
    EXPECT_FALSE(post.IsBWObject(&objects[0])) << "deleted";
    post.ClearBWObjects();
    // Object 1 is used because it is still in use: its answer can change through the clearing
    // alone.
    EXPECT_FALSE(post.IsBWObject(&objects[1]));
}

} // namespace
