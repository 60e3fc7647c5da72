// platform/sound/SoundBuffer.h: a buffer of samples that the mixer plays, and its 3D part
//
// A buffer is made by SoundDevice::CreateBuffer and lives until Release. Every call is safe from
// any thread; each takes the device's mixer lock for its own short time only.
//
// Volume, pan and frequency act at once. 3D settings given as deferred wait for the listener's
// CommitDeferredSettings. A buffer refuses, with SoundResult::ControlUnavail, a control it was
// not created with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx/Vector.h"
#include "platform/os/NoCopy.h"
#include "platform/sound/SoundGains.h"
#include "platform/sound/SoundTypes.h"

namespace plat {

class SoundDevice;
class SoundListener;

// A sound that is stopped or released while it plays fades out over this many output frames
// (5 ms) from where it was, since a step to silence is heard as a click. Stop still keeps the
// place that Play resumes from.
constexpr int SOUND_STOP_RAMP_FRAMES = 220;

// Where the caller may write: the second part is the start of the buffer when the span wraps.
struct SoundLock {
    uint8_t *pPart1 = nullptr;
    uint32_t uBytes1 = 0;
    uint8_t *pPart2 = nullptr;
    uint32_t uBytes2 = 0;
};

struct Sound3DSettings {
    Vec3 vPosition;
    Vec3 vVelocity;
    float fMinDistance = SOUND_DEFAULT_MIN_DISTANCE;
    float fMaxDistance = SOUND_DEFAULT_MAX_DISTANCE;
    Sound3DMode mode = Sound3DMode::Normal;
};

class SoundBuffer;

// The 3D controls of a buffer created with SOUND_CTRL3D.
class Sound3DBuffer : NoCopy {
public:
    SoundResult SetPosition(const Vec3 &vPosition, bool bDeferred);
    SoundResult SetVelocity(const Vec3 &vVelocity, bool bDeferred);
    SoundResult SetMinDistance(float fDistance, bool bDeferred);
    SoundResult SetMaxDistance(float fDistance, bool bDeferred);
    SoundResult SetMode(Sound3DMode mode, bool bDeferred);

    // The settings in force, not the deferred ones.
    Sound3DSettings GetSettings() const;

private:
    friend class SoundBuffer;
    explicit Sound3DBuffer(SoundBuffer &buffer) : m_Buffer(buffer) {}

    template <typename Change>
    SoundResult Set(bool bDeferred, Change change);

    SoundBuffer &m_Buffer;
};

class SoundBuffer : NoCopy {
public:
    // Copies the bytes from uOffset (or all with bEntire) for the caller to overwrite; Unlock
    // puts them in. One lock at a time.
    SoundResult Lock(uint32_t uOffset, uint32_t uBytes, bool bEntire, SoundLock *pLock);
    SoundResult Unlock(const SoundLock &lock);

    // From the current position; a one-shot that reached its end starts again from 0.
    SoundResult Play(bool bLooping);
    SoundResult Stop(); // keeps the position
    SoundResult GetStatus(uint32_t *puStatus) const;
    SoundResult Restore(); // a mixer's buffer is never lost

    // Bytes from the start. The write cursor is where writing is safe again, a little ahead.
    SoundResult GetCurrentPosition(uint32_t *puPlay, uint32_t *puWrite) const;
    SoundResult SetCurrentPosition(uint32_t uPlay);

    SoundResult SetVolume(long lVolume);
    SoundResult GetVolume(long *plVolume) const;
    SoundResult SetPan(long lPan);
    SoundResult GetPan(long *plPan) const;
    SoundResult SetFrequency(uint32_t uFrequency); // SOUND_FREQUENCY_ORIGINAL for the format's
    SoundResult GetFrequency(uint32_t *puFrequency) const;

    // Null unless created with SOUND_CTRL3D.
    Sound3DBuffer *Get3D() { return m_bHas3D ? &m_3D : nullptr; }

    // Removes it from the mixer and frees it.
    void Release();

    const WaveFormat &GetFormat() const { return m_Format; }
    uint32_t GetFlags() const { return m_uFlags; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Data.size()); }

private:
    friend class SoundDevice;
    friend class Sound3DBuffer;

    SoundBuffer(SoundDevice &device, uint32_t uFlags, uint32_t uBytes, const WaveFormat &format);

    // The device's mixer lock is held for both.
    void Commit3D();
    void Mix(float *pfOut, int iFrames, const SoundListener &listener);

    void BeginStopRamp();
    void MixStopRamp(float *pfOut, int iFrames);

    float SampleAt(uint32_t uFrame, int iChannel) const;
    void FrameAt(uint64_t uCursor, float *pfLeft, float *pfRight) const; // between two frames
    uint64_t CursorStep() const;
    StereoGain TargetGains(const SoundListener &listener) const;
    void AdvanceCursor(uint64_t uStep, bool *pbEnded);

    SoundDevice &m_Device;
    const uint32_t m_uFlags;
    const WaveFormat m_Format;
    const bool m_bHas3D;
    std::vector<uint8_t> m_Data;
    std::vector<uint8_t> m_Staging; // what Lock handed out
    bool m_bLocked = false;
    uint32_t m_uLockOffset = 0;

    uint32_t m_uFrames = 0;
    uint64_t m_uCursor = 0; // frames, with 32 bits of fraction
    bool m_bPlaying = false;
    bool m_bLooping = false;
    long m_lVolume = SOUND_VOLUME_MAX;
    long m_lPan = 0;
    uint32_t m_uFrequency = SOUND_FREQUENCY_ORIGINAL;

    Sound3DBuffer m_3D{*this};
    Sound3DSettings m_Current3D;
    Sound3DSettings m_Pending3D;
    bool m_bPending3D = false;

    StereoGain m_LastGain; // where the next block's ramp starts
    bool m_bFreshStart = true;

    int m_iStopRampLeft = 0; // output frames of the fade after a stop still to be mixed
    uint64_t m_uStopRampCursor = 0;
    StereoGain m_StopRampGain;
};

} // namespace plat
