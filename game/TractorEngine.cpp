/*
 * Models the tractor's engine frame by frame: revolutions follow from speed and gear, torque from
 * revolutions, and the drive force from torque. UpdateEngine leaves its result in
 * m_fDriveForceBase, which GetDrive turns into a command for the physics layer, so GetDrive works
 * with the force of the latest UpdateEngine. The automatic gearbox only names a target gear;
 * UpdateGearShift must keep running for the shift to complete. Steering is a free function that
 * shares no state with the engine.
 */
#include "game/TractorEngine.h"

#include <algorithm>
#include <cmath>

#include "shell/Numbers.h"

namespace {

// Entry 0 belongs to 0 revolutions and entry 11 to 5500. The thirteenth point, at 6000, is not in
// the table: TorquePoint gives it unscaled.
constexpr float TORQUE_CURVE[TORQUE_POINTS - 1] = {640.0f,  920.0f,  1240.0f, 1348.0f,
                                                   1482.0f, 1534.0f, 1586.0f, 1644.0f,
                                                   1626.0f, 1520.0f, 1320.0f, 1214.0f};
constexpr float TORQUE_SCALE = 0.4f;
constexpr float TORQUE_SCALE_BOOST = 0.6f;
constexpr float TORQUE_LAST = 2.0f;
constexpr float TORQUE_LAST_BOOST = 382.0f;

constexpr float WHEEL_CIRCUMFERENCE = 2.3561945f; // of the speed behind the revolutions
constexpr float LOW_SPEED_HELP = 4.5f;
constexpr float LOW_SPEED_HELP_LIMIT = 4.9f;
constexpr float STANDING_START_FORCE = 9000000.0f;
constexpr float REVERSE_FAST_FORCE = 50000.0f;
constexpr float REVERSE_FAST_SPEED = 4.0f;
constexpr float BRAKE_PUSH = 5000000.0f;
constexpr float OVER_LIMIT_PUSH = 6000000.0f;

// T[i] of the curve, 1-based as the revolution points R[i] = (i - 1) x 500.
float TorquePoint(int i, bool bBoost) {
    if (i >= TORQUE_POINTS) {
        return bBoost ? TORQUE_LAST_BOOST : TORQUE_LAST;
    }
    return TORQUE_CURVE[i - 1] * (bBoost ? TORQUE_SCALE_BOOST : TORQUE_SCALE);
}

// Gear 1 pulls hardest from low speed.
float FirstGearFactor(float fSpeed) {
    if (fSpeed < 2.0f) {
        return 6.0f;
    }
    if (fSpeed < 3.0f) {
        return 4.0f;
    }
    if (fSpeed < 5.0f) {
        return 2.0f;
    }
    return 1.4f;
}

} // namespace

// Assigning a fresh object restores the defaults in the class, so a member added there is reset
// without a change here.
void CTractorEngine::Reset() {
    *this = CTractorEngine();
}

void CTractorEngine::UpdateGearShift(float fFrameTime) {
    if (!IsShifting()) {
        return;
    }
    // The old gear stays in m_iGear until the delay is over. With frames of 0.04 s the shift
    // completes on the third, at 0.12.
    m_fShiftTimer += fFrameTime;
    if (m_fShiftTimer >= SHIFT_DELAY) {
        m_iGear = m_iTargetGear;
        m_fShiftTimer = 0.0f;
        m_iTargetGear = GEAR_NONE;
    }
}

float CTractorEngine::GetRatio() const {
    // The neutral ratio is 0, so UpdateEngine yields no torque during a shift.
    if (IsShifting()) {
        return GEAR_RATIOS[GEAR_NEUTRAL + 1];
    }
    return GEAR_RATIOS[std::clamp(m_iGear, GEAR_REVERSE, FORWARD_GEARS) + 1];
}

float CTractorEngine::GetRawRevolutions(const strEngineInput &in, float fDriveFactor) const {
    if (IsShifting()) {
        // A throttle of 0.2 gives 1200 revolutions. From 0.3 on the result is 0, which
        // UpdateEngine lifts to idle.
        return in.fThrottle < 0.3f ? in.fThrottle * MAX_REVOLUTIONS : 0.0f;
    }
    if (m_iGear == GEAR_NEUTRAL) {
        return in.fThrottle * MAX_REVOLUTIONS;
    }
    const float fEngineSpeed = in.fSpeed * PHYSICS_TO_ENGINE_SPEED;
    // Wheel turns a second, geared up and taken to a minute. With a factor of 20.16 (tractor 0, no
    // boost), 10 m/s gives 8.5 / 2.356 x 60 x 20.16, about 4364 revolutions.
    return fDriveFactor * GetRatio() * (fEngineSpeed / WHEEL_CIRCUMFERENCE) * 60.0f;
}

