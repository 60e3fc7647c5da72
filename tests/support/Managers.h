// tests/support/Managers.h: puts the global managers back for the next test
#pragma once

#include <memory>

// Constructs the engine's managers anew, and the game's in a program that holds the game
// (tests/game/support/RealGame.cpp). They must have been shut down.
void ResetManagers();

// Set by the game's test support: constructs the game's managers anew.
extern void (*g_pResetGameManagers)();

template <typename... Managers>
void Reconstruct(Managers &...managers) {
    ((std::destroy_at(&managers), std::construct_at(&managers)), ...);
}
