/*
 * Exercises file access through game-style paths, with backslashes and loose letter case, on a
 * host whose file names are case-sensitive. The tests build small trees in a sandbox, reach them
 * through differing spellings, and compare the resolved path, the contents or the listed names.
 * Paths that leave the start directory must fail and be logged, while a file that is merely
 * missing fails silently unless it was required. Names are compared in the order the search
 * returns them.
 */
#include "platform/os/File.h"

#include <filesystem>

#include "platform/os/Path.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

// Marks folders with a trailing backslash, so one list of strings shows both the order and the
// kind of each entry.
Lines FindNames(const char *szPattern) {
    Lines names;
    for (const plat::DirectoryEntry &entry : plat::FindFiles(szPattern)) {
        names.push_back(entry.sName + (entry.bDirectory ? "\\" : ""));
    }
    return names;
}

class FileTest : public SandboxTest {};

TEST_F(FileTest, PathsMatchExactlyThenIgnoringCase) {
    WriteFile("Scripts\\AI\\Level.txt", "");
    std::filesystem::create_directory(plat::StartDirectory() + "/twin");
    std::filesystem::create_directory(plat::StartDirectory() + "/TWIN");

    // Matching goes folder by folder. Once a name is not found, the rest stays as written, so "ai"
    // below the missing "NEW" does not become "AI". A ".." cancels the name before it even if that
    // folder does not exist, and "..name" is an ordinary name. "Twin" fits two folders and must
    // settle on "TWIN".
    const std::pair<const char *, const char *> cases[] = {
        {"Scripts\\AI\\Level.txt", "/Scripts/AI/Level.txt"},
        {"scripts\\ai\\LEVEL.TXT", "/Scripts/AI/Level.txt"},
        {"scripts/ai\\\\level.txt", "/Scripts/AI/Level.txt"},
        {".\\scripts\\nowhere\\..\\ai\\", "/Scripts/AI"},
        {"scripts\\New\\File.txt", "/Scripts/New/File.txt"},
        {"twin", "/twin"},
        {"TWIN", "/TWIN"},
        {"Twin", "/TWIN"},
        {"..name", "/..name"},
        {"scripts\\NEW\\ai\\LEVEL.TXT", "/Scripts/NEW/ai/LEVEL.TXT"},
    };
    for (const auto &[szPath, szHostPath] : cases) {
        EXPECT_EQ(plat::ResolvePath(szPath), plat::StartDirectory() + szHostPath) << szPath;
    }
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(FileTest, PathsOutOfTheStartDirectoryAreRefusedAndLogged) {
    // Rooted paths, drive letters and a ".." that climbs too far are refused alike;
    // "a\..\..\a.txt" goes one level down and two up. The log must quote the path as the caller
    // wrote it.
    for (const char *szPath : {"/etc/passwd", "\\windows\\a.txt", "\\\\server\\share", "C:\\a.txt",
                               "c:a.txt", "..\\a.txt", "a\\..\\..\\a.txt", "../start/a.txt"}) {
        EXPECT_FALSE(plat::OpenFile(szPath, "wb")) << szPath;
        EXPECT_THAT(ReadLines("!error.txt").back(),
                    AllOf(HasSubstr("Path refused"), testing::EndsWith(szPath)));
    }
    EXPECT_THAT(FindNames("..\\*.*"), IsEmpty());
    EXPECT_FALSE(plat::ChangeDirectory(".."));
    EXPECT_FALSE(plat::MakeDirectory("..\\out"));
    EXPECT_FALSE(plat::SaveFile(".", [](FILE *) {}));
}

// The system opens no path that long, and a name per folder must not cost a look at every
// folder above it: such a path is no file, at once.
TEST_F(FileTest, APathLongerThanTheSystemTakesIsNoFile) {
    std::string sLong;
    std::string sBack;
    // sLong nests 200,000 folders, while sBack alternates "a" and ".." and so ends where it began.
    // The limit must apply to the resolved path, not to the text given, as sBack is also far too
    // long if taken literally.
    for (int i = 0; i < 200'000; i++) {
        sLong += "a\\";
        sBack += i % 2 ? "..\\" : "a\\";
    }
    EXPECT_FALSE(plat::ResolvePath((sLong + "file.txt").c_str()));
    EXPECT_FALSE(plat::SaveFile((sLong + "file.txt").c_str(), [](FILE *) {}));
    EXPECT_FALSE(plat::MakeDirectory(sLong.c_str()));
    EXPECT_EQ(plat::ResolvePath((sBack + "file.txt").c_str()),
              plat::StartDirectory() + "/file.txt");
}

TEST_F(FileTest, ACreatedFileReusesAnExistingSpelling) {
    WriteFile("Save\\Keys.cfg", "old");
    // The temporary handle ends with this statement, which closes the file and puts the "+" on
    // disk before the copy is taken.
    std::fputs("+", plat::OpenFile("save\\KEYS.CFG", "a+t").get());
    ASSERT_TRUE(plat::CopyFileTo("SAVE\\keys.cfg", "save\\Copy.cfg"));
    ASSERT_TRUE(plat::SaveFile("save\\keys.cfg", [](FILE *pFile) { std::fputs("new!!", pFile); }));

    // Two names, not three: writing through another spelling went into "Keys.cfg" and made no
    // second file. The copy still holds "old+" because it was taken before the save.
    EXPECT_THAT(FindNames("save\\*"), ElementsAre("Copy.cfg", "Keys.cfg"));
    EXPECT_EQ(ReadFile("save\\copy.cfg"), "old+");
    EXPECT_EQ(plat::FileSize("save\\keys.cfg"), 5u);
    EXPECT_TRUE(plat::RemoveFile("SAVE\\COPY.CFG"));
    EXPECT_THAT(FindNames("*"), ElementsAre("Save\\"));
}

TEST_F(FileTest, WhatIsNoFileGivesNothing) {
    // Creates the parent "a" as well, which does not exist yet.
    ASSERT_TRUE(plat::MakeDirectory("a\\folder"));
    const std::string sEndless(10'000, 'x');
    // A missing file, a folder, an empty path and a name too long for the system give the same
    // quiet failure.
    for (const char *szPath : {"missing.txt", "a\\folder", "", sEndless.c_str()}) {
        EXPECT_FALSE(plat::OpenFile(szPath, "rb"));
        EXPECT_FALSE(plat::ReadWholeFile(szPath));
        EXPECT_FALSE(plat::FileSize(szPath));
        EXPECT_FALSE(plat::RemoveFile(szPath));
        EXPECT_FALSE(plat::CopyFileTo(szPath, "copy"));
    }
    EXPECT_EQ(ErrorLog(), "");

    EXPECT_FALSE(plat::OpenRequiredFile("missing.txt", "rt"));
    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot open \"missing.txt\""));
}