float CTractorEngine::GetTorque(float fRevolutions, bool bBoost) {
    // The upper clamp keeps i + 1 at the last point. At 5750 without boost, i is 12, the points
    // are 485.6 and 2, and the result is 2 + 0.5 x (2 - 485.6), about -240.
    const int i = std::clamp(static_cast<int>(fRevolutions / REVOLUTIONS_STEP) + 1, 1,
                             TORQUE_POINTS - 1);
    const float fLower = TorquePoint(i, bBoost);
    const float fUpper = TorquePoint(i + 1, bBoost);
    const float fFromPoint = fRevolutions - static_cast<float>(i - 1) * REVOLUTIONS_STEP;
    // The base is the upper point's torque: past the last point the curve runs below zero.
    return fUpper + fFromPoint / REVOLUTIONS_STEP * (fUpper - fLower);
}

void CTractorEngine::UpdateEngine(const strEngineInput &in, const strTractorTuning &tractor) {
    const float a = tractor.iEngineLevel >= 2 ? 0.1f : 0.0f;
    const float c = in.bBoost ? 0.2f : 0.0f;
    // This factor scales both the revolutions and the torque. Boost and engine level 2 each lower
    // it, so the engine turns slower at the same speed and meets the end of the torque curve
    // later.
    const float f = (0.7f - a) * (tractor.fDriveFactor - c) * 32.0f;
    const float r = GetRatio();

    m_fRevolutions = std::max(GetRawRevolutions(in, f), IDLE_REVOLUTIONS);
    float n = std::min(m_fRevolutions, TORQUE_REVOLUTIONS_LIMIT);
    // Each frame closes four times the frame time of the gap, so 8 percent at 0.02 s. It comes
    // before the reverse cap, which therefore does not reach the engine sound.
    m_fSmoothedRevolutions += (n / MAX_REVOLUTIONS - m_fSmoothedRevolutions) * in.fFrameTime * 4.0f;
    if (m_iGear < 0 && n > REVERSE_REVOLUTIONS_LIMIT && (in.bMovingForward || in.fThrottle > 0.1f)) {
        n = REVERSE_REVOLUTIONS_LIMIT;
    }

    float q = GetTorque(n, in.bBoost);
    if (in.bBoost) {
        q *= 1.0f + tractor.fBoostTorque;
    }
    const bool bPulling = !in.bMovingForward && in.fThrottle > 0.1f;
    if ((m_iGear > 0 && bPulling && in.fSpeed < LOW_SPEED_HELP_LIMIT) || (m_iGear < 0 && bPulling)) {
        q *= LOW_SPEED_HELP;
    }

    m_fDriveTorque = in.fThrottle * q * r * f * 2.368421f;
    // The ratio of reverse is positive, so the minus sign that turns the drive round comes from
    // here.
    if (m_iGear == GEAR_REVERSE) {
        m_fDriveTorque *= -0.02f;
    }
    m_fDriveForceBase =
        (static_cast<float>(tractor.iEngineLevel) * 0.25f + 0.5f) * m_fDriveTorque * 20.0f;

    if (in.bAutomaticGearbox && !IsShifting() && in.bRacing) {
        ChooseGear(in, n);
    }
}

// Later tests overwrite the target of earlier ones. In neutral the revolutions are throttle x
// 6000, so going forward takes a throttle above about 0.74. Reverse needs the brake with almost no
// throttle and low revolutions, which in gear 1 for tractor 0 means below about 2.3 m/s.
void CTractorEngine::ChooseGear(const strEngineInput &in, float n) {
    const int g = m_iGear;
    const float t = in.fThrottle;
    const float b = in.fBrake;
    int iTarget = GEAR_NONE;
    if (n > 4450.0f && t > 0.3f && g != GEAR_REVERSE && g < FORWARD_GEARS) {
        iTarget = in.bMovingForward ? g + 1 : std::min(g + 1, 1);
    }
    if (n < 3200.0f && (t < 0.3f || b > 0.3f) && g > 1) {
        iTarget = g - 1;
    }
    if (n < 2200.0f && t > 0.7f && g > 1) {
        iTarget = g - 1;
    }
    if ((g == GEAR_NEUTRAL || g == GEAR_FORWARD) && n < 1000.0f && b > 0.5f && t < 0.1f) {
        iTarget = GEAR_REVERSE;
    }
    if (g == GEAR_REVERSE && t > 0.2f) {
        iTarget = GEAR_FORWARD;
    }
    if (iTarget != GEAR_NONE) {
        m_iTargetGear = iTarget;
        m_fShiftTimer = 0.0f;
    }
}

