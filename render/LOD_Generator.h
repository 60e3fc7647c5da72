// render/LOD_Generator.h: simplifies a mesh by clustering its vertices
#pragma once

#include "platform/d3dx/XLodText.h"
#include "render/MeshMgr.h"
#include "world/ObjectHandle.h"

constexpr int MAX_LOD_VERTICES = 32000;
constexpr int MAX_LOD_FACES = 32000;
constexpr int MAX_LOD_MATERIALS = 1010;

class CLOD_Generator {
public:
    // Writes the object's mesh clustered with detail f (1 keeps everything, -1 joins it all) to
    // szFile as a text ".x" file.
    static void GenerateLODPrefab(HOBJECT hObject, float f, const char *szFile);

    // Vertices within r of the first vertex not yet taken join it, in vertex order; faces that
    // lose a corner, repeat another or lose their texture area go. The materials are the
    // subsets that have faces, in order.
    static plat::XLodMesh Simplify(const EMeshBody &mesh, const strmesh &record, float f);

    static bool FitsWorkTables(const strmesh &record);
};
