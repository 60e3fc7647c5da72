/*
 * Collects figures about the running program and turns them into text: allocations counted by tag,
 * timers, video memory by category, render statistics and time shares. Adding, removing and
 * printing allocations work only while g_Config.SystemDebug is non-zero; the rest does not depend
 * on it. Video memory is counted in a bracket: BeginMemoryCount picks the category,
 * CountVideoMemory adds to it, and EndMemoryCount books the sum. The two page methods return lines
 * for the caller to show, while the Print methods write to the console.
 */
#include "shell/Debug.h"

#include <algorithm>
#include <cassert>

#include "platform/os/Clock.h"
#include "platform/os/Number.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "shell/Timer.h"

// Initialised at compile time, so constructors of other globals can already report allocations to
// it.
constinit EDebug g_Debug;

namespace {

constexpr int NO_TAG = -1;

bool IsTimer(int iIndex) {
    return iIndex >= 0 && iIndex < MAX_DEBUG_TIMERS;
}

// The whole must not be 0; PrintPerformance tests its divisors before it calls this.
void PrintShare(const char *szLabel, double dPart, double dWhole) {
    g_Console.PrintDouble(szLabel, 100.0 * dPart / dWhole);
}

} // namespace

void EDebug::Reset() {
    m_RenderStats = {};
    m_Performance = {};
    std::ranges::fill(m_Tags, strAllocationTag{});
    std::ranges::fill(m_dTimers, 0.0);
    std::ranges::fill(m_iVideoMemory, 0);
    m_iVideoMemoryTotal = 0;
}

void EDebug::AddAllocation(const char *szTag) {
    // What is allocated while the setting is off is not counted, so removing it after the setting
    // is turned on can bring the message about a missing counterpart.
    if (!g_Config.SystemDebug) {
        return;
    }
    if (const int iSlot = FindTag(szTag); iSlot != NO_TAG) {
        m_Tags[iSlot].iCount++;
        return;
    }

    // A count of 0 marks a free slot, so a tag whose last allocation was removed gives its slot
    // up. When the table is full, a new tag is dropped without a message.
    strAllocationTag *pFree = std::ranges::find(m_Tags, 0, &strAllocationTag::iCount);
    if (pFree != std::end(m_Tags)) {
        CopyCut(pFree->szName, szTag);
        pFree->iCount = 1;
    }
}

void EDebug::RemoveAllocation(const char *szTag) {
    if (!g_Config.SystemDebug) {
        return;
    }
    if (const int iSlot = FindTag(szTag); iSlot != NO_TAG) {
        // FindTag returns only slots with a count above 0, so this cannot make a count negative.
        m_Tags[iSlot].iCount--;
    } else {
        g_Console.Print3("Remove ", szTag, " nie ma odpowiednika!");
    }
}

int EDebug::GetAllocationCount(const char *szTag) const {
    const int iSlot = FindTag(szTag);
    return iSlot != NO_TAG ? m_Tags[iSlot].iCount : 0;
}

int EDebug::GetTotalAllocationCount() const {
    int iTotal = 0;
    for (const strAllocationTag &tag : m_Tags) {
        iTotal += tag.iCount;
    }
    return iTotal;
}

void EDebug::PrintAllocations() const {
    if (!g_Config.SystemDebug) {
        return;
    }
    g_Console.Print("*** Current memory allocations:");
    for (const strAllocationTag &tag : m_Tags) {
        if (tag.iCount > 0) {
            g_Console.Printf("%s: %i", tag.szName, tag.iCount);
        }
    }
}

int EDebug::FindTag(const char *szTag) const {
    // Stored names are cut to this length, so the tag sought is cut the same way; otherwise a long
    // tag would never match itself. Tags that differ only beyond the cut share one count.
    const std::string_view name = std::string_view(szTag).substr(0, MAX_ALLOCATION_TAG - 1);
    for (int i = 0; i < MAX_ALLOCATION_TAGS; i++) {
        if (m_Tags[i].iCount > 0 && CompareNoCase(m_Tags[i].szName, name) == 0) {
            return i;
        }
    }
    return NO_TAG;
}

void EDebug::StartTimer(int iIndex) {
    if (IsTimer(iIndex)) {
        m_dTimers[iIndex] = QueryTimer(TIMER_ABSOLUTE_TIME);
    }
}

// A timer that was not started since Reset reads as the absolute time itself, because its start is
// 0; an index out of range reads as 0.
double EDebug::ReadTimer(int iIndex) const {
    return IsTimer(iIndex) ? QueryTimer(TIMER_ABSOLUTE_TIME) - m_dTimers[iIndex] : 0.0;
}

void EDebug::BeginMemoryCount(int iCategory) {
    assert(iCategory >= 0 && iCategory < MAX_VIDEO_MEMORY_CATEGORIES);
    m_iMemoryCategory = iCategory;
    m_iMemoryCount = 0;
}

