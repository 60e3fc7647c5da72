/*
 * Keeps two copies of the listener's settings, the ones in force and the ones pending, and changes
 * both under the device's mixer lock. Each setter goes through Set, and a commit copies the
 * pending settings over the current ones.
 */
#include "platform/sound/SoundListener.h"

#include <mutex>

#include "platform/sound/SoundDevice.h"

namespace plat {

// An immediate change is written to the pending copy as well; otherwise the next commit would put
// the old value back. Other deferred fields go on waiting.
template <typename Change>
SoundResult SoundListener::Set(bool bDeferred, Change change) {
    const std::lock_guard lock(m_Device.m_Mutex);
    change(m_Pending);
    if (!bDeferred) {
        change(m_Current);
    }
    return SoundResult::Ok;
}

SoundResult SoundListener::SetPosition(const Vec3 &vPosition, bool bDeferred) {
    return Set(bDeferred, [&](SoundListenerSettings &s) { s.vPosition = vPosition; });
}

SoundResult SoundListener::SetOrientation(const Vec3 &vFront, const Vec3 &vTop, bool bDeferred) {
    return Set(bDeferred, [&](SoundListenerSettings &s) {
        s.vFront = vFront;
        s.vTop = vTop;
    });
}

SoundResult SoundListener::SetVelocity(const Vec3 &vVelocity, bool bDeferred) {
    return Set(bDeferred, [&](SoundListenerSettings &s) { s.vVelocity = vVelocity; });
}

SoundResult SoundListener::SetDistanceFactor(float fFactor, bool bDeferred) {
    // Written as a negation so that NaN is refused too.
    if (!(fFactor > 0.0f)) {
        return SoundResult::InvalidParam;
    }
    return Set(bDeferred, [&](SoundListenerSettings &s) { s.fDistanceFactor = fFactor; });
}

SoundResult SoundListener::SetRolloffFactor(float fFactor, bool bDeferred) {
    if (!(fFactor >= 0.0f && fFactor <= 10.0f)) {
        return SoundResult::InvalidParam;
    }
    return Set(bDeferred, [&](SoundListenerSettings &s) { s.fRolloffFactor = fFactor; });
}

SoundResult SoundListener::CommitDeferredSettings() {
    // One lock covers the listener and the buffers, so no block is mixed with only some of the new
    // settings.
    const std::lock_guard lock(m_Device.m_Mutex);
    m_Current = m_Pending;
    m_Device.CommitAll3D();
    return SoundResult::Ok;
}

} // namespace plat
