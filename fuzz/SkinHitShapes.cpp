// Reads the input as a model's "collisions.txt" and as its "physics.txt", then places the spheres
// and cylinders on a few nodes and meets them with segments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "characters/SkinMeshCollision.h"
#include "fuzz/support/FuzzFiles.h"

namespace {

// Turns a parsed description into hit shapes, updates them and intersects them with segments. The
// entry point does this twice with the same text, once for each of the two readers, freeing the
// description in between.
void Exercise(const strCollisionDesc &desc, const strSkinMeshNode *pNode) {
    strSkinMeshHitShapes shapes;
    for (int i = 0; i < desc.iNumCollisionElements; i++) {
        const strCollisionElement &element = desc.elements[i];
        // The kind decides which type pShape is cast to; elements of other kinds are skipped.
        if (element.kind == COLLISION_SPHERE) {
            const auto *pShape = static_cast<const strCollisionSphere *>(element.pShape);
            shapes.spheres.push_back({{}, pShape->dRadius, {}, {}, pNode, pShape});
        } else if (element.kind == COLLISION_CYLINDER) {
            const auto *pShape = static_cast<const strCollisionCylinder *>(element.pShape);
            // A cylinder takes pNode and the node after it, so callers must pass an array of at
            // least two.
            shapes.cylinders.push_back(
                {{}, {}, pShape->dThickness, {}, {}, pNode, pNode + 1, pShape});
        }
    }
    DV vMin, vMax;
    g_SkinMeshCollision.Update(&shapes, DV(1, 2, 3), &vMin, &vMax);
    // The first segment starts and ends at the origin, which tries the zero-length case.
    for (const DV &vEnd : {DV(0, 0, 0), DV(5, 5, 5), DV(-3, 1, 0)}) {
        strSkinnedHit hit;
        g_SkinMeshCollision.IntersectSegment(&shapes, DV(0, 0, 0), vEnd, &hit);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    strSkinMeshNode nodes[2];
    nodes[1].mWorld = plat::MatrixTranslation({0, 1, 0});
    const std::string sText(reinterpret_cast<const char *>(pData), uSize);
    strCollisionDesc desc;
    g_SkinMeshCollision.ReadCollisionLines(sText, "collisions.txt", &desc);
    Exercise(desc, nodes);
    // The hit shapes keep pointers into desc, but they are local to Exercise and gone by now.
    // Freeing here lets the second read reuse desc.
    g_SkinMeshCollision.FreeDescription(&desc);
    g_SkinMeshCollision.ReadPhysicsLines(sText, "physics.txt", &desc);
    Exercise(desc, nodes);
    g_SkinMeshCollision.FreeDescription(&desc);
    RemoveLogs();
    return 0;
}
