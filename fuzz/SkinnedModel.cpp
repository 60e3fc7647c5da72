// A skinned model's ".x" file loaded as a character is: its frames, skin and mesh built, an
// animation of some of its bones played, and its bones placed.
#include <cstddef>
#include <cstdint>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "fuzz/support/FuzzFiles.h"
#include "tools/demo_assets/AnimationWriter.h"

namespace {

constexpr const char *MODEL = "models\\fuzz\\fuzz.x";

// Moves bones by the names the seeds use.
bool WriteAnimation() {
    strBinaAnimation animation;
    for (const char *szBone : {"Hips", "Spine", "Bone1", "mewa_head"}) {
        animation.tracks.push_back({szBone, {0, 15}, {{}, {0, 1, 0}}, {0}, {{}}, {}, {}});
    }
    const std::string sAnimation = EncodeBinaAnimation(animation);
    WriteInput("models\\fuzz\\animations\\walk.bin",
               reinterpret_cast<const uint8_t *>(sAnimation.data()), sAnimation.size());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing() && WriteAnimation();
    (void)s_bStarted;

    WriteInput(MODEL, pData, uSize);
    g_SkinMeshMgr.Init();
    {
        ESkinMesh mesh;
        mesh.Create(MODEL);
        if (mesh.IsCreated()) {
            mesh.SetAnimation("walk", true, 0.0f);
            mesh.Advance(0.25);
            mesh.UpdateMatrices();
        }
        mesh.Release();
    }
    g_SkinMeshMgr.ReleaseAll();
    RemoveLogs();
    return 0;
}
