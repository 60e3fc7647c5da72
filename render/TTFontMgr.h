// render/TTFontMgr.h: the TrueType fonts
#pragma once

#include "platform/os/NoCopy.h"

class ETTFontMgr : plat::NoCopy {
public:
    // The game's own font files. Removing is safe twice, and without installing.
    void InstallFonts();
    void RemoveFonts();

    void ReleaseFonts();

    // The device's fonts. False while there are none to make.
    bool CreateFonts();
    void OnLostDevice(); // safe twice
    void OnResetDevice();
};

extern ETTFontMgr g_TTFontMgr;
