/*
 * Tests whether segments, triangles, spheres and boxes meet, and computes distances,
 * perpendiculars and rotations. The triangle tests work in two steps: CrossPlane finds where the
 * segment passes through the plane, and IsInTriangle decides whether that point lies inside. The
 * box tests build on them, with cheap rejections first and the triangles of the faces last. Boxes
 * given by corners must follow the numbering of BOX_EDGES. Nothing is kept between calls, and hit
 * points and parameters mean something only when a test returns true.
 */
#include "shell/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits of GetRotationBetweenVectors.
constexpr float MIN_DIRECTION_LENGTH = 0.001f;
constexpr float MIN_AXIS_LENGTH = 0.01f;
constexpr float MIN_DIRECTION_DIFFERENCE = 0.1f;

constexpr float MIN_SEGMENT_LENGTH_SQ = 0.001f;  // a shorter segment counts as a point
constexpr float MIN_SKEW_DETERMINANT = 0.00001f; // below it two segments count as parallel

// Limits of the triangle tests. The approach is how far a segment runs along the normal.
constexpr double MIN_NORMAL_COMPONENT = 0.01;
constexpr float MIN_APPROACH = 0.0001f;
constexpr double MIN_APPROACH_DOUBLE = 1e-8;

// Corners 0 to 3 go round one face and 4 to 7 round the opposite one, with corner i + 4 across
// from corner i. The triangles and neighbours below rely on this numbering.
constexpr int BOX_EDGES[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Two triangles for each face. Their winding does not matter, since CrossPlane accepts a crossing
// from either side.
constexpr int BOX_TRIANGLES[12][3] = {{0, 1, 2}, {2, 3, 0}, {5, 4, 7}, {7, 6, 5},
                                      {4, 0, 3}, {3, 7, 4}, {1, 5, 6}, {6, 2, 1},
                                      {3, 2, 6}, {6, 7, 3}, {4, 5, 1}, {1, 0, 4}};
constexpr int NEIGHBOURS_OF_CORNER_0[3] = {4, 1, 3};

// What the triangle test needs of a vector, so that one template serves both precisions.
DVDouble operator+(const DVDouble &vA, const DVDouble &vB) {
    return {vA.x + vB.x, vA.y + vB.y, vA.z + vB.z};
}

DVDouble operator-(const DVDouble &vA, const DVDouble &vB) {
    return {vA.x - vB.x, vA.y - vB.y, vA.z - vB.z};
}

DVDouble operator*(const DVDouble &v, double dScale) {
    return {v.x * dScale, v.y * dScale, v.z * dScale};
}

double Dot(const DVDouble &vA, const DVDouble &vB) {
    return vA.x * vB.x + vA.y * vB.y + vA.z * vB.z;
}

DVDouble Cross(const DVDouble &vA, const DVDouble &vB) {
    return {vA.y * vB.z - vA.z * vB.y, vA.z * vB.x - vA.x * vB.z, vA.x * vB.y - vA.y * vB.x};
}

// False for NaN, which makes it a miss in every test.
template <typename Real>
bool IsInUnitRange(Real fValue) {
    return fValue >= 0 && fValue <= 1;
}

// Rounding can carry the dot product of two unit vectors past 1.
float ClampedAcos(float fCosine) {
    return std::acos(std::clamp(fCosine, -1.0f, 1.0f));
}

DV NormalizeOr(const DV &v, const DV &vFallback) {
    return Length(v) > MIN_DIRECTION_LENGTH ? Normalize(v) : vFallback;
}

// The parameter of the segment's point closest to vPoint; fIfEmpty when it has no length.
float GetClosestParameter(const DV &vStart, const DV &vDelta, const DV &vPoint, float fIfEmpty) {
    const float fLengthSq = LengthSq(vDelta);
    // Guards the division below. Only an exact zero is caught, so callers with very short segments
    // set their own limit first.
    if (fLengthSq == 0.0f) {
        return fIfEmpty;
    }
    return std::clamp(Dot(vPoint - vStart, vDelta) / fLengthSq, 0.0f, 1.0f);
}

template <typename Vector, typename Real>
bool CrossPlane(const Vector &vA, const Vector &vB, const Vector &vOnPlane, const Vector &vNormal,
                Real fMinApproach, Vector *pvHit, Real *pfT) {
    const Real fSideA = Dot(vNormal, vA - vOnPlane);
    const Real fSideB = Dot(vNormal, vB - vOnPlane);
    // The ends must lie strictly on opposite sides. A segment that only touches the plane with one
    // end, or lies in it, is a miss.
    if (!(fSideA < 0 && fSideB > 0) && !(fSideA > 0 && fSideB < 0)) {
        return false;
    }

    const Vector vDelta = vB - vA;
    // Equals fSideB - fSideA. With sides -1 and 3 the approach is 4 and the parameter 1 / 4 =
    // 0.25. It grows with the length of the normal, which need not be 1, so the limit does not
    // measure a pure distance.
    const Real fApproach = Dot(vNormal, vDelta);
    if (std::abs(fApproach) < fMinApproach) {
        return false;
    }

    *pfT = -fSideA / fApproach;
    if (!IsInUnitRange(*pfT)) {
        return false;
    }
    *pvHit = vA + vDelta * *pfT;
    return true;
}

// By barycentric coordinates. The point and both edges are measured from the same corner.
template <typename Vector>
bool IsInTriangle(const Vector &vPoint, const Vector &vEdge1, const Vector &vEdge2) {
    const auto fUU = Dot(vEdge1, vEdge1);
    const auto fUV = Dot(vEdge1, vEdge2);
    const auto fVV = Dot(vEdge2, vEdge2);
    // Zero when the edges are parallel or one has no length; there is no inside then, and the
    // divisions below would fail.
    const auto fDenominator = fUV * fUV - fUU * fVV;
    if (fDenominator == 0) {
        return false;
    }

    const auto fWU = Dot(vPoint, vEdge1);
    const auto fWV = Dot(vPoint, vEdge2);
    // Solves point = fS * edge1 + fQ * edge2. For edges (2,0,0) and (0,2,0) and the point
    // (1,0.5,0) the denominator is -16, fS = -8 / -16 = 0.5 and fQ = -4 / -16 = 0.25. The sum 0.75
    // is at most 1, so the point is inside; the border counts as inside too.
    const auto fS = (fUV * fWV - fVV * fWU) / fDenominator;
    const auto fQ = (fUV * fWU - fUU * fWV) / fDenominator;
    return fS >= 0 && fQ >= 0 && fS + fQ <= 1;
}

template <typename Vector, typename Real>
bool CrossTriangle(const Vector &vA, const Vector &vB, const Vector &vV0, const Vector &vV1,
                   const Vector &vV2, Real fMinApproach, Vector *pvHit, Real *pfT) {
    const Vector vEdge1 = vV1 - vV0;
    const Vector vEdge2 = vV2 - vV0;
    const Vector vNormal = Cross(vEdge1, vEdge2);
    // The normal is not normalized: its length is twice the area of the triangle, so this drops
    // tiny and degenerate triangles. One with legs of 0.05 along two axes has a largest component
    // of 0.0025 and is never hit.
    const Real fLargest = std::max({std::abs(vNormal.x), std::abs(vNormal.y), std::abs(vNormal.z)});
    if (fLargest < static_cast<Real>(MIN_NORMAL_COMPONENT)) {
        return false;
    }
    return CrossPlane(vA, vB, vV0, vNormal, fMinApproach, pvHit, pfT) &&
           IsInTriangle(*pvHit - vV0, vEdge1, vEdge2);
}

bool IsWithinOnAxis(const DV &vPoint, const DV &vMin, const DV &vMax, int iAxis) {
    return vPoint[iAxis] >= vMin[iAxis] && vPoint[iAxis] <= vMax[iAxis];
}

bool IsInAABB(const DV &vPoint, const DV &vMin, const DV &vMax) {
    return IsWithinOnAxis(vPoint, vMin, vMax, 0) && IsWithinOnAxis(vPoint, vMin, vMax, 1) &&
           IsWithinOnAxis(vPoint, vMin, vMax, 2);
}

// Whether the segment crosses one of the two faces that are square to an axis.
bool CrossesAABBFaces(const DV &vA, const DV &vDelta, const DV &vMin, const DV &vMax, int iAxis) {
    // A segment that runs parallel to these two faces cannot cross them, and the division below
    // needs a non-zero delta. The faces of the other axes are left to their own calls.
    if (vDelta[iAxis] == 0.0f) {
        return false;
    }
    for (const float fPlane : {vMin[iAxis], vMax[iAxis]}) {
        const float fT = (fPlane - vA[iAxis]) / vDelta[iAxis];
        const DV vHit = vA + vDelta * fT;
        if (IsInUnitRange(fT) && IsWithinOnAxis(vHit, vMin, vMax, (iAxis + 1) % 3) &&
            IsWithinOnAxis(vHit, vMin, vMax, (iAxis + 2) % 3)) {
            return true;
        }
    }
    return false;
}

// The outward normals of the three faces that meet in corner 0; false for a line or a point.
bool GetBoxNormals(const DV vCorners[BOX_CORNERS], DV vNormals[3]) {
    for (int i = 0; i < 3; i++) {
        // An edge of a right-angled box is perpendicular to the face at its end, so the edges
        // leading to corner 0 serve as normals. They keep the length of the edges, which is enough
        // where only the sign of a dot product counts.
        vNormals[i] = vCorners[0] - vCorners[NEIGHBOURS_OF_CORNER_0[i]];
    }

    // A flat box has no edge across itself. Its two faces coincide, so either sign will do.
    for (int i = 0; i < 3; i++) {
        if (vNormals[i] == DV()) {
            // Needs the other two edges. If one of them is zero as well, the cross product is zero
            // again and the box is refused as a line or a point.
            vNormals[i] = Cross(vNormals[(i + 1) % 3], vNormals[(i + 2) % 3]);
        }
        if (vNormals[i] == DV()) {
            return false;
        }
    }
    return true;
}

// One bit for each face of the box that the point lies outside of; 0 for a point in the box.
unsigned GetOutsideFaces(const DV &vPoint, const DV vCorners[BOX_CORNERS], const DV vNormals[3]) {
    unsigned uFaces = 0;
    for (int i = 0; i < 3; i++) {
        const bool bBefore = Dot(vNormals[i], vPoint - vCorners[0]) > 0.0f;
        const bool bBehind = Dot(vNormals[i], vPoint - vCorners[NEIGHBOURS_OF_CORNER_0[i]]) < 0.0f;
        // Each normal takes two bits: 1 for beyond the face at corner 0, 2 for beyond the opposite
        // face. The first normal ends up highest, so a point that is only beyond its corner 0 face
        // gives 1 << 4 = 16.
        uFaces = (uFaces << 2) | (bBefore ? 1u : 0u) | (bBehind ? 2u : 0u);
    }
    return uFaces;
}

bool AnyEdgeMeetsBox(const DV vEdgeCorners[BOX_CORNERS], const DV vBoxCorners[BOX_CORNERS]) {
    return std::ranges::any_of(BOX_EDGES, [&](const auto &edge) {
        return IntersectSegmentBox(&vEdgeCorners[edge[0]], &vEdgeCorners[edge[1]], vBoxCorners);
    });
}

} // namespace

