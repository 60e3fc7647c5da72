/*
 * Checks how the inertia tensor of a mesh is computed, kept as a text file, read back and judged
 * fit for use. The fixture writes small meshes and lets Init read the parameter folder; Find then
 * asks the global manager for a record, which is loaded from its file or computed and written.
 * Calling Init again plays the part of a new world, since it drops the records in memory and reads
 * the folder afresh. Tests that alter a file therefore write it first, call Init, and only then
 * look the mesh up.
 */
#include "physics/RigidBodyParametersMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "physics/CollisionMgr.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char *CUBE = "prefabs\\special\\rigidbody_box.x";      // a unit cube, centred
constexpr const char *CORNER_CUBE = "prefabs\\corner_cube_nocenter.x"; // 0..1 on every axis
constexpr const char *CUBE_FILE =
    "!opt\\rigid_body_physics_parameters\\prefabs_special_rigidbody_box.txt";

class RigidBodyParametersMgrTest : public RunningEngineTest {
protected:
    // The meshes are written up front because a record that has no file is computed from the mesh
    // itself. The first Init finds no parameter files and leaves the store empty.
    RigidBodyParametersMgrTest() {
        WriteFile(CUBE, WriteShapeX(MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "box.tga")));
        WriteFile(CORNER_CUBE, WriteShapeX(MakeBox({0, 0, 0}, {1, 1, 1}, "box.tga")));
        WriteFile("prefabs\\sheet_nocenter.x", WriteShapeX(MakeQuad(2.0f, 2.0f, "box.tga")));
        g_RigidBodyParametersMgr.Init();
    }
    // The manager is global, so its records would otherwise reach the next test.
    ~RigidBodyParametersMgrTest() override { g_RigidBodyParametersMgr.Clear(); }

    // A mesh object of the file, for its collision record.
    static const strCollisionObject &RecordOf(const char *szMesh) {
        // Each call creates another object and leaves it in the world; the loop over damaged files
        // clears them out itself after each case.
        const HOBJECT hObject = g_Engine.CreateObject(OT_MESH, szMesh, 12, 0, nullptr, nullptr);
        return *g_CollisionMgr.GetRecord(hObject);
    }

    // Folds the success flag and the out parameter into one pointer, null on failure. Without
    // pMesh the manager has only the name to go by, which is still enough to compute a record.
    static strInertiaRecord *Find(const char *szMesh, const strCollisionObject *pMesh = nullptr) {
        strInertiaRecord *pRecord = nullptr;
        return g_RigidBodyParametersMgr.FindRecord(szMesh, &pRecord, pMesh) ? pRecord : nullptr;
    }

    // Tests the numbers for being finite separately from FindFault, so a NaN or an infinity fails
    // here even if the fault check were to miss it.
    static void ExpectSound(const strInertiaRecord &r) {
        EXPECT_EQ(RigidBodyParametersMgr::FindFault(r, nullptr), nullptr);
        for (int i = 0; i < 9; i++) {
            EXPECT_TRUE(std::isfinite(r.m_dIbody[i / 3][i % 3]));
        }
    }
};

TEST(InertiaFileNameTest, FoldersBecomeUnderscoresAndTheExtensionGoes) {
    // The capital X shows that the extension is dropped whatever its case.
    EXPECT_EQ(RigidBodyParametersMgr::GetFileName("models\\farm\\barrel.X"),
              "!opt\\rigid_body_physics_parameters\\models_farm_barrel.txt");
    EXPECT_EQ(RigidBodyParametersMgr::GetFileName(CUBE), CUBE_FILE);
    // A full stop in a folder keeps two meshes apart.
    EXPECT_NE(RigidBodyParametersMgr::GetFileName("v1.2\\a.x"),
              RigidBodyParametersMgr::GetFileName("v1.3\\a.x"));
}

