// Force-feedback effect files ("effects\ff\*.ffe"). What is read must survive being written.
#include "fuzz/support/FuzzFiles.h"
#include "platform/input/EffectFile.h"

namespace {

// Checks a round trip: the input is read as a list of effects, which is written to a second file
// and read back, and the two lists must compare equal.
constexpr const char *EFFECT_FILE = "effects\\ff\\fuzz.ffe";
constexpr const char *WRITTEN_FILE = "effects\\ff\\written.ffe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput(EFFECT_FILE, pData, uSize);
    const std::vector<plat::EffectDesc> effects = plat::ReadEffectFile(EFFECT_FILE);
    // An input that yields no effects passes; a failed write traps just as a differing list does.
    if (!effects.empty() && (!plat::WriteEffectFile(WRITTEN_FILE, effects) ||
                             plat::ReadEffectFile(WRITTEN_FILE) != effects)) {
        __builtin_trap();
    }
    return 0;
}