DV *TransformPoint(DV *pvOut, const DV *pvPoint, const plat::Mat4 *pMatrix) {
    *pvOut = TransformAffine(*pvPoint, *pMatrix);
    return pvOut;
}

DV *MakePerpendicular(DV *pvOut, const DV *pvVector) {
    // Copied first, so pvOut may be the same vector as pvVector.
    const DV v = *pvVector;
    int iLargest = 0;
    for (int iAxis = 1; iAxis < 3; iAxis++) {
        if (std::fabs(v[iAxis]) >= std::fabs(v[iLargest])) {
            iLargest = iAxis;
        }
    }

    const float fLength = Length(v);
    *pvOut = DV(fLength, fLength, fLength);
    if (fLength > 0.0f) {
        // Two components are set to the length and the largest one is solved so that the dot
        // product is zero; dividing by the largest keeps the result bounded. For (1,2,2) the
        // length is 3 and the last component is -(3 * 1 + 3 * 2) / 2 = -4.5, and (3,3,-4.5) gives
        // 3 + 6 - 9 = 0. A zero vector gives a zero vector.
        const float fOthers = fLength * v[(iLargest + 1) % 3] + fLength * v[(iLargest + 2) % 3];
        (*pvOut)[iLargest] = -fOthers / v[iLargest];
    }
    return pvOut;
}

