// "scripts\text_keys.txt", then its keys looked up and replaced in the lines of the same input.
#include <sstream>
#include <vector>

#include "fuzz/support/FuzzFiles.h"
#include "render/TextMgr.h"

namespace {

// The sizes of the line buffers that the engine's readers hand over.
constexpr size_t BUFFER_SIZES[] = {1, 257, 513, 3000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput(TEXT_KEYS_FILE, pData, uSize);
    g_TextMgr.Init();
    g_TextMgr.ReportProblems();

    std::istringstream lines(InputText(pData, uSize));
    for (std::string sLine; std::getline(lines, sLine);) {
        g_TextMgr.GetText(sLine.c_str());
        for (const size_t uBufferSize : BUFFER_SIZES) {
            std::vector<char> buffer(uBufferSize, '\0');
            sLine.copy(buffer.data(), uBufferSize - 1);
            g_TextMgr.ReplaceKeys(buffer);
        }
    }
    g_TextMgr.Shutdown();
    return 0;
}
