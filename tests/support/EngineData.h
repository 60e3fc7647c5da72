// tests/support/EngineData.h: the files that the engine itself asks for by name
#pragma once

// A texture that is missing ends the program, so a test that starts a world needs these in its
// start directory.
void WriteEngineTextures();

// The models that the tests' objects name: "prefabs\box.x", "models\farmer.x" and
// "models\man.x", each a small skinned box of two bones, which also loads as a plain mesh.
void WriteEngineModels();
