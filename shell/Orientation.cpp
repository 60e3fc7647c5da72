#include "shell/Orientation.h"

#include "platform/d3dx/Angle.h"

#include <cmath>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<EOrientation> &&
                  sizeof(EOrientation) == 29 * sizeof(float),
              "an orientation is copied as a plain block of floats");

namespace {

// The angle in [0, 2 pi) whose sine and cosine are in the given proportion; 0 when both are 0.
float GetFullAngle(float fSine, float fCosine) {
    if (fSine == 0.0f && fCosine == 0.0f) {
        return 0.0f;
    }
    const float fSigned = std::atan2(fSine, fCosine);
    const float fAngle = fSigned > 0.0f ? fSigned : fSigned + plat::TWO_PI;

    // A tiny negative angle rounds up to the full turn.
    return fAngle < plat::TWO_PI ? fAngle : 0.0f;
}

float GetYaw(const DV &vForward) {
    return GetFullAngle(vForward.x, vForward.z);
}

float GetPitch(const DV &vForward) {
    return GetFullAngle(-vForward.y, std::hypot(vForward.x, vForward.z));
}

} // namespace

EOrientation EOrientation::Zero() {
    return {{0.0f, 0.0f, 0.0f, 0.0f}, plat::Mat4::Zero(), DV(), DV(), DV()};
}

EOrientation &EOrientation::InitFromForward(const DV *pvForward) {
    // Built aside, as the argument may be one of this value's own axes.
    EOrientation orientation;
    orientation.SetForward(pvForward);
    return *this = orientation;
}

EOrientation &EOrientation::InitFromYawPitchRoll(float fYaw, float fPitch, float fRoll) {
    SetYawPitchRoll(fYaw, fPitch, fRoll);
    return *this;
}

void EOrientation::SetForward(const DV *pvForward) {
    SetForwardUp(pvForward, &plat::AXIS_Y);
}

void EOrientation::SetForwardUp(const DV *pvForward, const DV *pvUpHint) {
    if (!pvForward || !pvUpHint) {
        return;
    }

    const DV vForward = *pvForward;
    const DV vRight = Cross(*pvUpHint, vForward);
    m_vForward = Normalize(vForward);
    m_vRight = Normalize(vRight);
    m_vUp = Normalize(Cross(vForward, vRight));
    m_Matrix = {{m_vRight, 0.0f}, {m_vUp, 0.0f}, {m_vForward, 0.0f}, plat::Vec4()};

    // Without an up axis the matrix is no rotation, but what is turned by the quaternion (an effect
    // on level ground, say) should still point the right way.
    m_Quaternion = m_vUp == DV()
                       ? plat::QuatRotationYawPitchRoll(GetYaw(vForward), GetPitch(vForward), 0.0f)
                       : plat::QuatRotationMatrix(m_Matrix);
}

void EOrientation::SetQuaternion(const plat::Quat *pqRotation) {
    if (pqRotation) {
        m_Quaternion = *pqRotation;
        UpdateFromQuaternion();
    }
}

void EOrientation::SetYawPitchRoll(float fYaw, float fPitch, float fRoll) {
    m_Quaternion = plat::QuatRotationYawPitchRoll(fYaw, fPitch, fRoll);
    UpdateFromQuaternion();
}

void EOrientation::Multiply(const plat::Quat *pqRotation) {
    if (pqRotation) {
        m_Quaternion = m_Quaternion * *pqRotation;
        UpdateFromQuaternion();
    }
}

void EOrientation::RotateAxis(const DV *pvAxis, float fAngle) {
    if (pvAxis) {
        const plat::Quat qTurn = plat::QuatRotationAxis(*pvAxis, fAngle);
        Multiply(&qTurn);
    }
}

void EOrientation::SlerpTo(const plat::Quat *pqTarget, float fT) {
    if (pqTarget) {
        m_Quaternion = plat::QuatSlerp(m_Quaternion, *pqTarget, fT);
        UpdateFromQuaternion();
    }
}

void EOrientation::UpdateFromQuaternion() {
    m_Matrix = plat::MatrixRotationQuaternion(m_Quaternion);
    m_vRight = Normalize(m_Matrix.Row(0).Xyz());
    m_vUp = Normalize(m_Matrix.Row(1).Xyz());
    m_vForward = Normalize(m_Matrix.Row(2).Xyz());
}

void EOrientation::GetAngles(float *pfPitch, float *pfYaw, float *pfRoll) const {
    GetAnglesFromMatrix(&m_Matrix, pfPitch, pfYaw, pfRoll);
}

void GetAnglesFromMatrix(const plat::Mat4 *pMatrix, float *pfPitch, float *pfYaw, float *pfRoll) {
    if (!pMatrix || !pfPitch || !pfYaw || !pfRoll) {
        return;
    }

    const DV vForward = TransformAffine(plat::AXIS_Z, *pMatrix);
    const float fYaw = GetYaw(vForward);
    const float fPitch = GetPitch(vForward);

    // With yaw and pitch undone, only the roll is left in the up axis.
    const plat::Mat4 matUndo = plat::MatrixRotationY(-fYaw) * plat::MatrixRotationX(-fPitch);
    const DV vUp = TransformNormal(TransformAffine(plat::AXIS_Y, *pMatrix), matUndo);

    *pfPitch = fPitch;
    *pfYaw = fYaw;
    *pfRoll = GetFullAngle(-vUp.x, vUp.y);
}
