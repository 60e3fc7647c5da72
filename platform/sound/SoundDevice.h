// platform/sound/SoundDevice.h: the mixer, its buffers, its listener and where its output goes
//
// The output is always 44100 Hz, 16-bit stereo. SDL plays it through the sound card on a real
// clock. The null, wave-file and memory outputs run on a virtual clock: nothing is mixed until
// Advance (or AdvanceToCounter) asks for it, in blocks of a millisecond, so that a run with a
// fixed frame time gives the same samples on every machine.
//
// Lock order: a caller may hold its own locks (the music semaphore) when it calls a buffer; the
// mixer lock is taken last, and no call made under it takes another.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"
#include "platform/sound/AudioClock.h"
#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundListener.h"
#include "platform/sound/SoundTypes.h"

namespace plat {

constexpr int SOUND_OUTPUT_RATE = 44100;
constexpr int SOUND_OUTPUT_CHANNELS = 2;

// As large a buffer as a sound card would take.
constexpr uint32_t MAX_BUFFER_BYTES = 0x0FFFFFFF;

enum class SoundOutput {
    Sdl,      // the sound card, in real time
    Null,     // mixed and dropped
    WaveFile, // a 16-bit stereo wave file that grows as the clock moves
    Memory,   // kept for GetMemorySamples
};

struct SoundBufferDesc {
    uint32_t uFlags = 0;
    uint32_t uBufferBytes = 0;
    WaveFormat format;
};

class SoundOutputSink;

class SoundDevice : NoCopy {
public:
    SoundDevice();
    ~SoundDevice();

    // szWavePath is a data path, used by SoundOutput::WaveFile only. False when the output
    // cannot be opened; the reason is logged.
    bool Open(SoundOutput output, const char *szWavePath = nullptr);

    // The output that the environment asks for: QUARLEN_SOUND_OUTPUT of "null", "memory" or
    // "wave" (which writes DEFAULT_WAVE_OUTPUT, or goes to the null output when that file cannot
    // be written), else the sound card, or the null output when there is none.
    static constexpr const char *DEFAULT_WAVE_OUTPUT = "!sound.wav";
    bool OpenDefault();

    // Releases the buffers still alive and ends the output. Safe twice.
    void Close();

    bool IsOpen() const { return m_pSink != nullptr; }
    SoundOutput GetOutput() const { return m_Output; }

    SoundResult CreateBuffer(const SoundBufferDesc &desc, SoundBuffer **ppBuffer);
    SoundListener &GetListener() { return m_Listener; }
    AudioClock &GetClock() { return m_Clock; }

    // Virtual clock only: mixes iFrames in blocks of a millisecond, moving the clock after each.
    // Never call it while holding a lock that a sleeper on the clock takes.
    void Advance(int iFrames);

    // Virtual clock only: advances by the performance counter's time since the last call.
    void AdvanceToCounter();

    // The memory output's interleaved samples so far.
    const std::vector<int16_t> &GetMemorySamples() const { return m_MemorySamples; }
    void ClearMemorySamples() { m_MemorySamples.clear(); }

    // Mixes into pOut for the sound card's thread.
    void RenderRealTime(int16_t *pOut, int iFrames);

private:
    friend class SoundBuffer;
    friend class Sound3DBuffer;
    friend class SoundListener;

    void MixBlock(int16_t *pOut, int iFrames);
    // A buffer released while it sounds leaves its stop ramp to the device.
    void ForgetAfterStopRamp(SoundBuffer *pBuffer);
    void CommitAll3D();

    std::mutex m_Mutex; // the mixer lock
    std::vector<SoundBuffer *> m_Buffers;
    SoundListener m_Listener{*this};
    AudioClock m_Clock{SOUND_OUTPUT_RATE};
    SoundOutput m_Output = SoundOutput::Null;
    std::unique_ptr<SoundOutputSink> m_pSink;
    std::vector<float> m_Mix;
    std::vector<float> m_ReleasedRamps; // the next frames of released buffers' stop ramps
    std::vector<int16_t> m_Block;
    std::vector<int16_t> m_MemorySamples;
    int m_iBlockRemainder = 0; // thousandths of a frame carried to the next block
    int64_t m_iLastCounter = -1;
    int64_t m_iCounterRemainder = 0;
};

} // namespace plat
