// platform/os/Host.h: what the path and file routines share; not for use outside this layer
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Either one parts the names of a data path.
constexpr const char *SEPARATORS = "\\/";

// The names in a folder that `matches` accepts, sorted ignoring case and then by their bytes, so
// that nothing depends on the order in which a file system keeps them.
std::vector<std::string> ListHostFolder(const std::string &sHostPath,
                                        const std::function<bool(std::string_view)> &matches);

} // namespace plat
