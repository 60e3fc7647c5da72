// tests/support/SoundAnalysis.h: measuring mixed samples, and the test waves they come from
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo_assets/WaveWriter.h"

// One channel of interleaved stereo samples, scaled to -1..1.
std::vector<float> Channel(const std::vector<int16_t> &stereo, int iChannel, size_t uFirstFrame = 0,
                           size_t uFrames = SIZE_MAX);

float Rms(const std::vector<float> &samples);
float Peak(const std::vector<float> &samples);

// The amplitude of the tone of that frequency in the samples (Goertzel).
float ToneAmplitude(const std::vector<float> &samples, float fHertz, int iRate = 44100);

// The largest step from one sample to the next.
float LargestStep(const std::vector<float> &samples);

using TestTone = strWaveTone;

inline std::vector<uint8_t> ToneBytes(const TestTone &tone) {
    return ToneSamples(tone);
}

inline std::string ToneWaveFile(const TestTone &tone) {
    return EncodeToneWave(tone);
}
