// How one buffer adds itself to a block of the output. The device's mixer lock is held.
#include <cmath>

#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundListener.h"

namespace plat {

namespace {

constexpr uint64_t FRACTION_BITS = 32;
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

float DistanceBetween(const Vec3 &a, const Vec3 &b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

} // namespace

float SoundBuffer::SampleAt(uint32_t uFrame, int iChannel) const {
    const uint32_t uOffset = uFrame * m_Format.nBlockAlign;
    if (m_Format.wBitsPerSample == 8) {
        return (static_cast<float>(m_Data[uOffset + iChannel]) - 128.0f) / 128.0f;
    }
    const uint8_t *pSample = &m_Data[uOffset + 2 * iChannel];
    return static_cast<float>(static_cast<int16_t>(pSample[0] | pSample[1] << 8)) / 32768.0f;
}

StereoGain SoundBuffer::TargetGains(const SoundListener &listener) const {
    const float fVolume = VolumeToGain(m_lVolume);
    StereoGain gain;
    if (m_bHas3D && m_Current3D.mode != Sound3DMode::Disable) {
        const SoundListenerSettings &ear = listener.GetSettings();
        const bool bRelative = m_Current3D.mode == Sound3DMode::HeadRelative;
        const Vec3 vEar = bRelative ? Vec3{} : ear.vPosition;
        const Vec3 &vSource = m_Current3D.vPosition;
        const float fDistance = DistanceBetween(vSource, vEar) * ear.fDistanceFactor;
        const float fDistanceGain =
            DistanceToGain(fDistance, m_Current3D.fMinDistance, m_Current3D.fMaxDistance,
                           ear.fRolloffFactor, (m_uFlags & SOUND_MUTE3DATMAXDISTANCE) != 0);
        const Vec3 vFront = bRelative ? Vec3{0.0f, 0.0f, 1.0f} : ear.vFront;
        const Vec3 vTop = bRelative ? Vec3{0.0f, 1.0f, 0.0f} : ear.vTop;
        gain = SideToGains(SideOfListener(vSource, vEar, vFront, vTop));
        gain.fLeft *= fDistanceGain;
        gain.fRight *= fDistanceGain;
    } else {
        gain = PanToGains(m_lPan);
    }
    gain.fLeft *= fVolume;
    gain.fRight *= fVolume;
    // A position that is not a number silences its own voice rather than the whole mix.
    if (!std::isfinite(gain.fLeft) || !std::isfinite(gain.fRight)) {
        return {0.0f, 0.0f};
    }
    return gain;
}

void SoundBuffer::FrameAt(uint64_t uCursor, float *pfLeft, float *pfRight) const {
    const uint32_t uFrame = static_cast<uint32_t>(uCursor >> FRACTION_BITS);
    const float fFraction = static_cast<float>(uCursor & 0xffffffffu) * FRACTION_SCALE;
    uint32_t uNext = uFrame + 1;
    if (uNext >= m_uFrames) {
        uNext = m_bLooping ? 0 : uFrame;
    }
    *pfLeft = SampleAt(uFrame, 0) + (SampleAt(uNext, 0) - SampleAt(uFrame, 0)) * fFraction;
    *pfRight = m_Format.nChannels == 2
                   ? SampleAt(uFrame, 1) + (SampleAt(uNext, 1) - SampleAt(uFrame, 1)) * fFraction
                   : *pfLeft;
}

uint64_t SoundBuffer::CursorStep() const {
    const uint32_t uRate = m_uFrequency ? m_uFrequency : m_Format.nSamplesPerSec;
    return (static_cast<uint64_t>(uRate) << FRACTION_BITS) / SOUND_OUTPUT_RATE;
}

void SoundBuffer::Mix(float *pfOut, int iFrames, const SoundListener &listener) {
    if (!m_bPlaying) {
        MixStopRamp(pfOut, iFrames);
        return;
    }
    if (m_uFrames == 0) {
        return;
    }
    const StereoGain target = TargetGains(listener);
    if (m_bFreshStart) {
        m_LastGain = target; // a start is meant to be heard at once; only changes glide
        m_bFreshStart = false;
    }
    const uint64_t uStep = CursorStep();
    for (int i = 0; i < iFrames; ++i) {
        const float fRamp = static_cast<float>(i + 1) / static_cast<float>(iFrames);
        const float fLeftGain = m_LastGain.fLeft + (target.fLeft - m_LastGain.fLeft) * fRamp;
        const float fRightGain = m_LastGain.fRight + (target.fRight - m_LastGain.fRight) * fRamp;
        float fLeft = 0.0f, fRight = 0.0f;
        FrameAt(m_uCursor, &fLeft, &fRight);
        pfOut[2 * i] += fLeft * fLeftGain;
        pfOut[2 * i + 1] += fRight * fRightGain;

        bool bEnded = false;
        AdvanceCursor(uStep, &bEnded);
        if (bEnded) {
            break;
        }
    }
    m_LastGain = target;
}

// A sound that has not been heard yet, or that has played to its end, has nothing to fade.
void SoundBuffer::BeginStopRamp() {
    if (!m_bPlaying || m_bFreshStart || m_uFrames == 0) {
        return;
    }
    m_iStopRampLeft = SOUND_STOP_RAMP_FRAMES;
    m_uStopRampCursor = m_uCursor;
    m_StopRampGain = m_LastGain;
}

// The ramp reads on from a cursor of its own, so the place that Play resumes from stays.
void SoundBuffer::MixStopRamp(float *pfOut, int iFrames) {
    const uint64_t uStep = CursorStep();
    const uint64_t uLength = static_cast<uint64_t>(m_uFrames) << FRACTION_BITS;
    for (int i = 0; i < iFrames && m_iStopRampLeft > 0; ++i) {
        const float fFade =
            static_cast<float>(--m_iStopRampLeft) / static_cast<float>(SOUND_STOP_RAMP_FRAMES);
        float fLeft = 0.0f, fRight = 0.0f;
        FrameAt(m_uStopRampCursor, &fLeft, &fRight);
        pfOut[2 * i] += fLeft * m_StopRampGain.fLeft * fFade;
        pfOut[2 * i + 1] += fRight * m_StopRampGain.fRight * fFade;
        m_uStopRampCursor += uStep;
        if (m_uStopRampCursor >= uLength) {
            if (!m_bLooping) {
                m_iStopRampLeft = 0; // the data end here anyway
            }
            m_uStopRampCursor %= uLength;
        }
    }
}

void SoundBuffer::AdvanceCursor(uint64_t uStep, bool *pbEnded) {
    m_uCursor += uStep;
    const uint64_t uLength = static_cast<uint64_t>(m_uFrames) << FRACTION_BITS;
    if (m_uCursor < uLength) {
        return;
    }
    if (m_bLooping) {
        m_uCursor %= uLength;
        return;
    }
    m_uCursor = 0;
    m_bPlaying = false;
    *pbEnded = true;
}

} // namespace plat
