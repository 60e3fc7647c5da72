/*
 * Follows a triangle mesh from its file name to a static physics actor: the name becomes a cache
 * path, the triangles are welded and filtered, the result is stored on disk, and an actor is added
 * to the scene. The cache tests call LoadOrCookMesh repeatedly for one mesh name, and a call
 * depends on the file the previous one left, so their order matters. The actor test needs a
 * running physics engine, which its fixture starts and releases.
 */
#include "physics/CookedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "physics/PhysXEngineMgr.h"
#include "platform/physics/PhysicsScene.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::HasSubstr;

// A square of two triangles whose shared corners come twice, as a mesh with split normals has.
const DV SQUARE[6] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}, {10, 0, 10}, {0, 0, 10}};
// Both faces are wound the same way: (v2 - v0) x (v1 - v0) and (v5 - v3) x (v4 - v3) both come to
// (0, 100, 0).
const uint16_t SQUARE_FACES[6] = {0, 2, 1, 3, 5, 4};
const strCookSource SQUARE_SOURCE = {SQUARE, SQUARE_FACES};

// Dots in folder names survive: "a.b\road.x" loses only ".x", and a name without an extension
// stays whole.
TEST(CookedMeshKeyTest, FoldersBecomeUnderscoresAndOnlyTheLastExtensionGoes) {
    const struct {
        const char *szFile, *szKey;
    } CASES[] = {{"prefabs\\special\\hero_stick.x", "prefabs_special_hero_stick"},
                 {"a.b\\road.x", "a.b_road"},
                 {"a.b\\bridge.x", "a.b_bridge"},
                 {"ground", "ground"},
                 {"levels\\v1.2\\road.lod.x", "levels_v1.2_road.lod"}};
    for (const auto &c : CASES) {
        EXPECT_EQ(MakeCookedMeshKey(c.szFile), c.szKey);
    }
    EXPECT_EQ(MakeCookedMeshPath("prefabs\\special\\hero_stick.x"),
              "!opt\\rigid_body_physics_parameters\\prefabs_special_hero_stick.bin");
}

TEST(CookedMeshWeldTest, WeldsOnlyWithinItsDistanceAndDropsFacesWithoutArea) {
    struct Case {
        float fApart;
        size_t uVertices;
    };
    // The weld distance lies between 1e-9 and 1e-6. When vertex 3 merges into vertex 0, the second
    // face becomes 0, 1, 2 like the first and is still kept, so triangles[3] reads 0; unmerged it
    // reads 3.
    for (const Case &c : {Case{1e-9f, 3}, Case{1e-6f, 4}, Case{0.0f, 3}}) {
        const DV vertices[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {c.fApart, 0, 0}};
        const uint16_t faces[6] = {0, 1, 2, 3, 1, 2};
        strCookedMesh mesh;
        ASSERT_TRUE(CookMeshTriangles({vertices, faces}, &mesh));
        EXPECT_EQ(mesh.vertices.size(), c.uVertices) << c.fApart;
        EXPECT_EQ(mesh.triangles[3], c.uVertices == 3 ? 0u : 3u);
    }

    strCookedMesh mesh;
    ASSERT_TRUE(CookMeshTriangles(SQUARE_SOURCE, &mesh));
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles.size(), 6u);

    // One face has three corners on a line, the other repeats a corner. With no face left, cooking
    // fails instead of giving an empty mesh.
    const DV line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const uint16_t degenerate[6] = {0, 1, 2, 0, 0, 1};
    EXPECT_FALSE(CookMeshTriangles({line, degenerate}, &mesh));
    // A flat face is no failure while another remains: 0, 1, 2 is dropped and counted, 0, 3, 1 is
    // kept.
    const DV withLine[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}};
    const uint16_t someFlat[6] = {0, 1, 2, 0, 3, 1};
    ASSERT_TRUE(CookMeshTriangles({withLine, someFlat}, &mesh));
    EXPECT_EQ(mesh.uDroppedFaces, 1u);

    const DV notFinite[3] = {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}};
    const uint16_t one[3] = {0, 1, 2};
    EXPECT_FALSE(CookMeshTriangles({notFinite, one}, &mesh));
    // Index 3 is the first one outside three vertices.
    const uint16_t pastTheEnd[3] = {0, 1, 3};
    EXPECT_FALSE(CookMeshTriangles({line, pastTheEnd}, &mesh));
}

