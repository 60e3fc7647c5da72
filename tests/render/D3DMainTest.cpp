/*
 * Checks how the graphics device is created, what happens when the card refuses something, and
 * what one rendered frame sends to the device. Create works on the adapter in g_pD3D, which a test
 * opens first, mostly the null adapter with chosen abilities and injected failures. The results
 * are read from globals, the console log and the error file. Because these outlive a creation,
 * tests that create several devices release the device and reset the managers after each one. The
 * last tests go through the start of the whole application instead.
 */
#include "render/D3DMain.h"

#include <algorithm>
#include <optional>

#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/Application.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tests/support/DeviceFaults.h"
#include "tests/support/Graphics.h"
#include "tests/support/Managers.h"
#include "world/Engine.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// Texts that creation prints to the console. They are compared letter by letter, so a change of
// wording there has to be made here as well.
const char *const SECOND_TRY = "First Create failed, checking for different format";
const char *const THIRD_TRY = "Second Create failed, checking for last different format";
const char *const SOFTWARE_TRY = "Switching to no light mode";
const char *const NO_STENCIL = "Running game WITHOUT stencil shadows!";
const char *const NO_ANTIALIASING = "Antialiasing is off while post-processing is on";

class D3DMainTest : public SandboxTest {
protected:
    // The device is released before the managers are reset; this also runs after a creation that
    // failed.
    ~D3DMainTest() override {
        g_D3DMain.Release();
        ResetManagers();
    }

    static void Create(const gfx::Caps &caps = {}) {
        g_pD3D = gfx::Adapter::OpenNull(caps);
        g_D3DMain.Create(plat::WindowHandle::None);
    }

    static gfx::Caps WithoutFormats(std::vector<gfx::Format> formats) {
        gfx::Caps caps;
        caps.missingFormats = std::move(formats);
        return caps;
    }
};

// A row of the creation table: what the card does, and what follows.
struct strCreationCase {
    explicit strCreationCase(const char *szName) : szCase(szName) {}

    // The comma operator does the assignment first and then yields *this as the value returned.
    strCreationCase &FailCreates(int iCount) { return iFailingCreates = iCount, *this; }
    strCreationCase &FailResets(int iCount) { return iFailingResets = iCount, *this; }
    strCreationCase &Card(gfx::Caps cardCaps) { return caps = std::move(cardCaps), *this; }
    // Sets two options at once. Rows that do not call it run with antialiasing off and
    // post-processing on.
    strCreationCase &Antialiasing(bool bPost) {
        return bAntialiasing = true, bPostprocessing = bPost, *this;
    }
    strCreationCase &Fails() { return bCreated = false, *this; }
    strCreationCase &Gives(gfx::Format format, int iCount = 1) {
        return depth = format, iSamples = iCount, *this;
    }
    strCreationCase &Prints(std::vector<const char *> printed) {
        return lines = std::move(printed), *this;
    }
    strCreationCase &DoesNotPrint(std::vector<const char *> absent) {
        return absentLines = std::move(absent), *this;
    }
    strCreationCase &Logs(std::vector<std::string> logged) {
        return errors = std::move(logged), *this;
    }

    const char *szCase;
    int iFailingCreates = 0;
    int iFailingResets = 0;
    gfx::Caps caps;
    bool bAntialiasing = false;
    bool bPostprocessing = true;
    bool bCreated = true;
    gfx::Format depth = gfx::Format::D24S8;
    int iSamples = 1;
    std::vector<const char *> lines;
    std::vector<const char *> absentLines;
    std::vector<std::string> errors; // in "!error.txt"
};