void EDebug::CountVideoMemory(int iBytes) {
    // The total grows at once, the category only at EndMemoryCount, so inside a bracket the two
    // can disagree.
    m_iMemoryCount += iBytes;
    m_iVideoMemoryTotal += iBytes;
}

void EDebug::EndMemoryCount() {
    // Added, not assigned, so several brackets for one category sum up. The running count is
    // cleared only by BeginMemoryCount, so each bracket should end once.
    m_iVideoMemory[m_iMemoryCategory] += m_iMemoryCount;
}

std::vector<std::string> EDebug::GetVideoMemoryPage() const {
    const int iTargets = m_iVideoMemory[VIDEO_MEMORY_RENDER_TARGETS];
    const int iPostProcess = m_iVideoMemory[VIDEO_MEMORY_POST_PROCESS];
    return {
        plat::Format("Render targets (sky+projectors): %i", iTargets),
        plat::Format("Post processing surfaces: %i", iPostProcess),
        plat::Format("Other resources (screen+meshes+textures): %i",
                     m_iVideoMemoryTotal - iTargets - iPostProcess),
        plat::Format("Total video memory taken: %i", m_iVideoMemoryTotal),
    };
}

std::vector<std::string> EDebug::GetPolygonCountPage() const {
    const strRenderStats &stats = m_RenderStats;
    // With no subsets switched there is nothing to divide by, and averages and percentages show 0.
    const auto PerSubset = [&](int iValue) {
        return stats.iSwitchedSubsets > 0 ? iValue / stats.iSwitchedSubsets : 0;
    };
    const auto Band = [&](const char *szLabel, int iSubsets) {
        // Multiplied by 100 before the whole-number division: 1 subset of 3 gives 33%. Because
        // fractions are dropped, the bands may add up to less than 100%.
        return plat::Format("%s: %i (%i%%)", szLabel, iSubsets, PerSubset(iSubsets * 100));
    };
    // The three counted bands do not overlap, so the rest is the large ones: 10 switched with 4, 3
    // and 2 in the bands leaves 1.
    const int iLargeSubsets = stats.iSwitchedSubsets - stats.iSubsetsUnder100 -
                              stats.iSubsetsUnder500 - stats.iSubsetsUnder1000;
    return {
        plat::Format("Visible mesh polygons: %i", stats.iVisiblePolygons),
        plat::Format("Rendered mesh polygons: %i", stats.iRenderedPolygons),
        plat::Format("Visible mesh shadow polygons: %i", stats.iVisibleShadowPolygons),
        plat::Format("Switched subsets: %i", stats.iSwitchedSubsets),
        plat::Format("Average faces per subset: %i", PerSubset(stats.iRenderedPolygons)),
        Band("Subsets with less than 100 faces", stats.iSubsetsUnder100),
        Band("Subsets 100-499 faces", stats.iSubsetsUnder500),
        Band("Subsets 500-999 faces", stats.iSubsetsUnder1000),
        Band("Subsets 1000 faces and above", iLargeSubsets),
        plat::Format("Technique switches: %i", stats.iTechniqueSwitches),
    };
}

void EDebug::PrintPerformance() const {
    const strPerformanceTimes &times = m_Performance;
    const double dTotal = times.dUpdate + times.dRender;
    if (dTotal == 0.0) {
        g_Console.Print("fTotal==0");
        return;
    }
    // Each of these three is a divisor below, so a zero ends the report before any share is
    // printed.
    if (times.dUpdate == 0.0 || times.dRender == 0.0 || times.dEngine == 0.0) {
        g_Console.Print("Szczatkowe == 0");
        return;
    }

    // Engine time that none of the three measured parts accounts for; it is printed under the
    // dashes as a share of the engine's time.
    const double dRest = times.dEngine - times.dEngineObject - times.dRenderer - times.dMovable;
    g_Console.Print("Debug performance");
    PrintShare("Update: ", times.dUpdate, dTotal);
    PrintShare("  MainGame: ", times.dMainGame, times.dUpdate);
    PrintShare("  Engine: ", times.dEngine, times.dUpdate);
    PrintShare("    EngineObject: ", times.dEngineObject, times.dEngine);
    PrintShare("    Renderer: ", times.dRenderer, times.dEngine);
    PrintShare("    Movable: ", times.dMovable, times.dEngine);
    PrintShare("    ----: ", dRest, times.dEngine);
    PrintShare("Render: ", times.dRender, dTotal);

    if (const int64_t iFrequency = plat::CounterFrequency()) {
        g_Console.PrintInt("Using QPF with timer ", static_cast<int>(iFrequency));
    } else {
        g_Console.Print("NOT Using QPF");
    }
}
