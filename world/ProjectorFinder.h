// world/ProjectorFinder.h: a view volume, and which objects' boxes it holds
#pragma once

#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

// A pyramid from its apex along the orientation's forward, with a square opening of the full angle
// and a low cap at its far end. The camera keeps one to tell which objects it can see.
class EProjectorFinder {
public:
    static constexpr int NUM_TRIANGLES = 8;

    EProjectorFinder() = default;
    EProjectorFinder(const DV *pvPos, const EOrientation *pOrientation, float fRange,
                     float fAngle) {
        Set(pvPos, pOrientation, fRange, fAngle);
    }

    // Ignored when a pointer is null.
    void Set(const DV *pvPos, const EOrientation *pOrientation, float fRange, float fAngle);

    // Meshes and skinned meshes only: false for other types and for objects without a render
    // object. Precise or not, the object's box is tested against the whole volume.
    bool IsObjectInFinder(HOBJECT hObject, bool bPrecise) const;
    bool IsBoxInVolume(const DV &vMin, const DV &vMax) const;

    bool IsSet() const { return m_bSet; }
    const DV &GetPosition() const { return m_vPosition; }

    // The box that the object takes up in the world. Until meshes keep their own world box, a
    // cube around the object as large as its range, the radius of everything it draws.
    static bool GetObjectBounds(HOBJECT hObject, DV *pvMin, DV *pvMax);

private:
    void BuildVolume(const EOrientation &orientation);

    bool m_bSet = false;
    DV m_vPosition;
    float m_fRange = 0.0f;
    float m_fAngle = 0.0f;
    DV m_vTriangles[NUM_TRIANGLES][3]; // in the world
    DV m_vNormals[NUM_TRIANGLES];      // out of the volume
    DV m_vBoundsMin;
    DV m_vBoundsMax;
};
