// Effect files. The input is also there to be included, under a name of its own and as itself.
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "platform/fx/EffectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput("shaders\\common.fxh", pData, uSize);
    WriteInput("shaders\\fuzz.fx", pData, uSize);
    std::string sError;
    fx::EffectReader().Read("shaders\\fuzz.fx", &sError);
    return 0;
}