void GetRotationBetweenVectors(const DV *pvFrom, const DV *pvTo, plat::Mat4 *pMatrix, DV *pvAxis,
                               float *pfAngle) {
    const DV vFrom = NormalizeOr(*pvFrom, plat::AXIS_X);
    const DV vTo = NormalizeOr(*pvTo, plat::AXIS_Z);
    const float fAngle = ClampedAcos(Dot(vFrom, vTo));

    // Opposite directions have a cross product of zero although the angle is half a turn; a
    // perpendicular of vFrom is a valid axis for that. The axis that is handed back is not of unit
    // length.
    DV vAxis = Cross(*pvFrom, *pvTo);
    if (Length(vAxis) < MIN_AXIS_LENGTH || Distance(vFrom, vTo) < MIN_DIRECTION_DIFFERENCE) {
        MakePerpendicular(&vAxis, &vFrom);
    }

    if (pMatrix) {
        *pMatrix = plat::MatrixRotationAxis(vAxis, fAngle);
    }
    if (pvAxis) {
        *pvAxis = vAxis;
    }
    if (pfAngle) {
        *pfAngle = fAngle;
    }
}

float GetHeadingAngle(const DV *pvDirection) {
    if (!pvDirection) {
        return 0.0f;
    }
    // Takes z as the cosine, so it expects a unit direction in the XZ plane. (0,0,1) gives 0,
    // (1,0,0) gives a quarter turn, and the sign of x turns (-1,0,0) into minus a quarter turn.
    const float fAngle = ClampedAcos(pvDirection->z);
    return pvDirection->x < 0.0f ? -fAngle : fAngle;
}

