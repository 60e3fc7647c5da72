/*
 * Feeds label files to g_TextMgr through Init and checks what comes out, either by GetText or in
 * lines rewritten by ReplaceKeys. The two lookups follow different rules: GetText ignores case,
 * ReplaceKeys wants the exact spelling. The manager is global, so a test calls Init before its
 * first lookup and thereby drops the labels of earlier ones.
 */
#include "render/TextMgr.h"

#include "platform/os/File.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::HasSubstr;

class TextMgrTest : public SandboxTest {
protected:
    static void Load(std::string_view definitions) {
        WriteFile(TEXT_KEYS_FILE, definitions);
        g_TextMgr.Init();
    }

    static std::string Replace(const std::string &sLine, size_t uBufferSize = 64) {
        // The vector starts zeroed and takes at most uBufferSize - 1 characters, so the line stays
        // terminated.
        std::vector<char> buffer(uBufferSize);
        sLine.copy(buffer.data(), uBufferSize - 1);
        g_TextMgr.ReplaceKeys(buffer);
        return buffer.data();
    }
};

TEST_F(TextMgrTest, DefinitionsAreCleanedAndFoundIgnoringCase) {
    Load("comment >Hidden a\r\n"
         ">Plain \t two words \r"
         ">Equals = =x\n"
         ">Marks It\x92s so  ! Is it ?\n"
         ">Last no line end");
    const std::pair<const char *, const char *> cases[] = {
        {">PLAIN", "two words"},  {">Equals", " =x"}, {">Marks", "It's so ! Is it?"},
        {">Last", "no line end"}, {">Hidden", ""},    {"Plain", ""},
    };
    for (const auto &[szKey, szText] : cases) {
        EXPECT_STREQ(g_TextMgr.GetText(szKey), szText) << szKey;
    }
}

TEST_F(TextMgrTest, ProblemsAreLoggedOnlyWhenAskedFor) {
    Load(">Key first\n>Long " + std::string(10'000, '>') + "\n>KEY second\n");
    EXPECT_STREQ(g_TextMgr.GetText(">Key"), "second");
    EXPECT_EQ(g_TextMgr.GetText(">Long"), std::string(505, '>'));
    // Loading alone leaves no log behind; both files appear only through ReportProblems.
    EXPECT_THAT(plat::FindFiles("!*"), testing::IsEmpty());

    g_TextMgr.ReportProblems();
    EXPECT_EQ(ReadFile("!labels.txt"), "Duplicate label >KEY\n");
    EXPECT_THAT(ErrorLog(), HasSubstr("Text too long, cut: >Long"));
}

TEST_F(TextMgrTest, KeysInALineAreReplacedOnceByExactCase) {
    Load(">A one\n>B >A\n>Empty\n");
    // An inserted text is not searched again (>B gives ">A", not "one"), and >AB is no use of >A.
    const std::pair<const char *, const char *> cases[] = {
        {">A and\t>A", "one and\tone"},   {"x>A >B", "xone >A"},
        {">a >AB >A, >", ">a >AB >A, >"}, {">>A", ">one"},
        {"[ >Empty ]", "[  ]"},
    };
    for (const auto &[szLine, szReplaced] : cases) {
        EXPECT_EQ(Replace(szLine), szReplaced);
    }
}

TEST_F(TextMgrTest, EachLookupFindsTheNewestEntryItMatches) {
    Load(">Key first\n>KEY second\n>Key third\n>kEY fourth\n");
    EXPECT_STREQ(g_TextMgr.GetText(">key"), "fourth");
    // The fourth entry is newer but spelled >kEY, so >Key takes "third" here, and >key, which has
    // no exact match, stays.
    EXPECT_EQ(Replace(">Key >KEY >key"), "third second >key");

    Load(">Other text\n");
    EXPECT_STREQ(g_TextMgr.GetText(">Key"), "") << "a new file forgets the old keys";
    EXPECT_EQ(Replace(">Key >Other"), ">Key text");
}

TEST_F(TextMgrTest, AReplacedLineNeverOutgrowsItsBuffer) {
    Load(">A 123456\n");
    // "x 123456" is 8 characters and a terminator, an exact fit for 9 bytes; with 8 the last digit
    // goes.
    EXPECT_EQ(Replace("x >A", 9), "x 123456");
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_EQ(Replace("x >A", 8), "x 12345");
    EXPECT_THAT(ErrorLog(), HasSubstr("too long"));
}

TEST_F(TextMgrTest, WithoutTheFileLinesKeepTheirKeys) {
    g_TextMgr.Init();
    EXPECT_EQ(Replace(">GameName"), ">GameName");
    EXPECT_THAT(ErrorLog(), HasSubstr("text_keys.txt"));
}

} // namespace
