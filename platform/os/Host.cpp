/*
 * Lists one folder through readdir, filters the names and sorts them; a folder that cannot be
 * opened gives an empty list.
 */
#include "platform/os/Host.h"

#include <algorithm>

#include <dirent.h>

#include "platform/os/Ascii.h"

namespace plat {

std::vector<std::string> ListHostFolder(const std::string &sHostPath,
                                        const std::function<bool(std::string_view)> &matches) {
    DIR *pFolder = opendir(sHostPath.c_str());
    if (!pFolder) {
        return {};
    }
    std::vector<std::string> names;
    while (const dirent *pEntry = readdir(pFolder)) {
        const std::string_view name = pEntry->d_name;
        if (name != "." && name != ".." && matches(name)) {
            names.emplace_back(name);
        }
    }
    closedir(pFolder);

    std::ranges::sort(names, [](const std::string &a, const std::string &b) {
        const int iOrder = CompareNoCase(a, b);
        // Names equal but for case need the second test for a fixed order: "A.txt" comes before
        // "a.txt".
        return iOrder != 0 ? iOrder < 0 : a < b;
    });
    return names;
}

} // namespace plat
