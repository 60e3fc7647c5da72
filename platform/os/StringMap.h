// platform/os/StringMap.h: a hash map by text that is searched without making a string first
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

} // namespace plat