TEST_F(D3DMainTest, CreationFallsBackAsTheCardRefuses) {
    // The game asks for 4 samples, so a card that stops at 2 has to end up with 1 and not with 2.
    gfx::Caps twoSamples;
    twoSamples.iMaxSamples = 2;
    // Creation makes up to four attempts: two changes of format follow the first one, and the last
    // switches to software. Three failures therefore still give a device and four do not. The
    // depth formats fall back in a similar way, from 4 or more stencil bits to D15S1 and then to
    // D16. A refused reset is tried once more with D16 and a single sample.
    const strCreationCase cases[] = {
        strCreationCase("at once").DoesNotPrint({SECOND_TRY, NO_STENCIL}),
        strCreationCase("hardware failing once")
            .FailCreates(1)
            .Prints({SECOND_TRY, "CreateDevice OK"})
            .DoesNotPrint({THIRD_TRY}),
        strCreationCase("hardware failing three times")
            .FailCreates(3)
            .Prints({SECOND_TRY, THIRD_TRY, SOFTWARE_TRY,
                     "Your video hardware seems to be not compatible with hardware TnL",
                     "You will not have light in the game, sorry.", "CreateDevice OK"}),
        strCreationCase("always failing")
            .FailCreates(4)
            .Fails()
            .Prints({SOFTWARE_TRY, "The graphics device cannot be created"})
            .DoesNotPrint({"CreateDevice OK"})
            .Logs({"First CreateDevice failed"}),
        strCreationCase("only a 1-bit stencil")
            .Card(WithoutFormats({gfx::Format::D24S8, gfx::Format::D24X4S4}))
            .Gives(gfx::Format::D15S1)
            .DoesNotPrint({NO_STENCIL})
            .Logs({"4-bit stencil failed"}),
        strCreationCase("no depth format with stencil")
            .Card(WithoutFormats({gfx::Format::D15S1, gfx::Format::D24S8, gfx::Format::D24X4S4}))
            .Gives(gfx::Format::D16)
            .Prints({NO_STENCIL})
            .Logs({"4-bit stencil failed", "Second FindStencilFormat failed"}),
        strCreationCase("antialiasing without post-processing")
            .Antialiasing(false)
            .Gives(gfx::Format::D24S8, 4),
        strCreationCase("antialiasing with post-processing")
            .Antialiasing(true)
            .Prints({NO_ANTIALIASING}),
        strCreationCase("antialiasing on a card without 4 samples")
            .Card(twoSamples)
            .Antialiasing(false)
            .DoesNotPrint({NO_ANTIALIASING}),
        strCreationCase("a reset refused once")
            .FailResets(1)
            .Antialiasing(false)
            .Gives(gfx::Format::D16)
            .Prints({"Reset failed, trying D16 without antialiasing"}),
        strCreationCase("a reset refused twice")
            .FailResets(2)
            .Fails()
            .Prints({"The graphics device cannot be reset for the game"}),
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szCase);
        g_Config.EnableAntialiasing = test.bAntialiasing;
        g_Config.EnablePostprocessing = test.bPostprocessing;
        // Made anew for each row, so that its counters start at zero and its failures end with the
        // row.
        DeviceFaults faults;
        faults.m_iFailingCreates = test.iFailingCreates;
        faults.m_iFailingResets = test.iFailingResets;
        // The console log keeps growing over the rows; remembering its length lets each row look
        // only at its own lines.
        const size_t uLogBefore = ConsoleLog().size();

        Create(test.caps);
        EXPECT_EQ(g_D3DMain.m_bCreated, test.bCreated);
        // One attempt more than the failures, but at most four: no failure gives 1, three failures
        // give 4, and four failures give 4 as well.
        EXPECT_EQ(faults.m_iCreates, std::min(test.iFailingCreates + 1, 4));
        const std::string sLog = ConsoleLog().substr(uLogBefore);
        for (const char *szLine : test.lines) {
            // The line break makes the expected text end where the line ends. The absent texts
            // below are sought without it, so that even a longer line containing one counts as a
            // failure.
            EXPECT_THAT(sLog, HasSubstr(std::string(szLine) + "\n"));
        }
        for (const char *szLine : test.absentLines) {
            EXPECT_THAT(sLog, Not(HasSubstr(szLine)));
        }
        // The file may hold more than the row names; a row without Logs passes whatever is in it.
        EXPECT_THAT(ReadLines("!error.txt"), testing::IsSupersetOf(test.errors));

        if (test.bCreated) {
            ASSERT_TRUE(g_pD3DInterface);
            // The global format, the real surface and the presentation parameters must agree,
            // because later resets and render targets rely on the globals.
            EXPECT_EQ(DepthStencilFormat, test.depth);
            EXPECT_EQ(g_pD3DInterface->GetDepthStencilSurface()->GetFormat(), test.depth);
            EXPECT_EQ(g_pBackBuffer, g_pD3DInterface->GetBackBuffer());
            EXPECT_EQ(g_pBackBuffer->GetTexture().GetDesc().iSamples, test.iSamples);
            EXPECT_EQ(g_d3dpp.iSamples, test.iSamples);
            EXPECT_EQ(g_d3dpp.depthFormat, test.depth);
        } else {
            EXPECT_FALSE(g_pD3DInterface);
        }
        g_D3DMain.Release();
        ResetManagers();
        // The error file is read whole for each row, so it is emptied here, unlike the console
        // log, which is cut by length.
        WriteFile("!error.txt", "");
    }
}

