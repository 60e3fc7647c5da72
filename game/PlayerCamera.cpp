/*
 * Works out where the race camera stands, which way it looks and how wide it sees, from a
 * per-frame snapshot of the tractor. Update picks one view by priority: the fly-around, then the
 * backward look, then cockpit or chase by mode. The first three are computed afresh from the
 * snapshot, while the chase view carries side lag, sway, pull-back, the position trail and the
 * reverse flag from frame to frame. Fly bypasses Update and places the camera directly.
 * UpdateFieldOfView keeps its own speed history and touches neither position nor orientation.
 */
#include "game/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/Numbers.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

struct strFlyAroundStage {
    float fForward, fRight, fRaise;
};

// By countdown stage 0, 1, 2, 3; any other stage takes the last row.
constexpr strFlyAroundStage FLY_AROUND[] = {
    {-6.0f, 0.0f, 1.0f}, {-6.0f, -3.0f, 2.0f}, {-6.0f, 4.0f, 1.0f},
    {-7.0f, -4.0f, 1.0f}, {-10.0f, 0.0f, 2.0f},
};

// A zero-length vector has no direction, so it comes back as DV() instead of being divided by
// zero.
DV NormalizedOrZero(const DV &v) {
    const float fLength = plat::Length(v);
    return fLength > 0.0f ? v / fLength : DV();
}

// How much the swing toward the direction of travel counts at the truck's speed.
float SwingShare(float fTruckSpeed) {
    // Nothing up to speed 2, everything from 8 on: a speed of 5 gives (5 - 2) / 6 = 0.5.
    return std::clamp((fTruckSpeed - 2.0f) / 6.0f, 0.0f, 1.0f);
}

} // namespace

void CPlayerCamera::Reset() {
    *this = CPlayerCamera();
}

void CPlayerCamera::Update(const strCameraTractor &tractor, int iCountdown, bool bFlyAround,
                           int iMode, bool bLookBack, float fFrameTime) {
    // Cleared on each call because only Chase sets it; otherwise a switch to another view would
    // leave the last push acting.
    m_dDriftPush = 0.0;
    if (bFlyAround) {
        FlyAround(tractor, iCountdown);
    } else if (bLookBack) {
        LookBack(tractor);
    } else if (iMode <= 1) {
        Cockpit(tractor);
    } else {
        Chase(tractor, iMode, fFrameTime);
    }
}

void CPlayerCamera::FlyAround(const strCameraTractor &tractor, int iCountdown) {
    // Stage 1 puts the camera 6 behind, 3 to the left and 2 above the target, which itself is 2
    // above the tractor. A countdown of -1 takes row 4.
    const strFlyAroundStage &stage =
        FLY_AROUND[iCountdown >= 0 && iCountdown <= 3 ? iCountdown : 4];
    m_vTarget = tractor.vPosition + DV(0.0f, 2.0f, 0.0f);
    m_vPosition = m_vTarget + tractor.vSmoothedForward * stage.fForward +
                  tractor.vSmoothedRight * stage.fRight + DV(0.0f, stage.fRaise, 0.0f);
    const DV vLook = NormalizedOrZero(m_vTarget - m_vPosition);
    m_Orientation.InitFromForward(&vLook);
}

void CPlayerCamera::LookBack(const strCameraTractor &tractor) {
    m_vPosition = tractor.vPosition + tractor.vUp * 4.2f;
    m_Orientation.InitFromForward(&tractor.vForward);
    m_Orientation.RotateAxis(&tractor.vUp, std::numbers::pi_v<float>);
}

void CPlayerCamera::Cockpit(const strCameraTractor &tractor) {
    m_vPosition = tractor.vCockpit;
    m_Orientation.InitFromForward(&tractor.vForward);
}

void CPlayerCamera::Chase(const strCameraTractor &tractor, int iMode, float fFrameTime) {
    m_vTarget = tractor.vWheelsCentre + tractor.vUp * 2.1f + DV(0.0f, 0.36f, 0.0f);
    const bool bFar = iMode >= 3;
    const float fBack = bFar ? -4.0f : -2.0f;
    const float fHeight = bFar ? 0.7f : 0.4f;
    m_fOffset = bFar ? 4.0f : 2.0f;
    m_bChanged = false;

    DV c = m_vTarget + tractor.vUp * fHeight + tractor.vForward * fBack;
    // The step grows with the lag already built up; the constant 0.1 lets the lean start from
    // zero.
    MoveTowards(&m_fSideLag, tractor.fSteering * 1.4f,
                (std::fabs(m_fSideLag) * 2.0f + 0.1f) * fFrameTime);
    c += tractor.vRight * m_fSideLag;
    // At speed 10, a frame of 1/70 s and a lag of 0.5 this is 10 * 0.4 * 0.5 * 0.3 = 0.6.
    m_dDriftPush = static_cast<double>(tractor.fSpeed) * 0.4 * fFrameTime * 70.0 * m_fSideLag * 0.3;

    m_vPosition = c;
    // The aim is fixed here, before swing and pull-back, so those two shift the camera without
    // turning it.
    const DV vLook = NormalizedOrZero(m_vTarget - c);
    m_Orientation.InitFromForward(&vLook);
    const DV vRight = m_Orientation.m_vRight;
    m_Orientation.RotateAxis(&vRight, -0.13f);
    Sway(tractor.fSpeed, fFrameTime);

    // Pushed before the reverse flag and the swing are worked out, since both read the trail.
    m_Trail.Push(tractor.vVehiclePosition, fFrameTime);
    UpdateReverseFlag(tractor);
    c -= GetSwing(tractor);

    // At speed 10 the far camera aims to fall back 2.0, the near one 0.5; a tractor not moving
    // forward draws it in again.
    const float fGoal =
        tractor.bMovingForward ? tractor.fSpeed * (bFar ? 0.2f : 0.05f) : 0.0f;
    MoveTowards(&m_fPullBack, fGoal, fFrameTime * 4.0f);
    m_vPosition = c + NormalizedOrZero(c - m_vTarget) * m_fPullBack;
}

