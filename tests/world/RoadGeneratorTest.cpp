/*
 * Runs the fence generator over a small made-up world and checks the pieces it lays. The fixture
 * writes meshes and a road file, loads the road into g_BezierMgr and puts down the ground; a test
 * then adds walls, since a side is fenced where a wall stands within reach of the road. Generate
 * runs g_RoadGenerator, and Pieces reads the result back from the engine's mesh slots as sorted
 * copies. Engine, road manager and generator are globals, so the test that varies the walls
 * removes walls and fences between its cases. The last test uses the demo world and the console
 * command instead.
 */
#include "world/RoadGenerator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"

namespace {

using testing::HasSubstr;

constexpr uint32_t PHYSICAL_FLAGS = DEFAULT_OBJECT_FLAGS | 0x4000000;
// A wall's box is 1 unit thick, so its centre stands at WALL_FACE + 0.5 = 10 and the face towards
// the road at 9.5.
constexpr float WALL_FACE = 9.5f;  // walls stand 10 units either side of the road
constexpr float FENCE_X = 9.375f;  // an eighth of a unit before the wall
constexpr float PIECE_SPAN = 3.5f; // the first half-unit step of 0.8 x 4 units or more
constexpr float PIECE_HEIGHT = 1.2f;
// The row starts at z 0.5, so 16 pieces of 3.5 units end at 0.5 + 56 = 56.5, short of the road's
// end at 60.
constexpr int PIECES_A_SIDE = 16; // on a road of 60 units

// A straight road along z from the origin, and one too short to fence.
constexpr const char *ROADS = "bezier_node road\n"
                              "nr 1\n"
                              "pos 0 0 0\n"
                              "ksztalt1 0 0 20\n"
                              "ksztalt2 0 0 40\n"
                              "road_beginning 1\n"
                              "next_in_path_nr 2\n"
                              "bezier_node road_end\n"
                              "nr 2\n"
                              "pos 0 0 60\n"
                              "next_in_path_nr -1\n"
                              "bezier_node lane\n"
                              "nr 3\n"
                              "pos 100 0 0\n"
                              "ksztalt1 100 0 0.2\n"
                              "ksztalt2 100 0 0.4\n"
                              "road_beginning 1\n"
                              "next_in_path_nr 4\n"
                              "bezier_node lane_end\n"
                              "nr 4\n"
                              "pos 100 0 0.6\n"
                              "next_in_path_nr -1\n";

// A copy of what a test needs to know of one fence piece. It holds no handle, so a list taken
// after one run can still be compared once the next run has deleted those objects.
struct strPiece {
    std::string sFile;
    DV vPos;
    DV vForward;
    DV vScale;
};

// The road runs along x = 0, which lets the tests tell left from right by the sign of x. The walls
// are left to the tests because their distance decides whether a side is fenced.
class RoadGeneratorTest : public RunningEngineTest {
protected:
    // The meshes have to be on disk before AddPhysical or the generator asks for them, so the
    // files are written first and the ground is created last.
    RoadGeneratorTest() {
        WriteShape("models\\t\\ground.x", MakeGrid(4, 2000.0f, {"box.tga"}, false));
        // 100 units long, so that placed at z 30 it covers z -20 to 80 and stands beside the whole
        // road, both ends included.
        WriteShape("models\\t\\wall.x", MakeBox({-0.5f, 0, -50}, {0.5f, 3, 50}, "box.tga"));
        // The default prefabs differ in name but have the same size, so the spacing and scale a
        // test expects do not depend on which of them is laid. The name pattern has one digit
        // after the 0, which suits numbers up to 9.
        for (int i = 1; i <= DEFAULT_FENCE_PREFABS; i++) {
            WriteShape(("prefabs\\plotki\\plot0" + std::to_string(i) + ".x").c_str(),
                       MakeBox({-0.05f, 0, -2}, {0.05f, PIECE_HEIGHT, 2}, "box.tga"));
        }
        // A grid without height, 4 units long: the prefab that has a length but cannot stand as a
        // fence.
        WriteShape("prefabs\\plotki\\flat.x", MakeGrid(1, 4.0f, {"box.tga"}, false));
        WriteFile("worlds\\t.bzr", ROADS);
        // The road manager outlives a single test, so it is emptied before the two roads are
        // loaded.
        g_BezierMgr.Clear();
        EXPECT_TRUE(g_BezierMgr.LoadFile("worlds\\t.bzr"));
        AddPhysical("models\\t\\ground.x", DV());
    }

