/*
 * Finds words in lines of text, compares them and copies them into fixed buffers. SkipWords and
 * LeadingWord work on views into the caller's text, so nothing is copied until a result goes
 * through CopyCut, where the bounded copies end up. ViewOf turns null into empty text on the way
 * in. TextAfterFirstWord and GetWord each keep a static buffer, so a result must be used or copied
 * before the same function is called again.
 */
#include "shell/Text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "platform/os/Number.h"
#include "shell/LineFaults.h"

namespace {

constexpr std::string_view BLANKS = " \t";

constexpr size_t MAX_KEYWORD = 127;
constexpr size_t MAX_SPLIT_LINE = 512;
constexpr const char *LINE_TOO_LONG = "_string too long!";

// The two lists pair by position, so they must keep the same length and order: \xA3 is fourth in
// the first and becomes \xB3, fourth in the second.
constexpr std::string_view POLISH_CAPITALS = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
constexpr std::string_view POLISH_SMALL = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";

std::string_view SkipBlanks(std::string_view text) {
    // With nothing but blanks the search gives npos, which substr would throw on. The minimum
    // turns it into an empty view at the end of the text, where ParseVector still finds the
    // terminator.
    return text.substr(std::min(text.find_first_not_of(BLANKS), text.size()));
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    // For a text of blanks only, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(BLANKS) + 1);
}

// The line from the start of word n to its end.
std::string_view SkipWords(std::string_view line, int n) {
    line = SkipBlanks(line);
    // For "  a b c" and n = 1 the indentation goes first, then "a" and its blank, which leaves "b
    // c". Running out of words ends the loop early with an empty view.
    for (int i = 0; i < n && !line.empty(); i++) {
        line = SkipBlanks(line.substr(LeadingWord(line).size()));
    }
    return line;
}

char LowerCp1250(char c) {
    const size_t uPolish = POLISH_CAPITALS.find(c);
    return uPolish != std::string_view::npos ? POLISH_SMALL[uPolish] : plat::ToLowerAscii(c);
}

} // namespace

bool StartsWith(const char *szText, const char *szPrefix) {
    return szText && szPrefix && std::string_view(szText).starts_with(szPrefix);
}

std::string_view LeadingWord(std::string_view line) {
    return line.substr(0, line.find_first_of(BLANKS));
}

std::string_view NthWord(std::string_view line, int n) {
    return LeadingWord(SkipWords(line, n));
}

bool FirstWordIs(const char *szLine, const char *szKeyword) {
    // A word of 130 characters is compared by its first 127 only.
    const std::string_view word = LeadingWord(ViewOf(szLine)).substr(0, MAX_KEYWORD);
    return CompareNoCase(word, ViewOf(szKeyword)) == 0;
}

// The keyword comes first here but second in FirstWordIs; both are plain strings, so the compiler
// does not notice a swap.
bool FirstWordEquals(const char *szKeyword, const char *szLine) {
    return CompareNoCase(NthWord(ViewOf(szLine), 0), ViewOf(szKeyword)) == 0;
}

const char *TextAfterFirstWord(const char *szLine) {
    static char s_szRest[MAX_SPLIT_LINE];

    const std::string_view line = ViewOf(szLine);
    // The whole line is measured, indentation included. At most 511 characters pass, so any part
    // of the line fits the buffer with its terminator.
    if (line.size() >= MAX_SPLIT_LINE) {
        return LINE_TOO_LONG;
    }
    CopyCut(s_szRest, WithoutTrailingBlanks(SkipWords(line, 1)));
    return s_szRest;
}

const char *GetWord(const char *szLine, int n) {
    static char s_szWord[MAX_SPLIT_LINE];

    if (ViewOf(szLine).size() >= MAX_SPLIT_LINE) {
        return LINE_TOO_LONG;
    }
    CopyNthWord(szLine, n, s_szWord);
    return s_szWord;
}

void CopyNthWord(const char *szLine, int n, std::span<char> word) {
    CopyToField("word", word, NthWord(ViewOf(szLine), n));
}

int TrimRight(char *szText) {
    if (!szText || !*szText) {
        return 0;
    }
    // "ab  " is cut to "ab" and gives 1; three blanks are cut to one and give 0. Null and empty
    // text give 0 as well.
    const size_t uLength = std::max<size_t>(WithoutTrailingBlanks(szText).size(), 1);
    szText[uLength] = '\0';
    return static_cast<int>(uLength) - 1;
}

void ToLowerCp1250(char *szText) {
    for (; szText && *szText; szText++) {
        *szText = LowerCp1250(*szText);
    }
}

bool ContainsNoCase(const char *szText, const char *szPart) {
    const std::string_view text = ViewOf(szText);
    // An empty part is found at the start of any text that has characters, but not in an empty
    // text, where start and end coincide.
    return std::ranges::search(text, ViewOf(szPart), {}, LowerCp1250, LowerCp1250).begin() !=
           text.end();
}

bool IsValidFileName(const char *szName) {
    constexpr std::string_view ALLOWED = "abcdefghijklmnopqrstuvwxyz0123456789!-.\\_";
    // An empty name passes, as it has no character to fail. A forward slash, a colon or a blank is
    // refused.
    return szName && std::ranges::all_of(std::string_view(szName), [&](char c) {
               return ALLOWED.find(plat::ToLowerAscii(c)) != std::string_view::npos;
           });
}

void ParseVector(const char *szText, DV *pvOut) {
    if (!szText || !*szText || !pvOut) {
        return;
    }
    // A number ends at the next blank, so the rest of the line parses like the word alone.
    pvOut->x = plat::ParseFloat(SkipWords(szText, 0).data());
    // SkipWords keeps the rest of the line up to its terminator, which makes data() a proper C
    // string. A missing number hands ParseFloat an empty one, and the component is written all the
    // same.
    pvOut->y = plat::ParseFloat(SkipWords(szText, 1).data());
    pvOut->z = plat::ParseFloat(SkipWords(szText, 2).data());
}

bool CopyCut(std::span<char> field, std::string_view text) {
    // With an empty field, size() - 1 below would wrap to a huge length.
    assert(!field.empty());
    const size_t uLength = std::min(text.size(), field.size() - 1);
    // Moved, not copied: GetWord(TextAfterFirstWord(...)) chains hand a buffer its own tail.
    std::char_traits<char>::move(field.data(), text.data(), uLength);
    field[uLength] = '\0';
    return uLength == text.size();
}

bool CopyToField(const char *szFieldName, std::span<char> field, std::string_view text) {
    if (CopyCut(field, text)) {
        return true;
    }
    ReportLineError("Text too long for %s, cut to %zu characters: %s", szFieldName,
                    field.size() - 1, field.data());
    return false;
}

bool safe_string_copy(const char *szFieldName, int iMax, char *szDest, const char *szSource) {
    if (CopyCut({szDest, static_cast<size_t>(iMax)}, ViewOf(szSource))) {
        return true;
    }
    // CopyCut has already left the cut beginning here, and a refused text must not leave a part of
    // itself.
    szDest[0] = '\0';
    ReportLineError("ERROR: safe_string_copy() Source String Too Long!\n%s",
                    szFieldName ? szFieldName : "");
    return false;
}
