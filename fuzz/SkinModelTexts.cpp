// Loads a small skinned model whose "sockets.txt" and "animations\animations_desc.txt" are both
// the input, asks for its sockets and starts its animation.
#include <cstddef>
#include <cstdint>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/os/File.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

// The animation description sits in a folder beside this file, and the harness below writes it
// there from the input.
constexpr const char *MODEL = "models\\fuzz\\fuzz.x";

// Writes the parts that stay the same for every input: a three-bone model and an animation with a
// single track, for "Bone1", whose one key is at time 0. It returns true so that it can stand in
// the static initialiser below.
bool WriteModel() {
    const std::string sModel = EncodeSkinnedModel(MakeBoneTree(3, "Bone"));
    strBinaAnimation animation;
    animation.tracks.push_back({"Bone1", {0}, {{0, 1, 0}}, {0}, {{}}, {}, {}});
    const std::string sAnimation = EncodeBinaAnimation(animation);
    WriteInput(MODEL, reinterpret_cast<const uint8_t *>(sModel.data()), sModel.size());
    WriteInput("models\\fuzz\\animations\\walk.bin",
               reinterpret_cast<const uint8_t *>(sAnimation.data()), sAnimation.size());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    // The order of the && matters: WriteModel's paths resolve under the start directory that
    // StartFuzzing sets.
    static const bool s_bStarted = StartFuzzing() && WriteModel();
    (void)s_bStarted;

    WriteInput("models\\fuzz\\sockets.txt", pData, uSize);
    WriteInput("models\\fuzz\\animations\\animations_desc.txt", pData, uSize);
    g_SkinMeshMgr.Init();
    {
        ESkinMesh mesh;
        mesh.Create(MODEL);
        mesh.SetAnimation("walk", true, 0.0f);
        mesh.Advance(0.5);
        mesh.UpdateMatrices();
        const std::string sText = InputText(pData, uSize);
        // Asks for a socket by the input's own first word, so "hand 1 2" looks up "hand". Without
        // a separator the whole text is the name; a leading space makes it empty.
        const std::string sFirstWord = sText.substr(0, sText.find_first_of(" \r\n"));
        DV vPosition;
        EOrientation orientation;
        mesh.GetSocket(sFirstWord.c_str(), &vPosition, &orientation);
        mesh.Release();
    }
    // The inner block has already released and destroyed the mesh, so no user of the manager's
    // data is left here.
    g_SkinMeshMgr.ReleaseAll();
    RemoveLogs();
    return 0;
}
