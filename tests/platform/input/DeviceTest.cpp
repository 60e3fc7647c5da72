/*
 * Feeds injected window events and virtual joysticks to the input system and checks what keyboard,
 * mouse and joystick devices return. An injected event reaches a device only after Pump, and a
 * device must be bound to the window and acquired before it is read, which Acquired does. The
 * final test needs no device: it checks how an effect description is converted for SDL.
 */
#include "platform/input/InputSystem.h"

#include <gmock/gmock.h>

#include "platform/input/SdlHaptic.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/os/Clock.h"
#include "platform/window/Inject.h"
#include "platform/window/Message.h"

namespace plat {
namespace {

using testing::ElementsAre;

class InputDeviceTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the windows shut down while m_pInput
    // still exists.
    ~InputDeviceTest() override { ShutdownWindows(); }

    // Takes ownership, binds the window, acquires, and hands the device back. The window is set
    // first because acquiring depends on its being in the foreground.
    template <typename Device>
    std::unique_ptr<Device> Acquired(std::unique_ptr<Device> pDevice) const {
        pDevice->SetWindow(m_hWnd);
        EXPECT_EQ(pDevice->Acquire(), InputResult::Ok);
        return pDevice;
    }

    std::unique_ptr<Joystick> OpenNewestJoystick() const {
        // The newest joystick is the last in the list, so a test must create its VirtualJoystick
        // before calling this.
        return Acquired(m_pInput->OpenJoystick(m_pInput->ListJoysticks().back()));
    }

    // A single peek delivers all events injected so far; the message it returns is ignored.
    static void Pump() {
        Message message;
        PeekMessage(&message);
    }

