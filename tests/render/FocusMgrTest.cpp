/*
 * Puts a null graphics device into the lost, not-reset and working states and checks how
 * g_FocusMgr gives up the focus and wins it back. Each call of TestCooperativeLevel stands for one
 * pass of the main loop; it returns true when the device works and the focus is held, and false in
 * a pass that loses or regains it. A call trace and a recorder on the device show which managers
 * are called and on which side of the reset. The last test runs the whole application and moves
 * the window's focus instead.
 */
#include "render/FocusMgr.h"

#include <algorithm>

#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "shell/Application.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tests/support/CallTrace.h"
#include "tests/support/DeviceFaults.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Managers.h"
#include "world/Engine.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// The reason follows on the next line of the log, so the tests append it to this text.
const char *const RESET_FAILED = "Reset failed!\n";
const char *const FOCUS_GAINED = "Focus gained\n";

class FocusMgrTest : public SandboxTest {
protected:
    // The screen size is set before the device is created, and the focus is marked as held so that
    // a test starts from normal running. The recorder comes last, since it needs the finished
    // device.
    FocusMgrTest() {
        g_Config.screenwidth = 64;
        g_Config.screenheight = 48;
        g_pD3D = gfx::Adapter::OpenNull();
        g_D3DMain.Create(plat::WindowHandle::None);
        g_FocusMgr.SetFocused();
        m_pRecorder = std::make_unique<gfx::Recorder>(*g_pD3DInterface);
    }

    ~FocusMgrTest() override {
        g_D3DMain.Release();
        ResetManagers();
    }

    // The calls of one pass of the main loop, each marked with whether the device had been reset
    // by then.
    std::vector<std::string> TracePass() {
        CallTrace trace;
        std::vector<std::string> calls;
        // The resets are counted at the moment of each call, which places the call before or after
        // the reset without comparing two lists.
        trace.m_OnCall = [&](const std::string &sMethod) {
            calls.push_back(sMethod + (CountResets() > 0 ? " after the reset" : ""));
        };
        // Without this a reset from an earlier pass would mark every call of this one as coming
        // after it.
        m_pRecorder->Forget();
        // A pass that loses or regains the focus still answers false; true comes with the next
        // pass at the earliest.
        EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
        return calls;
    }

    size_t CountResets() const {
        return std::ranges::count(m_pRecorder->GetEvents(), gfx::EventType::Reset,
                                  &gfx::Event::type);
    }

    // The console log keeps growing, so tests note its size first and look just at what one pass
    // has added.
    std::string LogSince(size_t uStart) const { return ConsoleLog().substr(uStart); }

    std::unique_ptr<gfx::Recorder> m_pRecorder;

    GameStandIn m_Game;
};

