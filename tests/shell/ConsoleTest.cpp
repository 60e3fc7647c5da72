/*
 * Follows printed text to the places it ends up in: the scroll-back on screen, the console log and
 * the error log, each with its own length limit. The helpers read the scroll-back and the dated
 * log copies back as plain lists to compare. Lines from another thread take a detour through a
 * queue that the main thread empties.
 */
#include "shell/Console.h"

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "platform/os/Thread.h"
#include "shell/FileIO.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;

class ConsoleTest : public SandboxTest {
protected:
    // Oldest first, as on screen.
    static std::vector<size_t> ShownLengths() {
        // GetLine counts back from the newest line, so each length goes in at the front. The walk
        // stops at the first empty line, which lets a test print "" to fence off earlier output.
        std::vector<size_t> lengths;
        for (int iAge = 0; *g_Console.GetLine(iAge); iAge++) {
            lengths.insert(lengths.begin(), std::string_view(g_Console.GetLine(iAge)).size());
        }
        return lengths;
    }

    // Checks each copy's name, reads it and deletes it, so a later call returns only copies made
    // since. Month and day carry no leading zero.
    static std::vector<std::string> Backups() {
        std::vector<std::string> contents;
        for (const plat::DirectoryEntry &entry : plat::FindFiles("!Console *")) {
            EXPECT_THAT(entry.sName, testing::MatchesRegex("!Console [0-9]{4}(-[1-9][0-9]?){2} at "
                                                           "[0-9]+-[0-9]+-[0-9]+\\.txt"));
            contents.push_back(ReadFile(entry.sName.c_str()));
            plat::RemoveFile(entry.sName.c_str());
        }
        return contents;
    }
};

TEST_F(ConsoleTest, ALongMessageWrapsOnScreenAndIsOneLogLine) {
    // A very long message is cut on screen at 12 * 79 + 75 = 1023 characters, whereas its log line
    // stops at 256.
    std::vector<size_t> endless(12, 79);
    endless.push_back(75);
    const std::pair<size_t, std::vector<size_t>> cases[] = {
        {79, {79}}, {80, {79, 1}}, {200, {79, 79, 42}}, {10'000, endless}};

    for (const auto &[uLength, shown] : cases) {
        g_Console.Print("");
        g_Console.Print(std::string(uLength, 'x').c_str());
        EXPECT_EQ(ShownLengths(), shown);
        EXPECT_EQ(ReadLines(CONSOLE_LOG).back().size(), std::min<size_t>(uLength, 256));
    }
    EXPECT_EQ(ReadLines(CONSOLE_LOG).size(), std::size(cases)) << "empty lines are not logged";
}

TEST_F(ConsoleTest, TheScrollBackKeepsTheNewestLinesAndTheLogAll) {
    for (int i = 1; i <= 200; i++) {
        g_Console.PrintInt("", i);
    }
    // 128 lines are kept, ages 0 to 127, so the oldest is 200 - 127 = 73. Past the end comes an
    // empty string, not null.
    EXPECT_STREQ(g_Console.GetLine(0), "200");
    EXPECT_STREQ(g_Console.GetLine(127), "73");
    EXPECT_STREQ(g_Console.GetLine(128), "");
    EXPECT_EQ(ReadLines(CONSOLE_LOG).size(), 200u);
}

TEST_F(ConsoleTest, VariantsFormatTheirValues) {
    const DV v = {1.0f, -2.0f, 0.5f};
    g_Console.PrintVector("v ", &v);
    g_Console.PrintIntAsFloat("i ", 3);
    // The value is printed as signed, so all bits set reads -1.
    g_Console.PrintDword("d ", 0xffffffff);
    // The first text must be printed as it is, not used as a format. The joined line ends at 255
    // characters: 2 + 253.
    g_Console.Print2("%n", std::string(300, 'x').c_str());
    EXPECT_THAT(ReadLines(CONSOLE_LOG),
                ElementsAre("v (1.000000, -2.000000, 0.500000)", "i 3.000000", "d -1",
                            "%n" + std::string(253, 'x')));
}

TEST_F(ConsoleTest, WithoutBackupsTheLogHoldsTheLatestRun) {
    // With backups off, the old log is dropped at the start and no copy is made.
    WriteFile("!Console.txt", "previous run\n");
    g_Console.BackupLogAtStart();
    g_Console.Print("this run");
    g_Console.BackupLogAtExit();

    EXPECT_EQ(ConsoleLog(), "this run\n");
    EXPECT_THAT(Backups(), testing::IsEmpty());
}

TEST_F(ConsoleTest, LinesFromOtherThreadsWaitForTheMainThread) {
    plat::Thread worker;
    ASSERT_TRUE(worker.Start([] {
        for (int i = 0; i < 100; i++) {
            plat::Log("layer %d", i);
            g_Console.Printf("worker %d", i);
        }
    }));
    // Even after the worker has ended, its lines stay queued until PrintQueuedLines runs here.
    // Both ways of logging share one queue, so their order is kept.
    worker.Join();
    EXPECT_EQ(ConsoleLog(), "");
    EXPECT_STREQ(g_Console.GetLine(0), "");

    g_Console.PrintQueuedLines();
    const std::vector<std::string> lines = ReadLines(CONSOLE_LOG);
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0], "layer 0");
    EXPECT_EQ(lines[199], "worker 99");
    EXPECT_EQ(ReadLines(ERROR_LOG).size(), 100u) << "a layer's lines are errors";
    EXPECT_STREQ(g_Console.GetLine(0), "worker 99");
}

TEST_F(ConsoleTest, WithBackupsEveryLogMovesToADatedCopy) {
    // The old log is found although its name is in capitals. Lines printed before BackupLogAtStart
    // are appended to it and move into the same copy.
    WriteFile("!CONSOLE.txt", "previous run\n");
    g_Console.ExecCommand("backupconsole 1");
    g_Console.Print("configuration");
    g_Console.BackupLogAtStart();
    EXPECT_THAT(Backups(), ElementsAre("previous run\nconfiguration\n"));

    g_Console.Print("this run");
    g_Console.BackupLogAtExit();
    // The log has already been moved, so this line must go to the dated copy and not start a new
    // log.
    g_Console.Print("after the copy");
    EXPECT_FALSE(FileExists(CONSOLE_LOG));
    EXPECT_THAT(Backups(), ElementsAre("this run\nafter the copy\n"));
}

} // namespace
