// platform/d3dx/XLodText.h: the text ".x" layout that simplified meshes are written in
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct XLodVertex {
    double x, y, z;
    double nx, ny, nz;
    double u, v;
    double r, g, b, a; // 0..1
};

struct XLodFace {
    int32_t corners[3];
    int32_t iMaterial;
};

struct XLodMesh {
    std::vector<XLodVertex> vertices;
    std::vector<XLodFace> faces;
    std::vector<std::string> textureNames; // one material for each
    bool bHasColors = false;
};

// The header bytes, then the materials, one frame with the mesh, its normals, materials, colours
// and texture coordinates, line for line as the simplifier has always written them. A header that
// does not begin as a ".x" header gets the text header line before it, so that the file reads.
std::string WriteLodXText(const XLodMesh &mesh, std::string_view sHeader);

} // namespace plat
