#include "platform/os/Path.h"

#include <algorithm>
#include <climits>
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

constexpr size_t MAX_HOST_PATH = PATH_MAX; // with its terminator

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

// The name as the folder spells it: exactly, else the first that is equal ignoring case.
std::optional<std::string> MatchName(const std::string &sHostFolder, const std::string &sName) {
    if (access((sHostFolder + '/' + sName).c_str(), F_OK) == 0) {
        return sName;
    }
    const Names variants = ListHostFolder(
        sHostFolder, [&](std::string_view entry) { return CompareNoCase(entry, sName) == 0; });
    return variants.empty() ? std::nullopt : std::optional(variants.front());
}

// Below a name that matches nothing nothing can match either, so the rest keep their spelling
// without a look at the disk: a path of many names costs as much as its length, not its square.
std::string ToHostPath(const Names &names) {
    std::string sHostPath = StartDirectory();
    bool bOnDisk = true;
    for (const std::string &sName : names) {
        const std::optional<std::string> sMatch =
            bOnDisk ? MatchName(sHostPath, sName) : std::nullopt;
        bOnDisk = sMatch.has_value();
        sHostPath += '/';
        sHostPath += sMatch.value_or(sName);
    }
    return sHostPath;
}

// The system opens no longer path, so a longer one needs no look at the disk.
bool FitsHost(const Names &names) {
    size_t uLength = StartDirectory().size();
    for (const std::string &sName : names) {
        uLength += 1 + sName.size();
    }
    return uLength < MAX_HOST_PATH;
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
    if (!names) {
        return std::nullopt;
    }
    // As the system would answer: no such file, and no line, as for any other missing file.
    if (!FitsHost(*names)) {
        return std::nullopt;
    }
    return ToHostPath(*names);
}

} // namespace plat
