/*
 * Checks that a fault repeated through a text file is logged in full once and then summed up with
 * a count. The first test feeds real readers files in which each line has the same fault; the
 * second uses ELineFaults directly. Faults are counted by the innermost ELineFaults object alive,
 * so the nesting of scopes decides which file a fault belongs to, and the end of a scope writes
 * its summaries.
 */
#include "shell/LineFaults.h"

#include "platform/os/Log.h"
#include "platform/os/Number.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "world/Engine.h"
#include "world/WorldMgr.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LineFaultsTest : public SandboxTest {
protected:
    ~LineFaultsTest() override {
        // The world reader fills the engine and the managers, which are global and outlive the
        // test.
        g_Engine.DeleteWorldObjects(true);
        ResetManagers();
    }

    static std::string Repeated(const std::string &sLine, int iCount) {
        std::string sLines;
        for (int i = 0; i < iCount; i++) {
            sLines += sLine;
        }
        return sLines;
    }
};

TEST_F(LineFaultsTest, AFaultOnEveryLineOfAFileIsLoggedOnceWithItsCount) {
    constexpr int LINES = 10'000;
    // Worked lengths: of 300 blanks the message quotes the first 32, and ">Key " with 506 letters
    // makes the 511 characters that are kept of a long text. The line with a NUL needs its length
    // of 4 given, or the string would end after "a".
    const struct {
        const char *szFile;
        std::string sLine;
        void (*pfnRead)();
        const char *szLog;
        std::string sFault;
    } readers[] = {
        {CONFIG_FILE, "MuchaSpeed fast\n", [] { g_Console.ExecFile(CONFIG_FILE); }, ERROR_LOG,
         "MuchaSpeed: \"fast\" is not a number, 0 is used"},
        {"scripts\\script.txt", std::string(300, ' ') + "\n",
         [] { g_Console.ExecFile("scripts\\script.txt"); }, ERROR_LOG,
         "Line too long, cut to 256 characters: " + std::string(32, ' ') + "..."},
        {TEXT_KEYS_FILE, ">Key " + std::string(600, 'y') + "\n",
         [] {
             g_TextMgr.Init();
             g_TextMgr.ReportProblems();
         },
         ERROR_LOG, "Text too long, cut: >Key " + std::string(506, 'y')},
        {"worlds\\test.w", std::string("a\0b\n", 4), [] { g_WorldMgr.LoadWorld("worlds\\test.w"); },
         CONSOLE_LOG, "worlds\\test.w(1): NUL byte in a text file, rest of the line ignored"},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.szFile);
        WriteFile(reader.szFile, Repeated(reader.sLine, LINES));
        reader.pfnRead();

        // The first fault is logged as it is, so 9,999 of the 10,000 are left for the summary.
        const std::string sSummary = plat::Format("%s: %d more like line 1: %s", reader.szFile,
                                                  LINES - 1, reader.sFault.c_str());
        // Exactly two lines may appear. Expectations are cut at MAX_LOG_LINE because the log cuts
        // its lines there, and the fault with the long text reaches that limit once the file name
        // is put before it.
        EXPECT_THAT(ReadLines(reader.szLog), ElementsAre(reader.sFault.substr(0, MAX_LOG_LINE),
                                                         sSummary.substr(0, MAX_LOG_LINE)));
        // Three of the readers share the error log, so both logs are emptied for the next one.
        WriteFile(CONSOLE_LOG, "");
        WriteFile(ERROR_LOG, "");
    }
}

TEST_F(LineFaultsTest, EachKindIsCountedInTheInnermostFileBeingRead) {
    // With no file being read nothing is counted, and both faults appear in full.
    ReportLineFault("outside a file %d", 1);
    ReportLineFault("outside a file %d", 2);
    {
        // The kind is the format, not the finished text: "kind a 1", "kind a 2" and "kind a 3"
        // count as one fault and two more. The inner file counts for itself, so "kind a 7" is
        // logged in full although the outer file already had that kind, and as a single fault it
        // gets no summary.
        ELineFaults outer("outer.txt");
        for (int iLine = 1; iLine <= 3; iLine++) {
            outer.SetLine(iLine);
            ReportLineFault("kind a %d", iLine);
            plat::Log("from a layer %d", iLine);
            if (iLine == 2) {
                ELineFaults inner("inner.txt");
                inner.SetLine(7);
                ReportLineFault("kind a %d", 7);
            }
        }
    }
    EXPECT_THAT(ReadLines(CONSOLE_LOG),
                ElementsAre("outside a file 1", "outside a file 2", "kind a 1", "from a layer 1",
                            "kind a 7", "outer.txt: 2 more like line 1: kind a 1",
                            "outer.txt: 2 more like line 1: from a layer 1"));
    // plat::Log reaches both logs and ReportLineFault only the console, and the summaries follow
    // the same split.
    EXPECT_THAT(ReadLines(ERROR_LOG),
                ElementsAre("from a layer 1", "outer.txt: 2 more like line 1: from a layer 1"));

    ELineFaults faults("taken.txt");
    faults.Count("kind", "first", true);
    faults.Count("kind", "second", true);
    EXPECT_EQ(faults.TakeSummaries().size(), 1u);
    EXPECT_THAT(faults.TakeSummaries(), IsEmpty()) << "a summary is given once";
}

} // namespace
