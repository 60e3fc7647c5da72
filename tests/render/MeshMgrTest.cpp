/*
 * Checks how g_MeshMgr turns an X file into a mesh record that is shared by name, and how an
 * object takes its subsets and textures from that record. Load gives an index into the table of
 * records, or -1 when it fails, and GetMeshRecord and GetMesh lead from the index to the data. A
 * built mesh is also written to a cache under !opt, which a later load prefers as long as it is
 * whole and not older than its source. ReleaseAll empties the table but leaves the files, so
 * loading after it shows what the cache does.
 */
#include "render/MeshMgr.h"

#include <cmath>

#include <gmock/gmock.h>

#include "platform/d3dx/MeshOperations.h"
#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "tests/support/EngineData.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

using testing::HasSubstr;

constexpr const char *CRATE = "prefabs\\demo\\crate.x";
constexpr const char *CRATE_CACHE = "!opt\\prefabs_demo_crate.xvx.x";

class MeshMgrTest : public RunningEngineTest {
protected:
    MeshMgrTest() {
        g_Config.UseLod = false;
        WriteFile("crate.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
        // The crate lies well away from the origin, so a load that fails to centre it shows in the
        // bounds.
        WriteCrate({100, 0, 100}, {132, 32, 132});
    }

    static void WriteCrate(const DV &vMin, const DV &vMax) {
        WriteFile(CRATE, WriteShapeX(MakeBox(vMin, vMax, "crate.tga")));
    }

    // The reference leads into the manager's own mesh and is good only until ReleaseAll; a test
    // that needs the mesh for longer has to copy it.
    static const plat::Mesh &LoadCrate() {
        const int iIndex = g_MeshMgr.Load(CRATE);
        EXPECT_GE(iIndex, 0);
        return g_MeshMgr.GetMesh(iIndex)->GetMesh();
    }
};

TEST_F(MeshMgrTest, TheSecondLoadReadsTheCacheAndGivesTheSameMesh) {
    // A copy and not a reference, because ReleaseAll frees the mesh before the two are compared.
    const plat::Mesh built = LoadCrate();
    const strmesh &record = *g_MeshMgr.GetMeshRecord(g_MeshMgr.Load(CRATE));
    EXPECT_TRUE(record.centred);
    // The crate runs from 100 to 132 in x and z and from 0 to 32 in y. With its middle at (116,
    // 16, 116) moved to the origin, 16 is left on each side, and the radius is the distance to a
    // corner.
    EXPECT_EQ(record.boundsMin, DV(-16, -16, -16));
    EXPECT_EQ(record.boundsMax, DV(16, 16, 16));
    EXPECT_FLOAT_EQ(record.radius, std::sqrt(3.0f) * 16);
    EXPECT_EQ(record.materialCount, 1u);
    // A material in an X file has no ambient colour, so the record takes the diffuse one for it.
    EXPECT_EQ(record.materialTable[0].ambient, record.materialTable[0].diffuse);
    ASSERT_TRUE(plat::FileSize(CRATE_CACHE));

    // The cache alone gives the mesh: its source is not even needed.
    g_MeshMgr.ReleaseAll();
    plat::RemoveFile(CRATE);
    const plat::Mesh &cached = LoadCrate();
    EXPECT_EQ(cached.vertices, built.vertices);
    EXPECT_EQ(cached.indices, built.indices);
    EXPECT_EQ(cached.attributeTable, built.attributeTable);
    // ReleaseAll starts the numbering again, so the crate is record 0. Its texture name can only
    // have come from the cache, as the source is gone.
    EXPECT_EQ(g_MeshMgr.GetMeshRecord(0)->materials[0].sTextureFile, "crate.tga");
}

TEST_F(MeshMgrTest, AChangedSourceOrADamagedCacheIsBuiltAgain) {
    LoadCrate();
    g_MeshMgr.ReleaseAll();
    // Written after the cache, the source now has the later time. A box from 0 to 8 is centred to
    // 4 on each side, so a bound of 4 and not 16 shows that the new source was read.
    WriteCrate({0, 0, 0}, {8, 8, 8});
    LoadCrate();
    EXPECT_EQ(g_MeshMgr.GetMeshRecord(0)->boundsMax, DV(4, 4, 4));
    EXPECT_THAT(ConsoleLog(), HasSubstr("!opt\\prefabs_demo_crate.xvx.x is older than "
                                        "prefabs\\demo\\crate.x and is made again"));

    // The cache is cut to nothing and to two short lengths, so that reading fails at different
    // points. Each round cuts the file that the round before it rebuilt, which is why the last
    // check wants more than 200 bytes again.
    for (const size_t uKept : {size_t(0), size_t(20), size_t(200)}) {
        SCOPED_TRACE(uKept);
        g_MeshMgr.ReleaseAll();
        WriteFile(CRATE_CACHE, ReadFile(CRATE_CACHE).substr(0, uKept));
        const plat::Mesh &mesh = LoadCrate();
        EXPECT_EQ(mesh.GetFaceCount(), 12u);
        EXPECT_THAT(ConsoleLog(), HasSubstr("!opt\\prefabs_demo_crate.xvx.x is damaged"));
        EXPECT_GT(ReadFile(CRATE_CACHE).size(), 200u);
    }
}

TEST_F(MeshMgrTest, WithoutTheCacheSwitchNothingIsWritten) {
    g_Config.UseOPT = false;
    LoadCrate();
    EXPECT_FALSE(plat::FileSize(CRATE_CACHE));
}

TEST_F(MeshMgrTest, NamesDifferingInCaseShareARecordAndOnlyPrefabsAreCentred) {
    for (const char *szPath : {"prefabs\\tree.x", "prefabs\\rock_nocenter.x", "models\\rock.x"}) {
        WriteFile(szPath, WriteShapeX(MakeBox({2, 2, 2}, {4, 4, 4}, "crate.tga")));
    }
    const int iTree = g_MeshMgr.Load("Prefabs\\Tree.X");
    // The second spelling finds the first one's record, which keeps the name it was first loaded
    // by.
    EXPECT_EQ(g_MeshMgr.Load("prefabs\\tree.x"), iTree);
    EXPECT_STREQ(g_MeshMgr.GetMeshRecord(iTree)->name, "Prefabs\\Tree.X");
    EXPECT_EQ(g_MeshMgr.GetMeshRecord(iTree)->boundsMin, DV(-1, -1, -1));
    for (const char *szPath : {"prefabs\\rock_nocenter.x", "models\\rock.x"}) {
        const strmesh *pRecord = g_MeshMgr.GetMeshRecord(g_MeshMgr.Load(szPath));
        ASSERT_NE(pRecord, nullptr) << szPath;
        // A box from 2 to 4 would be centred to -1 and 1. These two keep their 2, one for the
        // _nocenter in its name and the other for lying outside prefabs.
        EXPECT_EQ(pRecord->boundsMin, DV(2, 2, 2)) << szPath;
    }
    EXPECT_FALSE(g_MeshMgr.GetMeshRecord(g_MeshMgr.Load("prefabs\\rock_nocenter.x"))->centred);
    // Folders are joined with underscores and the name is put in lower case, so spellings that
    // share a record share a cache file too. A level's file differs only by its digit after xvx.
    EXPECT_EQ(EMeshMgr::GetCacheName("Prefabs\\Farm\\Barn.x"), "!opt\\prefabs_farm_barn.xvx.x");
    EXPECT_EQ(EMeshMgr::GetLodFileName("prefabs\\tree.x", 2), "!opt\\prefabs_tree.xvx2.x");
    // A name too short to hold an extension gets no cache name.
    EXPECT_EQ(EMeshMgr::GetCacheName("x"), "");
}

TEST_F(MeshMgrTest, FailedLoadsLeaveNoRecord) {
    g_Config.UseOPT = false;
    // The one face names corner 7, but the mesh has only 3 vertices.
    WriteFile("prefabs\\broken.x",
              "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0;1;7;; }\n");
    EXPECT_EQ(g_MeshMgr.Load("prefabs\\broken.x"), -1);
    EXPECT_EQ(g_MeshMgr.Load("prefabs\\missing.x"), -1);
    EXPECT_EQ(g_MeshMgr.Load(""), -1);
    // A failed load must not use up a place in the table. MAX_MESHES is one past the last index
    // and gives null as well.
    EXPECT_EQ(g_MeshMgr.GetMeshRecord(0), nullptr);
    EXPECT_EQ(g_MeshMgr.GetMeshRecord(MAX_MESHES), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("D3DXLoadMeshFromX prefabs\\missing.x failed\n"
                                        "D3DERR_INVALIDCALL\n*** Mesh prefabs\\missing.x failed!"));
    EXPECT_THAT(ErrorLog(), HasSubstr("*** Mesh prefabs\\broken.x failed!"));

    // In folders of 32, which the path resolver lists quickly.
    const std::string sBox = WriteShapeX(MakeBox({0, 0, 0}, {1, 1, 1}, "crate.tga"));
    for (int i = 0; i < MAX_MESHES; ++i) {
        const std::string sPath = "m\\" + std::to_string(i / 32) + "\\" + std::to_string(i) + ".x";
        WriteFile(sPath.c_str(), sBox);
        // Indices are handed out in order from 0, which also shows that the three failures above
        // took none.
        ASSERT_EQ(g_MeshMgr.Load(sPath.c_str()), i);
    }
    WriteTestMesh("m\\last.x");
    // The file itself is good; the load fails only because the table is full.
    EXPECT_EQ(g_MeshMgr.Load("m\\last.x"), -1);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Too many different meshes!"));
}

TEST_F(MeshMgrTest, AMeshKeepsItsFirst256Materials) {
    strMeshShape shape;
    for (int i = 0; i < 300; ++i) {
        // Boxes 1 wide at a spacing of 3 don't touch, so welding can't join them, and a texture
        // name for each keeps their materials apart.
        const float x = static_cast<float>(i * 3);
        AppendShape(&shape,
                    MakeBox({x, 0, 0}, {x + 1, 1, 1}, ("t" + std::to_string(i) + ".tga").c_str()));
    }
    WriteFile("prefabs\\many.x", WriteShapeX(shape));
    const strmesh *pRecord = g_MeshMgr.GetMeshRecord(g_MeshMgr.Load("prefabs\\many.x"));
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->materialCount, 256u);
    EXPECT_EQ(pRecord->attributeTable.size(), 256u);
    // The faces of the 44 boxes past the limit are dropped with their materials: 3072 of 3600 are
    // left.
    EXPECT_EQ(pRecord->m_pMesh->GetFaceCount(), 256u * 12);
    EXPECT_THAT(ConsoleLog(), HasSubstr("has more than 256 subsets"));
}