float GetSegmentsDistanceSq(const DV *pvA0, const DV *pvA1, const DV *pvB0, const DV *pvB1,
                            float *pfS, float *pfT) {
    const DV vDeltaA = *pvA1 - *pvA0;
    const DV vDeltaB = *pvB1 - *pvB0;

    // Start where the two lines come closest; parallel ones have no such place, so opposite B0.
    const DV vAcross = Cross(vDeltaA, vDeltaB);
    const float fDeterminant = LengthSq(vAcross);
    float fS = fDeterminant < MIN_SKEW_DETERMINANT
                   ? GetClosestParameter(*pvA0, vDeltaA, *pvB0, 1.0f)
                   : Dot(Cross(*pvB0 - *pvA0, vDeltaB), vAcross) / fDeterminant;
    // The lines may come closest outside the segment. For A from (0,0,0) to (10,0,0) and B from
    // (12,5,0) to (12,1,0) fS is 1.2 and is cut to 1. Then fT comes out as 1.25 and is cut to 1,
    // and the squared distance from (10,0,0) to (12,1,0) is 5.
    fS = std::clamp(fS, 0.0f, 1.0f);

    // Clamping one parameter moves the best value of the other; once each way settles both.
    const float fT = GetClosestParameter(*pvB0, vDeltaB, *pvA0 + vDeltaA * fS, 0.0f);
    const DV vOnB = *pvB0 + vDeltaB * fT;
    // If A is a single point, fS is kept as it is.
    fS = GetClosestParameter(*pvA0, vDeltaA, vOnB, fS);

    if (pfS) {
        *pfS = fS;
    }
    if (pfT) {
        *pfT = fT;
    }
    return DistanceSq(*pvA0 + vDeltaA * fS, vOnB);
}

bool IsPointNearSegment(const DV *pvA, const DV *pvB, const DV *pvPoint, float fRadius) {
    const DV vDelta = *pvB - *pvA;
    const float fT = LengthSq(vDelta) < MIN_SEGMENT_LENGTH_SQ
                         ? 0.0f
                         : GetClosestParameter(*pvA, vDelta, *pvPoint, 0.0f);

    // B itself, since A + (B - A) may be off by a rounding step.
    const DV vClosest = fT < 1.0f ? *pvA + vDelta * fT : *pvB;
    return DistanceSq(vClosest, *pvPoint) <= fRadius * fRadius;
}

bool IntersectSegmentSphere(const DV *pvA, const DV *pvB, const DV *pvCentre, float fRadius,
                            float *pfT) {
    // Measured from the centre, or a small sphere far from the origin is lost in rounding.
    const DV vStart = *pvA - *pvCentre;
    const DV vDelta = *pvB - *pvA;

    const float fSquare = LengthSq(vDelta);
    const float fLinear = 2.0f * Dot(vDelta, vStart);
    const float fConstant = LengthSq(vStart) - fRadius * fRadius;
    const float fDiscriminant = fLinear * fLinear - 4.0f * fSquare * fConstant;
    // A segment whose line only grazes the sphere counts as a miss.
    if (fDiscriminant <= 0.0f || fSquare == 0.0f) {
        return false;
    }

    const float fRoot = std::sqrt(fDiscriminant);
    const float fEntry = (-fLinear - fRoot) / (2.0f * fSquare);
    const float fExit = (-fLinear + fRoot) / (2.0f * fSquare);
    // The first crossing with the surface wins; from a start inside the sphere it is the way out.
    // A segment that lies wholly inside has its exit beyond 1 and is a miss. From -2 to 2 on an
    // axis through a unit sphere the entry is (16 - 8) / 32 = 0.25.
    const float fT = fEntry >= 0.0f ? fEntry : fExit;
    if (!IsInUnitRange(fT)) {
        return false;
    }
    *pfT = fT;
    return true;
}

