/*
 * Gives each fuzz target a private temporary directory to work in, files made from its input, and
 * a way back to a clean state between inputs. StartFuzzing must run first, as paths given to
 * WriteInput resolve under the start directory it sets. The root's name is shared with the exit
 * handler that deletes the tree.
 */
#include "fuzz/support/FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "tests/support/Managers.h"
#include "world/Engine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *LOGS[] = {CONSOLE_LOG, ERROR_LOG, "!labels.txt"};

// At namespace scope because an atexit handler takes no arguments.
std::string g_sRoot;

void RemoveRoot() {
    // With an error code the removal reports failure instead of throwing during exit.
    std::error_code error;
    fs::remove_all(g_sRoot, error);
}

} // namespace

bool StartFuzzing() {
    g_sRoot = fs::temp_directory_path() / "quarlen-fuzz-XXXXXX";
    if (!mkdtemp(g_sRoot.data())) {
        std::perror("Cannot make a start directory");
        std::abort();
    }
    // Registered only once mkdtemp has filled in the name, so the handler never works on the bare
    // template.
    std::atexit(RemoveRoot);
    fs::create_directory(g_sRoot + "/start");
    plat::SetStartDirectory(g_sRoot + "/start");
    g_Console.Init();
    return true;
}

void RemoveLogs() {
    for (const char *szLog : LOGS) {
        plat::RemoveFile(szLog);
    }
}

void WriteInput(const char *szPath, const uint8_t *pData, size_t uSize) {
    RemoveLogs();
    const std::optional<std::string> sHostPath = plat::ResolvePath(szPath);
    if (!sHostPath) {
        std::abort(); // the target's own path
    }
    fs::create_directories(fs::path(*sHostPath).parent_path());
    const plat::FilePtr pFile = plat::OpenFile(szPath, "wb");
    WriteBytes(pFile.get(), pData, static_cast<int>(uSize));
}

std::string InputText(const uint8_t *pData, size_t uSize) {
    const std::string sBytes(reinterpret_cast<const char *>(pData), uSize);
    // Without a NUL, find gives npos and the whole input is kept; the bytes "ab", NUL, "cd" give
    // "ab".
    return sBytes.substr(0, sBytes.find('\0'));
}

void ResetAfterInput() {
    g_Engine.DeleteWorldObjects(true);
    ResetManagers();
    g_Config = {};
    g_Console.FreeVariables();
    g_TextMgr.Shutdown();
    g_Debug.Reset();
}

gfx::Device *OpenNullDevice() {
    // The adapter is declared first, so at exit the device made from it is destroyed before it.
    static const std::unique_ptr<gfx::Adapter> s_pAdapter = gfx::Adapter::OpenNull();
    static const std::unique_ptr<gfx::Device> s_pDevice = s_pAdapter->CreateDevice({64, 48});
    return s_pDevice.get();
}
