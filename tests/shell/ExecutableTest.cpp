// The game itself, as a process of its own.
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/NoCopy.h"
#include "platform/os/Path.h"
#include "shell/Application.h"
#include "tests/support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tests the condition every 5 ms for up to 30 s. The condition comes before the deadline, so one
// that already holds succeeds without a sleep.
template <typename Condition>
bool WaitFor(Condition isMet) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!isMet()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Owns one child process. A pid of 0 means there is nothing left to signal or reap; a copy would
// kill and reap the same child twice.
class GameProcess : plat::NoCopy {
public:
    GameProcess() {
        char szPath[] = QUARLEN_EXECUTABLE;
        char *const argv[] = {szPath, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sets the working directory for the child only; the test's own stays as it is.
        posix_spawn_file_actions_addchdir_np(&actions, plat::StartDirectory().c_str());
        // Passing environ hands on the variables as they are now, so a test must change them
        // before it constructs this object.
        EXPECT_EQ(posix_spawn(&m_iPid, szPath, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~GameProcess() {
        // A child that has ended but was not reaped still accepts the signal, so waitpid also
        // clears up after one that crashed.
        if (Signal(SIGKILL)) {
            waitpid(m_iPid, nullptr, 0);
        }
    }

    // The check on the pid matters: kill with pid 0 would signal the test's own process group.
    bool Signal(int iSignal) const { return m_iPid > 0 && kill(m_iPid, iSignal) == 0; }

    // -1 when it crashed or does not end.
    int WaitForExitCode() {
        int iStatus = 0;
        if (m_iPid <= 0 || !WaitFor([&] { return waitpid(m_iPid, &iStatus, WNOHANG) == m_iPid; })) {
            return -1;
        }
        // The child is reaped and the system may reuse its number, so the destructor must no
        // longer signal it.
        m_iPid = 0;
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }

private:
    pid_t m_iPid = 0;
};

class ExecutableTest : public SandboxTest {
protected:
    ExecutableTest() { CopyDemoData(); }

    static bool WaitForLog(const char *szLine) {
        return WaitFor([szLine] { return ConsoleLog().find(szLine) != std::string::npos; });
    }

    // Maps every file and folder to its write time. Comparing two such maps shows anything
    // created, deleted or rewritten in between.
    static std::map<fs::path, fs::file_time_type> ListWriteTimes() {
        std::map<fs::path, fs::file_time_type> times;
        for (const auto &entry : fs::recursive_directory_iterator(plat::StartDirectory())) {
            times[entry] = entry.last_write_time();
        }
        return times;
    }
};

TEST_F(ExecutableTest, ASecondCopyLeavesAtOnceAndTheFirstClosesOnASignal) {
    // A duplicate key and a missing track give the start-up more to write about.
    WriteFile("scripts\\text_keys.txt", ">GameName Other\n>GameName Quarlen\n");
    WriteFile("px.cfg", "OstatniaTrasa -1\n");

    GameProcess first;
    ASSERT_TRUE(WaitForLog("OstatniaTrasa -1"));
    ASSERT_TRUE(WaitForLog("Kury rozstawione")); // the menu's scene: the last thing before the loop
    // From here on the folder is arranged so that a second copy would give itself away: by
    // rewriting this file, bringing back the save folder or adding to the log.
    WriteFile("!error.txt", "of the first copy\n");
    fs::remove_all(plat::ResolvePath("save").value());
    const auto before = ListWriteTimes();
    const std::string sLog = ConsoleLog();

    EXPECT_EQ(GameProcess().WaitForExitCode(), 0);
    EXPECT_EQ(ListWriteTimes(), before);
    EXPECT_EQ(ConsoleLog(), sLog);

    // Exit code 0 proves that the signal was handled as a normal close; death by the signal itself
    // would give -1.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.WaitForExitCode(), 0);
    EXPECT_THAT(sLog, testing::StartsWith("Welcome to Quarlen.\n"));
    EXPECT_EQ(ConsoleLog(), sLog + "Pellax4 engine out, good bye!\n");
    EXPECT_EQ(ReadFile("!labels.txt"), "Duplicate label >GameName\n");
}

TEST_F(ExecutableTest, WithoutADisplayOrAGraphicsDriverItSaysSoAndFails) {
    const struct {
        const char *szVariable;
        const char *szValue;
        const char *szMessage;
    } cases[] = {
        {"SDL_VIDEODRIVER", "none", "Cannot reach the display"},
        {"__EGL_VENDOR_LIBRARY_FILENAMES", "none.json",
         "Px message: DX9.0c or newer could not have been found!"},
    };
    for (const auto &missing : cases) {
        SCOPED_TRACE(missing.szVariable);
        const char *szBefore = getenv(missing.szVariable);
        // Copied because setenv may invalidate the pointer from getenv.
        const std::string sBefore = szBefore ? szBefore : "";
        setenv(missing.szVariable, missing.szValue, 1);
        // Must start before the child does, which inherits the redirected stderr.
        testing::internal::CaptureStderr();
        const int iExitCode = GameProcess().WaitForExitCode();
        const std::string sStderr = testing::internal::GetCapturedStderr();
        if (szBefore) {
            setenv(missing.szVariable, sBefore.c_str(), 1);
        } else {
            // A variable that was unset is removed again, since an empty value is not the same as
            // none.
            unsetenv(missing.szVariable);
        }

        EXPECT_EQ(iExitCode, EXIT_CODE_NO_DEVICE);
        EXPECT_THAT(sStderr + ErrorLog(), testing::HasSubstr(missing.szMessage));
        EXPECT_THAT(ConsoleLog(), testing::Not(testing::HasSubstr("good bye")));
    }
}

} // namespace