TEST_F(FocusMgrTest, ALossReleasesInputOnceAndAResetRebuildsInTheFixedOrder) {
    ASSERT_TRUE(g_D3DMain.m_bCreated);
    // This fog colour and the gamma are in force when the device is lost, and they are what the
    // end of the test expects back.
    g_Environment.SetFogColor(0x123456, 0);
    g_Camera.SetGamma(2.0f);
    EXPECT_TRUE(g_FocusMgr.TestCooperativeLevel());

    g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    EXPECT_THAT(TracePass(), ElementsAre("EEngine::ReleaseMouse", "EEngine::ReleaseKeyboard"));
    EXPECT_FALSE(g_FocusMgr.m_bOnFocus);
    EXPECT_THAT(TracePass(), testing::IsEmpty()); // once for each loss

    g_Environment.SetFogColor(0xabcdef, 0); // as a world key would while the device is away
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    // The managers let go of their device objects before the reset, since Direct3D refuses it
    // while such objects are alive. They build them again afterwards, once the default states and
    // the projection are set.
    const size_t uLog = ConsoleLog().size();
    EXPECT_THAT(TracePass(),
                ElementsAre("ECubeShadowMgr::OnLostDevice", "ESkyShadowMaps::OnLostDevice",
                            "EPostProcess::OnLostDevice", "ERenderOccluder::Release",
                            "ETTFontMgr::OnLostDevice", "EEngine::AcquireMouse after the reset",
                            "EEngine::AcquireKeyboard after the reset",
                            "EEngine::ReleaseKeyboard after the reset",
                            "EEngine::AcquireKeyboard after the reset",
                            "D3DMain::SetDefaultStates after the reset",
                            "ECamera::UpdateProjection after the reset",
                            "EEffectMgr::OnResetDevice after the reset",
                            "ECubeShadowMgr::OnResetDevice after the reset",
                            "ESkyShadowMaps::OnResetDevice after the reset",
                            "EPostProcess::OnResetDevice after the reset",
                            "ERenderOccluder::Create after the reset",
                            "ETTFontMgr::OnResetDevice after the reset"));
    EXPECT_EQ(LogSince(uLog), "hr==D3DERR_DEVICENOTRESET, trying to gain focus\n"
                              "Probuje FocusMgr::GainFocus\n"
                              "g_pD3DInterface->Reset(&g_d3dpp) succeeded!\n" +
                                  std::string(FOCUS_GAINED));
    EXPECT_TRUE(g_FocusMgr.m_bOnFocus);
    EXPECT_TRUE(g_FocusMgr.TestCooperativeLevel());

    // What the reset put back to its defaults is set again.
    uint32_t dwFog = 0;
    g_Environment.GetFogColor(&dwFog, 0);
    // The colour from before the loss comes back, not the one set while the device was away.
    EXPECT_EQ(dwFog, 0x123456u);
    EXPECT_EQ(g_Camera.GetBackgroundColor(), 0x123456u);
    EXPECT_EQ(g_pD3DInterface->GetGammaRamp(), ECamera::BuildGammaRamp({2.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(g_pD3DInterface->GetState().render.bLighting);
    EXPECT_EQ(g_pD3DInterface->GetState().transforms.matProjection, g_Camera.GetProjection());
    // The reset replaces the back buffer, so the global pointer has to be fetched again.
    EXPECT_EQ(g_pBackBuffer, g_pD3DInterface->GetBackBuffer());
}

// In the first test the keyboard is acquired, released and acquired again after the reset. With
// the menu open the last step is left out, so the keyboard ends up released.
TEST_F(FocusMgrTest, WithTheMenuOpenTheKeyboardIsLeftReleased) {
    m_Game.m_bMenuActive = true;
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    TracePass();
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    // Not const, because the list is then cut down in place to the keyboard calls.
    std::vector<std::string> calls = TracePass();
    std::erase_if(calls, [](const std::string &sCall) {
        return sCall.find("Keyboard") == std::string::npos;
    });
    EXPECT_THAT(calls, ElementsAre("EEngine::AcquireKeyboard after the reset",
                                   "EEngine::ReleaseKeyboard after the reset"));
}

// Without a loss first, the input and the effects must still let go before the reset.
TEST_F(FocusMgrTest, AResetWantedWithoutALossFirstLosesTheFocus) {
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    const std::vector<std::string> calls = TracePass();
    // An ASSERT, as the next statement reads the first three entries.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 3),
                ElementsAre("EEngine::ReleaseMouse", "EEngine::ReleaseKeyboard",
                            "ECubeShadowMgr::OnLostDevice"));
    EXPECT_TRUE(g_FocusMgr.m_bOnFocus);
}

TEST_F(FocusMgrTest, AWorkingDeviceWithoutTheFocusGainsIt) {
    // The flag is cleared by hand while the device reports that it works, a state that injecting a
    // device status would not give.
    g_FocusMgr.m_bOnFocus = false;
    const size_t uLog = ConsoleLog().size();
    EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
    EXPECT_THAT(LogSince(uLog),
                HasSubstr("*** TestCooperativeLevel()==D3D_OK, but m_bOnFocus==false!\n"));
    EXPECT_THAT(LogSince(uLog), HasSubstr(FOCUS_GAINED));
    EXPECT_TRUE(g_FocusMgr.TestCooperativeLevel());
}

TEST_F(FocusMgrTest, ALeakedTargetRefusesTheResetOnEveryPassUntilItIsGone) {
    // A render target must be gone before a reset. Holding this reference makes the reset fail in
    // each pass of the loop below.
    gfx::Ref<gfx::Texture> pLeaked = g_pD3DInterface->CreateTexture(
        "Leaked", {16, 16, gfx::Format::A8R8G8B8, gfx::Usage::RenderTarget});
    const gfx::Surface *pOldBackBuffer = g_pBackBuffer;
    // Compared with the new back buffer at the end, to show that the failed passes have left no
    // extra reference behind.
    const int iBackBufferShares = pOldBackBuffer->GetTexture().GetRefCount();
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceLost);
    EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);

    // The status is not injected again: the device stays unreset after a refusal, and each pass
    // tries afresh.
    for (int iPass = 0; iPass < 2; ++iPass) {
        SCOPED_TRACE(iPass);
        const size_t uLog = ConsoleLog().size();
        EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
        EXPECT_THAT(LogSince(uLog), HasSubstr(std::string(RESET_FAILED) + "Invalid call!\n"));
        EXPECT_THAT(LogSince(uLog), Not(HasSubstr(FOCUS_GAINED)));
        EXPECT_FALSE(g_FocusMgr.m_bOnFocus);
        // The back buffer is let go before the reset is tried, so it is null after a refusal and
        // users have to check it.
        EXPECT_FALSE(g_pBackBuffer);
        EXPECT_THAT(m_pRecorder->GetFaults(), testing::Contains(HasSubstr("\"Leaked\"")));

        // Clears the events of the failed reset, so that the list shows what Render does by
        // itself, which must be nothing.
        m_pRecorder->Forget();
        g_D3DMain.Render();
        EXPECT_TRUE(m_pRecorder->GetEvents().empty());
    }

    // Dropping the last reference frees the texture, and the next pass succeeds without any other
    // help.
    pLeaked = nullptr;
    const size_t uLog = ConsoleLog().size();
    EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
    EXPECT_THAT(LogSince(uLog), HasSubstr(FOCUS_GAINED));
    EXPECT_TRUE(g_FocusMgr.TestCooperativeLevel());
    ASSERT_TRUE(g_pBackBuffer);
    // Just the address is compared; the old surface may no longer exist.
    EXPECT_NE(g_pBackBuffer.Get(), pOldBackBuffer);
    EXPECT_EQ(g_pBackBuffer->GetTexture().GetRefCount(), iBackBufferShares);
    EXPECT_TRUE(m_pRecorder->GetFaults().empty());
}