bool IntersectSegmentTriangle(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                              const DV *pvV2) {
    DV vHit;
    float fT = 0.0f;
    return IntersectSegmentTrianglePoint(pvA, pvB, pvV0, pvV1, pvV2, &vHit, &fT);
}

bool IntersectSegmentTriangleNormal(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                                    const DV *pvV2, const DV *pvNormal) {
    DV vHit;
    float fT = 0.0f;
    // The caller's normal saves the cross product and skips the limit on small triangles. Its
    // length scales the approach that is compared with MIN_APPROACH.
    return CrossPlane(*pvA, *pvB, *pvV0, *pvNormal, MIN_APPROACH, &vHit, &fT) &&
           IsInTriangle(vHit - *pvV0, *pvV1 - *pvV0, *pvV2 - *pvV0);
}

bool IntersectSegmentTrianglePoint(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                                   const DV *pvV2, DV *pvHit, float *pfT) {
    return CrossTriangle(*pvA, *pvB, *pvV0, *pvV1, *pvV2, MIN_APPROACH, pvHit, pfT);
}

bool IntersectSegmentTriangleDouble(const DVDouble *pvA, const DVDouble *pvB, const DVDouble *pvV0,
                                    const DVDouble *pvV1, const DVDouble *pvV2, DVDouble *pvHit,
                                    double *pdT) {
    return CrossTriangle(*pvA, *pvB, *pvV0, *pvV1, *pvV2, MIN_APPROACH_DOUBLE, pvHit, pdT);
}

bool IntersectSegmentAABB(const DV *pvA, const DV *pvB, const DV *pvMin, const DV *pvMax) {
    // With an end inside the box there may be no face to cross, so this is tested first. The face
    // tests then find segments that pass right through.
    if (IsInAABB(*pvA, *pvMin, *pvMax) || IsInAABB(*pvB, *pvMin, *pvMax)) {
        return true;
    }
    const DV vDelta = *pvB - *pvA;
    return CrossesAABBFaces(*pvA, vDelta, *pvMin, *pvMax, 0) ||
           CrossesAABBFaces(*pvA, vDelta, *pvMin, *pvMax, 1) ||
           CrossesAABBFaces(*pvA, vDelta, *pvMin, *pvMax, 2);
}

bool IntersectTriangleBox(const DV *pvV0, const DV *pvV1, const DV *pvV2, const DV *pvMin,
                          const DV *pvMax, const DV vCorners[BOX_CORNERS]) {
    // The corners must describe the same box as the minimum and maximum. This part finds triangles
    // that reach into the box with an edge or a corner.
    if (IntersectSegmentAABB(pvV0, pvV1, pvMin, pvMax) ||
        IntersectSegmentAABB(pvV1, pvV2, pvMin, pvMax) ||
        IntersectSegmentAABB(pvV2, pvV0, pvMin, pvMax)) {
        return true;
    }
    // A large triangle can cut through the box while its own edges stay outside; then an edge of
    // the box pierces it.
    return std::ranges::any_of(BOX_EDGES, [&](const auto &edge) {
        return IntersectSegmentTriangle(&vCorners[edge[0]], &vCorners[edge[1]], pvV0, pvV1, pvV2);
    });
}

bool IntersectSegmentBox(const DV *pvA, const DV *pvB, const DV vCorners[BOX_CORNERS]) {
    DV vNormals[3];
    if (!GetBoxNormals(vCorners, vNormals)) {
        return false;
    }

    const unsigned uOutsideA = GetOutsideFaces(*pvA, vCorners, vNormals);
    const unsigned uOutsideB = GetOutsideFaces(*pvB, vCorners, vNormals);
    // Both ends lie beyond the same face, so nothing between them can reach the box.
    if ((uOutsideA & uOutsideB) != 0) {
        return false;
    }
    if (uOutsideA == 0 || uOutsideB == 0) {
        return true;
    }

    // The ends are beyond different faces, which is not yet a hit: the segment may still pass by a
    // corner. Only crossing a face decides.
    return std::ranges::any_of(BOX_TRIANGLES, [&](const auto &triangle) {
        return IntersectSegmentTriangle(pvA, pvB, &vCorners[triangle[0]], &vCorners[triangle[1]],
                                        &vCorners[triangle[2]]);
    });
}

bool IntersectBoxes(const DV vCornersP[BOX_CORNERS], const DV vCornersQ[BOX_CORNERS]) {
    // Both directions are needed. When P lies wholly inside Q, no edge of Q meets P, but the edges
    // of P have their ends in Q.
    return AnyEdgeMeetsBox(vCornersQ, vCornersP) || AnyEdgeMeetsBox(vCornersP, vCornersQ);
}
