#include "platform/os/Host.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/Ascii.h"

namespace plat {

std::vector<std::string> ListHostFolder(const std::string &sHostPath) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(sHostPath, error), end; it != end;
         it.increment(error)) {
        names.push_back(it->path().filename());
    }

    std::ranges::sort(names, [](const std::string &a, const std::string &b) {
        const int iOrder = CompareNoCase(a, b);
        return iOrder != 0 ? iOrder < 0 : a < b;
    });
    return names;
}

} // namespace plat
