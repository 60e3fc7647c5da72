/*
 * Cuts a statement into words at once, then hands them out one by one under checks. Most Take
 * methods judge the word at m_uNext and leave it to TakeIf to move on or to fail. Fail keeps the
 * first message and jumps to the end, where Peek gives empty words, so later checks cannot hide
 * the first error.
 */
#include "platform/fx/Words.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/gfx/Prelude.h"
#include "platform/os/Number.h"

namespace fx {

namespace {

constexpr std::string_view BLANKS = " \t";
constexpr std::string_view SIGNS = "=[]"; // words of their own, with or without blanks
// Holds the blanks, the signs, the quote and the comment mark, so "a=b" splits into three words. A
// new sign belongs in both lists.
constexpr std::string_view WORD_ENDS = " \t=[]\"#";
constexpr char QUOTE = '"';
constexpr char COMMENT = '#';

// The number must fill the word: "12x" fails, and so does a value out of the type's range.
template <typename Number>
std::optional<Number> ToNumber(std::string_view sWord) {
    Number value{};
    const char *pEnd = sWord.data() + sWord.size();
    const auto [pStop, error] = std::from_chars(sWord.data(), pEnd, value);
    return error == std::errc() && pStop == pEnd ? std::optional(value) : std::nullopt;
}

// Of the word that the text begins with. A string that is not closed runs to the end.
size_t MeasureWord(std::string_view sText) {
    if (sText[0] == QUOTE) {
        // For a closed "ab" the second quote is at 3 and the length is 4. Without it, find gives
        // npos, and the minimum picks the last character instead.
        return std::min(sText.find(QUOTE, 1), sText.size() - 1) + 1;
    }
    if (SIGNS.find(sText[0]) != SIGNS.npos) {
        return 1;
    }
    return std::min(sText.find_first_of(WORD_ENDS), sText.size());
}

} // namespace

std::optional<int> FindWord(std::string_view sWord, std::span<const std::string_view> choices) {
    const auto itFound = std::ranges::find(choices, sWord);
    return itFound != choices.end() ? std::optional<int>(itFound - choices.begin()) : std::nullopt;
}

std::optional<int> ToInt(std::string_view sWord, int iMin, int iMax) {
    const std::optional<int> iValue = ToNumber<int>(sWord);
    return iValue && *iValue >= iMin && *iValue <= iMax ? iValue : std::nullopt;
}

Words::Words(std::string_view sStatement) {
    size_t uAt = sStatement.find_first_not_of(BLANKS);
    // A comment mark inside quotes does not end the statement, because MeasureWord steps over the
    // whole string.
    while (uAt != sStatement.npos && sStatement[uAt] != COMMENT) {
        const size_t uLength = MeasureWord(sStatement.substr(uAt));
        m_Words.emplace_back(sStatement.substr(uAt, uLength));
        uAt = sStatement.find_first_not_of(BLANKS, uAt + uLength);
    }
}

std::string_view Words::Peek(size_t uAhead) const {
    return m_uNext + uAhead < m_Words.size() ? std::string_view(m_Words[m_uNext + uAhead]) : "";
}

// The word must not be empty, or it would match what Peek gives at the end.
bool Words::Accept(std::string_view sWord) {
    if (Peek() != sWord) {
        return false;
    }
    ++m_uNext;
    return true;
}

void Words::Expect(std::string_view sWord) {
    TakeIf(Peek() == sWord, "'" + std::string(sWord) + "'");
}

void Words::ExpectEnd() {
    if (!AtEnd()) {
        TakeIf(false, "the end of the line");
    }
}

std::string Words::TakeAny() {
    return TakeIf(!AtEnd(), "a value");
}

std::string Words::TakeName() {
    const std::string_view sWord = Peek();
    // The end is checked first, since all_of holds for an empty word.
    return TakeIf(!AtEnd() && !plat::StartsWithNumber(sWord.data()) &&
                      std::ranges::all_of(sWord, gfx::IsIdentifierCharacter),
                  "a name");
}

std::string Words::TakeString() {
    const std::string_view sWord = Peek();
    // The size check keeps a lone quote, which is both front and back, from passing as a closed
    // string.
    const bool bQuoted = sWord.size() >= 2 && sWord.front() == QUOTE && sWord.back() == QUOTE;
    TakeIf(bQuoted, "a text in double quotes");
    return bQuoted ? std::string(sWord.substr(1, sWord.size() - 2)) : std::string();
}

int Words::TakeInt(int iMin, int iMax) {
    const std::optional<int> iValue = ToInt(Peek(), iMin, iMax);
    TakeIf(iValue.has_value(), plat::Format("a number from %i to %i", iMin, iMax));
    // After an error the caller still gets a number within its range.
    return iValue.value_or(iMin);
}

float Words::TakeNumber() {
    if (Accept("true")) {
        return 1.0f;
    }
    if (Accept("false")) {
        return 0.0f;
    }
    const std::optional<float> fValue = ToNumber<float>(Peek());
    TakeIf(fValue && std::isfinite(*fValue), "a number");
    return fValue.value_or(0.0f);
}

// The fallback is 0, the first choice, so that TakeChoice casts a listed value even after an
// error.
int Words::TakeChoiceIndex(std::span<const std::string_view> choices) {
    std::string sExpected = "one of";
    for (const std::string_view sChoice : choices) {
        sExpected.append(" ").append(sChoice);
    }
    const std::optional<int> iIndex = FindWord(Peek(), choices);
    TakeIf(iIndex.has_value(), sExpected);
    return iIndex.value_or(0);
}

std::string Words::TakeIf(bool bFits, const std::string &sExpected) {
    if (bFits) {
        return m_Words[m_uNext++];
    }
    // The message is put together before Fail moves m_uNext, because it quotes the word that did
    // not fit.
    Fail("expected " + sExpected + (AtEnd() ? "" : ", not '" + m_Words[m_uNext] + "'"));
    return {};
}

void Words::Fail(const std::string &sError) {
    if (m_sError.empty()) {
        m_sError = sError;
    }
    m_uNext = m_Words.size();
}

} // namespace fx
