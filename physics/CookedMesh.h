// physics/CookedMesh.h: the welded triangles of a world mesh and the cache file that keeps them
// from one run to the next
//
// The file, "!opt\rigid_body_physics_parameters\<key>.bin", little-endian:
//   0   4     "TMSH"
//   4   4     version, 1
//   8   4     vertex count of the source
//   12  4     face count of the source
//   16  8     FNV-1a hash of the source's vertex floats and 16-bit indices
//   24  4     V, welded vertex count
//   28  4     T, triangle count
//   32  12 V  x, y, z of each vertex
//   ..  12 T  three vertex indices of each triangle
// A file of another size, version or source, or with an index past V or a coordinate that is
// not a number, is not used: the mesh is cooked again and the file written anew.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/DV.h"

// The geometry a cooked mesh is made from: the mesh's own vertices and faces.
struct strCookSource {
    std::span<const DV> vertices;
    std::span<const uint16_t> faces; // three to a face
};

struct strCookedMesh {
    std::vector<DV> vertices;
    std::vector<uint32_t> triangles;
    uint32_t uDroppedFaces = 0; // without area, so left out
};

enum class ECookedFrom { Cache, Cooked, Failed };

// Backslashes become underscores and the last name loses its extension:
// "prefabs\special\hero_stick.x" keys "prefabs_special_hero_stick".
std::string MakeCookedMeshKey(const char *szMeshFile);
std::string MakeCookedMeshPath(const char *szMeshFile);

uint64_t HashCookSource(const strCookSource &source);

// Each vertex's index among the kept ones: the first kept vertex closer than 1e-8, or itself,
// newly kept at the end of pUnique.
std::vector<uint32_t> WeldVertices(std::span<const DV> vertices, std::vector<DV> *pUnique);

// Each vertex becomes the first vertex before it that lies closer than 1e-8, if any. False, with
// nothing cooked, for a point that is not finite, an index past the vertices or no face with area.
bool CookMeshTriangles(const strCookSource &source, strCookedMesh *pMesh);

bool WriteCookedMesh(const char *szPath, const strCookSource &source, const strCookedMesh &mesh);
// False for a missing, damaged or stale file.
bool ReadCookedMesh(const char *szPath, const strCookSource &source, strCookedMesh *pMesh);

// The cache when it holds this source, else cooked and written anew. A file that cannot be
// written is logged; the mesh is still given.
ECookedFrom LoadOrCookMesh(const char *szMeshFile, const strCookSource &source,
                           strCookedMesh *pMesh);