class CookedMeshCacheTest : public SandboxTest {};

TEST_F(CookedMeshCacheTest, TheSecondLoadReadsTheCacheAndAChangedSourceIsCookedAgain) {
    strCookedMesh cooked;
    EXPECT_EQ(LoadOrCookMesh("levels\\farm.x", SQUARE_SOURCE, &cooked), ECookedFrom::Cooked);
    // Byte for byte the layout of the file's description, which the fuzzing seed was written from.
    const std::string sFile = ReadFile("!opt\\rigid_body_physics_parameters\\levels_farm.bin");
    std::ostringstream seed;
    seed
        << std::ifstream(SourcePath("fuzz/corpus/CookedMesh/square.bin"), std::ios::binary).rdbuf();
    // A header of 32 bytes, four welded vertices of three floats and two faces of three 32-bit
    // indices: 32 + 48 + 24 = 104 bytes.
    EXPECT_EQ(sFile.size(), 32u + 12 * 4 + 12 * 2);
    EXPECT_EQ(sFile, seed.str());

    strCookedMesh cached;
    EXPECT_EQ(LoadOrCookMesh("levels\\farm.x", SQUARE_SOURCE, &cached), ECookedFrom::Cache);
    EXPECT_EQ(cached.vertices, cooked.vertices);
    EXPECT_EQ(cached.triangles, cooked.triangles);

    // Only the source changes, not the mesh name, so the same cache file must be noticed as stale
    // and replaced; the last call proves the replacement by reading it. Vertex 2 no longer
    // coincides with vertex 4, but keeps index 2 because vertices 0 and 1 before it are unchanged.
    DV moved[6];
    std::copy(std::begin(SQUARE), std::end(SQUARE), moved);
    moved[2].y = 1.0f;
    EXPECT_EQ(LoadOrCookMesh("levels\\farm.x", {moved, SQUARE_FACES}, &cached),
              ECookedFrom::Cooked);
    EXPECT_EQ(cached.vertices[2].y, 1.0f);
    EXPECT_EQ(LoadOrCookMesh("levels\\farm.x", {moved, SQUARE_FACES}, &cached), ECookedFrom::Cache);
}

TEST_F(CookedMeshCacheTest, AnyDamageMakesItCookAgain) {
    const char *szPath = "!opt\\rigid_body_physics_parameters\\levels_farm.bin";
    strCookedMesh mesh;
    ASSERT_EQ(LoadOrCookMesh("levels\\farm.x", SQUARE_SOURCE, &mesh), ECookedFrom::Cooked);
    const std::string sGood = ReadFile(szPath);
    // Overwrites bytes in place, so the length stays right and only the patched field can give the
    // damage away.
    auto patched = [&](size_t uOffset, const std::string &sBytes) {
        std::string s = sGood;
        s.replace(uOffset, sBytes.size(), sBytes);
        return s;
    };
    // A quiet NaN in little-endian order. The explicit length is needed because the bytes start
    // with zeros, at which a plain C string would end.
    const std::string nan("\x00\x00\xc0\x7f", 4);
    const struct {
        const char *szWhat;
        std::string sBytes;
    } DAMAGE[] = {
        {"empty", ""},
        {"cut in the header", sGood.substr(0, 20)},
        {"cut in the triangles", sGood.substr(0, sGood.size() - 1)},
        {"one byte more", sGood + "x"},
        {"other magic", patched(0, "XMSH")},
        {"other version", patched(4, std::string("\x02", 1))},
        {"another source", patched(16, "12345678")},
        {"a coordinate not a number", patched(32, nan)},
        {"an index past the vertices", patched(32 + 48, std::string("\x04\x00\x00\x00", 4))},
        {"a huge vertex count", patched(24, std::string("\xff\xff\xff\x0f", 4))},
    };
    for (const auto &damage : DAMAGE) {
        // The damaged file replaces the good one left by the previous round. Cooking must also
        // write the cache anew, which the byte comparison below checks.
        WriteFile(szPath, damage.sBytes);
        EXPECT_EQ(LoadOrCookMesh("levels\\farm.x", SQUARE_SOURCE, &mesh), ECookedFrom::Cooked)
            << damage.szWhat;
        EXPECT_EQ(ReadFile(szPath), sGood) << damage.szWhat;
    }
}

