// game/GameLink.h: hands the game to the engine (shell/GameSeam.h)
#pragma once

// Makes the engine talk to this game; the program does it before it starts the engine.
void InstallGame();
