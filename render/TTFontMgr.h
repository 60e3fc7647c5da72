// render/TTFontMgr.h: the TrueType fonts
#pragma once

#include "platform/os/NoCopy.h"

class ETTFontMgr : plat::NoCopy {
public:
    // The game's own font files. Removing is safe twice, and without installing.
    void InstallFonts();
    void RemoveFonts();

    void ReleaseFonts();
};

extern ETTFontMgr g_TTFontMgr;
