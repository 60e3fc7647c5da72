/*
 * Checks the helpers that compare, split, trim and copy text, mostly at their limits. Text is in
 * code page 1250, one byte for a letter, so Polish letters appear as hexadecimal escapes.
 */
#include "shell/Text.h"

#include "tests/support/Sandbox.h"

namespace {

class TextTest : public SandboxTest {};

TEST_F(TextTest, OnlyTheSearchFoldsPolishLetters) {
    EXPECT_EQ(CompareNoCase("Traktor", "tRAKTOR"), 0);
    EXPECT_EQ(CompareNoCase("a", "AB"), -1);
    // Letters are compared in lower case: "z" is above "_", while "Z" would be below it. A byte
    // such as 0xA3 sorts before "a", as a negative char does.
    EXPECT_EQ(CompareNoCase("Z", "_"), 1);
    EXPECT_EQ(CompareNoCase("\xA3", "a"), -1);
    EXPECT_EQ(CompareNoCase("a\xA3", "a"), 1);
    EXPECT_NE(CompareNoCase("\xA3", "\xB3"), 0);

    // The literals are split because a "D" or "d" right after an escape would be read as another
    // hexadecimal digit.
    EXPECT_TRUE(ContainsNoCase("do \xA3\xD3"
                               "D\x8F",
                               "\xB3\xF3"
                               "d\x9F"));
    EXPECT_TRUE(ContainsNoCase("a", ""));
    // An empty text contains nothing, not even the empty string.
    EXPECT_FALSE(ContainsNoCase("", ""));
    EXPECT_FALSE(ContainsNoCase("window", "windows"));

    // The last byte, 0xC4, is a capital but not a Polish one, and must stay as it is.
    char szText[] = "Q\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xC4";
    ToLowerCp1250(szText);
    EXPECT_STREQ(szText, "q\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xC4");
}

TEST_F(TextTest, OnlyFirstWordEqualsSkipsIndentation) {
    EXPECT_TRUE(FirstWordIs("MESH\ta.x", "mesh"));
    EXPECT_FALSE(FirstWordIs("meshes a.x", "mesh"));
    EXPECT_FALSE(FirstWordIs(" mesh a.x", "mesh"));
    // Takes the word first and the line second, the reverse of FirstWordIs, and skips leading
    // blanks, which FirstWordIs does not.
    EXPECT_TRUE(FirstWordEquals("mesh", " Mesh a.x"));
    EXPECT_FALSE(StartsWith("Mesh", "me"));
    EXPECT_FALSE(StartsWith(nullptr, ""));
}

TEST_F(TextTest, SplitsLinesIntoWords) {
    // 511 characters are the longest line accepted. With one more, the helpers return a fixed
    // message instead of any part of the line.
    const std::string sLongest = "k " + std::string(509, 'x');
    const std::string sTooLong = sLongest + 'x';
    const struct {
        std::string sLine, sRest, sWord1, sWord2;
    } cases[] = {
        {"  key   a b  ", "a b", "a", "b"},
        {"\tkey\ta\t\tb\t", "a\t\tb", "a", "b"},
        {"key", "", "", ""},
        {"   ", "", "", ""},
        {sLongest, sLongest.substr(2), sLongest.substr(2), ""},
        {sTooLong, "_string too long!", "_string too long!", "_string too long!"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextAfterFirstWord(c.sLine.c_str()), c.sRest);
        EXPECT_EQ(GetWord(c.sLine.c_str(), 1), c.sWord1);
        EXPECT_EQ(GetWord(c.sLine.c_str(), 2), c.sWord2);
    }
    // The result of one call has to be usable as the input of the next.
    EXPECT_STREQ(TextAfterFirstWord(TextAfterFirstWord("a b long rest")), "long rest");

    DV v = {7.0f, 7.0f, 7.0f};
    // An empty text leaves the vector alone; otherwise a word that is not a number and a missing
    // one both give 0.
    ParseVector("", &v);
    EXPECT_EQ(v, (DV{7.0f, 7.0f, 7.0f}));
    ParseVector(" x\t-2.5", &v);
    EXPECT_EQ(v, (DV{0.0f, -2.5f, 0.0f}));
}

TEST_F(TextTest, TrimRightKeepsTheFirstCharacter) {
    const std::tuple<std::string, const char *, int> cases[] = {
        {"a b \t", "a b", 2}, {"   ", " ", 0}, {"", "", 0}};
    for (auto [sText, szTrimmed, iLast] : cases) {
        // Returns the index of the last character left. A text of blanks keeps one of them, so 0
        // comes back for it as well as for the empty text.
        EXPECT_EQ(TrimRight(sText.data()), iLast);
        EXPECT_STREQ(sText.c_str(), szTrimmed);
    }
}

TEST_F(TextTest, FileNamesHaveASmallAlphabet) {
    EXPECT_TRUE(IsValidFileName("!opt\\Plot-01_a.x"));
    // Empty is accepted but null is refused, so a caller that needs a name has to check for the
    // empty one itself.
    EXPECT_TRUE(IsValidFileName(""));
    for (const char *szName : {"a b.x", "c:a.x", "a/b.x", "\xB3.x"}) {
        EXPECT_FALSE(IsValidFileName(szName)) << szName;
    }
    EXPECT_FALSE(IsValidFileName(nullptr));
}

TEST_F(TextTest, ATextLongerThanItsFieldIsCutOrRefused) {
    char szField[4];
    EXPECT_TRUE(safe_string_copy("name", sizeof(szField), szField, "abc"));
    // Four bytes hold three characters and the terminator. Too long a text leaves the field empty
    // here, while CopyToField below keeps the part that fits.
    EXPECT_FALSE(safe_string_copy("name", sizeof(szField), szField, "abcd"));
    EXPECT_STREQ(szField, "");
    EXPECT_EQ(ErrorLog(), "ERROR: safe_string_copy() Source String Too Long!\nname\n");
    EXPECT_EQ(ConsoleLog(), ErrorLog());

    EXPECT_FALSE(CopyToField("title", szField, "abcd"));
    EXPECT_STREQ(szField, "abc");
    EXPECT_THAT(ErrorLog(), testing::HasSubstr("too long for title"));
}

} // namespace
