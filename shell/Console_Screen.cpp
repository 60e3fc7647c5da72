#include "shell/Console.h"

void EConsole::Reset() {
    // TODO: mark the loading screen inactive.
}

void EConsole::BeginLoadingScreen(const char *) {
    // TODO: load the level's picture and start the progress bar.
}
