// Console lines run as commands one by one, as objects' actions and the engine run them: unlike
// the lines of "px.cfg", these may start worlds and run actions.
#include <sstream>

#include "fuzz/support/FuzzFiles.h"
#include "shell/Console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    RemoveLogs();
    std::istringstream lines(InputText(pData, uSize));
    for (std::string sLine; std::getline(lines, sLine);) {
        g_Console.ExecCommand(sLine.c_str());
    }
    ResetAfterInput();
    return 0;
}
