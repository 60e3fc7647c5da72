// Reads the input as each of a rag doll's three files in turn, beside good copies of the other
// two, on a small biped; then places the rag doll and lets it fall for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "fuzz/support/FuzzFiles.h"
#include "tools/demo_assets/RagDollWriter.h"

namespace {

constexpr const char *MODEL = "models\\fuzz\\fuzz.x";
constexpr const char *FILES[3] = {"models\\fuzz\\death\\particles.txt",
                                  "models\\fuzz\\death\\distance_constraints.txt",
                                  "models\\fuzz\\death\\selfcollision_constraints.txt"};

void Write(const char *szPath, const std::string &sText) {
    WriteInput(szPath, reinterpret_cast<const uint8_t *>(sText.data()), sText.size());
}

bool WriteModel() {
    Write(MODEL, EncodeSkinnedModel(MakeBiped(100.0f)));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing() && WriteModel();
    (void)s_bStarted;

    const strRagDollFiles good = MakeRagDollFiles();
    const std::string *pGood[3] = {&good.sParticles, &good.sDistances, &good.sSelfCollisions};
    for (int iFile = 0; iFile < 3; iFile++) {
        for (int i = 0; i < 3; i++) {
            if (i == iFile) {
                WriteInput(FILES[i], pData, uSize);
            } else {
                Write(FILES[i], *pGood[i]);
            }
        }
        g_SkinMeshMgr.Init();
        {
            ESkinMesh mesh;
            mesh.Create(MODEL);
            if (ECharacterRagDoll *pRagDoll = mesh.GetRagDoll();
                pRagDoll && pRagDoll->Reset(false)) {
                for (int iFrame = 0; iFrame < 5; iFrame++) {
                    pRagDoll->UpdateBy(0.02f);
                }
            }
            mesh.Release();
        }
        g_SkinMeshMgr.ReleaseAll();
    }
    RemoveLogs();
    return 0;
}