TEST(Invert3x3Test, TheInverseMultipliesBackToTheIdentityAndASingularMatrixGivesZero) {
    // The determinant is 2 * (12 - 1) - 1 * (4 - 0) = 18, so this matrix has an inverse.
    const double m[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    double inv[3][3];
    ASSERT_TRUE(RigidBodyParametersMgr::Invert3x3(inv, m));
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            const double d = m[r][0] * inv[0][c] + m[r][1] * inv[1][c] + m[r][2] * inv[2][c];
            EXPECT_NEAR(d, r == c ? 1.0 : 0.0, 1e-12);
        }
    }
    // The second row is twice the first, so the determinant is zero. The array still holds the
    // previous inverse, so the zeros below prove that the failing call overwrites its output.
    const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
    EXPECT_FALSE(RigidBodyParametersMgr::Invert3x3(inv, singular));
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(inv[i / 3][i % 3], 0.0);
    }
}

TEST_F(RigidBodyParametersMgrTest, SamplingGivesTheTensorOfACubeAboutItsCorner) {
    const strCollisionObject &cube = RecordOf(CORNER_CUBE);
    double dI[3][3];
    RigidBodyParametersMgr::ComputeInertia(cube, dI);
    // Per unit mass about a corner: 2/3 along the diagonal, -1/4 off it.
    for (int r = 0; r < 3; r++) {
        // On the diagonal, the mean of y² + z² over 0..1 is 1/3 + 1/3; off it, the mean of x * y
        // is 1/2 * 1/2, taken negative. The sum comes from sampled points, hence the tolerance of
        // three per cent.
        for (int c = 0; c < 3; c++) {
            const double dExact = r == c ? 2.0 / 3.0 : -0.25;
            EXPECT_NEAR(dI[r][c], dExact, 0.03 * std::fabs(dExact)) << r << c;
        }
    }
    // The outside point leaves the cube along x only, so its y and z alone would not rule it out.
    const double dInside[3] = {0.5, 0.25, 0.75}, dOutside[3] = {1.5, 0.5, 0.5};
    EXPECT_TRUE(RigidBodyParametersMgr::IsPointInsideMesh(dInside, cube));
    EXPECT_FALSE(RigidBodyParametersMgr::IsPointInsideMesh(dOutside, cube));

    // A flat mesh has no volume: a zero tensor with a zero inverse.
    strInertiaRecord *pSheet = Find("prefabs\\sheet_nocenter.x");
    ASSERT_TRUE(pSheet);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(pSheet->m_dIbody[i / 3][i % 3], 0.0);
        EXPECT_EQ(pSheet->m_dIbodyInv[i / 3][i % 3], 0.0);
    }
}