TEST_F(FocusMgrTest, EachRefusalOfTheResetIsNamed) {
    const struct {
        gfx::Result result;
        const char *szReason; // after "Reset failed!"
    } cases[] = {
        {gfx::Result::InvalidCall, "Invalid call!\n"},
        {gfx::Result::OutOfVideoMemory, "Out of video memory!\n"},
        {gfx::Result::OutOfMemory, "Out of memory!\n"},
        {gfx::Result::DeviceRemoved, "Device removed\n"},
        {gfx::Result::DeviceLost, "Device lost\n"},
        {gfx::Result::DriverInternalError, "Driver internal error\n"},
        {gfx::Result::InvalidData, ""},
    };
    // Once is enough for all the cases, because a refused reset leaves the device in this state.
    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szReason);
        // Made anew in each round, so one case's failure does not carry over to the next.
        DeviceFaults faults;
        faults.m_iFailingResets = 1;
        faults.m_ResetFailure = test.result;
        const size_t uLog = ConsoleLog().size();
        EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
        // For a result without a text of its own, InvalidData here, the log must end right after
        // "Reset failed!".
        EXPECT_THAT(LogSince(uLog), testing::EndsWith(RESET_FAILED + std::string(test.szReason)));
    }
    // With no fault in place this pass resets the device, and the one after it finds everything in
    // order.
    EXPECT_FALSE(g_FocusMgr.TestCooperativeLevel());
    EXPECT_TRUE(g_FocusMgr.TestCooperativeLevel());
}

// The window's focus decides for a full-screen device, as a screen of its own would.
class WindowFocusTest : public ApplicationTest {};

TEST_F(WindowFocusTest, AFullScreenWindowLosesTheDeviceWithTheFocusAndAWindowedOneDoesNot) {
    // The values double as the expected results: with the window's focus gone, a windowed program
    // keeps the device and goes on counting frames, a full-screen one does neither.
    for (const bool bWindowed : {false, true}) {
        SCOPED_TRACE(bWindowed);
        Start(bWindowed ? "StartMenu 1\nWindowed 1\n" : "StartMenu 1\n");
        ASSERT_TRUE(g_pD3DInterface);
        RunFrames(1);
        const uint32_t dwFrames = g_Engine.GetFrameCounter();

        plat::InjectFocus(g_hWnd, false);
        RunFrames(3);
        EXPECT_EQ(g_FocusMgr.m_bOnFocus, bWindowed);
        EXPECT_EQ(g_Engine.GetFrameCounter() > dwFrames, bWindowed);

        plat::InjectFocus(g_hWnd, true);
        RunFrames(3);
        EXPECT_TRUE(g_FocusMgr.m_bOnFocus);
        // The message appears just for the full-screen run; the windowed one had nothing to
        // regain.
        EXPECT_EQ(ConsoleLog().find(FOCUS_GAINED) != std::string::npos, !bWindowed);
        EXPECT_GT(g_Engine.GetFrameCounter(), dwFrames);
        // Both runs share the global managers, so the first has to be finished and its managers
        // reset before the next Start.
        Finish();
        ResetManagers();
    }
}

} // namespace