void CPlayerCamera::Sway(float fSpeed, float fFrameTime) {
    float fRoll = 0.0f;
    if (fSpeed > 5.0f) {
        m_fSwayPhase += fFrameTime * m_fSwayRate;
        fRoll = std::sin(m_fSwayPhase) * m_fSwayAmount * (fSpeed - 5.0f) * 0.00006f;
        // New rate and amount are drawn only as the phase wraps, where the sine is near zero, so
        // the roll does not jump. The amount starts at 0, so the first cycle shows no sway.
        if (m_fSwayPhase > TWO_PI) {
            m_fSwayPhase -= TWO_PI;
            m_fSwayRate = (RandomFloat(3.0f) + 0.6f) * 5.0f;
            m_fSwayAmount = RandomFloat(2.0f) + 0.1f;
        }
    }
    const DV vForward = m_Orientation.m_vForward;
    m_Orientation.RotateAxis(&vForward, fRoll);
}

// Both of the last two moves along the visible tractor's own forward vector mean reversing, both
// against it mean not; mixed moves leave the flag as it was.
void CPlayerCamera::UpdateReverseFlag(const strCameraTractor &tractor) {
    const DV d1 = m_Trail.GetPosition(0) - m_Trail.GetPosition(1);
    const DV d2 = m_Trail.GetPosition(1) - m_Trail.GetPosition(2);
    if (tractor.bOilSpin || plat::Length(d1) <= 0.0f || plat::Length(d2) <= 0.0f) {
        return;
    }
    const float f1 = plat::Dot(tractor.vVehicleForward, d1);
    const float f2 = plat::Dot(tractor.vVehicleForward, d2);
    if (f1 > 0.0f && f2 > 0.0f) {
        m_bReverse = true;
    } else if (f1 <= 0.0f && f2 <= 0.0f) {
        m_bReverse = false;
    }
}

// Gives the averaged direction of travel, at most 2 long, which Chase subtracts from the camera's
// position. Reversing flips it.
DV CPlayerCamera::GetSwing(const strCameraTractor &tractor) const {
    DV vNewer, vOlder;
    m_Trail.Average(&vNewer, &vOlder);
    DV o = NormalizedOrZero(vNewer - vOlder) * 2.0f;
    if (m_bReverse) {
        o = -o;
    }
    return o * SwingShare(tractor.fTruckSpeed);
}

void CPlayerCamera::Fly(const DV &vFrom, float fYaw, float fPitch, float fAhead, float fAside,
                        float fSpeed, float fFrameTime) {
    m_Orientation.InitFromYawPitchRoll(fYaw, fPitch, 0.0f);
    const float fStep = fSpeed * fFrameTime;
    m_vPosition = vFrom + m_Orientation.m_vForward * (fAhead * fStep) +
                  m_Orientation.m_vRight * (fAside * fStep);
}

void CPlayerCamera::UpdateFieldOfView(bool bCountdown, int iMode, float fSpeed, bool bBoost,
                                      float fConfigured, float fFrameTime) {
    if (bCountdown) {
        m_fFOV = fConfigured;
        return;
    }
    // Drops the oldest speed and frees slot 0; the ranges overlap, so the copy must run backward.
    std::move_backward(m_fSpeeds, m_fSpeeds + SPEEDS_FOR_FOV - 1, m_fSpeeds + SPEEDS_FOR_FOV);
    m_fSpeeds[0] = fSpeed;
    float fSum = 0.0f;
    for (const float f : m_fSpeeds) {
        fSum += f;
    }
    // An average of 11 gives 0.5, which adds 0.3 in the cockpit and 0.4 in the chase views; the
    // cap is reached at 30.8.
    const float a = std::clamp(fSum / SPEEDS_FOR_FOV / 22.0f, 0.0f, 1.4f);
    const bool bCockpit = iMode <= 1;
    float fGoal = DEFAULT_FOV + a * (bCockpit ? 0.6f : 0.8f);
    if (bBoost) {
        fGoal = bCockpit ? 1.2f : 1.7f;
    }
    MoveTowards(&m_fFOV, fGoal, fFrameTime * 0.3f);
}
