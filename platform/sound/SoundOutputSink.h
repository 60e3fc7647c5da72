// platform/sound/SoundOutputSink.h: where a device's mixed samples go
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

class SoundDevice;

class SoundOutputSink {
public:
    virtual ~SoundOutputSink() = default;

    // Interleaved stereo frames of a virtual-clock output; the sound card pulls its own.
    virtual void Write(const int16_t *pSamples, int iFrames) = 0;
};

// Null when the sound card cannot be opened; the reason is logged.
std::unique_ptr<SoundOutputSink> OpenSdlSink(SoundDevice &device);

// The most sound a wave file's 32-bit sizes can describe, in whole stereo frames.
constexpr uint32_t MAX_WAVE_DATA_BYTES = (UINT32_MAX - 36) / 4 * 4;

// Null when the file cannot be created; the reason is logged. Once uMaxDataBytes of sound are
// written the recording stops, with a line, and leaves a whole file.
std::unique_ptr<SoundOutputSink> OpenWaveSink(const char *szPath,
                                              uint32_t uMaxDataBytes = MAX_WAVE_DATA_BYTES);

} // namespace plat
