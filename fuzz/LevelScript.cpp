// Reads a level script, then runs each of its actions once against an empty world.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSandbox.h"
#include "game/MainGame.h"
#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "world/GameAI.h"

namespace {

// Writes the input as a level script, parses it into g_GameAI and walks the linked levels and
// their steps, running each named step. The level list is shared state, so it is freed before
// parsing and again at the end.
constexpr const char *SCRIPT = "scripts\\ai\\fuzz.txt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = EnterFuzzSandbox() && plat::MakeDirectory("scripts\\ai");
    if (!s_bReady) {
        return 0;
    }

    if (const plat::FilePtr pFile = plat::OpenFile(SCRIPT, "wb")) {
        WriteBytes(pFile.get(), data, static_cast<int>(size));
    }
    g_GameAI.FreeAll();
    g_GameAI.ParseFile(SCRIPT);

    // Set before any action runs, so that every input starts from the same frame number.
    g_MainGame.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
    for (strai *pLevel = g_GameAI.GetLevels(); pLevel; pLevel = pLevel->m_pNext) {
        for (strakcje *pStep = pLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
            if (pStep->m_szName[0]) {
                g_GameAI.RunActionChain(pStep);
            }
        }
    }
    g_GameAI.FreeAll();
    // Deleted after each input, so that output does not pile up over a long run.
    plat::RemoveFile(CONSOLE_LOG);
    plat::RemoveFile(ERROR_LOG);
    plat::RemoveFile(VARIABLES_REPORT);
    return 0;
}
