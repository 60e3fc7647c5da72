/*
 * Builds a cube's corners and triangles by hand and registers them with g_CollisionMgr as the
 * mesh's record.
 */
#include "tests/support/CollisionBox.h"

#include "physics/CollisionMgr.h"

bool GiveCubeRecord(HOBJECT hMesh, float fHalfSize) {
    const float h = fHalfSize;
    // Corners 0 and 6 are the lowest and highest, so they also serve as the record's bounds.
    const DV corners[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                           {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Two triangles for each of six sides: 6 * 2 * 3 = 36 indices.
    static const uint16_t FACES[36] = {0, 1, 2, 2, 3, 0, 5, 4, 7, 7, 6, 5, 4, 0, 3, 3, 7, 4,
                                       1, 5, 6, 6, 2, 1, 3, 2, 6, 6, 7, 3, 4, 5, 1, 1, 0, 4};
    if (!g_CollisionMgr.AddObjectFrom(hMesh, {corners, FACES, {}, {}, corners[0], corners[6]})) {
        return false;
    }
    g_CollisionMgr.UpdateObject(hMesh);
    return true;
}
