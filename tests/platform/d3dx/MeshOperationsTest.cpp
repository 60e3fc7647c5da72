#include "platform/d3dx/MeshOperations.h"

#include <algorithm>
#include <array>

#include <gmock/gmock.h>

#include "tests/support/MathMatchers.h"

namespace {

using plat::Mesh;
using plat::NO_NEIGHBOUR;
using plat::PxVertex;
using plat::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;

PxVertex At(float x, float y, float z = 0.0f) {
    PxVertex vertex;
    vertex.position = {x, y, z};
    vertex.normal = {0.0f, 0.0f, -1.0f};
    return vertex;
}

Mesh MakeMesh(std::vector<PxVertex> vertices, std::vector<uint16_t> indices,
              std::vector<uint32_t> attributes = {}) {
    Mesh mesh;
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    mesh.attributes = attributes.empty() ? std::vector<uint32_t>(mesh.indices.size() / 3, 0)
                                         : std::move(attributes);
    return mesh;
}

TEST(MeshOperationsTest, AdjacencyJoinsEdgesAtEqualPositions) {
    // A quad whose diagonal has its own vertices in the second face, as at a texture seam.
    const Mesh mesh =
        MakeMesh({At(0, 1), At(1, 1), At(1, 0), At(0, 0), At(0, 1), At(1, 0)}, {0, 1, 2, 4, 5, 3});
    EXPECT_THAT(plat::GenerateAdjacency(mesh, 0.0f),
                ElementsAre(NO_NEIGHBOUR, NO_NEIGHBOUR, 1, 0, NO_NEIGHBOUR, NO_NEIGHBOUR));

    // Within an epsilon, a seam that is slightly apart still joins.
    Mesh apart = mesh;
    apart.vertices[4].position.x = 0.05f;
    EXPECT_EQ(plat::GenerateAdjacency(apart, 0.0f)[3], NO_NEIGHBOUR);
    EXPECT_EQ(plat::GenerateAdjacency(apart, 0.1f)[3], 0u);
}

TEST(MeshOperationsTest, WeldingMergesWhatEndsUpEqual) {
    // Two triangles of a quad with their own corners; the shared ones lie 0.05 apart. Corner 5
    // differs in texture coordinates and corner 4 in the face's attribute.
    std::vector<PxVertex> vertices = {At(0, 1),     At(1, 1),     At(1, 0),
                                      At(0.05f, 1), At(1, 0.04f), At(0, 0)};
    vertices[3].normal = {0.0f, 0.08f, -1.0f};
    const Mesh quad = MakeMesh(vertices, {0, 1, 2, 3, 4, 5});
    Mesh welded = quad;
    plat::WeldVertices(&welded, {0.1f, 0.1f});
    ASSERT_EQ(welded.vertices.size(), 4u);
    EXPECT_THAT(welded.indices, ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_EQ(welded.vertices[3].position, Vec3(0, 0, 0));

    // Partial matches take the first vertex's position but stay apart.
    Mesh partial = quad;
    partial.vertices[3].uv = {0.5f, 0.5f};
    partial.attributes = {0, 1};
    plat::WeldVertices(&partial, {0.1f, 0.1f});
    ASSERT_EQ(partial.vertices.size(), 6u);
    EXPECT_EQ(partial.vertices[3].position, partial.vertices[0].position);
    EXPECT_EQ(partial.vertices[3].normal, partial.vertices[0].normal);
    EXPECT_EQ(partial.vertices[4].position, partial.vertices[2].position);

    // With epsilons of 0 only exact copies merge.
    Mesh exact = quad;
    exact.vertices[4] = exact.vertices[2];
    plat::WeldVertices(&exact, {});
    EXPECT_EQ(exact.vertices.size(), 5u);
    EXPECT_THAT(exact.indices, ElementsAre(0, 1, 2, 3, 2, 4));
}

TEST(MeshOperationsTest, WeldingDropsFacesThatCollapse) {
    Mesh sliver = MakeMesh({At(0, 0), At(1, 0), At(1, 0.01f), At(0, 1)}, {0, 1, 2, 0, 2, 3});
    plat::WeldVertices(&sliver, {0.1f, 0.1f});
    EXPECT_THAT(sliver.indices, ElementsAre(0, 1, 2));
    EXPECT_EQ(sliver.vertices.size(), 3u);
    EXPECT_EQ(sliver.attributes.size(), 1u);
}

TEST(MeshOperationsTest, CleaningRepairsWhatDrawingAndAdjacencyCannotUse) {
    std::string sError;

    // A face that uses a vertex twice goes.
    Mesh degenerate = MakeMesh({At(0, 0), At(1, 0), At(0, 1)}, {0, 1, 2, 0, 0, 2}, {3, 4});
    ASSERT_TRUE(plat::CleanMesh(&degenerate, &sError));
    EXPECT_THAT(degenerate.indices, ElementsAre(0, 1, 2));
    EXPECT_THAT(degenerate.attributes, ElementsAre(3));

    // The second of two faces back to back on the same vertices gets its own.
    Mesh backToBack = MakeMesh({At(0, 0), At(1, 0), At(0, 1)}, {0, 1, 2, 0, 2, 1});
    ASSERT_TRUE(plat::CleanMesh(&backToBack, &sError));
    EXPECT_THAT(backToBack.indices, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(backToBack.vertices[4].position, Vec3(0, 1, 0));

    // Two triangles that only touch at vertex 0 are a bowtie: the second fan gets a copy.
    Mesh bowtie =
        MakeMesh({At(0, 0), At(1, 0), At(1, 1), At(-1, 0), At(-1, -1)}, {0, 1, 2, 0, 3, 4});
    EXPECT_FALSE(plat::ValidateMesh(bowtie, &sError));
    EXPECT_THAT(sError, HasSubstr("vertex 0 is a bowtie"));
    ASSERT_TRUE(plat::CleanMesh(&bowtie, &sError));
    EXPECT_THAT(bowtie.indices, ElementsAre(0, 1, 2, 5, 3, 4));
    EXPECT_EQ(bowtie.vertices[5].position, Vec3(0, 0, 0));
    EXPECT_TRUE(plat::ValidateMesh(bowtie, &sError)) << sError;

    // A fan of faces around one vertex is no bowtie.
    Mesh fan = MakeMesh({At(0, 0), At(1, 0), At(1, 1), At(0, 1)}, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(plat::CleanMesh(&fan, &sError));
    EXPECT_EQ(fan.vertices.size(), 4u);

    Mesh nothing = MakeMesh({At(0, 0), At(1, 0)}, {0, 1, 1});
    EXPECT_FALSE(plat::CleanMesh(&nothing, &sError));
    EXPECT_THAT(sError, HasSubstr("no faces"));
}

TEST(MeshOperationsTest, ValidationChecksIndicesAndFaces) {
    std::string sError;
    EXPECT_FALSE(plat::ValidateMesh(MakeMesh({At(0, 0), At(1, 0), At(0, 1)}, {0, 1, 3}), &sError));
    EXPECT_THAT(sError, HasSubstr("face 0 uses vertex 3 past the 3"));
    EXPECT_FALSE(plat::ValidateMesh(MakeMesh({At(0, 0)}, {}), &sError));
    EXPECT_THAT(sError, HasSubstr("no faces"));
}

TEST(MeshOperationsTest, AttributeSortKeepsTheOrderWithinAnAttribute) {
    // Five separate triangles; their first vertex tells them apart.
    std::vector<PxVertex> vertices;
    std::vector<uint16_t> indices;
    for (uint16_t f = 0; f < 5; f++) {
        vertices.insert(vertices.end(), {At(f, 0), At(f, 1), At(f + 1.0f, 0)});
        indices.insert(indices.end(), {uint16_t(f * 3), uint16_t(f * 3 + 1), uint16_t(f * 3 + 2)});
    }
    Mesh mesh = MakeMesh(vertices, indices, {1, 0, 1, 0, 3});
    mesh.uAttributeCount = 5;
    plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT);

    EXPECT_THAT(mesh.attributes, ElementsAre(0, 0, 1, 1, 3));
    std::vector<float> firstX;
    for (size_t f = 0; f < 5; f++) {
        firstX.push_back(mesh.vertices[mesh.indices[f * 3]].position.x);
    }
    EXPECT_THAT(firstX, ElementsAre(1, 3, 0, 2, 4));
    // Vertices follow in the order of first use.
    EXPECT_THAT(mesh.indices, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
    EXPECT_THAT(mesh.attributeTable, ElementsAre(plat::AttributeRange{0, 0, 2, 0, 6},
                                                 plat::AttributeRange{1, 2, 2, 6, 6},
                                                 plat::AttributeRange{2, 0, 0, 0, 0},
                                                 plat::AttributeRange{3, 4, 1, 12, 3},
                                                 plat::AttributeRange{4, 0, 0, 0, 0}));
}

// An n x n grid of quads, the left half of attribute 1.
Mesh MakeGrid(int n) {
    std::vector<PxVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> attributes;
    for (int y = 0; y <= n; y++) {
        for (int x = 0; x <= n; x++) {
            vertices.push_back(At(float(x), float(y)));
        }
    }
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            const uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + n + 1), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
            attributes.insert(attributes.end(), 2, x < n / 2 ? 1 : 0);
        }
    }
    return MakeMesh(vertices, indices, attributes);
}

using Triangle = std::array<float, 9>;

// Each face by its corner positions, rotated to start at its smallest corner, and sorted.
std::vector<std::pair<uint32_t, Triangle>> GetFaces(const Mesh &mesh) {
    std::vector<std::pair<uint32_t, Triangle>> faces;
    for (size_t f = 0; f < mesh.GetFaceCount(); f++) {
        std::array<Vec3, 3> corners;
        for (int c = 0; c < 3; c++) {
            corners[c] = mesh.vertices[mesh.indices[f * 3 + c]].position;
        }
        const auto Less = [](const Vec3 &a, const Vec3 &b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        };
        std::rotate(corners.begin(), std::ranges::min_element(corners, Less), corners.end());
        faces.push_back({mesh.attributes[f],
                         {corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y,
                          corners[1].z, corners[2].x, corners[2].y, corners[2].z}});
    }
    std::ranges::sort(faces);
    return faces;
}

TEST(MeshOperationsTest, VertexCacheOrderKeepsEveryFaceInItsSubset) {
    const Mesh grid = MakeGrid(8);
    Mesh optimised = grid;
    plat::OptimizeMesh(&optimised, plat::OPTIMIZE_ATTRIBUTE_SORT | plat::OPTIMIZE_VERTEX_CACHE);
    EXPECT_EQ(GetFaces(optimised), GetFaces(grid));
    EXPECT_EQ(optimised.vertices.size(), grid.vertices.size());
    ASSERT_EQ(optimised.attributeTable.size(), 2u);
    EXPECT_EQ(optimised.attributeTable[0].uFaceCount, 64u);
    EXPECT_EQ(optimised.attributeTable[1].uFaceStart, 64u);
    EXPECT_TRUE(std::ranges::is_sorted(optimised.attributes));
    // First use order: no face uses a vertex beyond one more than the largest used so far.
    uint16_t uNext = 0;
    for (const uint16_t uIndex : optimised.indices) {
        ASSERT_LE(uIndex, uNext);
        uNext = std::max<uint16_t>(uNext, uint16_t(uIndex + 1));
    }
}

TEST(MeshOperationsTest, TangentsOfATexturedQuadFollowItsCoordinates) {
    // Facing -Z, u to the right and v downwards.
    std::vector<PxVertex> vertices = {At(-1, 1), At(1, 1), At(1, -1), At(-1, -1)};
    const plat::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; i++) {
        vertices[i].uv = uvs[i];
    }
    Mesh quad = MakeMesh(vertices, {0, 1, 2, 0, 2, 3});
    plat::ComputeTangentFrame(&quad);
    for (const PxVertex &vertex : quad.vertices) {
        EXPECT_THAT(vertex.tangent, IsNear(Vec3(1, 0, 0)));
        EXPECT_THAT(vertex.binormal, IsNear(Vec3(0, -1, 0)));
        EXPECT_EQ(vertex.normal, Vec3(0, 0, -1));
    }

    // Mirrored coordinates turn the tangent round; a face without a gradient gives a frame
    // that is still perpendicular to the normal.
    Mesh mirrored = quad;
    for (PxVertex &vertex : mirrored.vertices) {
        vertex.uv.x = 1.0f - vertex.uv.x;
    }
    plat::ComputeTangentFrame(&mirrored);
    EXPECT_THAT(mirrored.vertices[0].tangent, IsNear(Vec3(-1, 0, 0)));

    Mesh flat = quad;
    for (PxVertex &vertex : flat.vertices) {
        vertex.uv = {0.5f, 0.5f};
    }
    plat::ComputeTangentFrame(&flat);
    EXPECT_NEAR(plat::Dot(flat.vertices[0].tangent, flat.vertices[0].normal), 0.0f, 1e-6f);
    EXPECT_NEAR(plat::Length(flat.vertices[0].tangent), 1.0f, 1e-6f);
    EXPECT_NEAR(plat::Dot(flat.vertices[0].binormal, flat.vertices[0].tangent), 0.0f, 1e-6f);
}

} // namespace
