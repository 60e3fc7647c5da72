#include "platform/sound/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/sound/SoundDevice.h"

namespace plat {

namespace {

constexpr uint64_t ONE_FRAME = uint64_t{1} << 32;

// The write cursor runs this far ahead of the play cursor, as a card's would.
constexpr uint32_t WRITE_LEAD_MILLISECONDS = 10;

} // namespace

SoundBuffer::SoundBuffer(SoundDevice &device, uint32_t uFlags, uint32_t uBytes,
                         const WaveFormat &format)
    : m_Device(device), m_uFlags(uFlags), m_Format(format), m_bHas3D((uFlags & SOUND_CTRL3D) != 0),
      m_Data(uBytes, format.wBitsPerSample == 8 ? 128 : 0), m_uFrames(uBytes / format.nBlockAlign) {
}

SoundResult SoundBuffer::Lock(uint32_t uOffset, uint32_t uBytes, bool bEntire, SoundLock *pLock) {
    const std::lock_guard lock(m_Device.m_Mutex);
    const uint32_t uSize = GetSize();
    if (bEntire) {
        uOffset = 0;
        uBytes = uSize;
    }
    if (!pLock || m_bLocked || uOffset >= uSize || uBytes == 0 || uBytes > uSize) {
        return SoundResult::InvalidParam;
    }
    m_Staging.resize(uSize);
    const uint32_t uFirst = std::min(uBytes, uSize - uOffset);
    std::memcpy(m_Staging.data(), m_Data.data() + uOffset, uFirst);
    std::memcpy(m_Staging.data() + uFirst, m_Data.data(), uBytes - uFirst);
    *pLock = {m_Staging.data(), uFirst, uBytes > uFirst ? m_Staging.data() + uFirst : nullptr,
              uBytes - uFirst};
    m_uLockOffset = uOffset;
    m_bLocked = true;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Unlock(const SoundLock &lock) {
    const std::lock_guard guard(m_Device.m_Mutex);
    if (!m_bLocked || lock.pPart1 != m_Staging.data()) {
        return SoundResult::InvalidParam;
    }
    m_bLocked = false;
    std::memcpy(m_Data.data() + m_uLockOffset, lock.pPart1, lock.uBytes1);
    std::memcpy(m_Data.data(), m_Staging.data() + lock.uBytes1, lock.uBytes2);
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Play(bool bLooping) {
    const std::lock_guard lock(m_Device.m_Mutex);
    if (!m_bPlaying) {
        m_bFreshStart = true;
        m_iStopRampLeft = 0;
    }
    m_bPlaying = true;
    m_bLooping = bLooping;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Stop() {
    const std::lock_guard lock(m_Device.m_Mutex);
    BeginStopRamp();
    m_bPlaying = false;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::GetStatus(uint32_t *puStatus) const {
    if (!puStatus) {
        return SoundResult::InvalidParam;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    *puStatus = (m_bPlaying ? SOUND_STATUS_PLAYING : 0) |
                (m_bPlaying && m_bLooping ? SOUND_STATUS_LOOPING : 0);
    return SoundResult::Ok;
}

SoundResult SoundBuffer::Restore() {
    return SoundResult::Ok;
}

SoundResult SoundBuffer::GetCurrentPosition(uint32_t *puPlay, uint32_t *puWrite) const {
    const std::lock_guard lock(m_Device.m_Mutex);
    const uint32_t uPlayFrame = static_cast<uint32_t>(m_uCursor >> 32);
    const uint32_t uLead = m_Format.nSamplesPerSec * WRITE_LEAD_MILLISECONDS / 1000;
    if (puPlay) {
        *puPlay = uPlayFrame * m_Format.nBlockAlign;
    }
    if (puWrite) {
        *puWrite = m_uFrames ? (uPlayFrame + uLead) % m_uFrames * m_Format.nBlockAlign : 0;
    }
    return SoundResult::Ok;
}

SoundResult SoundBuffer::SetCurrentPosition(uint32_t uPlay) {
    const std::lock_guard lock(m_Device.m_Mutex);
    if (uPlay >= GetSize()) {
        return SoundResult::InvalidParam;
    }
    m_uCursor = static_cast<uint64_t>(uPlay / m_Format.nBlockAlign) << 32;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::SetVolume(long lVolume) {
    if (!(m_uFlags & SOUND_CTRLVOLUME)) {
        return SoundResult::ControlUnavail;
    }
    if (lVolume < SOUND_VOLUME_MIN || lVolume > SOUND_VOLUME_MAX) {
        return SoundResult::InvalidParam;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    m_lVolume = lVolume;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::GetVolume(long *plVolume) const {
    if (!(m_uFlags & SOUND_CTRLVOLUME)) {
        return SoundResult::ControlUnavail;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    *plVolume = m_lVolume;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::SetPan(long lPan) {
    if (!(m_uFlags & SOUND_CTRLPAN)) {
        return SoundResult::ControlUnavail;
    }
    if (lPan < SOUND_PAN_LEFT || lPan > SOUND_PAN_RIGHT) {
        return SoundResult::InvalidParam;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    m_lPan = lPan;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::GetPan(long *plPan) const {
    if (!(m_uFlags & SOUND_CTRLPAN)) {
        return SoundResult::ControlUnavail;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    *plPan = m_lPan;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::SetFrequency(uint32_t uFrequency) {
    if (!(m_uFlags & SOUND_CTRLFREQUENCY)) {
        return SoundResult::ControlUnavail;
    }
    if (uFrequency != SOUND_FREQUENCY_ORIGINAL &&
        (uFrequency < SOUND_FREQUENCY_MIN || uFrequency > SOUND_FREQUENCY_MAX)) {
        return SoundResult::InvalidParam;
    }
    const std::lock_guard lock(m_Device.m_Mutex);
    m_uFrequency = uFrequency;
    return SoundResult::Ok;
}

SoundResult SoundBuffer::GetFrequency(uint32_t *puFrequency) const {
    const std::lock_guard lock(m_Device.m_Mutex);
    *puFrequency = m_uFrequency ? m_uFrequency : m_Format.nSamplesPerSec;
    return SoundResult::Ok;
}

void SoundBuffer::Release() {
    m_Device.ForgetAfterStopRamp(this);
    delete this;
}

void SoundBuffer::Commit3D() {
    if (m_bPending3D) {
        m_Current3D = m_Pending3D;
        m_bPending3D = false;
    }
}

// 3D

template <typename Change>
SoundResult Sound3DBuffer::Set(bool bDeferred, Change change) {
    const std::lock_guard lock(m_Buffer.m_Device.m_Mutex);
    if (!m_Buffer.m_bPending3D) {
        m_Buffer.m_Pending3D = m_Buffer.m_Current3D;
    }
    change(m_Buffer.m_Pending3D);
    m_Buffer.m_bPending3D = true;
    if (!bDeferred) {
        m_Buffer.Commit3D();
    }
    return SoundResult::Ok;
}

SoundResult Sound3DBuffer::SetPosition(const Vec3 &vPosition, bool bDeferred) {
    return Set(bDeferred, [&](Sound3DSettings &s) { s.vPosition = vPosition; });
}

SoundResult Sound3DBuffer::SetVelocity(const Vec3 &vVelocity, bool bDeferred) {
    return Set(bDeferred, [&](Sound3DSettings &s) { s.vVelocity = vVelocity; });
}

SoundResult Sound3DBuffer::SetMinDistance(float fDistance, bool bDeferred) {
    if (!(fDistance > 0.0f)) {
        return SoundResult::InvalidParam;
    }
    return Set(bDeferred, [&](Sound3DSettings &s) { s.fMinDistance = fDistance; });
}

SoundResult Sound3DBuffer::SetMaxDistance(float fDistance, bool bDeferred) {
    if (!(fDistance > 0.0f)) {
        return SoundResult::InvalidParam;
    }
    return Set(bDeferred, [&](Sound3DSettings &s) { s.fMaxDistance = fDistance; });
}

SoundResult Sound3DBuffer::SetMode(Sound3DMode mode, bool bDeferred) {
    return Set(bDeferred, [&](Sound3DSettings &s) { s.mode = mode; });
}

Sound3DSettings Sound3DBuffer::GetSettings() const {
    const std::lock_guard lock(m_Buffer.m_Device.m_Mutex);
    return m_Buffer.m_Current3D;
}

} // namespace plat
