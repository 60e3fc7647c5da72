// platform/fx/Words.h: reads one statement of an effect file word by word; private to the layer
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

// Both take the whole word or nothing.
std::optional<int> FindWord(std::string_view sWord, std::span<const std::string_view> choices);
std::optional<int> ToInt(std::string_view sWord, int iMin, int iMax);

// The first error sticks. After it the statement is at its end and every Take gives a harmless
// value, so a reader checks once, when it is done.
class Words {
public:
    explicit Words(std::string_view sStatement);

    bool AtEnd() const { return m_uNext == m_Words.size(); }

    // Empty past the end.
    std::string_view Peek(size_t uAhead = 0) const;

    // Takes the next word only if it is this one.
    bool Accept(std::string_view sWord);
    void Expect(std::string_view sWord);
    void ExpectEnd();

    std::string TakeAny();
    std::string TakeName();
    std::string TakeString(); // without its quotes
    int TakeInt(int iMin, int iMax);
    float TakeNumber(); // true and false count as 1 and 0

    // The choices are in the order of the enum.
    template <typename Enum>
    Enum TakeChoice(std::span<const std::string_view> choices) {
        return static_cast<Enum>(TakeChoiceIndex(choices));
    }

    void Fail(const std::string &sError);
    const std::string &GetError() const { return m_sError; }

private:
    int TakeChoiceIndex(std::span<const std::string_view> choices);
    std::string TakeIf(bool bFits, const std::string &sExpected);

    std::vector<std::string> m_Words;
    size_t m_uNext = 0;
    std::string m_sError;
};

} // namespace fx
