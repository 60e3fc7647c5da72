// Cooked-mesh cache files as a world mesh's actor reads them, and the actor made from them.
#include <cstdint>

#include "fuzz/support/FuzzFiles.h"
#include "physics/CookedMesh.h"
#include "platform/physics/PhysicsScene.h"

namespace {

// The source that the seed files were cooked from: a square whose shared corners come twice.
const DV SQUARE[6] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}, {10, 0, 10}, {0, 0, 10}};
const uint16_t SQUARE_FACES[6] = {0, 2, 1, 3, 5, 4};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static plat::PhysicsScene *s_pScene = [] {
        StartFuzzing();
        auto *pScene = new plat::PhysicsScene;
        pScene->Create(DV(0.0f, -24.0f, 0.0f));
        return pScene;
    }();

    const char *szPath = "!opt\\rigid_body_physics_parameters\\fuzz.bin";
    WriteInput(szPath, data, size);
    strCookedMesh mesh;
    if (!ReadCookedMesh(szPath, {SQUARE, SQUARE_FACES}, &mesh)) {
        return 0;
    }
    plat::PhysicsActor *pActor =
        s_pScene->CreateStaticMesh(mesh.vertices, mesh.triangles, {}, 0, 2);
    s_pScene->Step(1.0f / 60.0f);
    s_pScene->ReleaseActor(pActor);
    return 0;
}
