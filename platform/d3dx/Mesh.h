// platform/d3dx/Mesh.h: meshes on the CPU: the engine's vertex, materials and subsets
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/Vector.h"

namespace plat {

// The one vertex of static meshes: 64 bytes, the layout the vertex programs read.
struct PxVertex {
    Vec3 position;
    uint32_t color = DEFAULT_COLOR; // 0xAARRGGBB
    Vec3 normal;
    Vec3 tangent;
    Vec3 binormal;
    Vec2 uv;
    float fTessFactor = 0.0f;

    // What a file without vertex colours gives.
    static constexpr uint32_t DEFAULT_COLOR = 0xffffffff;

    bool operator==(const PxVertex &) const = default;
};
static_assert(sizeof(PxVertex) == 64);

struct ColorValue {
    bool operator==(const ColorValue &) const = default;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct Material {
    bool operator==(const Material &) const = default;

    ColorValue diffuse;
    ColorValue specular;
    ColorValue emissive;
    float fPower = 0.0f;
    std::string sTextureFile; // empty for none
};

// The faces of one attribute id and the span of vertices they use.
struct AttributeRange {
    bool operator==(const AttributeRange &) const = default;

    uint32_t uAttribId = 0;
    uint32_t uFaceStart = 0;
    uint32_t uFaceCount = 0;
    uint32_t uVertexStart = 0;
    uint32_t uVertexCount = 0;
};

constexpr uint32_t NO_NEIGHBOUR = 0xffffffff;
constexpr size_t MAX_MESH_VERTICES = 65535; // indices are 16-bit

// A mesh with 16-bit indices, three to a face, and an attribute id for every face. The attribute
// table has one range for every id from 0 to the attribute count, empty ones included, once the
// mesh has been optimised.
struct Mesh {
    size_t GetFaceCount() const { return attributes.size(); }

    std::vector<PxVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> attributes;
    uint32_t uAttributeCount = 0; // the materials the mesh was made with
    std::vector<AttributeRange> attributeTable;
};

} // namespace plat
