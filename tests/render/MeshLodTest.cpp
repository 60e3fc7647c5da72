/*
 * Checks how simplified copies of a mesh are made, kept on disk and shown.
 * CLOD_Generator::Simplify joins vertices, EDITOR_CreateXFile writes the result as an X file, and
 * g_MeshMgr searches for thresholds, loads the level files into a mesh record and switches an
 * object between them and its full mesh. Results are judged by face counts, by which files exist
 * and by the console log. Records are shared by name, so a test that wants a fresh load deletes
 * its object and calls ReleaseAll first; the files on disk stay and decide what happens next.
 */
#include <gmock/gmock.h>

#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "render/CreateXFile.h"
#include "render/LOD_Generator.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/EngineObject.h"

namespace {

using testing::HasSubstr;

constexpr const char *HILL = "prefabs\\hill.x";
// A hill of side n has 2 x n x n faces: 3200 for this one and 28800 for the dense one, which is
// still below the 32258 that are refused levels further down.
constexpr int HILL_SIDE = 40;
// Dense enough for the first level's small radii to join neighbours.
constexpr int DENSE_HILL_SIDE = 120;

class MeshLodTest : public RunningEngineTest {
protected:
    MeshLodTest() {
        // Levels are off until a test asks for them, since several tests need a hill loaded
        // without any.
        g_Config.UseLod = false;
        WriteFile("crate.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
        WriteFile(HILL, WriteShapeX(MakeHill(HILL_SIDE, "crate.tga")));
    }

    static HOBJECT AddHill() {
        return g_Engine.CreateObject(OT_MESH, HILL, DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    }

    static size_t CountFaces(const char *szFile) {
        plat::LoadedMesh loaded;
        // The attributes hold one entry for each face, so their number is the face count. A file
        // that can't be loaded counts as 0 faces.
        return plat::LoadMeshFromX(szFile, &loaded) == plat::XResult::Ok ? loaded.attributes.size()
                                                                         : 0;
    }
};

TEST_F(MeshLodTest, ClusteringKeepsAllAtFullDetailAndCollapsesAtNone) {
    WriteFile("prefabs\\cube.x", WriteShapeX(MakeBox({0, 0, 0}, {2, 2, 2}, "crate.tga")));
    const strmesh &record = *g_MeshMgr.GetMeshRecord(g_MeshMgr.Load("prefabs\\cube.x"));

    // Even at full detail the corners that faces meet in join, and a face whose texture
    // coordinates they then make one point is dropped.
    const plat::XLodMesh whole = CLOD_Generator::Simplify(*record.m_pMesh, record, 1.0f);
    // A box has 4 vertices on each of its 6 sides, as the normals differ, which makes 24. Joined
    // by position they are 8, and 4 of the 12 faces go.
    EXPECT_EQ(record.m_pMesh->GetMesh().vertices.size(), 24u);
    EXPECT_EQ(whole.vertices.size(), 8u);
    EXPECT_EQ(whole.faces.size(), 8u);
    // Joining adds up normals, so the sum has to be brought back to length 1.
    for (const plat::XLodVertex &vertex : whole.vertices) {
        EXPECT_DOUBLE_EQ(vertex.nx * vertex.nx + vertex.ny * vertex.ny + vertex.nz * vertex.nz,
                         1.0);
    }

    // Every vertex lies within the radius of the first: one vertex, no faces.
    for (const float f : {-1.0f, -5.0f}) {
        const plat::XLodMesh none = CLOD_Generator::Simplify(*record.m_pMesh, record, f);
        EXPECT_EQ(none.vertices.size(), 1u);
        EXPECT_TRUE(none.faces.empty());
        EXPECT_DOUBLE_EQ(none.vertices[0].x, 0.0);  // the centred box's middle
        // The sum has length 0 here and can't be divided by it: that would give NaN, which fails
        // this comparison.
        EXPECT_DOUBLE_EQ(none.vertices[0].nx, 0.0); // opposite normals cancel
    }
    EXPECT_THAT(whole.textureNames, testing::ElementsAre("crate.tga"));
}

TEST_F(MeshLodTest, TheWrittenFileStartsWithTheHeaderFileAndReadsBack) {
    WriteFile(X_FILE_HEADER, "xof 0303txt 0032\n// header of the tools\n");
    const strmesh &record = *g_MeshMgr.GetMeshRecord(g_MeshMgr.Load(HILL));
    EDITOR_CreateXFile::CreateXFile("out.x",
                                    CLOD_Generator::Simplify(*record.m_pMesh, record, 1.0f));

    const std::string sText = ReadFile("out.x");
    // The header is copied as it stands, with its own line end, and five more line ends follow
    // before the first material.
    EXPECT_TRUE(sText.starts_with("xof 0303txt 0032\n// header of the tools\n\n\n\n\n\nMaterial "
                                  "material_0000 {\n"));
    // Unlike the box, the hill loses no face at full detail, so the count read back is that of the
    // source.
    EXPECT_EQ(CountFaces("out.x"), record.m_pMesh->GetFaceCount());
}

TEST_F(MeshLodTest, TheThresholdSearchBringsEachLevelNearItsShare) {
    // Replaces the fixture's smaller hill before anything has loaded it; a record already loaded
    // under this name would be used again.
    WriteFile(HILL, WriteShapeX(MakeHill(DENSE_HILL_SIDE, "crate.tga")));
    const HOBJECT hHill = AddHill();
    ASSERT_NE(hHill, nullptr);
    const double dFaces =
        static_cast<double>(hHill->GetMesh()->GetMeshRecord()->m_pMesh->GetFaceCount());
    const struct { double dRatio, dTolerance; } targets[] = {{0.7, 0.05}, {0.5, 0.1}, {0.3, 0.15}};
    // Ten tries end the first level's search just short of its band.
    double dLastShare = 1.0;
    for (int iLevel = 0; iLevel < NUM_LOD_LEVELS; ++iLevel) {
        SCOPED_TRACE(iLevel);
        g_MeshMgr.FindLODThreshold(hHill, iLevel, "level.x");
        const double dShare = static_cast<double>(CountFaces("level.x")) / dFaces;
        // The bands overlap, level 0 passing from 0.59 to 0.81 and level 1 from 0.4 to 0.6, so the
        // falling order needs this check of its own.
        EXPECT_LT(dShare, dLastShare);
        EXPECT_NEAR(dShare, targets[iLevel].dRatio,
                    targets[iLevel].dTolerance + (iLevel == 0 ? 0.06 : 0.0));
        dLastShare = dShare;
    }
}

TEST_F(MeshLodTest, LevelsAreGeneratedOnceAndSwitched) {
    g_Config.UseLod = true;
    HOBJECT hHill = AddHill();
    strmesh *pRecord = hHill->GetMesh()->GetMeshRecord();
    for (int iLevel = 0; iLevel < NUM_LOD_LEVELS; ++iLevel) {
        ASSERT_NE(pRecord->lods[iLevel], nullptr);
        EXPECT_LE(pRecord->lods[iLevel]->GetFaceCount(), pRecord->m_pMesh->GetFaceCount());
        EXPECT_TRUE(plat::FileSize(EMeshMgr::GetLodFileName(HILL, iLevel).c_str()));
    }
    EXPECT_LT(pRecord->lods[2]->GetFaceCount(), pRecord->m_pMesh->GetFaceCount());
    // A tangent other than zero shows that the levels are given tangents as well, not the full
    // mesh alone.
    EXPECT_NE(pRecord->lods[0]->GetMesh().vertices[0].tangent, DV());

    g_MeshMgr.SetLOD(hHill, 1);
    EXPECT_EQ(hHill->GetMesh()->GetVideoMesh(), pRecord->lods[1].get());
    // The level shown is counted from 1, as 0 stands for the full mesh: index 1 in lods reads as 2
    // here.
    EXPECT_EQ(hHill->GetMesh()->GetLevelShown(), 2);
    // An index past the last level brings back the full mesh.
    g_MeshMgr.SetLOD(hHill, 3);
    EXPECT_EQ(hHill->GetMesh()->GetVideoMesh(), pRecord->m_pMesh.get());
    EXPECT_EQ(hHill->GetMesh()->GetLevelShown(), 0);

    // The object pass chooses the level by the distance and shows it.
    hHill->m_fCameraDistance = 1e5f;
    g_EngineObject.ChooseLod(hHill);
    EXPECT_EQ(hHill->GetMesh()->GetVideoMesh(), pRecord->lods[2].get());
    hHill->m_fCameraDistance = 0.0f;
    g_EngineObject.ChooseLod(hHill);
    EXPECT_EQ(hHill->GetMesh()->GetLevelShown(), 0);

    // Without level 2's file only that level is missing; without level 0's all are made again.
    g_Engine.DeleteObject(hHill);
    // The object goes first because it uses the record that is released here. The next load then
    // depends on the level files alone.
    g_MeshMgr.ReleaseAll();
    plat::RemoveFile(EMeshMgr::GetLodFileName(HILL, 2).c_str());
    hHill = AddHill();
    pRecord = hHill->GetMesh()->GetMeshRecord();
    EXPECT_NE(pRecord->lods[1], nullptr);
    EXPECT_EQ(pRecord->lods[2], nullptr);
    // Asking for a level that has no mesh falls back to the full one, so the object is still
    // drawn.
    g_MeshMgr.SetLOD(hHill, 2);
    EXPECT_EQ(hHill->GetMesh()->GetLevelShown(), 0);

    g_Engine.DeleteObject(hHill);
    g_MeshMgr.ReleaseAll();
    plat::RemoveFile(EMeshMgr::GetLodFileName(HILL, 0).c_str());
    hHill = AddHill();
    EXPECT_NE(hHill->GetMesh()->GetMeshRecord()->lods[2], nullptr);
    // Level 2's file was still missing from the removal further up, so finding it again shows that
    // the whole set was made and not level 0 alone.
    EXPECT_TRUE(plat::FileSize(EMeshMgr::GetLodFileName(HILL, 2).c_str()));
}

// One sliver of a face, two corners 15 cm apart and the third 100 m away: the first level's
// radius already joins the near two, so no level keeps a face.
TEST_F(MeshLodTest, AMeshTooSmallForLevelsIsTriedOnceNotAtEveryStart) {
    strMeshShape sliver = MakeHill(1, "crate.tga");
    // The smallest hill supplies the material and the vertex layout; vertices, indices and
    // attributes are then cut together to a single face, so that their counts agree.
    sliver.mesh.vertices.resize(3);
    sliver.mesh.vertices[0].position = {0, 0, 0};
    sliver.mesh.vertices[1].position = {0.15f, 0, 0};
    sliver.mesh.vertices[2].position = {100, 0, 1};
    sliver.mesh.indices = {0, 2, 1};
    sliver.mesh.attributes = {0};
    WriteFile("prefabs\\sliver.x", WriteShapeX(sliver));
    g_Config.UseLod = true;
    const auto AddSliver = [] {
        return g_Engine.CreateObject(OT_MESH, "prefabs\\sliver.x", DEFAULT_OBJECT_FLAGS, 0, nullptr,
                                     nullptr);
    };
    HOBJECT hSliver = AddSliver();
    ASSERT_NE(hSliver, nullptr);
    EXPECT_EQ(hSliver->GetMesh()->GetMeshRecord()->lods[0], nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("prefabs\\sliver.x has no level of detail 0"));

    g_Engine.DeleteObject(hSliver);
    g_MeshMgr.ReleaseAll();
    // Generating levels leaves this file behind, so once it is removed its absence after the next
    // load shows that nothing was generated.
    plat::RemoveFile(LOD_WORK_FILE);
    // The log keeps the message of the first try, so only the text added from here on is searched.
    const size_t uLogBytes = ConsoleLog().size();
    hSliver = AddSliver();
    ASSERT_NE(hSliver, nullptr);
    EXPECT_FALSE(plat::FileSize(LOD_WORK_FILE)); // no try was made
    EXPECT_THAT(ConsoleLog().substr(uLogBytes), testing::Not(HasSubstr("level of detail")));
    g_MeshMgr.SetLOD(hSliver, 0);
    EXPECT_EQ(hSliver->GetMesh()->GetLevelShown(), 0);
}

TEST_F(MeshLodTest, WithoutTheSwitchNoLevelIsMadeOrShown) {
    const HOBJECT hHill = AddHill();
    EXPECT_FALSE(plat::FileSize(EMeshMgr::GetLodFileName(HILL, 0).c_str()));
    g_MeshMgr.SetLOD(hHill, 0);
    EXPECT_EQ(hHill->GetMesh()->GetLevelShown(), 0);
    EXPECT_EQ(hHill->GetMesh()->GetVideoMesh(), hHill->GetMesh()->GetMeshRecord()->m_pMesh.get());
}

TEST_F(MeshLodTest, SubsetsWithoutFacesAreLeftOutOfTheLevels) {
    strMeshShape shape = MakeBox({0, 0, 0}, {1, 1, 1}, "crate.tga");
    shape.materials.insert(shape.materials.begin(), shape.materials[0]); // subset 0 stays empty
    // The material put in at the front moves the box's own from 0 to 1, and its faces have to
    // follow. AppendShape then adds the second box with a material of its own, which becomes
    // subset 2.
    for (uint32_t &uAttribute : shape.mesh.attributes) {
        uAttribute = 1;
    }
    AppendShape(&shape, MakeBox({3, 0, 0}, {4, 1, 1}, "crate.tga"));
    WriteFile("prefabs\\gap.x", WriteShapeX(shape));
    g_Config.UseLod = true;
    const HOBJECT hGap =
        g_Engine.CreateObject(OT_MESH, "prefabs\\gap.x", DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    ASSERT_NE(hGap, nullptr);
    // The levels number only the subsets that have faces, so 1 and 2 of the full mesh are 0 and 1
    // there. Drawing a level with the full mesh's numbers would pick the wrong faces.
    EXPECT_EQ(hGap->GetMesh()->GetLodSubset(1), 0);
    EXPECT_EQ(hGap->GetMesh()->GetLodSubset(2), 1);
}

TEST_F(MeshLodTest, AMeshLargerThanTheWorkTablesGetsNoLevels) {
    WriteFile("prefabs\\huge.x", WriteShapeX(MakeHill(127, "crate.tga"))); // 32258 faces
    g_Config.UseLod = true;
    const HOBJECT hHuge = g_Engine.CreateObject(OT_MESH, "prefabs\\huge.x", DEFAULT_OBJECT_FLAGS, 0,
                                                nullptr, nullptr);
    // Being too large costs the mesh its levels only; the object is still created.
    ASSERT_NE(hHuge, nullptr);
    EXPECT_EQ(hHuge->GetMesh()->GetMeshRecord()->lods[0], nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("prefabs\\huge.x is too large for levels of detail\n"));
}

} // namespace