TEST_F(D3DMainTest, TheDeviceStartsWithTheDefaultStatesAndTheEngine) {
    g_Config.screenwidth = 320;
    g_Config.screenheight = 200;
    Create();
    ASSERT_TRUE(g_D3DMain.m_bCreated);
    EXPECT_EQ(g_pBackBuffer->GetWidth(), 320);
    EXPECT_EQ(g_pBackBuffer->GetHeight(), 200);
    EXPECT_TRUE(g_pVertexDeclaration && g_pSkinVertexDeclaration);
    EXPECT_EQ(g_pVertexDeclaration->GetVertexBytes(), 64);
    EXPECT_EQ(g_pSkinVertexDeclaration->GetVertexBytes(), 76);

    const gfx::RenderStates &states = g_pD3DInterface->GetState().render;
    EXPECT_TRUE(states.bZEnable && states.bClipping);
    // Joined with or under one negation: a single one of these states being on fails the check.
    EXPECT_FALSE(states.bLighting || states.bFogEnable || states.bDitherEnable ||
                 states.bNormalizeNormals || states.bSpecularEnable || states.bRangeFogEnable);
    EXPECT_EQ(states.cullMode, gfx::Cull::CounterClockwise);
    EXPECT_EQ(states.fillMode, gfx::Fill::Solid);
    EXPECT_EQ(states.fogVertexMode, gfx::FogMode::Linear);
    EXPECT_EQ(states.fogTableMode, gfx::FogMode::None);

    const std::string sLog = ConsoleLog();
    // The null adapter has neither a driver name nor a description, hence the empty values.
    EXPECT_THAT(sLog, HasSubstr("> Driver: \n> Description: \n"));
    EXPECT_THAT(sLog, HasSubstr("PixelShader model 3.0 detected.\n"));
    EXPECT_THAT(sLog, Not(HasSubstr("No TrueType font could be made")));
    EXPECT_EQ(g_Camera.GetFarZ(), DEFAULT_FAR_Z);
    EXPECT_FALSE(g_VideoOptions.ForcePS20);
}

TEST_F(D3DMainTest, ACardWithoutShaderModel3ForcesModel2AndSavesIt) {
    gfx::Caps caps;
    caps.iShaderModel = 2;
    Create(caps);
    ASSERT_TRUE(g_D3DMain.m_bCreated);
    EXPECT_TRUE(g_VideoOptions.ForcePS20);
    EXPECT_TRUE(g_bPS20Supported);
    EXPECT_FALSE(g_bPS30Supported);
    EXPECT_THAT(ConsoleLog(), HasSubstr("PixelShader model 3.0 not supported!\n"
                                        "PixelShader model 2.0 detected.\n"));
    // The option must be in the saved file and not just in memory: the byte at offset 32 holds it,
    // as 1.
    EXPECT_EQ(ReadFile(VIDEO_CONFIG_FILE).substr(32, 1), std::string(1, '\1'));
}

