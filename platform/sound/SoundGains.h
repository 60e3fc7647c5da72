// platform/sound/SoundGains.h: from a buffer's settings to the factors its samples are mixed with
#pragma once

#include "platform/d3dx/Vector.h"

namespace plat {

struct StereoGain {
    float fLeft = 1.0f;
    float fRight = 1.0f;
};

// Hundredths of a decibel to a factor; the quietest setting is silence.
float VolumeToGain(long lVolume);

// The side away from the pan is turned down by the pan's hundredths of a decibel, the other
// side is left alone.
StereoGain PanToGains(long lPan);

// The inverse distance law: full gain within fMin, then fMin / (fMin + rolloff x (d - fMin)),
// held from fMax on, or silence there when bMuteAtMax.
float DistanceToGain(float fDistance, float fMin, float fMax, float fRolloff, bool bMuteAtMax);

// How far a source lies to the listener's right, from -1 (left) to 1 (right); 0 for a source
// at the listener. Left-handed: right is top x front.
float SideOfListener(const Vec3 &vSource, const Vec3 &vListener, const Vec3 &vFront,
                     const Vec3 &vTop);

// The ear away from the source hears it up to MAX_FAR_EAR_DB quieter.
constexpr float MAX_FAR_EAR_DB = 10.0f;
StereoGain SideToGains(float fSide);

} // namespace plat
