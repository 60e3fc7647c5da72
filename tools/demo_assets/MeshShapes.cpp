/*
 * Builds small indexed triangle meshes in memory, each paired with the materials its faces refer
 * to, and turns them into the text form of a mesh file. Most shapes are put together from AddQuad
 * and AddTriangle, which give each face vertices of its own so that its normal and texture corners
 * stay separate; MakeHill alone shares vertices between faces. Three lists have to stay in step:
 * vertices, three indices per triangle, and one attribute per triangle that selects a material.
 * Each maker sets the attribute count last. Indices are 16 bits wide, so a mesh, including one
 * joined by AppendShape, can hold at most 65536 vertices.
 */
#include "tools/demo_assets/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/d3dx/XMesh.h"

namespace {

plat::Material TexturedMaterial(const std::string &sTexture) {
    plat::Material material;
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.fPower = 10.0f;
    material.sTextureFile = sTexture;
    return material;
}

// The corners go bottom left, top left, top right, bottom right as seen from the front, which is
// what the texture coordinates assume (v = 0 is the top). The winding comes from this order alone;
// vNormal only affects the stored normals and is not checked against it.
void AddQuad(plat::Mesh *pMesh, const plat::Vec3 (&corners)[4], const plat::Vec3 &vNormal,
             uint32_t uAttribute, uint32_t uColor = plat::PxVertex::DEFAULT_COLOR) {
    const plat::Vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const uint16_t uFirst = static_cast<uint16_t>(pMesh->vertices.size());
    for (int i = 0; i < 4; ++i) {
        plat::PxVertex vertex;
        vertex.position = corners[i];
        vertex.normal = vNormal;
        vertex.uv = uvs[i];
        vertex.color = uColor;
        pMesh->vertices.push_back(vertex);
    }
    // Splits the quad along the diagonal from corner 0 to corner 2, with both halves keeping the
    // winding of the corners.
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        pMesh->indices.push_back(static_cast<uint16_t>(uFirst + i));
    }
    // One entry for each of the two triangles. With only one, every later face would take the
    // wrong material.
    pMesh->attributes.push_back(uAttribute);
    pMesh->attributes.push_back(uAttribute);
}

void AddTriangle(plat::Mesh *pMesh, const plat::Vec3 (&corners)[3], const plat::Vec3 &vNormal,
                 uint32_t uAttribute) {
    const plat::Vec2 uvs[3] = {{0, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 3; ++i) {
        plat::PxVertex vertex;
        vertex.position = corners[i];
        vertex.normal = vNormal;
        vertex.uv = uvs[i];
        // The index is taken before the vertex is added, so that the current size is the position
        // the vertex will get.
        pMesh->indices.push_back(static_cast<uint16_t>(pMesh->vertices.size()));
        pMesh->vertices.push_back(vertex);
    }
    pMesh->attributes.push_back(uAttribute);
}

} // namespace

