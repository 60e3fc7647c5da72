// render/MeshCache.h: the optimised copies of mesh files in "!opt\", stamped with their source
#pragma once

#include <span>

#include "platform/d3dx/Mesh.h"
#include "platform/d3dx/XMesh.h"

// A binary ".x" file of the mesh and its materials, followed by the source's path, size and a
// hash of its bytes. Creates the folder. False when the file could not be written.
bool WriteMeshCache(const char *szCache, const char *szSource, const plat::Mesh &mesh,
                    std::span<const plat::Material> materials);

// The mesh when the file reads whole and its stamp matches the source as it is now; a source
// that cannot be read is taken to match. False, with a console line, otherwise.
bool ReadMeshCache(const char *szCache, const char *szSource, plat::LoadedMesh *pLoaded);
