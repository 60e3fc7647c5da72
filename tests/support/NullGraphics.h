// tests/support/NullGraphics.h: the device that makes no pixels, for tests that read none
#pragma once

#include <cstdlib>

// The devices made while one exists are null devices (QUARLEN_GRAPHICS=null), which skip the
// software renderer's shader builds and rasterising: a whole game runs several times faster. A
// fixture names it as its first base, so that it is there before any other base makes a device.
class NullGraphics {
protected:
    NullGraphics() { setenv("QUARLEN_GRAPHICS", "null", 1); }
    ~NullGraphics() { unsetenv("QUARLEN_GRAPHICS"); }
};
