// The text beside a common animation, "models\common\<name>.txt", read when a model first plays
// that animation, whose standard parameters then turn and pace it.
#include <cstddef>
#include <cstdint>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "fuzz/support/FuzzFiles.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

constexpr const char *MODEL = "models\\fuzz\\fuzz.x";

void WriteBytesOf(const char *szPath, const std::string &sBytes) {
    WriteInput(szPath, reinterpret_cast<const uint8_t *>(sBytes.data()), sBytes.size());
}

bool WriteModelAndAnimation() {
    WriteBytesOf(MODEL, EncodeSkinnedModel(MakeBoneTree(3, "Bone")));
    strBinaAnimation cheer;
    // The track must name a bone of the model written above, or SharesNodesWith would reject the
    // animation and its parameters would never be applied.
    cheer.tracks.push_back({"Bone1", {0, 30}, {{}, {0, 1, 0}}, {0}, {{}}, {}, {}});
    WriteBytesOf("models\\common\\cheer.bin", EncodeBinaAnimation(cheer));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing() && WriteModelAndAnimation();
    (void)s_bStarted;

    WriteInput("models\\common\\cheer.txt", pData, uSize);
    // Scans the common folder again for each input, because ReleaseAll cleared the names and
    // "cheer" could not be found without them.
    g_SkinMeshMgr.Init();
    {
        // The block ends the mesh's life before ReleaseAll destroys the base it uses.
        ESkinMesh mesh;
        mesh.Create(MODEL);
        mesh.SetAnimation("cheer", true, 0.0f);
        // With a blend time of 0, the step of 0.0 stays in the blend at weight 0; at a positive
        // SkinMeshSpeed, 0.5 ends it and samples with the parsed speed.
        for (const double dStep : {0.0, 0.5, 2.5}) {
            mesh.Advance(dStep);
            mesh.UpdateMatrices();
        }
        mesh.Release();
    }
    g_SkinMeshMgr.ReleaseAll();
    RemoveLogs();
    return 0;
}
