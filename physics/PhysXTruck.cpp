/*
 * Builds a tractor in the physics scene as one chassis body with four spheres on joints, and turns
 * throttle, steering and handbrake into joint springs, motors and locks. After create, SetControls
 * feeds the joints, and release takes the joints and bodies out again. A null m_pChassis marks a
 * truck that was not built, and the control methods then do nothing. The length of the tractor
 * lies along the body's X and its axles along Z, which decides the direction of the forces here.
 */
#include "physics/PhysXTruck.h"

#include <algorithm>
#include <cmath>

#include "physics/PhysXConstants.h"
#include "platform/physics/PhysicsScene.h"
#include "shell/Console.h"

namespace {

// Height is left out, so sockets at different heights do not lengthen the chassis: (3, 0, 0) and
// (0, 5, 4) are 5 apart.
float HorizontalDistance(const DV &a, const DV &b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Into the frame whose rows are right, up and forward.
DV RotateInto(const EOrientation &o, const DV &v) {
    return {plat::Dot(v, o.m_vRight), plat::Dot(v, o.m_vUp), plat::Dot(v, o.m_vForward)};
}

bool IsFront(int iWheel) {
    return iWheel == TW_FRONT_RIGHT || iWheel == TW_FRONT_LEFT;
}

} // namespace

// Takes the longer of the two sides and the wider of the two axles, so uneven sockets give the
// larger box. A size at or below its minimum is kept as measured, without the cut.
void EPhysXTruck::GetChassisSize(const DV vWorldSockets[4], float *pfWheelbase, float *pfTrack) {
    const DV *s = vWorldSockets;
    float fW = std::max(HorizontalDistance(s[TW_FRONT_RIGHT], s[TW_REAR_RIGHT]),
                        HorizontalDistance(s[TW_FRONT_LEFT], s[TW_REAR_LEFT]));
    float fT = std::max(HorizontalDistance(s[TW_FRONT_RIGHT], s[TW_FRONT_LEFT]),
                        HorizontalDistance(s[TW_REAR_RIGHT], s[TW_REAR_LEFT]));
    if (fW > PX_WHEELBASE_MIN) {
        fW -= PX_WHEELBASE_CUT;
    }
    if (fT > PX_TRACK_MIN) {
        fT -= PX_TRACK_CUT;
    }
    *pfWheelbase = fW;
    *pfTrack = fT;
}

// Makes the chassis first, because each wheel is joined to it and told to ignore it. A null
// position means the origin. A wheel that cannot be made does not change the result; HasAllActors
// is the test for that.
bool EPhysXTruck::create(plat::PhysicsScene *pScene, const strPxMaterials *pMaterials,
                         const DV *pvPos, const EOrientation *pBuild, const float fRadii[2],
                         const DV vWorldSockets[4], const DV[4], int) {
    m_bHandbrake = false;
    m_pScene = pScene;
    const DV vPos = pvPos ? *pvPos : DV();
    float fW = 0.0f;
    float fT = 0.0f;
    GetChassisSize(vWorldSockets, &fW, &fT);

    // The two boxes share one footprint, with the wheelbase along X and the track along Z, and
    // differ in height and position.
    const plat::PhysicsShapeDesc shapes[2] = {
        {.vHalfExtents = {fW, PX_CHASSIS_UPPER_HALF_Y, fT},
         .vLocalPosition = {0.0f, PX_CHASSIS_UPPER_Y, 0.0f},
         .fMass = PX_CHASSIS_UPPER_MASS,
         .iMaterial = pMaterials->iBouncy},
        {.vHalfExtents = {fW, PX_CHASSIS_LOWER_HALF_Y, fT},
         .vLocalPosition = {0.0f, PX_CHASSIS_LOWER_Y, 0.0f},
         .iMaterial = pMaterials->iBouncy},
    };
    plat::PhysicsPointMass parts[TW_COUNT];
    for (int i = 0; i < TW_COUNT; i++) {
        // Point masses are placed in the body's own frame, so the world offset of the socket is
        // turned into the build orientation first.
        parts[i].vLocalPosition = RotateInto(*pBuild, vWorldSockets[i] - vPos);
        parts[i].fMass = IsFront(i) ? PX_KNUCKLE_MASS + PX_HUB_MASS : PX_HUB_MASS;
    }
    plat::PhysicsBodyDesc chassis;
    chassis.pose = {vPos, pBuild->m_Quaternion};
    chassis.shapes = shapes;
    chassis.fShapesMass = PX_CHASSIS_MASS;
    chassis.pointMasses = parts;
    chassis.fAngularDamping = PX_TRACTOR_ANGULAR_DAMPING;
    chassis.bCanSleep = false; // a parked tractor must answer the throttle at once
    chassis.iGroup = PX_GROUP_DEFAULT;
    // A null scene takes the same failure path as a body that could not be made.
    m_pChassis = pScene ? pScene->CreateBody(chassis) : nullptr;
    if (!m_pChassis) {
        g_Console.Print(" ");
        g_Console.Print("FATAL ERROR in EPhysXTruck::create(): tractor creation failed");
        g_Console.Print(" ");
        return false;
    }
    for (int i = 0; i < TW_COUNT; i++) {
        createWheel(i, &vWorldSockets[i], fRadii[IsFront(i) ? 0 : 1], pBuild, pMaterials->iWheel);
    }
    return true;
}

void EPhysXTruck::createWheel(int iWheel, const DV *pvPos, float fRadius,
                              const EOrientation *pBuild, int iMaterial) {
    // Two parts are folded in at the front, knuckle and hub, and only the hub at the rear.
    const float fFolded = IsFront(iWheel) ? 2.0f * PX_PART_INERTIA : PX_PART_INERTIA;
    plat::PhysicsShapeDesc sphere;
    sphere.kind = plat::PhysicsShapeKind::Sphere;
    sphere.fRadius = fRadius;
    sphere.fMass = PX_WHEEL_MASS;
    sphere.iMaterial = iMaterial;
    plat::PhysicsBodyDesc wheel;
    wheel.pose = {*pvPos, pBuild->m_Quaternion};
    wheel.shapes = {&sphere, 1};
    wheel.vExtraInertia = {fFolded, fFolded, 0.0f}; // the axle is the sphere's own Z
    wheel.fAngularDamping = PX_TRACTOR_ANGULAR_DAMPING;
    wheel.fMaxAngularVelocity = PX_WHEEL_MAX_SPIN;
    wheel.bCanSleep = false;
    wheel.iGroup = PX_GROUP_WHEELS;
    m_pWheels[iWheel] = m_pScene->CreateBody(wheel);
    if (!m_pWheels[iWheel]) {
        return;
    }
    // The joint holds wheel and chassis together, so contacts between them would only work against
    // it.
    m_pScene->IgnorePair(m_pWheels[iWheel], m_pChassis);

    plat::PhysicsWheelJointDesc joint;
    joint.pChassis = m_pChassis;
    joint.pWheel = m_pWheels[iWheel];
    // The joint starts at the sphere's centre with its axle along the build's forward row. That is
    // the sphere's own Z, since both use the same orientation.
    joint.vAnchor = *pvPos;
    joint.vAxle = pBuild->m_vForward;
    joint.vUp = pBuild->m_vUp;
    joint.fTravel = PX_WHEEL_TRAVEL;
    joint.bSteerable = IsFront(iWheel);
    m_pJoints[iWheel] = m_pScene->CreateWheelJoint(joint);
}

void EPhysXTruck::release() {
    if (!m_pScene) {
        return;
    }
    // Joints go before the bodies they connect, so no joint is left holding a released body.
    for (int i = 0; i < TW_COUNT; i++) {
        m_pScene->ReleaseJoint(m_pJoints[i]);
        m_pJoints[i] = nullptr;
    }
    for (int i : {TW_REAR_RIGHT, TW_REAR_LEFT, TW_FRONT_RIGHT, TW_FRONT_LEFT}) {
        m_pScene->ReleaseActor(m_pWheels[i]);
        m_pWheels[i] = nullptr;
    }
    m_pScene->ReleaseActor(m_pChassis);
    m_pChassis = nullptr;
}

bool EPhysXTruck::HasAllActors() const {
    return m_pChassis && std::all_of(std::begin(m_pWheels), std::end(m_pWheels),
                                     [](const plat::PhysicsActor *p) { return p != nullptr; });
}

// The length of the whole velocity, so it is never negative and also counts falling: (3, 0, 4)
// gives 5. Driving backwards cannot be told from driving forwards.
float EPhysXTruck::GetSpeed() const {
    if (!m_pChassis) {
        return 0.0f;
    }
    const DV v = m_pScene->GetLinearVelocity(m_pChassis);
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float EPhysXTruck::GetSteerAngle(int iWheel) const {
    return m_pScene ? m_pScene->GetWheelSteerAngle(m_pJoints[iWheel]) : 0.0f;
}

float EPhysXTruck::GetWheelSlide(int iWheel) const {
    return m_pScene ? m_pScene->GetWheelSlide(m_pJoints[iWheel]) : 0.0f;
}

// Below PX_STEER_SLOW_SPEED both limits are applied, so the tighter one decides.
float EPhysXTruck::ClampSteer(float fSteer, float fSpeed) {
    fSteer = std::clamp(fSteer, -PX_STEER_LIMIT, PX_STEER_LIMIT);
    if (fSpeed < PX_STEER_SLOW_SPEED) {
        fSteer = std::clamp(fSteer, -PX_STEER_LIMIT_SLOW, PX_STEER_LIMIT_SLOW);
    }
    return fSteer;
}

// The lock holds through the whole step: a wheel whose spin was only zeroed before it would roll
// freely during it, and a parked tractor would creep down any slope. The motor is let off, as it
// must not fight the lock.
void EPhysXTruck::LockWheel(int iWheel) {
    m_pScene->SetWheelMotor(m_pJoints[iWheel], PX_MOTOR_TARGET, 0.0f);
    m_pScene->SetWheelSpinLocked(m_pJoints[iWheel], true);
}

// Steering is set in each case. Without the handbrake all four wheels are driven; with it the rear
// wheels lock, and the front ones lock too unless the tractor is faster than
// PX_HANDBRAKE_SHOVE_SPEED.
void EPhysXTruck::SetControls(float fDrive, float fSteer, float fFrameTime) {
    if (!m_pChassis || !std::isfinite(fDrive) || !std::isfinite(fSteer)) {
        return;
    }
    const float fSpeed = GetSpeed();
    fSteer = ClampSteer(fSteer, fSpeed);
    for (int i : {TW_FRONT_RIGHT, TW_FRONT_LEFT}) {
        m_pScene->SetWheelSteerSpring(m_pJoints[i], PX_STEER_SPRING, PX_STEER_DAMPER, fSteer);
    }
    if (!m_bHandbrake) {
        // The sign of the drive is not used: every motor drives towards the same spin.
        const float fForce = std::fabs(fDrive) * PX_DRIVE_TO_MOTOR_FORCE;
        for (int i : {TW_REAR_RIGHT, TW_REAR_LEFT, TW_FRONT_RIGHT, TW_FRONT_LEFT}) {
            // Clears the locks of an earlier handbrake, which would otherwise hold the wheel
            // against its motor.
            m_pScene->SetWheelSpinLocked(m_pJoints[i], false);
            m_pScene->SetWheelMotor(m_pJoints[i], PX_MOTOR_TARGET, fForce);
        }
        return;
    }
    LockWheel(TW_REAR_RIGHT);
    LockWheel(TW_REAR_LEFT);
    if (fSpeed > PX_HANDBRAKE_SHOVE_SPEED) {
        // Fast, the front wheels roll on under the shove, with the motors they had.
        const float fShove =
            std::clamp(fSteer, -PX_HANDBRAKE_SHOVE_STEER, PX_HANDBRAKE_SHOVE_STEER);
        // Acts along the sphere's Z, its axle, so it shoves the front sideways. The direction
        // follows the sign of the steering, and a steer of 0 gives no shove.
        const DV vForce(0.0f, 0.0f, fShove * PX_HANDBRAKE_SHOVE_FORCE * fFrameTime);
        for (int i : {TW_FRONT_RIGHT, TW_FRONT_LEFT}) {
            // The front wheels may still be locked from a slower call with the handbrake on.
            m_pScene->SetWheelSpinLocked(m_pJoints[i], false);
            m_pScene->AddLocalForceAtLocalPos(m_pWheels[i], vForce, DV());
        }
        return;
    }
    LockWheel(TW_FRONT_RIGHT);
    LockWheel(TW_FRONT_LEFT);
}

// Pushes along the chassis's own X, its length. The handbrake cancels the push.
void EPhysXTruck::Push(float fForce) {
    if (m_pChassis && !m_bHandbrake) {
        m_pScene->AddLocalForce(m_pChassis, DV(fForce, 0.0f, 0.0f));
    }
}

void EPhysXTruck::IgnoreChassisPair(plat::PhysicsActor *pActor) {
    if (m_pChassis) {
        m_pScene->IgnorePair(pActor, m_pChassis);
    }
}

void EPhysXTruck::IgnoreWheelPairs(plat::PhysicsActor *pActor) {
    if (!m_pChassis) {
        return;
    }
    // Wheels that could not be made are passed over, so a partly built truck can be handled too.
    for (plat::PhysicsActor *pWheel : m_pWheels) {
        if (pWheel) {
            m_pScene->IgnorePair(pWheel, pActor);
        }
    }
}