TEST_F(D3DMainTest, AScreenSizeTheCardCannotHaveFallsBackToTheDefault) {
    // A width of 0, a width beyond what the card can do and a negative height. One bad value is
    // enough for both to be replaced: 100000 x 768 becomes 640 x 480, not 640 x 768.
    for (const auto &[iWidth, iHeight] : {std::pair{0, 480}, {100000, 768}, {640, -1}}) {
        SCOPED_TRACE(iWidth);
        g_Config.screenwidth = iWidth;
        g_Config.screenheight = iHeight;
        Create();
        ASSERT_TRUE(g_D3DMain.m_bCreated);
        EXPECT_EQ(g_pBackBuffer->GetWidth(), 640);
        EXPECT_EQ(g_pBackBuffer->GetHeight(), 480);
        // The scale must follow the size really used, 640 / 1024 = 0.625, and not the one asked
        // for.
        EXPECT_EQ(g_Config.sx, 640.0f / 1024.0f);
        EXPECT_THAT(ErrorLog(), HasSubstr("The screen cannot be " + std::to_string(iWidth) + " x " +
                                          std::to_string(iHeight)));
        g_D3DMain.Release();
        ResetManagers();
    }
}

TEST_F(D3DMainTest, WithoutAnAdapterNothingIsCreated) {
    // No adapter has been opened here, so g_pD3D is null, and Create must come back without a
    // device.
    g_D3DMain.Create(plat::WindowHandle::None);
    EXPECT_FALSE(g_D3DMain.m_bCreated);
    EXPECT_FALSE(g_pD3DInterface);
}

// The tests that look at pixels open a real adapter with Adapter::Open, since the null one draws
// nothing; the test that expects no events does with the null one.
class D3DMainFrameTest : public D3DMainTest {};

// A frame outside the menu clears to black without a world and to the camera's colour with one,
// then presents through the gamma ramp.
TEST_F(D3DMainFrameTest, AFrameClearsBeginsEndsAndPresents) {
    g_Config.screenwidth = 64;
    g_Config.screenheight = 48;
    g_pD3D = gfx::Adapter::Open(nullptr);
    g_D3DMain.Create(plat::WindowHandle::None);
    ASSERT_TRUE(g_D3DMain.m_bCreated) << ConsoleLog();
    // Without the focus Render would skip the frame, and there would be no events to compare.
    g_FocusMgr.SetFocused();
    gfx::Recorder recorder(*g_pD3DInterface);
    g_Camera.SetBackgroundColor(0xff804020);

    for (const bool bWorld : {false, true}) {
        SCOPED_TRACE(bWorld);
        // Drops the events of the round before, so that the list below is that of a single frame.
        recorder.Forget();
        // Only the flag is set and no world is loaded, which is why there is nothing to draw.
        g_Engine.m_bWorldRunning = bWorld;
        g_D3DMain.Render();

        std::vector<gfx::EventType> types;
        for (const gfx::Event &event : recorder.GetEvents()) {
            // Changes of the render target and the depth surface are left out, so that the list
            // shows just the order of scenes, clear and present.
            if (event.type != gfx::EventType::SetRenderTarget &&
                event.type != gfx::EventType::SetDepthStencil) {
                types.push_back(event.type);
            }
        }
        // First the scene of the renderer's own maps and targets, here with nothing to draw.
        EXPECT_THAT(types, testing::ElementsAre(gfx::EventType::BeginScene, gfx::EventType::EndScene,
                                                gfx::EventType::Clear, gfx::EventType::BeginScene,
                                                gfx::EventType::EndScene, gfx::EventType::Present));
        const gfx::Event &clear = *std::ranges::find(recorder.GetEvents(), gfx::EventType::Clear,
                                                     &gfx::Event::type);
        EXPECT_EQ(clear.clear.uFlags, gfx::CLEAR_ALL);
        EXPECT_EQ(clear.clear.color, bWorld ? 0xff804020 : 0u);
        EXPECT_EQ(clear.targets[0], "BackBuffer");
    }

    g_Camera.SetGamma(2.0f);
    // The flag for a running world is still set from the last round, so this frame is cleared to
    // the camera's colour too.
    g_D3DMain.Render();
    const gfx::Ref<gfx::Surface> pShown =
        g_pD3DInterface->CreateSystemSurface("Shown", 64, 48, gfx::Format::X8R8G8B8);
    ASSERT_EQ(g_pD3DInterface->GetFrontBufferData(pShown), gfx::Result::Ok);
    const gfx::GammaRamp ramp = ECamera::BuildGammaRamp({2.0f, 2.0f, 2.0f});
    // The channels of the background, 0x80, 0x40 and 0x20, are looked up in the ramp, and the
    // upper 8 of its 16 bits are kept. With a gamma of 2 the ramp is a square root, so red becomes
    // 0.7085 x 65535 = 46431 and then 181, green 128 and blue 90.
    const gfx::Color expected = 0xff000000 | (ramp.red[0x80] >> 8) << 16 |
                                (ramp.green[0x40] >> 8) << 8 | ramp.blue[0x20] >> 8;
    // The fourth byte of X8R8G8B8 carries no meaning, so it is filled on this side to match the
    // opaque expected colour.
    EXPECT_THAT(GetPixel(*pShown, 10, 10) | 0xff000000, IsColor(expected));
    EXPECT_TRUE(recorder.GetFaults().empty());
}