// The derived destructor runs before the base one, so the physics is released while the engine is
// still up.
class WorldMeshActorTest : public RunningEngineTest {
protected:
    WorldMeshActorTest() { EXPECT_TRUE(g_PhysXEngineMgr.Init()); }
    ~WorldMeshActorTest() override { g_PhysXEngineMgr.ReleaseAll(); }
};

TEST_F(WorldMeshActorTest, FlagsChooseTheMaterialAndWhichTractorPartsTouch) {
    plat::PhysicsScene &scene = *g_PhysXEngineMgr.GetScene();
    const strPxMaterials &materials = g_PhysXEngineMgr.GetMaterials();
    const DV vSockets[TC_COUNT] = {
        {-1, 0.4f, -0.8f}, {-1, 0.4f, 0.8f}, {1, 0.4f, -0.8f}, {1, 0.4f, 0.8f}};
    strTruckSlot *pSlot = g_PhysXEngineMgr.AddTruckWithSockets(Add(OT_MESH), vSockets);
    ASSERT_NE(pSlot, nullptr);
    const EPhysXTruck &truck = *pSlot->m_pTruck;

    // Flags combine. 0x08000000 decides the material over both others; 0x04000000 or 0x08000000
    // keeps the chassis from touching, and 0x10000000 keeps the wheels from touching. So
    // 0x18000000 gives grip and touches neither.
    const struct {
        uint32_t dwFlags;
        int iMaterial;
        bool bChassisTouches, bWheelsTouch;
    } CASES[] = {{0x04000000, materials.iWorld, false, true},
                 {0x08000000, materials.iGrip, false, true},
                 {0x10000000, materials.iBouncy, true, false},
                 {0x18000000, materials.iGrip, false, false},
                 {0x0C000000, materials.iGrip, false, true}};
    for (const auto &c : CASES) {
        const HOBJECT hMesh = Add(OT_MESH);
        hMesh->m_dwFlags |= c.dwFlags;
        strPxObjectEntry *pEntry =
            g_PhysXEngineMgr.AddMeshObjectFrom(hMesh, "levels\\farm.x", SQUARE_SOURCE);
        ASSERT_NE(pEntry, nullptr);
        ASSERT_NE(pEntry->m_pActor, nullptr);
        EXPECT_FALSE(scene.IsDynamic(pEntry->m_pActor));
        EXPECT_EQ(scene.GetGroup(pEntry->m_pActor), PX_GROUP_WORLD);
        EXPECT_EQ(!scene.IsPairIgnored(pEntry->m_pActor, truck.GetChassis()), c.bChassisTouches)
            << std::hex << c.dwFlags;
        EXPECT_EQ(!scene.IsPairIgnored(pEntry->m_pActor, truck.GetWheel(TW_REAR_LEFT)),
                  c.bWheelsTouch)
            << std::hex << c.dwFlags;
    }

    // Emptied first, so that the error found below can only come from the flat mesh.
    WriteFile("!console.txt", "");
    const DV flat[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const uint16_t face[3] = {0, 1, 2};
    EXPECT_EQ(g_PhysXEngineMgr.AddMeshObjectFrom(Add(OT_MESH), "flat.x", {flat, face}), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR: createTriangleMesh() failed..."));
}

} // namespace