    static void WriteShape(const char *szPath, const strMeshShape &shape) {
        WriteFile(szPath, WriteShapeX(shape));
    }

    static HOBJECT AddPhysical(const char *szFile, const DV &vPos) {
        return g_Engine.CreateObject(OT_MESH, szFile, PHYSICAL_FLAGS, 0, &vPos, nullptr);
    }

    // Puts a wall at the same distance on both sides. The distance is to the wall's centre; the
    // face is half a unit nearer.
    static void AddWalls(float fDistance) {
        AddPhysical("models\\t\\wall.x", DV(fDistance, 0, 30));
        AddPhysical("models\\t\\wall.x", DV(-fDistance, 0, 30));
    }

    // Init runs before the fences are laid, so a test that wants its own fence list in force from
    // the start cannot use this helper and makes the calls itself.
    static void Generate() {
        g_RoadGenerator.Init();
        g_RoadGenerator.GenerujPlotki();
    }

    // The placed pieces, left before right, along the road.
    static std::vector<strPiece> Pieces() {
        std::vector<strPiece> pieces;
        // The pieces are recognised by their name, with its case, as the engine keeps no separate
        // list that is asked here. Slots not in use are skipped.
        for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
            if (object.m_bUsed && StartsWith(object.m_pParams->m_szName, "Plot_")) {
                DV vScale;
                g_Engine.GetObjectScale(&object, &vScale);
                pieces.push_back({object.m_pParams->m_szFileName, object.m_vPosition,
                                  object.m_Orientation.m_vForward, vScale});
            }
        }
        // Sorting by x first puts the left row before the right one, so on a road with both sides
        // fenced pieces[i] and pieces[16 + i] face each other. The comparison of x is exact and
        // relies on the pieces of a row sharing one x, as they do beside this straight road.
        std::ranges::sort(pieces, [](const strPiece &a, const strPiece &b) {
            return a.vPos.x != b.vPos.x ? a.vPos.x < b.vPos.x : a.vPos.z < b.vPos.z;
        });
        return pieces;
    }

    // Good for the road at x = 0 alone; the demo test, whose road lies elsewhere, counts against
    // its own x.
    static int CountSide(const std::vector<strPiece> &pieces, int iSide) {
        return static_cast<int>(std::ranges::count_if(pieces, [iSide](const strPiece &piece) {
            return (piece.vPos.x > 0.0f) == (iSide == FENCE_RIGHT);
        }));
    }
};

TEST_F(RoadGeneratorTest, BothSidesAreFencedBeforeTheWallsAtTheSpacingOfThePieces) {
    AddWalls(WALL_FACE + 0.5f);
    Generate();
    const std::vector<strPiece> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u * PIECES_A_SIDE);
    EXPECT_THAT(ConsoleLog(), HasSubstr("GenerujPlotkiBeziera"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Nazwa Beziera: \"road\" Dlugosc: "));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Brak beziera")) << "the lane is too short";

    for (int i = 0; i < PIECES_A_SIDE; i++) {
        SCOPED_TRACE(i);
        const strPiece &left = pieces[i];
        const strPiece &right = pieces[PIECES_A_SIDE + i];
        // The middle of piece i: 0.5 + 3.5 * 0.5 = 2.25 for the first and 0.5 + 3.5 * 15.5 = 54.75
        // for the last.
        const float fCentre = 0.5f + PIECE_SPAN * (static_cast<float>(i) + 0.5f);
        for (const auto &[pPiece, fX, fForward] :
             {std::tuple(&left, -FENCE_X, -1.0f), std::tuple(&right, FENCE_X, 1.0f)}) {
            EXPECT_NEAR(pPiece->vPos.x, fX, 1e-3f);
            EXPECT_NEAR(pPiece->vPos.y, PIECE_HEIGHT / 2, 1e-3f) << "standing on the ground";
            EXPECT_NEAR(pPiece->vPos.z, fCentre, 1e-3f);
            // The two rows face opposite ways along the road: the left one against its direction,
            // the right one with it.
            EXPECT_NEAR(pPiece->vForward.z, fForward, 1e-4f);
            // The prefab is 4 units long, so a span of 3.5 takes a scale of 0.875.
            EXPECT_NEAR(pPiece->vScale.z, PIECE_SPAN / 4.0f, 1e-4f);
        }
    }
    const HOBJECT hPiece = g_Engine.FindObject("Plot_", true);
    ASSERT_TRUE(hPiece);
    EXPECT_TRUE(hPiece->m_bWorldObject);
    EXPECT_EQ(hPiece->m_pParams->m_iDisappearRange, 120);
    EXPECT_EQ(hPiece->m_dwFlags, 129u);
    for (const strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        EXPECT_FALSE(object.m_bUsed && object.m_vPosition.y < -1.0f) << "no piece left parked";
    }
}