TEST_F(FileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    WriteFile("0.prf", "old");
    // The callback returns nothing, so SaveFile can learn of the failure only from the stream.
    const auto WriteThenFail = [](FILE *pFile) {
        std::fputs("half", pFile);
        std::fgetc(pFile); // not open for reading: sets the stream's error flag
    };

    EXPECT_FALSE(plat::SaveFile("0.prf", WriteThenFail));
    EXPECT_EQ(ReadFile("0.prf"), "old");
    // A half-written temporary file left beside the old one under a similar name would show up
    // here.
    EXPECT_THAT(FindNames("0.*"), ElementsAre("0.prf"));
    EXPECT_THAT(ErrorLog(), HasSubstr("Cannot save \"0.prf\""));
}

TEST_F(FileTest, LinesEndAtCrLfLfOrCr) {
    // CR LF counts as one line end, but LF CR as two, hence the empty line in "a\n\rb". An end at
    // the very end of the text adds no further line. The byte 0xFF must not be mistaken for EOF,
    // which it equals as a signed char.
    const std::pair<const char *, Lines> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},       {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},           {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},       {"a\r\r\n\n", {"a", "", ""}},
        {"\xff\r\xff", {"\xff", "\xff"}}, {"", {}},
    };
    for (const auto &[szBytes, lines] : cases) {
        WriteFile("text.txt", szBytes);
        EXPECT_EQ(ReadLines("text.txt"), lines) << testing::PrintToString(szBytes);
    }
}

TEST_F(FileTest, SearchMatchesWildcardsAndSortsIgnoringCase) {
    for (const char *szPath : {"Ai\\b.TXT", "Ai\\C.txt", "Ai\\a.txt.bak", "Ai\\aa.txt",
                               "Ai\\[x].txt", "Ai\\sub\\d.txt"}) {
        WriteFile(szPath, "");
    }
    // Brackets are literal here, not a character set as in a shell pattern, and "*.*" also matches
    // "sub", which has no dot. A plain byte sort would put "C.txt" ahead of "b.TXT".
    const std::pair<const char *, Lines> cases[] = {
        {"ai\\*.txt", {"[x].txt", "aa.txt", "b.TXT", "C.txt"}},
        {"ai\\?.txt", {"b.TXT", "C.txt"}},
        {"ai\\a*t*", {"a.txt.bak", "aa.txt"}},
        {"ai\\[x].txt", {"[x].txt"}},
        {"ai\\*.*", {"[x].txt", "a.txt.bak", "aa.txt", "b.TXT", "C.txt", "sub\\"}},
        {".\\*.*", {"Ai\\"}},
        {"missing\\*.*", {}},
    };
    for (const auto &[szPattern, names] : cases) {
        EXPECT_EQ(FindNames(szPattern), names) << szPattern;
    }
}

TEST_F(FileTest, PathsBeginInTheCurrentDirectory) {
    WriteFile("top.txt", "top");
    WriteFile("a\\b\\deep.txt", "deep");

    ASSERT_TRUE(plat::ChangeDirectory("A\\b"));
    EXPECT_FALSE(plat::ChangeDirectory("deep.txt"));
    // The spelling passed to ChangeDirectory is reported, not the one on disk, and the failed
    // change to a file has left it alone.
    EXPECT_EQ(plat::CurrentDirectory(), "A\\b");
    EXPECT_EQ(ReadFile("deep.txt"), "deep");
    EXPECT_EQ(ReadFile(plat::InStartDirectory("top.txt").c_str()), "top");
    // Two steps up from "A\b" reach the start directory; the third would leave it.
    EXPECT_FALSE(plat::ResolvePath("..\\..\\..\\top.txt"));
}

} // namespace
