/*
 * Derives the interface scale from the screen size: 800 by 600 gives 0.78125 both ways, 1024 by
 * 768 gives 1.
 */
#include "shell/Config.h"

constinit strConfig g_Config;

void strConfig::ApplyScreenSize() {
    if (Windowed) {
        screenwidth = WINDOWED_WIDTH;
        screenheight = WINDOWED_HEIGHT;
    }
    ApplyInterfaceScale();
}

void strConfig::ApplyInterfaceScale() {
    sx = static_cast<float>(screenwidth) / LAYOUT_WIDTH;
    sy = static_cast<float>(screenheight) / LAYOUT_HEIGHT;
}
