// The walk over the start directory that finds every texture file. Each line of the input puts
// one entry in the tree: "PATH" a file, "PATH\" a folder, "PATH > TARGET" a symbolic link to
// another data path, so that a folder can hold itself. Then the catalogue is built, its names
// are looked up and its reports are written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/FuzzFiles.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "world/Engine.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MAX_ENTRIES = 64; // enough for any tree; more only slows the fuzzing
constexpr std::string_view LINK = " > ";

void EmptyStartDirectory() {
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(plat::StartDirectory(), error)) {
        fs::remove_all(entry.path(), error); // a link goes, not what it leads to
    }
}

void MakeFile(const std::string &sPath) {
    const std::optional<std::string> sHostPath = plat::ResolvePath(sPath.c_str());
    if (!sHostPath) {
        return;
    }
    std::error_code error;
    fs::create_directories(fs::path(*sHostPath).parent_path(), error);
    plat::OpenFile(sPath.c_str(), "wb"); // the catalogue looks at names alone
}

void MakeLink(const std::string &sPath, const std::string &sTarget) {
    const std::optional<std::string> sHostLink = plat::ResolvePath(sPath.c_str());
    const std::optional<std::string> sHostTarget = plat::ResolvePath(sTarget.c_str());
    if (!sHostLink || !sHostTarget) {
        return;
    }
    std::error_code error;
    fs::create_directories(fs::path(*sHostLink).parent_path(), error);
    fs::create_symlink(*sHostTarget, *sHostLink, error);
}

// The last names of the paths, for the lookups.
std::vector<std::string> BuildTree(const std::string &sText) {
    std::vector<std::string> names;
    std::istringstream lines(sText);
    for (std::string sLine; names.size() < MAX_ENTRIES && std::getline(lines, sLine);) {
        if (sLine.ends_with('\r')) {
            sLine.pop_back();
        }
        if (sLine.empty()) {
            continue;
        }
        if (const size_t uLink = sLine.find(LINK); uLink != std::string::npos) {
            MakeLink(sLine.substr(0, uLink), sLine.substr(uLink + LINK.size()));
        } else if (sLine.ends_with('\\')) {
            plat::MakeDirectory(sLine.c_str());
        } else {
            MakeFile(sLine);
        }
        names.push_back(sLine.substr(sLine.find_last_of('\\') + 1));
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    RemoveLogs();
    EmptyStartDirectory();
    const std::vector<std::string> names = BuildTree(InputText(pData, uSize));
    static ERenderer s_Renderer;
    s_Renderer.ScanTextures();
    for (const std::string &sName : names) {
        s_Renderer.FindTexturePath(sName.c_str());
    }
    g_Config.RaportUndefinedTextures = g_Config.RaportDoubleTextures = true;
    s_Renderer.WriteUndefinedTextures();
    s_Renderer.WriteDoubleTextures();
    s_Renderer.Shutdown();
    g_Engine.m_bQuit = false; // a forbidden name ends the program
    return 0;
}
