// tests/support/Application.h: a fixture that runs the whole program, one pass of its loop at a
// time
#pragma once

#include "platform/os/Clock.h"
#include "platform/window/Inject.h"
#include "platform/window/Message.h"
#include "tests/support/Sandbox.h"

// Time stands still unless the test, or one of the helpers, moves it.
class ApplicationTest : public SandboxTest {
protected:
    static constexpr double GAME_FRAME_SECONDS = 1.0 / 60.0;

    ApplicationTest();
    ~ApplicationTest() override;

    // Start-up with this "px.cfg". Without a track list it ends in the main menu.
    void Start(std::string_view config = "StartMenu 1\n");
    // Start-up, then out of the menu and straight to a level that is past its start sequence
    // (with the real game only: tests/game/support/ApplicationInPlay.cpp).
    void StartInPlay(std::string_view config = "StartMenu 1\n");
    void Finish(); // also done by the destructor

    bool RunPass();
    bool HandleMessages(); // the waiting ones, and no frame; false when the loop is over
    void PollInput();      // lets the input timer fire once, and runs no frame
    void RunFrames(int iCount);
    // Passes of the loop a game frame apart, as the program's own clock would run them.
    void RunGameFrames(int iCount);

    static void PressKey(plat::ScanCode scanCode);
    static void ReleaseKey(plat::ScanCode scanCode);

    plat::FakeClock m_Clock;
    plat::Message m_LastMessage;
};