TEST_F(RigidBodyParametersMgrTest, AMeshMetForTheFirstTimeIsComputedWrittenAndLoadedOnce) {
    const strInertiaRecord *pRecord = Find(CUBE);
    ASSERT_TRUE(pRecord);
    ExpectSound(*pRecord);
    // Six faces of four corners make 24 vertices; joining those at the same place leaves the
    // cube's 8 corners.
    EXPECT_EQ(pRecord->m_dwOldCount, 24u); // four corners for each face
    EXPECT_EQ(pRecord->m_dwNewCount, 8u);
    // For unit mass and side 1 about the centre this is (1 + 1) / 12.
    EXPECT_NEAR(pRecord->m_dIbody[0][0], 1.0 / 6.0, 0.01);
    // Multiplying single entries is enough here because a centred cube has next to nothing off the
    // diagonal.
    EXPECT_NEAR(pRecord->m_dIbodyInv[0][0] * pRecord->m_dIbody[0][0], 1.0, 1e-3);

    const std::vector<std::string> lines = ReadLines(CUBE_FILE);
    // The size is asserted first because the fixed indices below would otherwise run past the end.
    // The 8 new-to-old lines fill 13 to 20 and the 24 old-to-new lines fill 22 to 45, which puts
    // the hash at 46.
    ASSERT_GE(lines.size(), 49u);
    EXPECT_EQ(lines[0], std::string("mesh_filename ") + CUBE);
    EXPECT_EQ(lines[1], " ");
    EXPECT_TRUE(std::regex_match(lines[2],
                                 std::regex(R"(ibody_row 0 \d\.\d{12} -?\d\.\d{12} -?\d\.\d{12})")))
        << lines[2];
    EXPECT_EQ(lines[10], "num_old_vertices 24");
    EXPECT_EQ(lines[11], "num_new_vertices 8");
    EXPECT_EQ(lines[13], "map_new_vertices_to_old 0 0");
    EXPECT_EQ(lines[21], " ");
    EXPECT_EQ(lines[22], "map_old_vertices_to_new 0 0");
    EXPECT_THAT(lines[46], testing::StartsWith("source_hash "));
    EXPECT_EQ(lines[47], " ");
    EXPECT_EQ(lines[48], " ");
    EXPECT_EQ(lines.size(), 49u);

    // Another spelling of the name finds the same record, and a later world loads the file.
    EXPECT_EQ(Find("PREFABS\\Special\\RigidBody_Box.X"), pRecord);
    EXPECT_EQ(g_RigidBodyParametersMgr.GetCount(), 1);
    g_RigidBodyParametersMgr.Init();
    // A count of 2 would mean that Init had kept the old record beside the loaded one.
    EXPECT_EQ(g_RigidBodyParametersMgr.GetCount(), 1);
    EXPECT_STREQ(g_RigidBodyParametersMgr.GetRecord(0)->m_szMeshFileName, CUBE);
}

TEST_F(RigidBodyParametersMgrTest, ASoundFileIsTakenAsItIsWithoutComputingItAgain) {
    ASSERT_TRUE(Find(CUBE));
    // Twice the tensor and half the inverse still belong together.
    std::string sFile;
    for (const std::string &sLine : ReadLines(CUBE_FILE)) {
        double d[3];
        int iRow;
        char szKey[16];
        // Only matrix rows yield five fields. The width of 15 fits the 16-byte key, and it cuts a
        // longer key such as map_old_vertices_to_new in the middle, so the integer after it fails
        // to parse and the line is copied unchanged.
        if (std::sscanf(sLine.c_str(), "%15s %d %lf %lf %lf", szKey, &iRow, &d[0], &d[1], &d[2]) ==
            5) {
            // Scaling by 2 and 0.5 keeps the product of tensor and inverse at the identity, so the
            // file still passes the check that the two agree.
            const double dFactor = std::string(szKey) == "ibody_row" ? 2.0 : 0.5;
            sFile += plat::Format("%s %d %0.12lf %0.12lf %0.12lf\n", szKey, iRow, d[0] * dFactor,
                                  d[1] * dFactor, d[2] * dFactor);
        } else {
            sFile += sLine + "\n";
        }
    }
    WriteFile(CUBE_FILE, sFile);
    g_RigidBodyParametersMgr.Init();
    const strInertiaRecord *pRecord = Find(CUBE, &RecordOf(CUBE));
    ASSERT_TRUE(pRecord);
    // The file's doubled value is 1/3; computing the tensor again would give 1/6 and fail.
    EXPECT_NEAR(pRecord->m_dIbody[0][0], 1.0 / 3.0, 0.02);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("Problem with Inertia Tensor file")));
}