TEST_F(D3DMainFrameTest, CreationPresentsAFirstFrameInTheBackgroundColour) {
    g_Config.screenwidth = 64;
    g_Config.screenheight = 48;
    // Has to come before Create, which presents its first frame in this colour before it is done.
    g_Camera.SetBackgroundColor(BLUE);
    g_pD3D = gfx::Adapter::Open(nullptr);
    g_D3DMain.Create(plat::WindowHandle::None);
    ASSERT_TRUE(g_D3DMain.m_bCreated) << ConsoleLog();

    const gfx::Ref<gfx::Surface> pShown =
        g_pD3DInterface->CreateSystemSurface("Shown", 64, 48, gfx::Format::X8R8G8B8);
    ASSERT_EQ(g_pD3DInterface->GetFrontBufferData(pShown), gfx::Result::Ok);
    // The last pixel of the 64 x 48 screen, so the frame must have covered it up to its far
    // corner.
    EXPECT_THAT(GetPixel(*pShown, 63, 47) | 0xff000000, IsColor(BLUE));
    // Creation ends by setting the fog of preset 0 to black, which the background follows.
    EXPECT_EQ(g_Camera.GetBackgroundColor(), 0u);
}

TEST_F(D3DMainFrameTest, NoFrameIsDrawnWhileTheDeviceIsLostOrTheFocusIsOff) {
    Create();
    gfx::Recorder recorder(*g_pD3DInterface);
    // Each call has one reason to draw nothing: here the device is fine but the focus is missing,
    // and below the focus is set but the device is lost.
    g_D3DMain.Render(); // the focus is not set yet
    g_FocusMgr.SetFocused();
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    g_D3DMain.Render();
    EXPECT_TRUE(recorder.GetEvents().empty());
}

} // namespace

// Goes through the application's own start with a configuration file, where the tests above call
// Create directly.
class D3DMainStartTest : public ApplicationTest {};

TEST_F(D3DMainStartTest, AConfigurationWithAScreenSizeOutOfRangeStillStartsTheGame) {
    for (const char *szConfig : {"StartMenu 1\nScreenWidth 0\nScreenHeight 600\n",
                                 "StartMenu 1\nScreenWidth 100000\nScreenHeight 100000\n"}) {
        SCOPED_TRACE(szConfig);
        Start(szConfig);
        ASSERT_TRUE(g_D3DMain.m_bCreated);
        EXPECT_EQ(g_pBackBuffer->GetWidth(), 640);
        EXPECT_EQ(g_pBackBuffer->GetHeight(), 480);
        EXPECT_THAT(ConsoleLog(), HasSubstr("The screen cannot be"));
        // The fallback applies to the running game only; the player's file must keep the values it
        // had, even the unusable ones.
        EXPECT_EQ(ReadFile("px.cfg"), szConfig);
        Finish();
        ResetManagers();
    }
}

TEST_F(D3DMainStartTest, ADeviceThatCannotBeCreatedEndsTheStartWithoutALoop) {
    WriteFile("px.cfg", "StartMenu 1\n");
    DeviceFaults faults;
    // Four is the number of attempts creation makes, so none of them can succeed.
    faults.m_iFailingCreates = 4;
    EXPECT_EQ(StartApplication(), StartResult::Failed);
    // After the failure the adapter has to be gone as well, not only the device.
    EXPECT_FALSE(g_D3DMain.m_bCreated || g_pD3DInterface || g_pD3D);
    EXPECT_THAT(ReadLines("!error.txt"), testing::Contains("First CreateDevice failed"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("The graphics device cannot be created"));
}