TEST_F(RoadGeneratorTest, ASecondRunLaysTheSameFencesInPlaceOfTheFirst) {
    AddWalls(WALL_FACE + 0.5f);
    Generate();
    const std::vector<strPiece> first = Pieces();
    const uint32_t uObjects = g_Engine.GetObjectCount();

    // Far from the road, so that the two extra objects do not stand among the fences.
    const DV vAside(500, 0, 500);
    for (const char *szName : {"Plot_mine", "plot_other"}) {
        const HOBJECT hMine =
            g_Engine.CreateObject(OT_MESH, "prefabs\\plotki\\plot01.x", 1, 0, &vAside, nullptr);
        CopyCut(hMine->m_pParams->m_szName, szName);
    }
    g_RoadGenerator.GenerujPlotki();
    const std::vector<strPiece> second = Pieces();

    EXPECT_FALSE(g_Engine.FindObject("Plot_mine", true)) << "whoever made it";
    EXPECT_TRUE(g_Engine.FindObject("plot_other", true)) << "the prefix has its case";
    // Two objects were added after the count was taken and the run deletes Plot_mine, which leaves
    // one more than before. Fences of the first run left in place would raise the number further.
    EXPECT_EQ(g_Engine.GetObjectCount(), uObjects + 1);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < second.size(); i++) {
        EXPECT_NEAR(plat::Distance(second[i].vPos, first[i].vPos), 0.0f, 1e-5f);
        EXPECT_EQ(second[i].vForward, first[i].vForward);
    }
}

TEST_F(RoadGeneratorTest, OnlyAWallWithinReachIsFenced) {
    // The reach is measured to the wall's face, half a unit before the centre: 37.5 is still
    // fenced, 38.5 is not, and a face at 0.4 is too close to the road.
    const struct {
        const char *szCase;
        float fRight, fLeft; // where the walls' centres stand, 0 for none
        int iRight, iLeft;
    } CASES[] = {
        {"right only", WALL_FACE + 0.5f, 0.0f, PIECES_A_SIDE, 0},
        {"within reach", 38.0f, 38.0f, PIECES_A_SIDE, PIECES_A_SIDE},
        {"out of reach", 39.0f, 0.0f, 0, 0},
        {"too near", 0.9f, 0.0f, 0, 0},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szCase);
        std::vector<HOBJECT> walls;
        if (test.fRight > 0.0f) {
            walls.push_back(AddPhysical("models\\t\\wall.x", DV(test.fRight, 0, 30)));
        }
        if (test.fLeft > 0.0f) {
            walls.push_back(AddPhysical("models\\t\\wall.x", DV(-test.fLeft, 0, 30)));
        }
        Generate();
        const std::vector<strPiece> pieces = Pieces();
        EXPECT_EQ(CountSide(pieces, FENCE_RIGHT), test.iRight);
        EXPECT_EQ(CountSide(pieces, FENCE_LEFT), test.iLeft);
        // The next case must find neither these walls nor these fences, or it would count pieces
        // that are not its own.
        for (const HOBJECT hWall : walls) {
            g_Engine.DeleteObject(hWall);
        }
        g_RoadGenerator.DeleteGenerated();
    }
}