    const WindowHandle m_hWnd = OpenWindow({});
    const std::unique_ptr<InputSystem> m_pInput = InputSystem::Create();
};

TEST_F(InputDeviceTest, ADeviceIsReadOnlyInTheForegroundAndNoticesABriefLoss) {
    const auto pKeyboard = Acquired(m_pInput->CreateKeyboard());
    KeyboardState keys{};
    InjectKey(m_hWnd, SCAN_DOWN, KeyAction::Press);
    Pump();
    EXPECT_EQ(pKeyboard->GetState(&keys), InputResult::Ok);
    // The held key sets the high bit of its own entry, and 255 zeros show that no other key was
    // touched.
    EXPECT_EQ(keys[208], 0x80);
    EXPECT_EQ(std::ranges::count(keys, 0), 255);

    // Focus is lost and regained before the pump, so the window is in front again at the next
    // read. The loss must be reported all the same: once as InputLost, then as NotAcquired until
    // Acquire is called.
    InjectFocus(m_hWnd, false);
    InjectFocus(m_hWnd, true);
    Pump();
    EXPECT_EQ(pKeyboard->GetState(&keys), InputResult::InputLost);
    EXPECT_EQ(pKeyboard->GetState(&keys), InputResult::NotAcquired);
    EXPECT_EQ(pKeyboard->Acquire(), InputResult::Ok);

    InjectFocus(m_hWnd, false);
    Pump();
    EXPECT_EQ(pKeyboard->Acquire(), InputResult::NotForeground);
}

TEST_F(InputDeviceTest, TheMouseBuffersEventsAndReportsAnOverflowOnce) {
    // This move happens before the mouse is acquired and must not turn up among its events.
    InjectMouseMove(99, 99);
    Pump();
    const auto pMouse = Acquired(m_pInput->CreateMouse(4));
    std::vector<MouseEvent> events;

    InjectMouseMove(3, 0);
    InjectMouseWheel(-2);
    InjectMouseButton(1, true);
    InjectMouseMove(0, -5);
    Pump();
    EXPECT_EQ(pMouse->TakeEvents(&events), InputResult::Ok);
    // The first number says what changed: 0 and 4 are the x and y movement, 8 the wheel, 13 button
    // 1. Two notches back give -2 * 120 = -240, and an axis that did not move yields no event.
    EXPECT_THAT(events, ElementsAre(MouseEvent{0, 3}, MouseEvent{8, -240}, MouseEvent{13, 0x80},
                                    MouseEvent{4, -5}));

    // Five moves go into a buffer of four, so the oldest is dropped and 2 to 5 remain. The
    // overflowing call still delivers those; the next one returns Ok and leaves the vector empty,
    // as events are replaced rather than appended.
    for (int i = 1; i <= 5; ++i) {
        InjectMouseMove(i, 0);
    }
    Pump();
    EXPECT_EQ(pMouse->TakeEvents(&events), InputResult::BufferOverflow);
    EXPECT_EQ(events.front().iValue, 2);
    EXPECT_EQ(pMouse->TakeEvents(&events), InputResult::Ok);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputDeviceTest, AJoystickScalesItsAxesAndGivesItsHatsAsAngles) {
    VirtualJoystick stick({.szName = "Stick", .iAxes = 4, .iButtons = 200, .iHats = 2});
    const auto pJoystick = OpenNewestJoystick();
    pJoystick->SetAxisRange(-1000, 1000);
    stick.SetAxis(JOYSTICK_X, -32768);
    stick.SetAxis(JOYSTICK_Y, 32767);
    stick.SetAxis(JOYSTICK_ROTATION_X, 16384);
    stick.SetHat(0, -1, -1);
    stick.SetButton(127, true);

    JoystickState state;
    ASSERT_EQ(pJoystick->Poll(&state), InputResult::Ok);
    EXPECT_EQ(pJoystick->GetProductName(), "Stick");
    // Both ends of the raw range reach the ends of the set range, and 16384 of 32767 becomes 500.
    // Axes that were not moved, or that the stick lacks, read 0.
    EXPECT_THAT(state.iAxes, ElementsAre(-1000, 1000, 0, 500, 0, 0, 0, 0));
    // Angles are in hundredths of a degree clockwise from up, so left and down together give 225
    // degrees. The second hat was not moved and the other two do not exist; all three read as
    // centred.
    EXPECT_THAT(state.uHats, ElementsAre(22500, HAT_CENTRED, HAT_CENTRED, HAT_CENTRED));
    EXPECT_EQ(state.uButtons[127], 0x80);
    // This stick was made without force feedback, so it gives no effect.
    EXPECT_EQ(pJoystick->CreateEffect({}), nullptr);
}

TEST_F(InputDeviceTest, AnEffectPlaysForItsIterations) {
    FakeClock clock;
    const VirtualJoystick wheel({.bForceFeedback = true});
    const auto pJoystick = OpenNewestJoystick();
    const auto pEffect = pJoystick->CreateEffect({.uDuration = 100});
    EXPECT_FALSE(pEffect->IsPlaying());

    pEffect->Start(2);
    // Two runs of 100 ms last 0.2 s: the effect still plays at 0.19 s and has ended at 0.21 s. The
    // fake clock makes this exact without waiting.
    clock.Advance(0.19);
    EXPECT_TRUE(pEffect->IsPlaying());
    clock.Advance(0.02);
    EXPECT_FALSE(pEffect->IsPlaying());

    pEffect->Start(FORCE_FOREVER);
    clock.Advance(1e9);
    EXPECT_TRUE(pEffect->IsPlaying());
}

TEST(SdlHapticTest, EffectsAreConvertedToTheDriversUnits) {
    const SDL_HapticPeriodic wave = ToSdlEffect({.type = ForceType::Triangle,
                                                 .uDuration = 500,
                                                 .iDirection = 9000,
                                                 .iMagnitude = -FORCE_MAX,
                                                 .uPeriod = 100000,
                                                 .uAttackTime = 10,
                                                 .uFadeTime = 20})
                                        .periodic;
    EXPECT_EQ(wave.type, SDL_HAPTIC_TRIANGLE);
    EXPECT_EQ(wave.length, 500u);
    EXPECT_EQ(wave.direction.dir[0], 9000);
    EXPECT_EQ(wave.magnitude, -32767);
    // The period of 100000 does not fit and is clamped to 32767, whereas the magnitude is scaled
    // so that -FORCE_MAX becomes -32767.
    EXPECT_EQ(wave.period, 32767);
    EXPECT_EQ(wave.attack_length, 10);
    EXPECT_EQ(wave.fade_length, 20);

    const SDL_HapticCondition spring =
        ToSdlEffect({.type = ForceType::Spring, .iMagnitude = FORCE_MAX / 2}).condition;
    // No duration was given, which means that the effect plays without end.
    EXPECT_EQ(spring.length, SDL_HAPTIC_INFINITY);
    // Half the maximum force is half of 32767, rounded down to 16383.
    EXPECT_EQ(spring.left_coeff[0], 16383);
    EXPECT_EQ(spring.right_sat[0], 0xFFFF);
}

} // namespace
} // namespace plat