TEST_F(RigidBodyParametersMgrTest, ADamagedFileIsComputedAgainAndWrittenAnew) {
    ASSERT_TRUE(Find(CUBE));
    // The good file and a tensor entry from the first computation are the references that every
    // repaired case must reproduce.
    const std::string sGood = ReadFile(CUBE_FILE);
    const double dGood = g_RigidBodyParametersMgr.GetRecord(0)->m_dIbody[1][1];
    // Each replacement starts from the good text, so damage never adds up from case to case.
    const auto replace = [&sGood](const char *szPattern, const char *szWith) {
        return std::regex_replace(sGood, std::regex(szPattern), szWith);
    };
    // The cut at 40 characters falls within the mesh name, as the first line has 45, so that file
    // matches no mesh and goes unreported. The pattern [\s\S]* also crosses line ends, dropping
    // everything after the old vertex count. The binary case gives its length because the string
    // begins with a zero byte.
    const struct {
        const char *szName;
        std::string sFile;
        bool bReported; // a nameless file is never found, so it is simply made anew
    } CASES[] = {
        {"empty", "", false},
        {"cut in half", sGood.substr(0, sGood.size() / 2), true},
        {"cut in the first row", sGood.substr(0, 40), false},
        {"without its name", replace("mesh_filename[^\n]*\n", ""), false},
        {"without its tensor", replace("ibody_row[^\n]*\n", ""), true},
        {"a tensor that is no number", replace("ibody_row 1 [^\n]*", "ibody_row 1 nan inf x"),
         true},
        {"a row changed", replace("ibody_row 1 [^\n]*", "ibody_row 1 0 5 0"), true},
        {"a huge vertex count", replace("num_old_vertices 24", "num_old_vertices 99999999999"),
         true},
        {"a negative vertex count", replace("num_new_vertices 8", "num_new_vertices -8"), true},
        {"a map line lost", replace("map_old_vertices_to_new 9 [^\n]*\n", ""), true},
        {"a map pointing past the vertices",
         replace("map_old_vertices_to_new 12 \\d+", "map_old_vertices_to_new 12 7777"), true},
        {"maps that disagree",
         replace("map_old_vertices_to_new 0 0", "map_old_vertices_to_new 0 1"), true},
        {"the vertex count of another mesh",
         replace("num_old_vertices 24[\\s\\S]*", "num_old_vertices 3\nnum_new_vertices 3\n"), true},
        {"another mesh's hash", replace("source_hash [0-9a-f]+", "source_hash 0123456789abcdef"),
         true},
        {"no hash", replace("source_hash [0-9a-f]+\n", ""), true},
        {"binary", std::string("\0\xff\x01mesh_filename\r\n\x80", 20), false},
        {"overlong lines",
         std::string("mesh_filename ") + CUBE + "\nibody_row 0 " + std::string(9000, '7') + "\n",
         true},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        // The log keeps growing over the cases, so only the text added after this point counts for
        // the current one.
        const size_t uLogBefore = ConsoleLog().size();
        WriteFile(CUBE_FILE, c.sFile);
        g_RigidBodyParametersMgr.Init();
        const strInertiaRecord *pRecord = Find(CUBE, &RecordOf(CUBE));
        ASSERT_TRUE(pRecord);
        ExpectSound(*pRecord);
        // Exact equality holds only if sampling the same mesh again gives the very same number.
        EXPECT_EQ(pRecord->m_dIbody[1][1], dGood);
        // The rewritten file must also match byte for byte, hash included.
        EXPECT_EQ(ReadFile(CUBE_FILE), sGood);
        if (c.bReported) {
            EXPECT_THAT(ConsoleLog().substr(uLogBefore),
                        HasSubstr("Problem with Inertia Tensor file: " + std::string(CUBE_FILE)));
        }
        g_Engine.DeleteWorldObjects(true);
    }
}

