/*
 * Turns volume, pan, distance and direction into linear factors, where 1 leaves a sample as it is.
 * The functions keep no state, and both volume and pan go through VolumeToGain, so they share one
 * decibel scale and one point of silence. For a 3D source, SideOfListener gives the value that
 * SideToGains takes.
 */
#include "platform/sound/SoundGains.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundTypes.h"

namespace plat {

namespace {

// Amplitude, not power: -20 dB gives 0.1.
float DecibelsToGain(float fDecibels) {
    return std::pow(10.0f, fDecibels / 20.0f);
}

} // namespace

float VolumeToGain(long lVolume) {
    // The formula alone would give 0.00001 at -10000, so silence is a case of its own. Settings
    // above 0 count as 0 and never amplify.
    if (lVolume <= SOUND_VOLUME_MIN) {
        return 0.0f;
    }
    return DecibelsToGain(static_cast<float>(std::min(lVolume, SOUND_VOLUME_MAX)) / 100.0f);
}

StereoGain PanToGains(long lPan) {
    const long lClamped = std::clamp(lPan, SOUND_PAN_LEFT, SOUND_PAN_RIGHT);
    // A pan of 1000 turns the left side down by 10 dB, to about 0.316; at 10000 the left is
    // silent.
    const float fQuieter = VolumeToGain(-std::abs(lClamped));
    StereoGain gain;
    if (lClamped > 0) {
        gain.fLeft = fQuieter;
    } else if (lClamped < 0) {
        gain.fRight = fQuieter;
    }
    return gain;
}

float DistanceToGain(float fDistance, float fMin, float fMax, float fRolloff, bool bMuteAtMax) {
    if (bMuteAtMax && fDistance >= fMax) {
        return 0.0f;
    }
    // With fMin 1, fMax 10 and rolloff 1, a distance of 5 gives 1 / (1 + 4) = 0.2, and 20 is held
    // at 0.1.
    const float fClamped = std::min(fDistance, fMax);
    if (fClamped <= fMin) {
        return 1.0f;
    }
    return fMin / (fMin + fRolloff * (fClamped - fMin));
}

float SideOfListener(const Vec3 &vSource, const Vec3 &vListener, const Vec3 &vFront,
                     const Vec3 &vTop) {
    const Vec3 vTo{vSource.x - vListener.x, vSource.y - vListener.y, vSource.z - vListener.z};
    const Vec3 vRight{vTop.y * vFront.z - vTop.z * vFront.y, vTop.z * vFront.x - vTop.x * vFront.z,
                      vTop.x * vFront.y - vTop.y * vFront.x};
    const float fDistance = std::sqrt(vTo.x * vTo.x + vTo.y * vTo.y + vTo.z * vTo.z);
    const float fRightLength =
        std::sqrt(vRight.x * vRight.x + vRight.y * vRight.y + vRight.z * vRight.z);
    // A source at the listener, or a front and top that are parallel, has no direction to divide
    // by.
    if (fDistance <= 1e-6f || fRightLength <= 1e-6f) {
        return 0.0f;
    }
    const float fDot = vTo.x * vRight.x + vTo.y * vRight.y + vTo.z * vRight.z;
    // The cosine of the angle to the right-hand axis: facing +z, a source at (3, 0, 4) gives 3 / 5
    // = 0.6. Rounding may pass 1, hence the clamp.
    return std::clamp(fDot / (fDistance * fRightLength), -1.0f, 1.0f);
}

StereoGain SideToGains(float fSide) {
    StereoGain gain;
    const float fFar = DecibelsToGain(-MAX_FAR_EAR_DB * std::abs(fSide));
    if (fSide > 0.0f) {
        gain.fLeft = fFar;
    } else if (fSide < 0.0f) {
        gain.fRight = fFar;
    }
    return gain;
}

} // namespace plat