TEST_F(MeshMgrTest, AnObjectTakesItsSubsetsAndTexturesFromTheMesh) {
    // This switch makes the creation of an object write the !subsets.txt that is compared below.
    g_Config.raportsubsets = true;
    strMeshShape shape = MakeBox({0, 0, 0}, {2, 2, 2}, "crate.tga");
    AppendShape(&shape, MakeBox({4, 0, 0}, {6, 2, 2}, ""));
    shape.materials.push_back({}); // a subset without faces
    WriteFile("prefabs\\two.x", WriteShapeX(shape));

    const int iProgress = g_Console.m_iProgress;
    const HOBJECT hObject =
        g_Engine.CreateObject(OT_MESH, "prefabs\\two.x", DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    ASSERT_NE(hObject, nullptr);
    EXPECT_EQ(g_Console.m_iProgress, iProgress + 1); // the loading screen moves on
    const EMesh &mesh = *hObject->GetMesh();
    EXPECT_TRUE(mesh.IsSubsetUsed(0));
    // Subset 1 has faces but no texture, and subset 2 has a material but no faces. Neither is
    // used, and only the first is looked for in the error log.
    EXPECT_FALSE(mesh.IsSubsetUsed(1));
    EXPECT_FALSE(mesh.IsSubsetUsed(2));
    EXPECT_STREQ(g_Renderer.GetTexture(mesh.GetSubsetTexture(0))->name, "crate.tga");
    EXPECT_EQ(mesh.GetSubsetTexture(1), NO_TEXTURE);
    // Together the boxes measure 6 x 2 x 2, so half the diagonal is the root of 9 + 1 + 1.
    EXPECT_FLOAT_EQ(hObject->m_fRange, std::sqrt(11.0f));
    EXPECT_THAT(ErrorLog(), HasSubstr("Mesh prefabs\\two.x - empty subset 1!"));
    EXPECT_EQ(ReadFile("!subsets.txt"), "\nmesh name: prefabs\\two.x\nilosc subsetow: 3\n"
                                        "subset #0, name: crate.tga\nfaces: 12, vertices: 24\n"
                                        "Usable materials: \n");

    g_Engine.DeleteObject(hObject);
    // Deleting the object also has to take it off the texture's list of users, or the list would
    // go on naming an object that is gone.
    EXPECT_TRUE(g_Renderer.GetTexture(1)->meshUsers.empty());
}

// A patch of iSide x iSide vertices at the spacing given, as an exporter writes it: comma lists,
// one normal for every vertex, and its own coordinates.
struct strGridText {
    std::string sVertices, sFaces, sNormals, sFaceNormals, sCoords;
    int iVertices = 0, iFaces = 0;

    void AddVertex(float x, float y, float z, float u, float v) {
        // The separator goes in front of each entry but the first, so no comma is left at the end
        // of the list, where Text puts the closing semicolon.
        const std::string sComma = iVertices > 0 ? ",\n" : "";
        sVertices +=
            sComma + std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(z) + ";";
        sNormals += sComma + "0.0;1.0;0.0;";
        sCoords += sComma + std::to_string(u) + ";" + std::to_string(v) + ";";
        ++iVertices;
    }
    void AddFace(int a, int b, int c) {
        const std::string sComma = iFaces > 0 ? ",\n" : "";
        const std::string sCorners =
            "3;" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ";";
        sFaces += sComma + sCorners;
        // Vertex i has normal i, so the faces of the normal list repeat the corners of the mesh.
        sFaceNormals += sComma + sCorners;
        ++iFaces;
    }
    void AddPatch(float fX, float fSpacing, int iSide, float fU) {
        // Taken before any vertex is added, so the faces below point at this patch's own vertices
        // when others came before it.
        const int iFirst = iVertices;
        for (int z = 0; z < iSide; ++z) {
            for (int x = 0; x < iSide; ++x) {
                const float px = fX + x * fSpacing, pz = z * fSpacing;
                // The height depends on the position and not on the index, so two patches of the
                // same spacing agree exactly where they meet. Multiplying by the spacing keeps the
                // fine patch nearly flat.
                const float fHeight = std::sin(px * 0.3f) * std::cos(pz * 0.2f) * fSpacing;
                AddVertex(px, fHeight, pz, fU + x * 0.01f, z * 0.01f);
            }
        }
        // Only squares with a neighbour on both sides give faces, two each: a side of 40 vertices
        // makes 2 x 39 x 39 = 3042.
        for (int z = 0; z + 1 < iSide; ++z) {
            for (int x = 0; x + 1 < iSide; ++x) {
                const int i = iFirst + z * iSide + x;
                AddFace(i, i + iSide, i + iSide + 1);
                AddFace(i, i + iSide + 1, i + 1);
            }
        }
    }
    // The format wants the number of entries ahead of each list, so the text can be put together
    // only when all vertices and faces have been added.
    std::string Text() const {
        return "xof 0303txt 0032\nMesh {\n" + std::to_string(iVertices) + ";\n" + sVertices +
               ";\n" + std::to_string(iFaces) + ";\n" + sFaces + ";\nMeshNormals {\n" +
               std::to_string(iVertices) + ";\n" + sNormals + ";\n" + std::to_string(iFaces) +
               ";\n" + sFaceNormals + ";\n}\nMeshTextureCoords {\n" + std::to_string(iVertices) +
               ";\n" + sCoords +
               ";\n}\nMeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
               "TextureFilename { \"crate.tga\"; } } }\n}\n";
    }
};

// Two patches a metre apart to the vertex meet at a seam of their texture, a fine patch of 5 cm
// welds together, and two faces share one vertex alone.
TEST_F(MeshMgrTest, TheBuildKeepsAtMostTheLoadedVerticesAndTheCleaningCopies) {
    strGridText grid;
    grid.AddPatch(0.0f, 1.0f, 40, 0.0f);
    // At x 39 the first patch has u 0.39 and this one 0.5, so the vertices there agree in position
    // but not in texture.
    grid.AddPatch(39.0f, 1.0f, 40, 0.5f); // its first column lies on the other's last
    grid.AddPatch(100.0f, 0.05f, 30, 0.0f);
    // The number of the next vertex, the one that both of the last faces use; the four after it
    // are their other corners.
    const int iBowtie = grid.iVertices;
    grid.AddVertex(200, 0, 0, 0, 0);
    grid.AddVertex(201, 0, 0, 0, 0);
    grid.AddVertex(201, 0, 1, 0, 0);
    grid.AddVertex(199, 0, 0, 0, 0);
    grid.AddVertex(199, 0, -1, 0, 0);
    grid.AddFace(iBowtie, iBowtie + 2, iBowtie + 1);
    grid.AddFace(iBowtie, iBowtie + 4, iBowtie + 3);
    WriteFile("seams.x", grid.Text());
    // Two patches of 1600, one of 900 and the 5 single vertices make 4105.
    ASSERT_GT(grid.iVertices, 4000);

    plat::LoadedMesh loaded;
    ASSERT_EQ(plat::LoadMeshFromX("seams.x", &loaded), plat::XResult::Ok);
    ASSERT_EQ(loaded.vertices.size(), size_t(grid.iVertices));
    plat::Mesh cleaned;
    ASSERT_TRUE(plat::CloneToPxMesh(loaded, &cleaned));
    std::string sError;
    ASSERT_TRUE(plat::CleanMesh(&cleaned, &sError));
    // Faces that meet in one vertex alone are parted by giving one of them a vertex of its own,
    // which adds exactly one here.
    EXPECT_EQ(cleaned.vertices.size(), loaded.vertices.size() + 1); // the bowtie's copy

    g_Config.UseOPT = false;
    const strmesh *pRecord = g_MeshMgr.GetMeshRecord(g_MeshMgr.Load("seams.x"));
    ASSERT_NE(pRecord, nullptr);
    const plat::Mesh &built = pRecord->m_pMesh->GetMesh();
    EXPECT_LE(built.vertices.size(), cleaned.vertices.size());
    // The coarse patches lose nothing: their seam keeps both its columns, the bowtie its copy.
    EXPECT_GE(built.vertices.size(), size_t(2 * 40 * 40 + 5 + 1));
    EXPECT_GE(built.GetFaceCount(), size_t(2 * 2 * 39 * 39 + 2));
}

TEST_F(MeshMgrTest, AMaterialNamingAMissingTextureEndsTheProgram) {
    WriteFile("prefabs\\lost.x", WriteShapeX(MakeBox({0, 0, 0}, {1, 1, 1}, "nowhere.tga")));
    const HOBJECT hObject = g_Engine.CreateObject(OT_MESH, "prefabs\\lost.x", DEFAULT_OBJECT_FLAGS,
                                                  0, nullptr, nullptr);
    // The object is still returned; the failure shows in the quit flag and the error log.
    EXPECT_NE(hObject, nullptr);
    EXPECT_TRUE(g_Engine.m_bQuit);
    EXPECT_THAT(ErrorLog(), HasSubstr("nowhere.tga\nTexture does not exist!"));
    // The engine is a global, so the flag is cleared for whatever runs after this test.
    g_Engine.m_bQuit = false;
}

} // namespace
