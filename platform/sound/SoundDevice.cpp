/*
 * Mixes the live buffers into 16-bit stereo and passes the result to one sink, chosen when the
 * device is opened. Two paths lead to MixBlock: RenderRealTime, called by the sound card's
 * callback, and Advance, which cuts a virtual run into blocks, writes each to the sink and then
 * moves the clock. The buffer list and the released ramps are shared with the callback's thread,
 * so they are touched under m_Mutex. A device must be open before it creates buffers, and opening
 * it again first drops the buffers of the earlier output.
 */
#include "platform/sound/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/Log.h"
#include "platform/sound/SoundOutputSink.h"

namespace plat {

namespace {

// A frame longer than this (a debugger stop, a slow load) is not caught up on.
constexpr int MAX_ADVANCE_FRAMES = SOUND_OUTPUT_RATE;

class DiscardSink final : public SoundOutputSink {
public:
    void Write(const int16_t *, int) override {}
};

// Appends to a vector the device owns, so the samples outlive the sink and stay readable after
// Close.
class MemorySink final : public SoundOutputSink {
public:
    explicit MemorySink(std::vector<int16_t> &samples) : m_Samples(samples) {}
    void Write(const int16_t *pSamples, int iFrames) override {
        m_Samples.insert(m_Samples.end(), pSamples, pSamples + iFrames * SOUND_OUTPUT_CHANNELS);
    }

private:
    std::vector<int16_t> &m_Samples;
};

// 1.0 would become 32768, one more than int16_t holds, so it is clamped to 32767; -1.0 gives
// -32768 and 0.5 gives 16384. Clamping before the cast makes an overloud mix clip instead of
// wrapping round.
int16_t ToSample(float fValue) {
    return static_cast<int16_t>(std::lrint(std::clamp(fValue * 32768.0f, -32768.0f, 32767.0f)));
}

bool IsEnvironment(const char *szName, const char *szValue) {
    const char *szSet = std::getenv(szName);
    return szSet && std::strcmp(szSet, szValue) == 0;
}

} // namespace

// The block align must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
bool IsPlayableFormat(const WaveFormat &format) {
    return format.wFormatTag == WAVE_FORMAT_PCM &&
           (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= SOUND_FREQUENCY_MIN &&
           format.nSamplesPerSec <= SOUND_FREQUENCY_MAX;
}

const char *SoundResultName(SoundResult result) {
    switch (result) {
    case SoundResult::Ok:
        return "DS_OK";
    case SoundResult::Allocated:
        return "DSERR_ALLOCATED";
    case SoundResult::BadFormat:
        return "DSERR_BADFORMAT";
    case SoundResult::BufferTooSmall:
        return "DSERR_BUFFERTOOSMALL";
    case SoundResult::ControlUnavail:
        return "DSERR_CONTROLUNAVAIL";
    case SoundResult::Ds8Required:
        return "DSERR_DS8_REQUIRED";
    case SoundResult::InvalidCall:
        return "DSERR_INVALIDCALL";
    case SoundResult::InvalidParam:
        return "DSERR_INVALIDPARAM";
    case SoundResult::NoAggregation:
        return "DSERR_NOAGGREGATION";
    case SoundResult::OutOfMemory:
        return "DSERR_OUTOFMEMORY";
    case SoundResult::Uninitialized:
        return "DSERR_UNINITIALIZED";
    case SoundResult::Unsupported:
        return "DSERR_UNSUPPORTED";
    case SoundResult::BufferLost:
        return "DSERR_BUFFERLOST";
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    return "DSERR_GENERIC";
}

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
    Close();
}

bool SoundDevice::Open(SoundOutput output, const char *szWavePath) {
    // The old output and its buffers go even when the new output then fails to open.
    Close();
    switch (output) {
    case SoundOutput::Sdl:
        m_pSink = OpenSdlSink(*this);
        break;
    case SoundOutput::Null:
        m_pSink = std::make_unique<DiscardSink>();
        break;
    case SoundOutput::WaveFile:
        m_pSink = OpenWaveSink(szWavePath);
        break;
    case SoundOutput::Memory:
        m_pSink = std::make_unique<MemorySink>(m_MemorySamples);
        break;
    }
    if (!m_pSink) {
        return false;
    }
    m_Output = output;
    m_Clock.SetVirtual(output != SoundOutput::Sdl);
    // Makes the next AdvanceToCounter only note the time, so the time before this opening is not
    // mixed.
    m_iLastCounter = -1;
    return true;
}

bool SoundDevice::OpenDefault() {
    if (IsEnvironment("QUARLEN_SOUND_OUTPUT", "null")) {
        return Open(SoundOutput::Null);
    }
    if (IsEnvironment("QUARLEN_SOUND_OUTPUT", "memory")) {
        return Open(SoundOutput::Memory);
    }
    if (IsEnvironment("QUARLEN_SOUND_OUTPUT", "wave")) {
        // Without its recording the run goes on at the same pace, into nothing.
        return Open(SoundOutput::WaveFile, DEFAULT_WAVE_OUTPUT) || Open(SoundOutput::Null);
    }
    // SDL's dummy driver keeps no time worth following; the null output keeps a steady one.
    if (!IsEnvironment("SDL_AUDIODRIVER", "dummy") && Open(SoundOutput::Sdl)) {
        return true;
    }
    return Open(SoundOutput::Null);
}

void SoundDevice::Close() {
    // The sound card's thread stops before the buffers it reads go.
    m_pSink.reset();
    std::vector<SoundBuffer *> buffers;
    {
        // The list is emptied under the lock but the buffers are deleted after it is let go: the
        // mutex is not recursive, and deletion may need to take it.
        const std::lock_guard lock(m_Mutex);
        buffers.swap(m_Buffers);
    }
    for (SoundBuffer *pBuffer : buffers) {
        delete pBuffer;
    }
}

// The caller's pointer is null on every failure past the first check. The device lists the buffer
// too, and Close deletes what is still listed, so the pointer must not be used after Close.
SoundResult SoundDevice::CreateBuffer(const SoundBufferDesc &desc, SoundBuffer **ppBuffer) {
    if (!ppBuffer) {
        return SoundResult::InvalidParam;
    }
    *ppBuffer = nullptr;
    if (!IsOpen()) {
        return SoundResult::Uninitialized;
    }
    if (desc.uFlags & SOUND_PRIMARYBUFFER) {
        return SoundResult::Unsupported;
    }
    if (!IsPlayableFormat(desc.format)) {
        return SoundResult::BadFormat;
    }
    const bool b3D = (desc.uFlags & SOUND_CTRL3D) != 0;
    // A 3D buffer gets its left and right from its position, so it must be mono and cannot have a
    // pan control as well.
    if (b3D && (desc.format.nChannels != 1 || (desc.uFlags & SOUND_CTRLPAN))) {
        return SoundResult::InvalidParam;
    }
    // The buffer must hold at least one whole frame.
    if (desc.uBufferBytes < desc.format.nBlockAlign || desc.uBufferBytes > MAX_BUFFER_BYTES) {
        return SoundResult::InvalidParam;
    }
    auto *pBuffer = new SoundBuffer(*this, desc.uFlags, desc.uBufferBytes, desc.format);
    const std::lock_guard lock(m_Mutex);
    m_Buffers.push_back(pBuffer);
    *ppBuffer = pBuffer;
    return SoundResult::Ok;
}

// Takes the buffer off the list and mixes the rest of its ramp into m_ReleasedRamps, so the fade
// is heard without the buffer. It does not delete the buffer.
void SoundDevice::ForgetAfterStopRamp(SoundBuffer *pBuffer) {
    const std::lock_guard lock(m_Mutex);
    std::erase(m_Buffers, pBuffer);
    pBuffer->BeginStopRamp();
    pBuffer->m_bPlaying = false;
    const size_t uSamples = static_cast<size_t>(pBuffer->m_iStopRampLeft) * SOUND_OUTPUT_CHANNELS;
    // Only ever grown here, so a longer ramp already waiting keeps its tail. Sample 0 belongs to
    // the next frame mixed, which lines up ramps released at different times.
    if (m_ReleasedRamps.size() < uSamples) {
        m_ReleasedRamps.resize(uSamples, 0.0f);
    }
    pBuffer->MixStopRamp(m_ReleasedRamps.data(), pBuffer->m_iStopRampLeft);
}

// Takes no lock itself: SoundListener::CommitDeferredSettings calls it with m_Mutex held, and
// locking again would deadlock.
void SoundDevice::CommitAll3D() {
    for (SoundBuffer *pBuffer : m_Buffers) {
        pBuffer->Commit3D();
    }
}

void SoundDevice::MixBlock(int16_t *pOut, int iFrames) {
    m_Mix.assign(static_cast<size_t>(iFrames) * SOUND_OUTPUT_CHANNELS, 0.0f);
    {
        const std::lock_guard lock(m_Mutex);
        for (SoundBuffer *pBuffer : m_Buffers) {
            pBuffer->Mix(m_Mix.data(), iFrames, m_Listener);
        }
        // A ramp may outlast the block. With 200 samples waiting and a block of 44 frames, 88 are
        // added now and 112 move to the front for the next block.
        const size_t uRamps = std::min(m_ReleasedRamps.size(), m_Mix.size());
        for (size_t i = 0; i < uRamps; ++i) {
            m_Mix[i] += m_ReleasedRamps[i];
        }
        m_ReleasedRamps.erase(m_ReleasedRamps.begin(),
                              m_ReleasedRamps.begin() + static_cast<std::ptrdiff_t>(uRamps));
    }
    // Clipping waits until everything is summed in float, so loud buffers that cancel each other
    // are not distorted.
    for (size_t i = 0; i < m_Mix.size(); ++i) {
        pOut[i] = ToSample(m_Mix[i]);
    }
}

void SoundDevice::RenderRealTime(int16_t *pOut, int iFrames) {
    MixBlock(pOut, iFrames);
    m_Clock.Advance(iFrames);
}

void SoundDevice::Advance(int iFrames) {
    if (!IsOpen() || !m_Clock.IsVirtual()) {
        return;
    }
    while (iFrames > 0) {
        // Blocks of 44 or 45 frames, 44.1 on average.
        m_iBlockRemainder += SOUND_OUTPUT_RATE;
        int iBlock = m_iBlockRemainder / 1000;
        m_iBlockRemainder %= 1000;
        // The last block is cut to what was asked for: 100 frames go out as 44, 44 and 12.
        iBlock = std::min(iBlock, iFrames);
        m_Block.resize(static_cast<size_t>(iBlock) * SOUND_OUTPUT_CHANNELS);
        MixBlock(m_Block.data(), iBlock);
        m_pSink->Write(m_Block.data(), iBlock);
        // The clock moves last, so whoever sees the new time finds the sound up to it already
        // written.
        m_Clock.Advance(iBlock);
        iFrames -= iBlock;
    }
}

void SoundDevice::AdvanceToCounter() {
    const int64_t iCounter = ReadCounter();
    const int64_t iFrequency = CounterFrequency();
    // The first call, or a counter that ran backwards, only sets a new starting point.
    if (m_iLastCounter < 0 || iFrequency <= 0 || iCounter < m_iLastCounter) {
        m_iLastCounter = iCounter;
        return;
    }
    const int64_t iScaled = (iCounter - m_iLastCounter) * SOUND_OUTPUT_RATE + m_iCounterRemainder;
    m_iLastCounter = iCounter;
    // Keeps the part of a frame that the division drops. At 1000 ticks a second, one tick gives 44
    // frames and leaves 100 for the next call.
    m_iCounterRemainder = iScaled % iFrequency;
    // The starting point has already moved, so time beyond the cap is dropped, not made up later.
    Advance(static_cast<int>(std::min<int64_t>(iScaled / iFrequency, MAX_ADVANCE_FRAMES)));
}

} // namespace plat
