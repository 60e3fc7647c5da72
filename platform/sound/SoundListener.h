// platform/sound/SoundListener.h: the ear of the 3D sounds
//
// Settings given as deferred wait for CommitDeferredSettings, which also commits every buffer's
// deferred 3D settings.
#pragma once

#include "platform/d3dx/Vector.h"
#include "platform/os/NoCopy.h"
#include "platform/sound/SoundTypes.h"

namespace plat {

class SoundDevice;

struct SoundListenerSettings {
    Vec3 vPosition;
    Vec3 vVelocity;
    Vec3 vFront{0.0f, 0.0f, 1.0f};
    Vec3 vTop{0.0f, 1.0f, 0.0f};
    float fDistanceFactor = 1.0f;
    float fRolloffFactor = SOUND_DEFAULT_ROLLOFF;
};

class SoundListener : NoCopy {
public:
    explicit SoundListener(SoundDevice &device) : m_Device(device) {}

    SoundResult SetPosition(const Vec3 &vPosition, bool bDeferred);
    SoundResult SetOrientation(const Vec3 &vFront, const Vec3 &vTop, bool bDeferred);
    SoundResult SetVelocity(const Vec3 &vVelocity, bool bDeferred);
    SoundResult SetDistanceFactor(float fFactor, bool bDeferred);
    SoundResult SetRolloffFactor(float fFactor, bool bDeferred);
    SoundResult CommitDeferredSettings();

    // The settings in force. The mixer reads them under its lock.
    const SoundListenerSettings &GetSettings() const { return m_Current; }

private:
    template <typename Change>
    SoundResult Set(bool bDeferred, Change change);

    SoundDevice &m_Device;
    SoundListenerSettings m_Current;
    SoundListenerSettings m_Pending;
};

} // namespace plat
