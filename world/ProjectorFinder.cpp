/*
 * Builds a closed convex volume of eight triangles from a position, an orientation, a range and an
 * opening angle, and tests axis-aligned boxes against it. Set stores the values and has
 * BuildVolume compute the triangles in world space, their outward normals and a bounding box.
 * IsObjectInFinder turns an object into a cube, drops it early if it misses that bounding box, and
 * leaves the exact answer to IsBoxInVolume. Until Set has succeeded once, no object is in the
 * finder.
 */
#include "world/ProjectorFinder.h"

#include <algorithm>
#include <cmath>

#include "shell/Geometry.h"
#include "world/Object.h"

namespace {

// The cap's point lies this far beyond the range, so the far corners are held with some room.
constexpr float CAP_FACTOR = 1.15f;

// Points on a face of the box count as inside.
bool IsInsideBox(const DV &vPoint, const DV &vMin, const DV &vMax) {
    return vPoint.x >= vMin.x && vPoint.y >= vMin.y && vPoint.z >= vMin.z && vPoint.x <= vMax.x &&
           vPoint.y <= vMax.y && vPoint.z <= vMax.z;
}

// Boxes that merely touch overlap, so the early test in IsObjectInFinder does not drop a box that
// only reaches the edge of the volume.
bool BoxesOverlap(const DV &vMinA, const DV &vMaxA, const DV &vMinB, const DV &vMaxB) {
    return !(vMaxA.x < vMinB.x || vMaxA.y < vMinB.y || vMaxA.z < vMinB.z || vMaxB.x < vMinA.x ||
             vMaxB.y < vMinA.y || vMaxB.z < vMinA.z);
}

// Corners 0-3 around the bottom face, 4-7 above them.
void GetBoxCorners(const DV &vMin, const DV &vMax, DV vCorners[BOX_CORNERS]) {
    vCorners[0] = DV(vMin.x, vMin.y, vMin.z);
    vCorners[1] = DV(vMax.x, vMin.y, vMin.z);
    vCorners[2] = DV(vMax.x, vMin.y, vMax.z);
    vCorners[3] = DV(vMin.x, vMin.y, vMax.z);
    for (int i = 0; i < 4; i++) {
        vCorners[i + 4] = DV(vCorners[i].x, vMax.y, vCorners[i].z);
    }
}

bool IsFinite(const DV &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void EProjectorFinder::Set(const DV *pvPos, const EOrientation *pOrientation, float fRange,
                           float fAngle) {
    // With a null pointer the volume of the last successful call stays in force.
    if (!pvPos || !pOrientation) {
        return;
    }
    m_bSet = true;
    m_vPosition = *pvPos;
    m_fRange = fRange;
    m_fAngle = fAngle;
    BuildVolume(*pOrientation);
}

void EProjectorFinder::BuildVolume(const EOrientation &orientation) {
    const DV &vForward = orientation.m_vForward;
    const DV &vRight = orientation.m_vRight;
    const DV &vUp = orientation.m_vUp;

    // The edges of the opening to the left and to the right, and the far square between them.
    const DV vLeft =
        plat::TransformNormal(vForward * m_fRange, plat::MatrixRotationAxis(vUp, -m_fAngle * 0.5f));
    const DV vRightEdge =
        plat::TransformNormal(vForward * m_fRange, plat::MatrixRotationAxis(vUp, m_fAngle * 0.5f));
    // Both edges are m_fRange long, so the far square lies nearer than the range. With range 100
    // and an angle of 90 degrees, its middle is about 70.7 ahead and fHalf is about 70.7, while
    // the cap's point is 115 ahead.
    const DV vMiddle = (vLeft + vRightEdge) * 0.5f;
    const float fHalf = plat::Length(vRightEdge - vLeft) * 0.5f;
    const DV vU = vUp * fHalf;
    const DV vS = vRight * fHalf;

    const DV vApex;
    const DV vA = vMiddle + vU + vS;
    const DV vB = vMiddle - vU - vS;
    const DV vC = vMiddle + vU - vS;
    const DV vD = vMiddle - vU + vS;
    const DV vCap = vForward * (m_fRange * CAP_FACTOR);
    const DV local[NUM_TRIANGLES][3] = {
        {vApex, vA, vC}, {vApex, vC, vB}, {vApex, vB, vD}, {vApex, vD, vA},
        {vCap, vC, vA},  {vCap, vB, vC},  {vCap, vD, vB},  {vCap, vA, vD},
    };

    // A point well inside tells which way each face looks out.
    const DV vInside = vForward * (m_fRange * 0.5f);
    // The bounds can start at the position because the apex is itself a corner of the volume.
    m_vBoundsMin = m_vBoundsMax = m_vPosition;
    for (int i = 0; i < NUM_TRIANGLES; i++) {
        for (int j = 0; j < 3; j++) {
            m_vTriangles[i][j] = local[i][j] + m_vPosition;
            m_vBoundsMin = plat::Minimize(m_vBoundsMin, m_vTriangles[i][j]);
            m_vBoundsMax = plat::Maximize(m_vBoundsMax, m_vTriangles[i][j]);
        }
        DV vNormal =
            plat::Normalize(plat::Cross(local[i][1] - local[i][0], local[i][2] - local[i][0]));
        // Turning the normal away from the inner point makes the result independent of the order
        // in which a triangle's corners are listed.
        if (plat::Dot(vNormal, vInside - local[i][0]) > 0.0f) {
            vNormal = vNormal * -1.0f;
        }
        m_vNormals[i] = vNormal;
    }
}

bool EProjectorFinder::GetObjectBounds(HOBJECT hObject, DV *pvMin, DV *pvMax) {
    if (!IsLive(hObject) || !hObject->Object || !IsFinite(hObject->m_vPosition) ||
        !std::isfinite(hObject->m_fRange)) {
        return false;
    }
    // A negative range would swap minimum and maximum; it becomes a box of no size at the object's
    // position.
    const float fRange = std::max(0.0f, hObject->m_fRange);
    const DV vHalf(fRange, fRange, fRange);
    *pvMin = hObject->m_vPosition - vHalf;
    *pvMax = hObject->m_vPosition + vHalf;
    return true;
}

bool EProjectorFinder::IsObjectInFinder(HOBJECT hObject, bool) const {
    if (!m_bSet || !IsLive(hObject) ||
        (hObject->m_Type != OT_MESH && hObject->m_Type != OT_SKINMESH)) {
        return false;
    }
    // TODO: a skinned mesh hidden behind visibility blockers, seen from the apex, is not held.
    DV vMin, vMax;
    if (!GetObjectBounds(hObject, &vMin, &vMax)) {
        return false;
    }
    return BoxesOverlap(vMin, vMax, m_vBoundsMin, m_vBoundsMax) && IsBoxInVolume(vMin, vMax);
}

bool EProjectorFinder::IsBoxInVolume(const DV &vMin, const DV &vMax) const {
    DV vCorners[BOX_CORNERS];
    GetBoxCorners(vMin, vMax, vCorners);
    const auto outside = [this](int iTriangle, const DV &vPoint) {
        // A point exactly on the plane is not outside, so a box that touches a face can still be
        // held.
        return plat::Dot(m_vNormals[iTriangle], vPoint - m_vTriangles[iTriangle][0]) > 0.0f;
    };

    // The volume is convex, so a corner that is outside none of the faces lies within it, and one
    // such corner settles the answer.
    for (const DV &vCorner : vCorners) {
        bool bInside = true;
        for (int i = 0; i < NUM_TRIANGLES && bInside; i++) {
            bInside = !outside(i, vCorner);
        }
        if (bInside) {
            return true;
        }
    }
    for (int i = 0; i < NUM_TRIANGLES; i++) {
        // If all eight corners are beyond the same face, the whole box is, and it cannot meet the
        // volume.
        if (std::ranges::all_of(vCorners, [&](const DV &vCorner) { return outside(i, vCorner); })) {
            return false;
        }
    }
    // Neither a corner inside nor a face that leaves the whole box out: a face or an edge may
    // still cross the box.
    for (const auto &triangle : m_vTriangles) {
        for (const DV &vPoint : triangle) {
            // This finds a volume that lies wholly inside a large box, where no box corner is in
            // the volume and no triangle need cross the box's surface.
            if (IsInsideBox(vPoint, vMin, vMax)) {
                return true;
            }
        }
        if (IntersectTriangleBox(&triangle[0], &triangle[1], &triangle[2], &vMin, &vMax,
                                 vCorners)) {
            return true;
        }
    }
    return false;
}
