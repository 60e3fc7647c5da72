// tests/game/support/Screen.h: what the whole program showed last, read back from the device
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct strScreen {
    int iWidth = 0, iHeight = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB rows from the top

    uint32_t At(int iX, int iY) const { return pixels[size_t(iY) * size_t(iWidth) + size_t(iX)]; }
    uint32_t RgbAt(int iX, int iY) const { return At(iX, iY) & 0xffffff; }
};

inline int Red(uint32_t c) {
    return int(c >> 16 & 0xff);
}
inline int Green(uint32_t c) {
    return int(c >> 8 & 0xff);
}
inline int Blue(uint32_t c) {
    return int(c & 0xff);
}

// The front buffer. With QUARLEN_SAVE_SCREENS set it is also written, as a BMP, to the file of
// that prefix followed by the name and ".bmp", to be looked at.
strScreen ReadScreen(const std::string &sName);