float CTractorEngine::GetSpeedLimit(const strTractorTuning &tractor, bool bBoost) {
    const float m = static_cast<float>(tractor.iModel);
    // Tractor 0 without upgrades gets 12; model 4 with engine level 2 gets 16, and 21 with boost.
    float fLimit = static_cast<float>(tractor.iEngineLevel) + 12.0f + m * 0.5f;
    if (bBoost) {
        fLimit += m * 0.25f + 4.0f;
    }
    return fLimit;
}

strDriveCommand CTractorEngine::GetDrive(const strEngineInput &in,
                                         const strTractorTuning &tractor) const {
    const float v = in.fSpeed;
    float F = m_fDriveForceBase * 3.9f;
    float P = in.fBrake * BRAKE_PUSH * in.fFrameTime *
              (static_cast<float>(tractor.iBrakeLevel) * 0.5f + 0.8f);
    const float S = GetSpeedLimit(tractor, in.bBoost);
    if (v > S) {
        F = 0.0f;
        // The push grows with the excess: 0.5 m/s too fast in a 0.02 s frame adds 60000, before
        // the gear's share and DRIVE_TO_PHYSICS.
        P += (v - S) * OVER_LIMIT_PUSH * in.fFrameTime;
    }

    strDriveCommand cmd;
    if (!in.bAutomaticGearbox || m_iGear == GEAR_NEUTRAL) {
        return cmd; // a manual gearbox has no drive of its own
    }
    if (m_iGear > 0) {
        // Past the end of the torque curve the force is negative; cutting it to 0 leaves the
        // slowing to the push, which is only given while the drive is 1 or less.
        F = std::max(F, 0.0f);
        if (m_iGear == GEAR_FORWARD && !in.bMovingForward && in.fThrottle > 0.1f) {
            F = STANDING_START_FORCE;
        } else {
            F *= m_iGear == GEAR_FORWARD ? FirstGearFactor(v) : 1.4f;
        }
        cmd.bDrive = true;
        cmd.fDrive = F;
        cmd.bPush = F <= 1.0f && P > 0.0f;
        cmd.fPush = P * 0.5f;
    } else {
        if (v > REVERSE_FAST_SPEED) {
            F = REVERSE_FAST_FORCE;
        }
        cmd.bDrive = true;
        cmd.fDrive = F * 0.1f;
        cmd.bPush = v < REVERSE_FAST_SPEED;
        cmd.fPush = P * 0.4f;
    }
    cmd.fDrive *= DRIVE_TO_PHYSICS;
    cmd.fPush *= DRIVE_TO_PHYSICS;
    return cmd;
}

float CTractorEngine::GetSoundFrequency() const {
    // Idle settles at 900 / 6000 = 0.15, which gives 0.0225 x 64000 + 26000 = 27440 Hz.
    return m_fSmoothedRevolutions * m_fSmoothedRevolutions * 64000.0f + 26000.0f;
}

float SteerTowards(float fSteering, float fInput, float fSpeed, bool bBoost, float fSteeringSpeed,
                   float fReturnSpeed, float fFrameTime) {
    // Up to 8.1 m/s the factor stays at 0.55 and the limit at 0.66. At 12 m/s they are 0.33 and
    // 0.4, and from 14.4 without boost 0.2 and 0.24. The factor also scales the rate below, so a
    // fast tractor steers both less far and more slowly.
    const float a = std::clamp((18.0f - fSpeed) / 18.0f, bBoost ? 0.35f : 0.2f, 0.55f);
    const float fLimit = std::min(a * 1.2f, 1.0f);
    const bool bReturning = (fInput <= 0.0f && fSteering > 0.0f) || (fInput > 0.0f && fSteering < 0.0f);
    const float w = bReturning ? fReturnSpeed * 48.0f + 5.0f : fSteeringSpeed * 3.0f + 0.1f;
    MoveTowards(&fSteering, fInput * fLimit, fFrameTime * a * w);
    return fSteering;
}
