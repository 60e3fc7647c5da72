// game/Main.cpp: the program, the engine running this game
#include "game/GameLink.h"

int main(int argc, char **argv) {
    InstallGame();
    return RunGame(argc, argv);
}
