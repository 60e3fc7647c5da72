#include "render/Font.h"

EFont g_Font;

void EFont::Init() {
    // TODO: set up the font sheets.
}

void EFont::Release() {
    // TODO: release the font sheets.
}
