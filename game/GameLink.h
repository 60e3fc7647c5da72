// game/GameLink.h: hands the game to the engine (shell/GameSeam.h)
#pragma once

// Makes the engine talk to this game; the program does it before it starts the engine.
void InstallGame();

// The program's run for its command line: the game as a player plays it without arguments, or
// "--script FILE [--pictures FOLDER] [--seed N]" for the game played by a script
// (game/ScriptedGame.h). Returns the exit code.
int RunGame(int argc, char **argv);
