/*
 * Drives the global g_Debug through its allocation tags, timers, statistics pages and performance
 * report, and compares the text with worked figures. Pages come back as lines, while the
 * allocation list and the report go to the console log, which is read back at the end of a test.
 * Tests that count allocations first set g_Config.SystemDebug.
 */
#include "shell/Debug.h"

#include "platform/os/Clock.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;

class DebugTest : public SandboxTest {};

TEST_F(DebugTest, TagsIgnoreCaseAndReuseFreedSlots) {
    // SystemDebug is not set yet, so this tag is not recorded, and removing it further down finds
    // no partner and logs a line.
    g_Debug.AddAllocation("Early");
    g_Config.SystemDebug = 1;
    for (const char *szTag : {"Gone", "Mesh", "Mesh", "MESH"}) {
        g_Debug.AddAllocation(szTag);
    }
    g_Debug.RemoveAllocation("gone");
    // Node takes the slot freed by Gone and so is listed ahead of Mesh, whose three spellings
    // share one count.
    g_Debug.AddAllocation("Node");
    g_Debug.RemoveAllocation("Early");
    g_Console.ExecCommand("dropdebug");

    EXPECT_THAT(ReadLines(CONSOLE_LOG),
                ElementsAre("Remove Early nie ma odpowiednika!", "............",
                            "*** Current memory allocations:", "Node: 1", "Mesh: 3"));
}

TEST_F(DebugTest, LongTagsPairUpAndAFullTableDropsTags) {
    g_Config.SystemDebug = 1;
    const std::string sLong(100, 't');
    g_Debug.AddAllocation(sLong.c_str());
    g_Debug.RemoveAllocation(sLong.c_str());
    // Adds one tag more than the table holds: the last is dropped without a console line.
    for (int i = 0; i <= MAX_ALLOCATION_TAGS; i++) {
        g_Debug.AddAllocation(std::to_string(i).c_str());
    }
    EXPECT_EQ(g_Debug.GetTotalAllocationCount(), MAX_ALLOCATION_TAGS);
    EXPECT_EQ(ConsoleLog(), "");
}

TEST_F(DebugTest, TimersOutsideTheTableReadZero) {
    plat::FakeClock clock;
    // 511 is the last valid index; -1 and 512 lie just outside the table.
    for (const int iIndex : {-1, 511, 512}) {
        g_Debug.StartTimer(iIndex);
        clock.Advance(0.25);
        EXPECT_EQ(g_Debug.ReadTimer(iIndex), iIndex == 511 ? 0.25 : 0.0);
    }
}

TEST_F(DebugTest, PagesDeriveTheirFigures) {
    EXPECT_EQ(g_Debug.GetPolygonCountPage()[5], "Subsets with less than 100 faces: 0 (0%)");
    // 900 / 6 gives 150 faces; 1 of 6 is 16.67%, cut to 16; 6 - 1 - 1 leaves 4 for the top group.
    g_Debug.m_RenderStats = {.iRenderedPolygons = 900,
                             .iSwitchedSubsets = 6,
                             .iSubsetsUnder100 = 1,
                             .iSubsetsUnder500 = 1};
    EXPECT_THAT(
        g_Debug.GetPolygonCountPage(),
        testing::IsSupersetOf({"Average faces per subset: 150", "Subsets 100-499 faces: 1 (16%)",
                               "Subsets 1000 faces and above: 4 (66%)"}));

    g_Debug.CountVideoMemory(5);
    g_Debug.BeginMemoryCount(VIDEO_MEMORY_RENDER_TARGETS);
    g_Debug.CountVideoMemory(20);
    g_Debug.EndMemoryCount();
    EXPECT_THAT(g_Debug.GetVideoMemoryPage(),
                ElementsAre("Render targets (sky+projectors): 20", "Post processing surfaces: 0",
                            "Other resources (screen+meshes+textures): 5",
                            "Total video memory taken: 25"));
}

TEST_F(DebugTest, ThePerformanceReportNeedsEveryStage) {
    g_Debug.PrintPerformance();
    // With dRender still 0 the second report prints only a message. Once it is 6 the total is 10
    // and Update is 40%. Deeper stages are shares of their parent, and the dashed line is the rest
    // of Engine: (2 - 1 - 0.25 - 0.125) / 2 = 31.25%.
    g_Debug.m_Performance = {.dUpdate = 4,
                             .dMainGame = 1,
                             .dEngine = 2,
                             .dEngineObject = 1,
                             .dMovable = 0.25,
                             .dRenderer = 0.125};
    g_Debug.PrintPerformance();
    g_Debug.m_Performance.dRender = 6;
    g_Debug.PrintPerformance();

    EXPECT_THAT(ReadLines(CONSOLE_LOG),
                testing::ElementsAreArray(
                    {"fTotal==0", "Szczatkowe == 0", "Debug performance", "Update: 40.000000",
                     "  MainGame: 25.000000", "  Engine: 50.000000", "    EngineObject: 50.000000",
                     "    Renderer: 6.250000", "    Movable: 12.500000", "    ----: 31.250000",
                     "Render: 60.000000", "Using QPF with timer 10000000"}));
}

} // namespace
