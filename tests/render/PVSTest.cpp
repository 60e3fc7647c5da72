/*
 * Builds, stores, reloads and queries the set of objects visible from the cells of a marker's box.
 * A test starts a small world of boxes, and the first drawn frame then loads the set from the .pvs
 * file or computes it and writes that file. VisibleFrom places the camera and returns the names in
 * the resulting set. The damaged and stale file cases cut and splice the stored bytes, which are a
 * 52-byte header, the cells and a 12-byte stamp. g_PVS, g_Engine and g_Config are shared by the
 * tests, so a world must be ended before the next one starts within a test.
 */
#include "render/PVS.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/Recorder.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/RenderOccluder.h"
#include "shell/Config.h"
#include "shell/FileIO.h"
#include "tests/support/DrawingEngine.h"

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char *WORLD = "worlds\\pvs.w";
constexpr const char *PVS_FILE = "worlds\\pvs.w.pvs";

// The marker's box (100 units on each axis around the origin) is one cell, whose sample points
// run from -50 to 190 on each axis. A wall at x = 400 hides all that lies beyond it from them.
// The marker is a volume, never drawn.
std::string Mesh(const char *szName, int iId, const DV &vPos, const DV &vScale) {
    // Writes one object of the world file. The flags differ in the lowest bit alone: 13 for what
    // is drawn, 12 for the marker, which must stay out of the visible sets.
    char szText[256];
    std::snprintf(szText, sizeof(szText),
                  "mesh prefabs\\box.x\npesel 7 %d %d\nname %s\nxpos %g\nypos %g\nzpos %g\n"
                  "scaling_axis %g %g %g\nflags %d\n\n",
                  iId, iId, szName, vPos.x, vPos.y, vPos.z, vScale.x, vScale.y, vScale.z,
                  std::string_view(szName) == "pvs" ? 12 : 13);
    return szText;
}

// The hidden box comes first, in slot 0, whose first subset has the id 0.
std::string WallWorld(const DV &vMarkerScale = {50, 50, 50}) {
    // With a scale of 2 the wall reaches from x = 398 to 402, and 1500 units each way on the other
    // axes. The front box ends at 305 and the hidden one begins at 595, so they lie clearly on
    // either side of it.
    return Mesh("hidden", 1, {600, 0, 0}, {5, 5, 5}) + Mesh("front", 2, {300, 0, 0}, {5, 5, 5}) +
           Mesh("wall", 3, {400, 0, 0}, {2, 1500, 1500}) +
           Mesh("pvs", 4, {0, 0, 0}, vMarkerScale);
}

class PVSTest : public DrawingEngineTest {
protected:
    PVSTest() : DrawingEngineTest({"ambient"}) {}

    // Starts the world, and has the first frame that draws it load or build the set.
    void StartAndInit(const std::string &sWorld = WallWorld()) {
        // The order matters: the set is made during a drawn frame, so the world must be started
        // and its rendering switched on before UpdateEngine. A failed ASSERT in here leaves this
        // helper but not the test that called it.
        StartWorld(WORLD, sWorld);
        g_Engine.m_bWorldRendering = true;
        UpdateEngine();
        ASSERT_TRUE(g_PVS.IsInitialised());
    }

    static std::vector<std::string> VisibleFrom(const DV &vCamera) {
        // The set depends on the camera's position at the time of the update, so the camera moves
        // first. Entries whose object is gone are kept as "(null)", which lets tests tell an
        // emptied entry from a missing one.
        g_Camera.SetPosition(&vCamera);
        g_PVS.UpdateVisibleSet();
        std::vector<std::string> names;
        for (const HOBJECT hObject : g_PVS.GetVisibleSet()) {
            names.push_back(hObject ? hObject->m_pParams->m_szName : "(null)");
        }
        return names;
    }

    // What the console said since the last call.
    std::string NewConsoleLines() {
        const std::string sLog = ConsoleLog();
        // The min keeps substr from throwing when the log has become shorter than what was already
        // seen; the result is then empty.
        const std::string sNew = sLog.substr(std::min(m_uLogSeen, sLog.size()));
        m_uLogSeen = sLog.size();
        return sNew;
    }

    size_t m_uLogSeen = 0;
};

