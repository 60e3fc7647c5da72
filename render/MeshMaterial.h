// render/MeshMaterial.h: the colours that a subset of a mesh is lit with
#pragma once

#include "platform/d3dx/Mesh.h"

constexpr int MAX_MESH_MATERIALS = 256; // subsets of one mesh

struct strMeshMaterial {
    plat::ColorValue diffuse;
    plat::ColorValue ambient; // always the diffuse colour
    plat::ColorValue specular;
    plat::ColorValue emissive;
    float power = 0.0f;
};

// The file's material, with its ambient colour taken from the diffuse one.
inline strMeshMaterial ToMeshMaterial(const plat::Material &material) {
    return {material.diffuse, material.diffuse, material.specular, material.emissive,
            material.fPower};
}