TEST_F(RoadGeneratorTest, AnObjectsFenceListTakesOverWhereTheRoadEntersItsRange) {
    AddWalls(WALL_FACE + 0.5f);
    const DV vAt(0, 0, 30);
    const HOBJECT hFarm =
        g_Engine.CreateObject(OT_MESH, "models\\t\\ground.x", 0, 0, &vAt, nullptr);
    // The farm stands on the road at z 30, so the road enters its range at about z 25. Pieces
    // between there and z 30 may be of either kind, which is why the test looks past 30.
    hFarm->m_fRange = 5.0f;
    strFenceList list;
    list.plotek_use[FENCE_LEFT] = true;
    // The prefab goes into slot 3 with the slots before it empty, yet the generator ends up with a
    // count of 1: empty slots are passed over.
    CopyCut(list.plotek_prefab[FENCE_LEFT][3], "prefabs\\plotki\\plot02.x");
    g_Engine.SetFenceList(hFarm, &list);

    Generate();
    int iRightPast = 0, iLeftBefore = 0, iLeftPast = 0;
    for (const strPiece &piece : Pieces()) {
        const bool bPast = piece.vPos.z > 30.0f;
        if (piece.vPos.x > 0.0f) {
            iRightPast += bPast;
        } else if (bPast) {
            iLeftPast++;
            EXPECT_EQ(piece.sFile, "prefabs\\plotki\\plot02.x");
        } else {
            iLeftBefore++;
        }
    }
    EXPECT_EQ(iRightPast, 0) << "the right side is off from the farm on";
    EXPECT_GT(iLeftBefore, 0);
    EXPECT_GT(iLeftPast, 0);
    const strFencePrefabs &right = g_RoadGenerator.GetPrefabs(FENCE_RIGHT);
    EXPECT_FALSE(right.bOn) << "and stays off for later roads";
    EXPECT_EQ(g_RoadGenerator.GetPrefabs(FENCE_LEFT).count, 1u);
}

TEST_F(RoadGeneratorTest, AFlatOrMissingPrefabLaysNothingAndSaysSo) {
    AddWalls(WALL_FACE + 0.5f);
    const struct {
        const char *szPrefab;
        const char *szMessage;
    } CASES[] = {{"prefabs\\plotki\\flat.x", "Wysokosc == 0.000000"},
                 {"prefabs\\plotki\\missing.x", "Nie dodano plotka!"}};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szPrefab);
        strFenceList list;
        for (const int iSide : {FENCE_LEFT, FENCE_RIGHT}) {
            list.plotek_use[iSide] = true;
            CopyCut(list.plotek_prefab[iSide][0], test.szPrefab);
        }
        // Init comes before UseFenceList, so that the list is what is in force when the fences are
        // laid.
        g_RoadGenerator.Init();
        g_RoadGenerator.UseFenceList(&list);
        g_RoadGenerator.GenerujPlotki();
        EXPECT_TRUE(Pieces().empty());
        EXPECT_THAT(ConsoleLog(), HasSubstr(test.szMessage));
    }
    // Looked for after the loop, so the log must still hold the text of the first case: the flat
    // prefab does have a length, and its missing height is what rules it out.
    EXPECT_THAT(ConsoleLog(), HasSubstr("Dlugosc == 4.000000"));
}

TEST_F(RoadGeneratorTest, TheDemoRoadIsFencedTheSameWayTwice) {
    CopyDemoData();
    g_Renderer.ScanTextures(); // the demo keeps its textures in folders
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    // Run through the console and without a call to Init from the test, as a user would do it in a
    // started world.
    g_Console.ExecCommand("GenerujPlotki");
    const std::vector<strPiece> first = Pieces();
    g_Console.ExecCommand("GenerujPlotki");
    const std::vector<strPiece> second = Pieces();

    constexpr float ROAD_X = -20.0f;
    EXPECT_GE(std::ranges::count_if(first, [](const strPiece &p) { return p.vPos.x < ROAD_X; }),
              10);
    EXPECT_GE(std::ranges::count_if(first, [](const strPiece &p) { return p.vPos.x > ROAD_X; }),
              10);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_NEAR(plat::Distance(second[i].vPos, first[i].vPos), 0.0f, 1e-5f);
    }
    EXPECT_EQ(ConsoleLog().find("Nie dodano plotka!"), std::string::npos);
    EXPECT_EQ(ErrorLog(), "");
}

} // namespace