TEST_F(PVSTest, TheMarkersBoxIsCutIntoCubesOf320Units) {
    // An axis gets its length divided by 320, rounded down, plus one. A scale of 500 gives 1000
    // units and 3 + 1 = 4 cells, 160 gives exactly 320 units and 1 + 1 = 2, and 159 gives 318
    // units and 0 + 1 = 1.
    const struct {
        DV vScale;
        uint32_t dwX, dwY, dwZ;
    } CASES[] = {
        {{500, 50, 50}, 4, 1, 1}, // 1000 / 320 + 1
        {{50, 160, 50}, 1, 2, 1}, // exactly 320
        {{50, 50, 159}, 1, 1, 1},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.vScale.x + c.vScale.y + c.vScale.z);
        // Removes the set stored by the case before, so that each grid comes from a build.
        plat::RemoveFile(PVS_FILE);
        // The marker stands off the origin to show that the box is placed around it: with a scale
        // of 500, x runs from 10 - 500 = -490 to 510.
        StartAndInit(Mesh("pvs", 4, {10, 20, 30}, c.vScale));
        const strPVSGrid &grid = g_PVS.GetGrid();
        EXPECT_EQ(grid.dwX, c.dwX);
        EXPECT_EQ(grid.dwY, c.dwY);
        EXPECT_EQ(grid.dwZ, c.dwZ);
        EXPECT_EQ(g_PVS.GetCellCount(), c.dwX * c.dwY * c.dwZ);
        EXPECT_EQ(grid.vBoxMin, DV(10, 20, 30) - c.vScale);
        EXPECT_EQ(grid.vBoxMax, DV(10, 20, 30) + c.vScale);
        // Cell indices count from 0, so the last cell is at the counts less one, and an index
        // equal to the count gives null.
        EXPECT_EQ(g_PVS.GetCell(c.dwX - 1, c.dwY - 1, c.dwZ - 1) != nullptr, true);
        EXPECT_EQ(g_PVS.GetCell(c.dwX, 0, 0), nullptr);
        g_Engine.EndWorld();
    }
}

TEST_F(PVSTest, AnObjectBehindTheWallIsHiddenAndOneInFrontIsNot) {
    StartAndInit();
    const std::string sLines = NewConsoleLines();
    EXPECT_THAT(sLines, HasSubstr("PVS NOT loaded, creating."));
    EXPECT_THAT(sLines, HasSubstr("Calculating cube 1 of 1 (100%)"));

    const std::vector<std::string> inside = VisibleFrom({0, 0, 0});
    EXPECT_THAT(inside, Contains("front"));
    EXPECT_THAT(inside, Contains("wall"));
    // In slot 0: the cleared target must not read as its id.
    EXPECT_THAT(inside, Not(Contains("hidden")));
    EXPECT_THAT(inside, Not(Contains("pvs"))) << "invisible";

    // The box is inclusive; outside it, and with the switch off, every visible mesh counts.
    EXPECT_THAT(VisibleFrom({50, 50, 50}), Not(Contains("hidden")));
    EXPECT_THAT(VisibleFrom({50.5f, 0, 0}), Contains("hidden"));
    // The switch is read at each update, so it acts on a set that is already loaded.
    g_Config.UsePVS = false;
    EXPECT_THAT(VisibleFrom({0, 0, 0}), Contains("hidden"));
    g_Config.UsePVS = true;
}

TEST_F(PVSTest, ABuildWithTheRecalculationSwitchesOffStillSeesAndRestoresThem) {
    // The build has to move the camera and gather occluders itself, even when the user's switches
    // forbid both. Afterwards the switches must be off again, as they were found.
    g_Config.RecalculateCamera = false;
    g_Config.RecalculateOccluders = false;
    StartAndInit();
    EXPECT_FALSE(g_Config.RecalculateCamera);
    EXPECT_FALSE(g_Config.RecalculateOccluders);
    g_Config.RecalculateCamera = g_Config.RecalculateOccluders = true;
    EXPECT_THAT(VisibleFrom({0, 0, 0}), Contains("front"));
}

TEST_F(PVSTest, TheSetIsBuiltOnceAndLoadedOnTheNextStart) {
    StartAndInit();
    const std::string sBuilt = ReadFile(PVS_FILE);
    // The header is nine floats and four 32-bit counts, 13 * 4 = 52 bytes. The four bytes after it
    // are the first cell's count, so a larger file holds at least something more than an empty
    // cell.
    ASSERT_GT(sBuilt.size(), 52u + 4u);
    const std::vector<std::string> built = VisibleFrom({0, 0, 0});
    g_Engine.EndWorld();

    // Discards the lines of the first start, whose build would otherwise spoil the check that
    // nothing is created on the second.
    NewConsoleLines();
    StartAndInit();
    const std::string sLines = NewConsoleLines();
    EXPECT_THAT(sLines, HasSubstr("PVS loaded from worlds\\pvs.w.pvs"));
    EXPECT_THAT(sLines, HasSubstr("Odczytano m_dwCells: 1"));
    EXPECT_THAT(sLines, Not(HasSubstr("CreatePVSFor")));
    EXPECT_EQ(VisibleFrom({0, 0, 0}), built);
    // The stored file must come through the second start byte for byte the same.
    EXPECT_EQ(ReadFile(PVS_FILE), sBuilt);
}

