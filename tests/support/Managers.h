// tests/support/Managers.h: puts the global managers back for the next test
#pragma once

// Constructs the engine's and the game's managers anew. They must have been shut down.
void ResetManagers();
