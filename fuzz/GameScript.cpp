// Feeds a script of player input to its reader: a script is read whole or refused with the line
// at fault, and every event it keeps is one the runner knows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const auto s_pScript = std::make_unique<CGameScript>();
    const bool bRead = s_pScript->Parse(std::string(reinterpret_cast<const char *>(data), size));
    if (bRead != s_pScript->GetError().empty() || (!bRead && s_pScript->GetCount() != 0)) {
        std::abort();
    }
    for (int i = 0; i < s_pScript->GetCount(); ++i) {
        const strScriptEvent &event = s_pScript->GetEvent(i);
        if (event.kind > EScriptEvent::Quit || event.iX < 0 || event.iX > 1024 || event.iY < 0 ||
            event.iY > 768 || event.iValue < 0 || event.iTimeout < 0) {
            std::abort();
        }
    }
    return 0;
}