// The header as written for the wall world: marker, box, then the counts.
std::string Header(uint32_t dwCells, uint32_t dwX, uint32_t dwY, uint32_t dwZ,
                   float fBoxMinX = -50.0f) {
    std::string s;
    // Appends the raw bytes of a value, so the argument's type decides how many are written. All
    // values below are four bytes wide.
    const auto put = [&s](const auto value) {
        s.append(reinterpret_cast<const char *>(&value), sizeof(value));
    };
    for (const float f : {0.0f, 0.0f, 0.0f, fBoxMinX, -50.0f, -50.0f, 50.0f, 50.0f, 50.0f}) {
        put(f);
    }
    for (const uint32_t dw : {dwCells, dwX, dwY, dwZ}) {
        put(dw);
    }
    return s;
}

TEST_F(PVSTest, ADamagedOrStaleFileIsNeverTrusted) {
    StartAndInit();
    const std::string sGood = ReadFile(PVS_FILE);
    // Cuts the good file into its parts: the cells lie between the 52 bytes of header and the 12
    // of stamp. Cases can then damage one part and keep the others valid, so that the expected
    // check is the one that refuses.
    const std::string sCells = sGood.substr(52, sGood.size() - 52 - 12);
    const std::string sStamp = sGood.substr(sGood.size() - 12);
    // The counts fail in two ways. Two cells against 1 * 1 * 1 contradict each other, while two
    // cells in a 2 * 1 * 1 grid agree but do not suit the marker's 100-unit box, which makes one
    // cell.
    const struct {
        const char *szCase;
        std::string sFile;
        const char *szLine;
    } CASES[] = {
        {"empty", "", "ends inside its header"},
        {"cut in the header", sGood.substr(0, 30), "ends inside its header"},
        {"cut in a cell", sGood.substr(0, 60), "ends inside a cell"},
        {"without its stamp", sGood.substr(0, sGood.size() - 12), "another world file"},
        {"a byte too many", sGood + "x", "another world file"},
        {"another world", Header(1, 1, 1, 1) + sCells + std::string(12, '\x7f'),
         "another world file"},
        {"another box", Header(1, 1, 1, 1, -60.0f) + sCells + sStamp, "does not fit"},
        {"counts that disagree", Header(2, 1, 1, 1) + sCells + sStamp, "does not fit"},
        {"another grid", Header(2, 2, 1, 1) + sCells + sStamp, "does not fit"},
        {"a cell too full", Header(1, 1, 1, 1) + "\x01\x08\0\0" + sStamp, "cell of the"},
        {"a huge count", Header(1, 1, 1, 1) + "\xff\xff\xff\xff" + sStamp, "cell of the"},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szCase);
        NewConsoleLines();
        WriteFile(PVS_FILE, c.sFile);
        EXPECT_FALSE(g_PVS.Load(PVS_FILE));
        EXPECT_THAT(NewConsoleLines(), HasSubstr(c.szLine));
        // A refused file must also drop the cells held in memory: one was there from the build
        // when the first case ran.
        EXPECT_EQ(g_PVS.GetCellCount(), 0u);
    }

    // A damaged file is built anew at the next start.
    WriteFile(PVS_FILE, sGood.substr(0, 60));
    g_Engine.EndWorld();
    NewConsoleLines();
    StartAndInit();
    EXPECT_THAT(NewConsoleLines(), HasSubstr("PVS NOT loaded, creating."));
    EXPECT_EQ(ReadFile(PVS_FILE), sGood);
}

