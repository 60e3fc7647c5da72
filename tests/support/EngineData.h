// tests/support/EngineData.h: the files that the engine itself asks for by name
#pragma once

// A texture that is missing ends the program, so a test that starts a world needs these in its
// start directory.
void WriteEngineTextures();

// The models that the tests' objects name: "prefabs\box.x", "models\farmer.x" and
// "models\man.x", each a small skinned box of two bones on "box.tga", which also loads as a
// plain mesh.
void WriteEngineModels();

// A box of 2 units a side on "box.tga", for tests that only need some mesh under that name.
void WriteTestMesh(const char *szPath);
// "prefabs\\box.x", which the engine tests add as meshes.
void WriteTestBox();

// Of the tracker, what the objects own: textures and mesh files stay loaded until the next world
// start, which may want them again.
int CountObjectAllocations();
