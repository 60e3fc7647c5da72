// tests/support/Sandbox.h: a fixture that gives a test a start directory of its own
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

// The host path of a file of the repository, such as "tests/world/all_keys.w".
std::string SourcePath(const std::string &sRelative);

// Starts in an empty temporary directory with the console, its values, the text keys and the
// tracker as at program start, and leaves them so. Lock files go to a folder of their own.
class SandboxTest : public testing::Test {
protected:
    SandboxTest();
    ~SandboxTest() override;

    // These take data paths. WriteFile creates folders; a missing file reads as empty.
    static void WriteFile(const char *szPath, std::string_view bytes);
    static std::string ReadFile(const char *szPath);
    static std::vector<std::string> ReadLines(const char *szPath);

    static std::string ConsoleLog();
    static std::string ErrorLog();

    // Copies data/demo into the start directory, without the logs and saves of earlier play,
    // over the files of the same names.
    static void CopyDemoData();
    // The lines of the demo's "px.cfg" whose names begin with the prefix, for a test's own
    // "px.cfg": "AO" gives the demo's settings of the ambient occlusion.
    static std::string DemoConfigLines(std::string_view sPrefix);

private:
    std::string m_sPreviousStart;
    std::string m_sRoot;
};
