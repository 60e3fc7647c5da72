// platform/os/Ascii.h: letter case that does not depend on the user's locale
#pragma once

#include <string>
#include <string_view>

namespace plat {

constexpr char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0 or 1. Only A-Z are folded; other bytes compare as signed characters.
int CompareNoCase(std::string_view a, std::string_view b);

// A-Z in lower case: two texts are equal for CompareNoCase when their folded forms are equal.
std::string FoldCase(std::string_view text);

} // namespace plat
