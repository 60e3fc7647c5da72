/*
 * Measures mixed sound so that tests can check it by numbers. Channel picks one side out of
 * interleaved samples, and the other functions work on its result; each gives 0 for empty input.
 */
#include "tests/support/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<float> Channel(const std::vector<int16_t> &stereo, int iChannel, size_t uFirstFrame,
                           size_t uFrames) {
    std::vector<float> samples;
    const size_t uTotal = stereo.size() / 2;
    // Counting from the first frame avoids the sum uFirstFrame + uFrames, which would overflow
    // with the default SIZE_MAX.
    for (size_t i = uFirstFrame; i < uTotal && i - uFirstFrame < uFrames; ++i) {
        // -32768 becomes exactly -1, while 32767 stays just below 1.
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
    // Rounding can leave the power slightly below zero, so it is held at 0 before the root. A sine
    // of amplitude A over n samples in whole cycles gives about A * n / 2, hence the factor 2 / n.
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
