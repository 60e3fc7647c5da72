#include "tests/support/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<float> Channel(const std::vector<int16_t> &stereo, int iChannel, size_t uFirstFrame,
                           size_t uFrames) {
    std::vector<float> samples;
    const size_t uTotal = stereo.size() / 2;
    for (size_t i = uFirstFrame; i < uTotal && i - uFirstFrame < uFrames; ++i) {
        samples.push_back(static_cast<float>(stereo[2 * i + iChannel]) / 32768.0f);
    }
    return samples;
}

float Rms(const std::vector<float> &samples) {
    double dSum = 0.0;
    for (float f : samples) {
        dSum += static_cast<double>(f) * f;
    }
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(dSum / samples.size()));
}

float Peak(const std::vector<float> &samples) {
    float fPeak = 0.0f;
    for (float f : samples) {
        fPeak = std::max(fPeak, std::abs(f));
    }
    return fPeak;
}

float ToneAmplitude(const std::vector<float> &samples, float fHertz, int iRate) {
    const double dOmega = 2.0 * std::numbers::pi * fHertz / iRate;
    const double dCoefficient = 2.0 * std::cos(dOmega);
    double dPrevious = 0.0, dBefore = 0.0;
    for (float f : samples) {
        const double dNow = f + dCoefficient * dPrevious - dBefore;
        dBefore = dPrevious;
        dPrevious = dNow;
    }
    const double dPower =
        dPrevious * dPrevious + dBefore * dBefore - dCoefficient * dPrevious * dBefore;
    return samples.empty() ? 0.0f
                           : static_cast<float>(2.0 * std::sqrt(std::max(dPower, 0.0)) /
                                                static_cast<double>(samples.size()));
}

float LargestStep(const std::vector<float> &samples) {
    float fStep = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i) {
        fStep = std::max(fStep, std::abs(samples[i] - samples[i - 1]));
    }
    return fStep;
}

std::vector<uint8_t> ToneBytes(const TestTone &tone) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < tone.iFrames; ++i) {
        const double dValue =
            tone.fAmplitude * std::sin(2.0 * std::numbers::pi * tone.fHertz * i / tone.iRate);
        for (int c = 0; c < tone.iChannels; ++c) {
            if (tone.iBits == 8) {
                bytes.push_back(static_cast<uint8_t>(std::lround(128.0 + dValue * 127.0)));
            } else {
                const auto u =
                    static_cast<uint16_t>(static_cast<int16_t>(std::lround(dValue * 32767.0)));
                bytes.push_back(static_cast<uint8_t>(u));
                bytes.push_back(static_cast<uint8_t>(u >> 8));
            }
        }
    }
    return bytes;
}

namespace {

void Put32(std::string &s, uint32_t u) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>(u >> (8 * i)));
    }
}

void Put16(std::string &s, uint16_t u) {
    s.push_back(static_cast<char>(u));
    s.push_back(static_cast<char>(u >> 8));
}

} // namespace

std::string ToneWaveFile(const TestTone &tone) {
    const std::vector<uint8_t> data = ToneBytes(tone);
    const uint16_t uAlign = static_cast<uint16_t>(tone.iChannels * tone.iBits / 8);
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(tone.iChannels));
    Put32(s, static_cast<uint32_t>(tone.iRate));
    Put32(s, static_cast<uint32_t>(tone.iRate) * uAlign);
    Put16(s, uAlign);
    Put16(s, static_cast<uint16_t>(tone.iBits));
    s += "data";
    Put32(s, static_cast<uint32_t>(data.size()));
    s.append(data.begin(), data.end());
    return s;
}
