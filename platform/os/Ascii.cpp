/*
 * Folds and compares text byte by byte through ToLowerAscii.
 */
#include "platform/os/Ascii.h"

namespace plat {

int CompareNoCase(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        // Fixes the order whether or not plain char is signed: byte 0xE9 counts as -23 and sorts
        // before 'a'.
        const auto cA = static_cast<signed char>(ToLowerAscii(a[i]));
        const auto cB = static_cast<signed char>(ToLowerAscii(b[i]));
        if (cA != cB) {
            return cA < cB ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // The shorter text is a prefix of the longer and sorts first.
    return a.size() < b.size() ? -1 : 1;
}

std::string FoldCase(std::string_view text) {
    std::string sFolded(text);
    for (char &c : sFolded) {
        c = ToLowerAscii(c);
    }
    return sFolded;
}

} // namespace plat
