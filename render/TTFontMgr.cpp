#include "render/TTFontMgr.h"

ETTFontMgr g_TTFontMgr;

void ETTFontMgr::InstallFonts() {
    // TODO: read the lists in "misc\fonts" and install the first two files.
}

void ETTFontMgr::RemoveFonts() {
    // TODO: remove the installed files.
}

void ETTFontMgr::ReleaseFonts() {
    // TODO: release the device's fonts.
}
