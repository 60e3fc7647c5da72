// The program: the engine running this game.
#include "game/GameLink.h"
#include "shell/Application.h"

int main() {
    InstallGame();
    return WinMain();
}
