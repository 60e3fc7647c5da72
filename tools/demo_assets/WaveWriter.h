// tools/demo_assets/WaveWriter.h: RIFF wave files of the project's own tones
//
// Used by the demo's assets and by the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct strWaveTone {
    float fHertz = 1000.0f;
    float fAmplitude = 0.5f;
    int iRate = 44100;
    int iChannels = 1;
    int iBits = 16; // 8 (unsigned) or 16 (signed)
    int iFrames = 44100;
};

// The sample bytes of a sine, every channel alike.
std::vector<uint8_t> ToneSamples(const strWaveTone &tone);

// A whole wave file of the tone.
std::string EncodeToneWave(const strWaveTone &tone);
