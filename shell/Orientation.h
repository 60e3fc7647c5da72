// shell/Orientation.h: a rotation kept as a quaternion, a matrix and three axes at once
#pragma once

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Quaternion.h"
#include "shell/DV.h"

// Every operation brings the three forms back into step, so readers take whichever suits them.
// Angles are radians. An operation given a null pointer does nothing. The default is the identity;
// assign EOrientation() to reset.
class EOrientation {
public:
    // Every float 0, as in a cleared record. It is safe to use: whatever is composed with it stays
    // the zero quaternion, whose matrix is the identity.
    static EOrientation Zero();

    EOrientation &InitFromForward(const DV *pvForward); // the identity for null
    EOrientation &InitFromYawPitchRoll(float fYaw, float fPitch, float fRoll);

    // These two leave the matrix's corner element 0. A direction along the up hint (+Y for
    // SetForward) leaves right and up zero; the quaternion still turns +Z into that direction.
    void SetForward(const DV *pvForward);
    void SetForwardUp(const DV *pvForward, const DV *pvUpHint);

    void SetQuaternion(const plat::Quat *pqRotation);
    void SetYawPitchRoll(float fYaw, float fPitch, float fRoll); // roll first, yaw last

    // These two turn in world space, after the present rotation.
    void Multiply(const plat::Quat *pqRotation);
    void RotateAxis(const DV *pvAxis, float fAngle);

    void SlerpTo(const plat::Quat *pqTarget, float fT);

    // To be called after writing m_Quaternion directly.
    void UpdateFromQuaternion();

    // Each angle is in [0, 2 pi). Mind the order, which is not that of SetYawPitchRoll.
    void GetAngles(float *pfPitch, float *pfYaw, float *pfRoll) const;

    plat::Quat m_Quaternion; // never renormalised
    plat::Mat4 m_Matrix;     // rows: right, up, forward
    DV m_vForward = plat::AXIS_Z;
    DV m_vRight = plat::AXIS_X;
    DV m_vUp = plat::AXIS_Y;
};

// EOrientation::GetAngles for any matrix. The axes are transformed as points, so a translation in
// the matrix changes the result.
void GetAnglesFromMatrix(const plat::Mat4 *pMatrix, float *pfPitch, float *pfYaw, float *pfRoll);
