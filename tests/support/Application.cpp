/*
 * Runs the whole program inside a test, from StartApplication through single passes of RunLoopPass
 * to FinishApplication. Time moves only through m_Clock, so the helpers step it before they make a
 * pass. m_LastMessage is handed to each pass and carries over to the next.
 */
#include "tests/support/Application.h"

#include "shell/Application.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "tests/support/EngineData.h"
#include "tests/support/Managers.h"

ApplicationTest::ApplicationTest() {
    ResetManagers();
}

// Finish comes first because it needs the window, which ShutdownWindows then ends. The managers
// are reset last, after the program has stopped using them.
ApplicationTest::~ApplicationTest() {
    Finish();
    plat::ShutdownWindows();
    ResetManagers();
}

void ApplicationTest::Start(std::string_view config) {
    WriteFile(CONFIG_FILE, config);
    WriteEngineTextures();
    m_LastMessage = {};
    ASSERT_EQ(StartApplication(), StartResult::Running);
    HandleMessages();
}

void ApplicationTest::Finish() {
    // Without a window there is nothing to finish, so a test that never called Start can still be
    // destroyed.
    if (g_hWnd != plat::WindowHandle::None) {
        FinishApplication();
    }
}

bool ApplicationTest::RunPass() {
    return RunLoopPass(&m_LastMessage);
}

bool ApplicationTest::HandleMessages() {
    // The peek only asks whether a message waits; the pass is what has to handle it.
    for (plat::Message waiting; plat::PeekMessage(&waiting);) {
        if (!RunPass()) {
            return false;
        }
    }
    return true;
}

void ApplicationTest::PollInput() {
    m_Clock.Advance(INPUT_TIMER_MILLISECONDS / 1000.0);
    HandleMessages();
}

void ApplicationTest::RunFrames(int iCount) {
    for (int i = 0; i < iCount; ++i) {
        PollInput();
        RunPass();
    }
}

void ApplicationTest::RunGameFrames(int iCount) {
    for (int i = 0; i < iCount; ++i) {
        m_Clock.Advance(GAME_FRAME_SECONDS);
        RunFrames(1);
    }
}

void ApplicationTest::PressKey(plat::ScanCode scanCode) {
    plat::InjectKey(g_hWnd, scanCode, plat::KeyAction::Press);
}

void ApplicationTest::ReleaseKey(plat::ScanCode scanCode) {
    plat::InjectKey(g_hWnd, scanCode, plat::KeyAction::Release);
}
