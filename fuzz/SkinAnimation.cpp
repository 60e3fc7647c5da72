// Reads an animation file, then samples it at times around and past its length in both kinds of
// channel.
#include <cstddef>
#include <cstdint>
#include <span>

#include "characters/SkinMeshAnimation.h"
#include "fuzz/support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    ESkinMeshAnimation animations;
    strSkinMeshAnimation animation;
    const std::span<const char> file(reinterpret_cast<const char *>(pData), uSize);
    if (animations.LoadFromMemory(file, "fuzz.bin", &animation)) {
        for (const bool bLoop : {false, true}) {
            for (const double dFraction : {-1.5, 0.0, 0.3, 1.0, 7.25}) {
                strAnimSampling channel;
                channel.bLoop = bLoop;
                channel.dTime = dFraction * (animation.dLength != 0.0 ? animation.dLength : 1.0);
                animations.Sample(&animation, &channel);
            }
        }
    }
    animations.FreeKeys(&animation);
    RemoveLogs();
    return 0;
}