TEST_F(RigidBodyParametersMgrTest, TheReaderClampsRowsAndIgnoresMapLinesOutsideTheirMaps) {
    WriteFile("!opt\\rigid_body_physics_parameters\\hand.txt",
              "mesh_filename hand made.x\n"
              "ibody_row 7 1 2 3\n"
              "map_new_vertices_to_old 5 1\n" // no map yet
              "num_old_vertices 6\n"
              "num_new_vertices 5\n"
              "map_new_vertices_to_old 5 1\n" // 5 is not below 5
              "map_new_vertices_to_old 4 5\n"
              "map_old_vertices_to_new 5 4\n"
              "map_old_vertices_to_new 2 9\n" // 9 is not below 5
              "something else 1 2\n");
    g_RigidBodyParametersMgr.Init();
    ASSERT_EQ(g_RigidBodyParametersMgr.GetCount(), 1);
    const strInertiaRecord &r = *g_RigidBodyParametersMgr.GetRecord(0);
    // The name is read up to the first space, so "hand made.x" loses its second word, and the
    // stored name comes from this line.
    EXPECT_STREQ(r.m_szMeshFileName, "hand");
    // Row 7 is clamped to the last row, 2, where the values 1 2 3 land.
    EXPECT_EQ(r.m_dIbody[2][0], 1.0);
    EXPECT_EQ(r.m_dIbody[2][2], 3.0);
    EXPECT_EQ(r.m_dIbody[0][0], 0.0);
    ASSERT_EQ(r.m_dwOldCount, 6u);
    ASSERT_EQ(r.m_dwNewCount, 5u);
    // Entries without a valid line hold their own index: old vertex 2 stays at 2 because its line
    // named 9, while new vertex 4 takes the 5 it was given.
    const uint32_t dwNewToOld[5] = {0, 1, 2, 3, 5};
    const uint32_t dwOldToNew[6] = {0, 1, 2, 3, 4, 4};
    EXPECT_TRUE(std::equal(dwNewToOld, dwNewToOld + 5, r.m_pMapNewToOld));
    EXPECT_TRUE(std::equal(dwOldToNew, dwOldToNew + 6, r.m_pMapOldToNew));
}

TEST_F(RigidBodyParametersMgrTest,
       TheFolderIsMadeWhenMissingAndTheStoreRefusesTheTwoHundredAndFirst) {
    // The at() call throws if nothing is found, so a folder that was not made fails the test here.
    EXPECT_TRUE(plat::FindFiles("!opt\\rigid_body_physics_parameters").at(0).bDirectory);
    EXPECT_EQ(g_RigidBodyParametersMgr.GetCount(), 0);

    // The loop includes the limit itself and so writes one file too many. Numbering from 1000
    // keeps the file names equally long.
    for (int i = 0; i <= MAX_FILES_WITH_PARAMETERS; i++) {
        WriteFile(
            ("!opt\\rigid_body_physics_parameters\\m" + std::to_string(1000 + i) + ".txt").c_str(),
            "mesh_filename m" + std::to_string(i) + "\n");
    }
    g_RigidBodyParametersMgr.Init();
    EXPECT_EQ(g_RigidBodyParametersMgr.GetCount(), MAX_FILES_WITH_PARAMETERS);
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in RigidBodyParametersMgr.cpp: Init(): "
                                        "MAX_FILES_WITH_PARAMETERS exceeded!"));
    // With the store full, even a mesh that exists gets no record, and this time the refusal is
    // logged by LoadFile() instead of Init().
    EXPECT_FALSE(Find(CUBE));
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in RigidBodyParametersMgr.cpp: LoadFile(): "
                                        "MAX_FILES_WITH_PARAMETERS exceeded!"));
}

TEST_F(RigidBodyParametersMgrTest, AMeshThatCannotBeMadeHasNoRecord) {
    EXPECT_FALSE(Find("prefabs\\missing.x"));
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("ERROR in ComputeAndSaveInertiaTensor(): mesh creation failed: "
                          "prefabs\\missing.x"));
    EXPECT_EQ(g_RigidBodyParametersMgr.GetCount(), 0);
    // The 7 is a marker: a failed GetInertia must leave the caller's matrix as it was.
    double dI[3][3] = {{7}};
    EXPECT_FALSE(g_RigidBodyParametersMgr.GetInertia("prefabs\\missing.x", dI, nullptr));
    EXPECT_EQ(dI[0][0], 7.0);
}

} // namespace
