// tests/audio/SoundFixture.h: the sound manager on the memory output, in a sandbox
#pragma once

#include <cstdlib>

#include "audio/SoundMgr.h"
#include "platform/sound/SoundDevice.h"
#include "shell/Config.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SoundAnalysis.h"

class SoundFixture : public SandboxTest {
protected:
    SoundFixture() {
        // The output is chosen through the environment, so the variable is set before Init creates
        // the device.
        setenv("QUARLEN_SOUND_OUTPUT", "memory", 1);
        g_SoundMgr.Init(plat::WindowHandle::None);
    }
    ~SoundFixture() override {
        g_SoundMgr.Shutdown();
        unsetenv("QUARLEN_SOUND_OUTPUT");
        // Tests may switch sound off in the global settings; this keeps that from reaching the
        // next test.
        g_Config.sound = true;
    }

    static plat::SoundDevice &Device() { return *g_SoundMgr.GetDevice(); }

    // Mixes the frames and returns both channels of them.
    static std::pair<std::vector<float>, std::vector<float>> Render(int iFrames) {
        // Without this the result would also hold samples from earlier calls.
        Device().ClearMemorySamples();
        Device().Advance(iFrames);
        return {Channel(Device().GetMemorySamples(), 0), Channel(Device().GetMemorySamples(), 1)};
    }

    static long VolumeOf(const strSound *pSound) {
        // Buffer volumes run from -10000 to 0, so a result of 1 means that nothing was written.
        long lVolume = 1;
        pSound->m_pBuffer->GetVolume(&lVolume);
        return lVolume;
    }
};
