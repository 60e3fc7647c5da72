#include "platform/os/Path.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/os/Ascii.h"
#include "platform/os/Host.h"
#include "platform/os/Log.h"

namespace plat {
namespace {

using Names = std::vector<std::string>;

struct Directories {
    std::string sStart;
    Names current;
};

Directories &GetDirectories() {
    static Directories s_Directories = [] {
        std::error_code error;
        const std::string sStart = std::filesystem::current_path(error);
        return Directories{error ? "." : sStart, {}};
    }();
    return s_Directories;
}

std::nullopt_t Refuse(const char *szPath, const char *szReason) {
    Log("Path refused (%s): %s", szReason, szPath);
    return std::nullopt;
}

// The names that lead from the start directory to the path. ".." is taken by its spelling alone
// and never reaches the system, so it cannot climb out through a linked folder either.
std::optional<Names> SplitFromStart(const char *szPath) {
    const std::string_view path = szPath;
    if (path.find_first_of(SEPARATORS) == 0) {
        return Refuse(szPath, "it is absolute");
    }
    if (path.size() >= 2 && path[1] == ':') {
        return Refuse(szPath, "it has a drive letter");
    }

    Names names = GetDirectories().current;
    for (size_t uBegin = 0; uBegin < path.size();) {
        const size_t uEnd = std::min(path.find_first_of(SEPARATORS, uBegin), path.size());
        const std::string_view name = path.substr(uBegin, uEnd - uBegin);
        uBegin = uEnd + 1;

        if (name == "..") {
            if (names.empty()) {
                return Refuse(szPath, "it leaves the start directory");
            }
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
    }
    return names;
}

std::string MatchName(const std::string &sHostFolder, const std::string &sName) {
    if (access((sHostFolder + '/' + sName).c_str(), F_OK) == 0) {
        return sName;
    }
    const Names variants = ListHostFolder(
        sHostFolder, [&](std::string_view entry) { return CompareNoCase(entry, sName) == 0; });
    return variants.empty() ? sName : variants.front();
}

std::string ToHostPath(const Names &names) {
    std::string sHostPath = StartDirectory();
    for (const std::string &sName : names) {
        sHostPath += '/' + MatchName(sHostPath, sName);
    }
    return sHostPath;
}

} // namespace

const std::string &StartDirectory() {
    return GetDirectories().sStart;
}

void SetStartDirectory(const std::string &sHostPath) {
    GetDirectories() = {sHostPath, {}};
}

std::string CurrentDirectory() {
    std::string sPath;
    for (const std::string &sName : GetDirectories().current) {
        sPath += (sPath.empty() ? "" : "\\") + sName;
    }
    return sPath;
}

bool ChangeDirectory(const char *szPath) {
    const std::optional<Names> names = szPath ? SplitFromStart(szPath) : std::nullopt;
    std::error_code error;
    if (!names || !std::filesystem::is_directory(ToHostPath(*names), error)) {
        return false;
    }
    GetDirectories().current = *names;
    return true;
}

std::string InStartDirectory(const char *szPath) {
    std::string sPath;
    for (size_t i = 0; i < GetDirectories().current.size(); i++) {
        sPath += "..\\";
    }
    return sPath + szPath;
}

std::optional<std::string> ResolvePath(const char *szPath) {
    if (!szPath || !*szPath) {
        return std::nullopt;
    }
    const std::optional<Names> names = SplitFromStart(szPath);
    return names ? std::optional(ToHostPath(*names)) : std::nullopt;
}

} // namespace plat
