// shell/Geometry.h: stateless tests between points, segments, spheres, triangles and boxes
#pragma once

#include "platform/d3dx/Matrix.h"
#include "shell/DV.h"

// A segment runs from A (parameter 0) to B (parameter 1). Inputs must not be null unless a routine
// says so.

// A box given by its corners has 0-3 in order around one face and 4-7 around the opposite one, with
// corner i joined to corner i + 4.
constexpr int BOX_CORNERS = 8;

// For the one test that needs more precision than a DV has.
struct DVDouble {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// No division by w. pvOut may be pvPoint; it is returned.
DV *TransformPoint(DV *pvOut, const DV *pvPoint, const plat::Mat4 *pMatrix);

// Some perpendicular vector, not normalised; zero for a zero vector. Returns pvOut.
DV *MakePerpendicular(DV *pvOut, const DV *pvVector);

// The rotation that turns pvFrom toward pvTo; each output may be null. The axis is not normalised.
// For vectors that are nearly parallel, opposite or very short it is just some perpendicular of
// pvFrom.
void GetRotationBetweenVectors(const DV *pvFrom, const DV *pvTo, plat::Mat4 *pMatrix, DV *pvAxis,
                               float *pfAngle);

// The angle from +Z to a horizontal unit direction, in [-pi, pi] and positive toward +X; 0 for
// null.
float GetHeadingAngle(const DV *pvDirection);

// pfS and pfT, which may be null, receive the parameters of the closest points on A and on B.
float GetSegmentsDistanceSq(const DV *pvA0, const DV *pvA1, const DV *pvB0, const DV *pvB1,
                            float *pfS, float *pfT);

// A point exactly at the radius is near.
bool IsPointNearSegment(const DV *pvA, const DV *pvB, const DV *pvPoint, float fRadius);

// True where the segment first passes through the surface: one that starts inside reports its exit,
// one that is tangent or wholly inside nothing. pfT is written only on true.
bool IntersectSegmentSphere(const DV *pvA, const DV *pvB, const DV *pvCentre, float fRadius,
                            float *pfT);

// Edges and corners are hit, from either side. An end lying on the triangle's plane is no crossing,
// and a triangle with legs under about 0.1 is never hit.
bool IntersectSegmentTriangle(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                              const DV *pvV2);

// With the normal known, the triangle may be of any size.
bool IntersectSegmentTriangleNormal(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                                    const DV *pvV2, const DV *pvNormal);

// These two write their outputs whenever the plane is crossed, even beside the triangle.
bool IntersectSegmentTrianglePoint(const DV *pvA, const DV *pvB, const DV *pvV0, const DV *pvV1,
                                   const DV *pvV2, DV *pvHit, float *pfT);
bool IntersectSegmentTriangleDouble(const DVDouble *pvA, const DVDouble *pvB, const DVDouble *pvV0,
                                    const DVDouble *pvV1, const DVDouble *pvV2, DVDouble *pvHit,
                                    double *pdT);

// Boxes are solid and include their boundary.
bool IntersectSegmentAABB(const DV *pvA, const DV *pvB, const DV *pvMin, const DV *pvMax);

// pvMin, pvMax and vCorners describe the same axis-aligned box.
bool IntersectTriangleBox(const DV *pvV0, const DV *pvV1, const DV *pvV2, const DV *pvMin,
                          const DV *pvMax, const DV vCorners[BOX_CORNERS]);

// The box may be turned any way and may be flat; one shrunk to a line or a point is never hit.
bool IntersectSegmentBox(const DV *pvA, const DV *pvB, const DV vCorners[BOX_CORNERS]);
bool IntersectBoxes(const DV vCornersP[BOX_CORNERS], const DV vCornersQ[BOX_CORNERS]);
