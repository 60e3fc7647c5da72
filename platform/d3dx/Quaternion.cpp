#include "platform/d3dx/Quaternion.h"

#include "platform/d3dx/Matrix.h"

#include <cmath>

namespace plat {

namespace {

// Above this cosine the sine that a slerp divides by is too imprecise, and the arc all but
// straight.
constexpr float SLERP_MAX_COSINE = 0.999f;

Quat MakeQuat(const Vec3 &vImaginary, float fReal) {
    return {vImaginary.x, vImaginary.y, vImaginary.z, fReal};
}

} // namespace

Quat Quat::operator*(const Quat &qNext) const {
    const Vec3 vFirst(x, y, z);
    const Vec3 vNext(qNext.x, qNext.y, qNext.z);
    return MakeQuat(vFirst * qNext.w + vNext * w + Cross(vNext, vFirst),
                    w * qNext.w - Dot(vFirst, vNext));
}

Quat QuatRotationAxis(const Vec3 &vAxis, float fAngle) {
    const Vec3 vUnitAxis = Normalize(vAxis);
    if (vUnitAxis == Vec3()) {
        return {};
    }
    return MakeQuat(vUnitAxis * std::sin(0.5f * fAngle), std::cos(0.5f * fAngle));
}

Quat QuatRotationYawPitchRoll(float fYaw, float fPitch, float fRoll) {
    return QuatRotationAxis(AXIS_Z, fRoll) * QuatRotationAxis(AXIS_X, fPitch) *
           QuatRotationAxis(AXIS_Y, fYaw);
}

// The diagonal gives one component and the others are divided by it, so it has to be a large one:
// w while the trace is positive, else the largest of x, y and z.
Quat QuatRotationMatrix(const Mat4 &mat) {
    const auto &m = mat.m;

    const float fTrace = m[0][0] + m[1][1] + m[2][2];
    if (fTrace > 0.0f) {
        const float fFourW = 2.0f * std::sqrt(1.0f + fTrace);
        const Vec3 vSkew(m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0]);
        return MakeQuat(vSkew / fFourW, 0.25f * fFourW);
    }

    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;

    const float fFourLargest = 2.0f * std::sqrt(1.0f + m[i][i] - m[j][j] - m[k][k]);
    Vec3 vImaginary;
    vImaginary[i] = 0.25f * fFourLargest;
    vImaginary[j] = (m[i][j] + m[j][i]) / fFourLargest;
    vImaginary[k] = (m[i][k] + m[k][i]) / fFourLargest;
    return MakeQuat(vImaginary, (m[j][k] - m[k][j]) / fFourLargest);
}

Quat QuatSlerp(const Quat &qFrom, const Quat &qTo, float fT) {
    const float fDot = qFrom.x * qTo.x + qFrom.y * qTo.y + qFrom.z * qTo.z + qFrom.w * qTo.w;
    const float fCosine = std::fabs(fDot);

    float fFrom = 1.0f - fT;
    float fTo = fT;
    if (fCosine < SLERP_MAX_COSINE) {
        const float fArc = std::acos(fCosine);
        const float fSine = std::sin(fArc);
        fFrom = std::sin(fFrom * fArc) / fSine;
        fTo = std::sin(fTo * fArc) / fSine;
    }
    if (fDot < 0.0f) {
        fTo = -fTo;
    }

    return {qFrom.x * fFrom + qTo.x * fTo, qFrom.y * fFrom + qTo.y * fTo,
            qFrom.z * fFrom + qTo.z * fTo, qFrom.w * fFrom + qTo.w * fTo};
}

} // namespace plat
