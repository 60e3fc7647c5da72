// Data paths, as files and scripts name them, resolved against a small start directory. However
// the path is spelt, what it resolves to lies in the start directory.
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"

namespace {

bool MakeTree() {
    for (const char *szFile :
         {"Data\\Sub\\File.txt", "data\\other.txt", "Scripts\\AI\\level.txt"}) {
        WriteInput(szFile, reinterpret_cast<const uint8_t *>("x"), 1);
    }
    return true;
}

void ReturnToStart() {
    const std::string sStart = plat::StartDirectory();
    plat::SetStartDirectory(sStart);
}

bool IsInStartDirectory(const std::string &sHostPath) {
    const std::string &sStart = plat::StartDirectory();
    return sHostPath == sStart ||
           (sHostPath.starts_with(sStart) && sHostPath[sStart.size()] == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing() && MakeTree();
    (void)s_bStarted;

    const std::string sPath = InputText(pData, uSize);
    for (const char *szCurrent : {"", "Data\\sub"}) {
        ReturnToStart();
        plat::ChangeDirectory(szCurrent);
        const std::optional<std::string> sHostPath = plat::ResolvePath(sPath.c_str());
        if (sHostPath && !IsInStartDirectory(*sHostPath)) {
            __builtin_trap();
        }
        plat::OpenFile(sPath.c_str(), "rb");
        plat::InStartDirectory(sPath.c_str());
        if (plat::ChangeDirectory(sPath.c_str())) {
            plat::ResolvePath("File.txt");
        }
    }
    ReturnToStart();
    return 0;
}
