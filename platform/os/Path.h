// platform/os/Path.h: from the paths in code and data to the paths of this machine
//
// A data path is relative, has backslashes and ignores letter case: "Scripts\AI\level.txt".
// A host path is what the system's own calls take. Only the layers ever see one.
#pragma once

#include <optional>
#include <string>

namespace plat {

// The host path of the folder that holds all data: where the process stood at the first call.
const std::string &StartDirectory();

// Also makes it the current directory.
void SetStartDirectory(const std::string &sHostPath);

// The folder that data paths begin in, as a data path from the start directory ("" for that).
// The working directory of the process itself never changes.
std::string CurrentDirectory();
bool ChangeDirectory(const char *szPath);

// The data path that reaches szPath from the start directory, whatever the current one is.
std::string InStartDirectory(const char *szPath);

// Each name is matched exactly, else ignoring case; one that matches nothing keeps its spelling,
// so the result also serves to create a file. An absolute path, a drive letter or a way out of
// the start directory is logged and gives no result; a path longer than the system takes gives
// none either, as a missing file would.
std::optional<std::string> ResolvePath(const char *szPath);

} // namespace plat