strMeshShape MakeBox(const plat::Vec3 &vMin, const plat::Vec3 &vMax, const char *szTexture) {
    strMeshShape shape;
    shape.materials.push_back(TexturedMaterial(szTexture));
    // vMin has to be the lower corner on every axis. Swapping the two on one axis would turn the
    // faces inside out. The box has 24 vertices, four per face, since a corner needs a different
    // normal on each of its three faces.
    const plat::Vec3 a = vMin, b = vMax;
    // Clockwise seen from outside, the way the device culls.
    const struct {
        plat::Vec3 corners[4];
        plat::Vec3 normal;
    } faces[] = {
        {{{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}}, {0, 0, -1}},
        {{{b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}, {0, 0, 1}},
        {{{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}, {-1, 0, 0}},
        {{{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, {1, 0, 0}},
        {{{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}, {0, 1, 0}},
        {{{a.x, a.y, b.z}, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}}, {0, -1, 0}},
    };
    for (const auto &face : faces) {
        AddQuad(&shape.mesh, face.corners, face.normal, 0);
    }
    shape.mesh.uAttributeCount = 1;
    return shape;
}

// iCells has to be at least 1. Each cell adds four vertices, so 128 cells a side (65536 vertices)
// is the most that 16-bit indices can address.
strMeshShape MakeGrid(int iCells, float fSize, const std::vector<std::string> &textures,
                      bool bColors) {
    strMeshShape shape;
    for (const std::string &sTexture : textures) {
        shape.materials.push_back(TexturedMaterial(sTexture));
    }
    const float fCell = fSize / static_cast<float>(iCells);
    const float fStart = -fSize / 2;
    for (int z = 0; z < iCells; ++z) {
        for (int x = 0; x < iCells; ++x) {
            const float x0 = fStart + x * fCell, z0 = fStart + z * fCell;
            const plat::Vec3 corners[4] = {
                {x0, 0, z0}, {x0, 0, z0 + fCell}, {x0 + fCell, 0, z0 + fCell}, {x0 + fCell, 0, z0}};
            // Twice the distance of the cell's middle from the grid's centre, in cells, which
            // keeps it a whole number for even and odd grids. With 4 cells a side the columns give
            // 3, 1, 1, 3. The larger of the two axes makes square rings.
            const int iRing = std::max(std::abs(2 * x + 1 - iCells), std::abs(2 * z + 1 - iCells));
            // Stays between 160 and 255. With 4 cells a side the inner cells get 255 - 24 = 231
            // and the outer ones 255 - 72 = 183.
            const uint32_t uShade = 255 - static_cast<uint32_t>(iRing * 96 / std::max(iCells, 1));
            const uint32_t uColor =
                bColors ? 0xff000000u | uShade << 16 | uShade << 8 | uShade : 0xffffffffu;
            // Material 1 goes to the single row z == iCells / 2, such as row 2 of 4, and all other
            // rows use material 0. With one texture everything stays on 0, so no face refers to a
            // missing material.
            const uint32_t uAttribute = textures.size() > 1 && z == iCells / 2 ? 1 : 0;
            AddQuad(&shape.mesh, corners, {0, 1, 0}, uAttribute, uColor);
        }
    }
    shape.mesh.uAttributeCount = static_cast<uint32_t>(textures.size());
    return shape;
}

strMeshShape MakeHill(int iSide, const char *szTexture) {
    strMeshShape shape;
    plat::Material material;
    material.diffuse = {1, 1, 1, 1};
    material.sTextureFile = szTexture;
    shape.materials.push_back(material);
    for (int z = 0; z <= iSide; ++z) {
        for (int x = 0; x <= iSide; ++x) {
            plat::PxVertex vertex;
            // Vertices sit one unit apart from 0 to iSide on both axes, so the hill starts at the
            // origin and is not centred on it. Heights stay within 3 of zero.
            vertex.position = {float(x), std::sin(x * 0.3f) * std::cos(z * 0.2f) * 3.0f, float(z)};
            vertex.normal = {0, 1, 0};
            vertex.uv = {float(x) / iSide, float(z) / iSide};
            shape.mesh.vertices.push_back(vertex);
        }
    }
    for (int z = 0; z < iSide; ++z) {
        for (int x = 0; x < iSide; ++x) {
            const auto at = [&](int dx, int dz) {
                // A row holds iSide + 1 vertices, one more than its cells. With iSide = 2 the far
                // corner of the last cell is 2 * 3 + 2 = 8, the last of nine. With 255 the last
                // index is 65535, the largest that fits.
                return static_cast<uint16_t>((z + dz) * (iSide + 1) + x + dx);
            };
            for (const uint16_t uIndex :
                 {at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)}) {
                shape.mesh.indices.push_back(uIndex);
            }
            shape.mesh.attributes.insert(shape.mesh.attributes.end(), 2, 0);
        }
    }
    shape.mesh.uAttributeCount = 1;
    return shape;
}

strMeshShape MakeQuad(float fWidth, float fHeight, const char *szTexture) {
    strMeshShape shape;
    shape.materials.push_back(TexturedMaterial(szTexture));
    const float w = fWidth / 2;
    const plat::Vec3 corners[4] = {{-w, 0, 0}, {-w, fHeight, 0}, {w, fHeight, 0}, {w, 0, 0}};
    AddQuad(&shape.mesh, corners, {0, 0, -1}, 0);
    shape.mesh.uAttributeCount = 1;
    return shape;
}

strMeshShape MakeLathe(const std::vector<plat::Vec2> &profile, int iSegments,
                       const char *szTexture) {
    strMeshShape shape;
    shape.materials.push_back(TexturedMaterial(szTexture));
    // Turns profile point i to step j. Step iSegments is a full turn and lands on step 0 again up
    // to rounding, which closes the surface.
    const auto at = [&](size_t i, int j) {
        const float fAngle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                             static_cast<float>(iSegments);
        return plat::Vec3(profile[i].x * std::cos(fAngle), profile[i].y,
                          profile[i].x * std::sin(fAngle));
    };
    // Going round by a growing angle is going right, seen from outside.
    for (size_t i = 0; i + 1 < profile.size(); i++) {
        for (int j = 0; j < iSegments; j++) {
            const plat::Vec3 corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            // The normal points from the origin through the middle of the side, not at a right
            // angle to it. That suits solids around the origin, but flat caps get normals that
            // lean outwards. A middle exactly at the origin has no direction, hence the fallback
            // to straight up.
            const plat::Vec3 vMiddle = (corners[0] + corners[2]) * 0.5f;
            const float fLength = plat::Length(vMiddle);
            AddQuad(&shape.mesh, corners, fLength > 0.0f ? vMiddle / fLength : plat::Vec3(0, 1, 0),
                    0);
        }
    }
    shape.mesh.uAttributeCount = 1;
    return shape;
}

strMeshShape MakeUnitCylinder() {
    // Three bands come from the four points: bottom cap, side and top cap. Where the radius is 0
    // two corners of each quad coincide, so one of its triangles has no area.
    return MakeLathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 12, "box.tga");
}

strMeshShape MakeUnitSphere() {
    constexpr int RINGS = 8;
    std::vector<plat::Vec2> profile;
    for (int i = 0; i <= RINGS; i++) {
        const float fAngle = std::numbers::pi_v<float> * (static_cast<float>(i) / RINGS - 0.5f);
        // The poles get an exact 0, because the cosine of a rounded quarter turn is not quite zero
        // and would leave a tiny hole.
        profile.emplace_back(i == 0 || i == RINGS ? 0.0f : 0.5f * std::cos(fAngle),
                             0.5f * std::sin(fAngle));
    }
    // Eight sides keep the points of the rings by the poles apart by more than the loader's weld.
    return MakeLathe(profile, 8, "box.tga");
}

void AppendShape(strMeshShape *pTo, const strMeshShape &shape) {
    // Both offsets are read before anything is inserted, while the sizes still count only the old
    // content. Appending one box to another turns index 0 into 24 and attribute 0 into 1.
    // Materials are not merged, so the same texture then appears twice. The shape must not be pTo
    // itself.
    const uint16_t uOffset = static_cast<uint16_t>(pTo->mesh.vertices.size());
    const uint32_t uMaterialOffset = static_cast<uint32_t>(pTo->materials.size());
    pTo->mesh.vertices.insert(pTo->mesh.vertices.end(), shape.mesh.vertices.begin(),
                              shape.mesh.vertices.end());
    for (const uint16_t uIndex : shape.mesh.indices) {
        pTo->mesh.indices.push_back(static_cast<uint16_t>(uIndex + uOffset));
    }
    for (const uint32_t uAttribute : shape.mesh.attributes) {
        pTo->mesh.attributes.push_back(uAttribute + uMaterialOffset);
    }
    pTo->materials.insert(pTo->materials.end(), shape.materials.begin(), shape.materials.end());
    pTo->mesh.uAttributeCount = static_cast<uint32_t>(pTo->materials.size());
}

// Adds neither a material nor an attribute count, so the shape must already have both.
void AddShapeQuad(strMeshShape *pShape, const plat::Vec3 (&corners)[4], const plat::Vec3 &vNormal) {
    AddQuad(&pShape->mesh, corners, vNormal, 0);
}

std::string WriteShapeX(const strMeshShape &shape) {
    return plat::WriteMeshToX(shape.mesh, shape.materials, plat::XSaveFormat::Text);
}

// Seen from outside, each face goes round the way MakeBox's faces do.
strMeshShape MakeWheel(float fRadius, float fWidth, int iSegments, const char *szTexture) {
    strMeshShape shape;
    shape.materials.push_back(TexturedMaterial(szTexture));
    const float w = fWidth / 2;
    const auto rim = [&](int i, float z) {
        const float fAngle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                             static_cast<float>(iSegments);
        return plat::Vec3(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), z);
    };
    for (int i = 0; i < iSegments; ++i) {
        // iSegments must be at least 3. With two, neighbouring rim points lie opposite each other
        // and their middle gives no direction for the normal.
        const plat::Vec3 corners[4] = {rim(i, -w), rim(i + 1, -w), rim(i + 1, w), rim(i, w)};
        const plat::Vec3 vMiddle = (rim(i, 0) + rim(i + 1, 0)) * 0.5f;
        AddQuad(&shape.mesh, corners, plat::Normalize(vMiddle), 0);
        AddTriangle(&shape.mesh, {plat::Vec3(0, 0, w), rim(i, w), rim(i + 1, w)}, {0, 0, 1}, 0);
        // Takes the rim points in the opposite order to the other cap, as it is seen from the
        // other side.
        AddTriangle(&shape.mesh, {plat::Vec3(0, 0, -w), rim(i + 1, -w), rim(i, -w)}, {0, 0, -1}, 0);
    }
    shape.mesh.uAttributeCount = 1;
    return shape;
}

strMeshShape MakeRamp(float fLength, float fHeight, float fWidth, const char *szTexture) {
    strMeshShape shape;
    shape.materials.push_back(TexturedMaterial(szTexture));
    const float L = fLength, H = fHeight, w = fWidth / 2;
    // At a right angle to the slope's direction (L, H, 0). A length of 4 and a height of 3 give
    // (-0.6, 0.8, 0).
    const plat::Vec3 vSlope = plat::Normalize(plat::Vec3(-H, L, 0));
    // Starting along the low edge makes the texture's u run up the slope and its v across the
    // width. The low end needs no face, since its height is 0.
    const plat::Vec3 slope[4] = {{0, 0, -w}, {0, 0, w}, {L, H, w}, {L, H, -w}};
    const plat::Vec3 back[4] = {{L, 0, -w}, {L, H, -w}, {L, H, w}, {L, 0, w}};
    const plat::Vec3 bottom[4] = {{0, 0, w}, {0, 0, -w}, {L, 0, -w}, {L, 0, w}};
    AddQuad(&shape.mesh, slope, vSlope, 0);
    AddQuad(&shape.mesh, back, {1, 0, 0}, 0);
    AddQuad(&shape.mesh, bottom, {0, -1, 0}, 0);
    AddTriangle(&shape.mesh, {plat::Vec3(0, 0, -w), plat::Vec3(L, H, -w), plat::Vec3(L, 0, -w)},
                {0, 0, -1}, 0);
    AddTriangle(&shape.mesh, {plat::Vec3(0, 0, w), plat::Vec3(L, 0, w), plat::Vec3(L, H, w)},
                {0, 0, 1}, 0);
    shape.mesh.uAttributeCount = 1;
    return shape;
}
