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

bool ETTFontMgr::CreateFonts() {
    // TODO: make the device's fonts from the installed files.
    return false;
}

void ETTFontMgr::OnLostDevice() {
    // TODO: let the fonts release what they keep on the device.
}

void ETTFontMgr::OnResetDevice() {
    // TODO: let the fonts make it again.
}
