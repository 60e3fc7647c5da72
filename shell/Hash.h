// shell/Hash.h: a quick fingerprint of bytes, for telling whether a cache's source has changed
#pragma once

#include <cstdint>
#include <string_view>

// FNV-1a: quick, and a change of any byte changes it.
constexpr uint64_t HashBytes(std::string_view bytes) {
    uint64_t uHash = 14695981039346656037ull;
    for (const char c : bytes) {
        uHash = (uHash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return uHash;
}