TEST_F(PVSTest, IdsThatNoLongerMatchLeaveEmptyEntries) {
    StartAndInit();
    const std::string sGood = ReadFile(PVS_FILE);
    strPVSStamp stamp;
    // The stamp is copied field by field, four bytes of size and then eight of hash. The file has
    // them back to back, whereas the struct may have padding between them.
    std::memcpy(&stamp.dwSize, sGood.data() + sGood.size() - 12, 4);
    std::memcpy(&stamp.uHash, sGood.data() + sGood.size() - 8, 8);
    g_Engine.EndWorld();

    // Without its id line, "front" gets a new id on the next load.
    std::string sWorld = WallWorld();
    // The erased line is 12 characters long, its line break included.
    sWorld.erase(sWorld.find("pesel 7 2 2\n"), 12);
    WriteFile(WORLD, sWorld);
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    const strPVSGrid grid = {{0, 0, 0}, {-50, -50, -50}, {50, 50, 50}, 1, 1, 1};
    // The edited world has another stamp and its own check would refuse the file. Passing the old
    // stamp and a matching grid lets the load succeed, so that the stored ids are looked up in a
    // world where one of them is gone.
    ASSERT_TRUE(g_PVS.LoadFor(PVS_FILE, grid, stamp));
    const std::vector<std::string> visible = VisibleFrom({0, 0, 0});
    EXPECT_THAT(visible, Contains("(null)"));
    EXPECT_THAT(visible, Contains("wall"));
    EXPECT_THAT(visible, Not(Contains("front")));
    UpdateEngine(); // the visibility pass skips the empty entry
}

TEST_F(PVSTest, ADeletedObjectLeavesItsCellsBeforeItsSlotIsReused) {
    StartAndInit();
    const HOBJECT hWall = g_Engine.FindObject("wall", false);
    ASSERT_THAT(VisibleFrom({0, 0, 0}), Contains("wall"));
    g_Engine.DeleteObject(hWall);
    EXPECT_THAT(VisibleFrom({0, 0, 0}), Contains("(null)"));

    const DV vPos;
    const HOBJECT hNewcomer =
        g_Engine.CreateObject(OT_MESH, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
    // The test rests on the newcomer getting the very slot the wall had. It was created without a
    // name, so a cell still pointing at that slot would now list an object named "".
    ASSERT_EQ(hNewcomer, hWall);
    EXPECT_THAT(VisibleFrom({0, 0, 0}), Not(Contains("")));
}

TEST_F(PVSTest, WithoutTheOccluderNothingIsBuiltOrStored) {
    StartWorld(WORLD, WallWorld());
    // The release comes after the world's start but before its first drawn frame, which is when
    // the set would be built.
    g_RenderOccluder.Release(); // as a failed creation leaves it
    g_Engine.m_bWorldRendering = true;
    UpdateEngine();
    EXPECT_THAT(NewConsoleLines(), HasSubstr("every object stays a candidate"));
    // No file may be stored, since a later start would load it in place of building a proper set.
    EXPECT_FALSE(FileExists(PVS_FILE));
    EXPECT_THAT(VisibleFrom({0, 0, 0}), Contains("hidden"));
}

TEST_F(PVSTest, TheMarkerMustBeAMesh) {
    // Two ways to have no marker: no object named pvs at all, then one of that name which is a
    // light. Either way the world itself must still start.
    WriteFile(WORLD, "mesh prefabs\\box.x\nname box\n");
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Brak markera PVS!"));
    EXPECT_EQ(g_PVS.GetMarker(), nullptr);
    g_Engine.EndWorld();

    WriteFile(WORLD, "light\nname pvs\n");
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Marker PVS nie jest OT_MESH!"));
    EXPECT_EQ(g_PVS.GetMarker(), nullptr);
    // Even a drawn frame must not initialise the set when the marker is null.
    g_Engine.m_bWorldRendering = true;
    UpdateEngine();
    EXPECT_FALSE(g_PVS.IsInitialised());
}

// A character is drawn into the id target with its slot's id, a little larger than it is.
TEST_F(PVSTest, ACharacterIsDrawnWithItsIdInflated) {
    CopyDemoData();
    // The recorder has to exist before the world starts, because the draws it looks for happen
    // during the build in the first frame. Without KeepParameters the events would lack the values
    // checked below.
    gfx::Recorder recorder(*m_pDevice);
    recorder.KeepParameters(true);
    StartAndInit(WallWorld() + "skinmesh models\\farmer\\farmer.x\npesel 7 5 5\nname farmer\n"
                               "xpos 100\n\n");
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hFarmer);
    const std::vector<gfx::Event> draws = recorder.GetDraws("RenderSceneOcclusionSkinmeshes");
    ASSERT_FALSE(draws.empty());
    // Each slot owns a block of OCCLUDER_MAX_SUBSETS ids, so the slot times that number is the id
    // of the character's first subset.
    EXPECT_FLOAT_EQ(draws[0].parameters.at("g_fOcclusionData")[0],
                    static_cast<float>(hFarmer->m_iSlot * OCCLUDER_MAX_SUBSETS));
    EXPECT_FLOAT_EQ(draws[0].parameters.at("g_fVertIncrease")[0], 1.0f);
}

} // namespace
