// tests/support/EngineData.h: the files that the engine itself asks for by name
#pragma once

// A texture that is missing ends the program, so a test that starts a world needs these in its
// start directory.
void WriteEngineTextures();
