// tests/support/RunningEngine.h: a fixture with the engine started, without window or device
#pragma once

#include "platform/os/Clock.h"
#include "tests/support/Sandbox.h"
#include "world/Engine.h"

// The allocation tracker is on, and time passes only through m_Clock.
class RunningEngineTest : public SandboxTest {
protected:
    RunningEngineTest();
    ~RunningEngineTest() override;

    // An object of the type, with the description's defaults.
    static HOBJECT Add(ObjectType type, const char *szName = "", const DV &vPos = DV());

    // The engine's part of one frame.
    void UpdateEngine(double dSeconds = 0.02);

    plat::FakeClock m_Clock;
};
