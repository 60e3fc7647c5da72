/*
 * Converts sample Windows-1250 strings to UTF-8 and compares the results, from plain ASCII and
 * Polish letters to the empty text.
 */
#include "platform/os/CodePage.h"

#include <gmock/gmock.h>

namespace {

TEST(CodePageTest, TheGamesTextsBecomeUtf8) {
    // Each byte without a character becomes its own U+FFFD, so five such bytes give five marks.
    const struct {
        const char *szCp1250;
        const char *szUtf8;
    } cases[] = {
        {"Start 640x480", "Start 640x480"},
        {"\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŁŃÓŚŹŻ"},
        {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
        {"\x80 \x84\x93\x94 \x96 \x99", "€ „“” – ™"},               // the letters past Latin 1
        {"\x81\x83\x88\x90\x98", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, // what the code page leaves out
        {"", ""},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(plat::Cp1250ToUtf8(test.szCp1250), test.szUtf8) << test.szUtf8;
    }
}

} // namespace
