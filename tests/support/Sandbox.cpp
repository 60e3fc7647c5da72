/*
 * Gives each test a temporary directory as its start directory and puts the shared state back
 * afterwards. The constructor remembers the previous start directory, redirects data and lock
 * files and starts the console; the destructor undoes this and deletes the directory. The file
 * helpers go through the platform's path functions, so they see the same files as the program
 * under test.
 */
#include "tests/support/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/File.h"
#include "platform/os/LockFile.h"
#include "platform/os/Log.h"
#include "platform/os/Path.h"
#include "render/D3DMain.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"

namespace fs = std::filesystem;

std::string SourcePath(const std::string &sRelative) {
    return QUARLEN_SOURCE_DIR "/" + sRelative;
}

SandboxTest::SandboxTest()
    : m_sPreviousStart(plat::StartDirectory()),
      m_sRoot(fs::temp_directory_path() / "quarlen-test-XXXXXX") {
    // Replaces the six X's in m_sRoot itself with a unique ending, so the string is the real path
    // from here on.
    if (!mkdtemp(m_sRoot.data())) {
        std::perror("Cannot make a start directory");
        std::abort();
    }
    // Data lives one level below the root, which keeps the lock files written to the root out of
    // the test's start directory.
    fs::create_directory(m_sRoot + "/start");
    plat::SetStartDirectory(m_sRoot + "/start");
    setenv(plat::LOCK_DIRECTORY_VARIABLE, m_sRoot.c_str(), 1);
    g_Console.Init();
}

SandboxTest::~SandboxTest() {
    g_Config = {};
    g_VideoOptions = {};
    g_Console.FreeVariables();
    g_TextMgr.Shutdown();
    g_Debug.Reset();

    plat::SetLogHandler(nullptr);
    unsetenv(plat::LOCK_DIRECTORY_VARIABLE);
    // The start directory is moved back before the tree that holds it is removed.
    plat::SetStartDirectory(m_sPreviousStart);
    fs::remove_all(m_sRoot);
}

void SandboxTest::WriteFile(const char *szPath, std::string_view bytes) {
    fs::create_directories(fs::path(plat::ResolvePath(szPath).value()).parent_path());
    const plat::FilePtr pFile = plat::OpenFile(szPath, "wb");
    ASSERT_TRUE(pFile) << szPath;
    WriteBytes(pFile.get(), bytes.data(), static_cast<int>(bytes.size()));
}

std::string SandboxTest::ReadFile(const char *szPath) {
    // A missing file and an empty one look the same to the caller.
    return plat::ReadWholeFile(szPath).value_or("");
}

std::vector<std::string> SandboxTest::ReadLines(const char *szPath) {
    std::vector<std::string> lines;
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    // If the file did not open, the loop ends before its first read and the result is empty.
    for (std::string sLine; pFile && plat::ReadWholeLine(pFile.get(), &sLine);) {
        lines.push_back(sLine);
    }
    return lines;
}

std::string SandboxTest::ConsoleLog() {
    return ReadFile(CONSOLE_LOG);
}

std::string SandboxTest::ErrorLog() {
    return ReadFile(ERROR_LOG);
}

void SandboxTest::CopyDemoData() {
    for (const fs::directory_entry &entry : fs::directory_iterator(SourcePath("data/demo"))) {
        const std::string sName = entry.path().filename();
        // The saves and the entries whose names start with '!' are left behind.
        if (sName != "save" && !sName.starts_with('!')) {
            // Over what a fixture wrote before, such as the engine's own textures.
            fs::copy(entry, fs::path(plat::StartDirectory()) / sName,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
}

std::string SandboxTest::DemoConfigLines(std::string_view sPrefix) {
    std::ifstream file(SourcePath("data/demo/px.cfg"));
    std::string sLine, sLines;
    while (std::getline(file, sLine)) {
        // This is a plain test of the line's start, so "AO" also takes longer names that begin
        // with it.
        if (sLine.starts_with(sPrefix)) {
            sLines += sLine + "\n";
        }
    }
    return sLines;
}
