// tests/support/Picture.h: pictures read back from the running program's device, looked up by a
// point of the screen or of the world, and saved for a person when a check fails
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "shell/DV.h"

namespace gfx {
class Surface;
}

struct strRgb {
    int r, g, b;
};

strRgb RgbOf(uint32_t uPixel);
int Brightness(uint32_t uPixel); // the sum of the three channels
int ColorDistance(uint32_t uA, uint32_t uB);

// Where the world point lands through the camera, as fractions of the picture from its top left.
std::pair<float, float> ProjectToScreen(const DV &vWorld);

struct strPicture {
    int iWidth = 0;
    int iHeight = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, rows from the top

    uint32_t At(float fX, float fY) const; // fractions, clamped to the picture
    // The pixel where the world point lands; a point off the picture fails the test.
    uint32_t AtWorld(const DV &vWorld) const;
    // As a PNG under build/, with a line that says where.
    void Save(const char *szName) const;
};

// The back buffer, or a render target with four bytes to the pixel (null for the back buffer).
strPicture ReadPicture(gfx::Surface *pTarget = nullptr);

// The pixels of a system-memory copy with four bytes to the pixel, as a picture holds them.
std::vector<uint32_t> PixelsOf(const gfx::Surface &copy);
