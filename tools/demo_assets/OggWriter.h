// tools/demo_assets/OggWriter.h: Ogg Vorbis files of the project's own tones
//
// Used by the demo's assets and by the tests' fixtures, so both hear the same music.
#pragma once

#include <string>
#include <vector>

struct strToneSpan {
    float fHertz = 440.0f; // 0 is silence
    float fSeconds = 1.0f;
    float fAmplitude = 0.5f;
};

// The spans one after the other, every channel alike. Empty when the encoder refuses.
std::string EncodeOggTones(const std::vector<strToneSpan> &spans, int iChannels, int iRate);

// Interleaved samples of -1..1.
std::string EncodeOggSamples(const std::vector<float> &samples, int iChannels, int iRate);
