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

// Null when the file cannot be created; the reason is logged.
std::unique_ptr<SoundOutputSink> OpenWaveSink(const char *szPath);

} // namespace plat
