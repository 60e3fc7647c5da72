// platform/os/CodePage.h: the game's texts are in code page 1250; libraries want UTF-8
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The five bytes that the code page leaves undefined become U+FFFD.
char32_t Cp1250ToCodePoint(unsigned char uByte);
std::string Cp1250ToUtf8(std::string_view text);

} // namespace plat
