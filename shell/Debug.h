// shell/Debug.h: the allocation tracker, general timers and the figures of the debug pages
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

constexpr int MAX_ALLOCATION_TAGS = 1024;
constexpr int MAX_ALLOCATION_TAG = 64;
constexpr int MAX_DEBUG_TIMERS = 512;

enum {
    VIDEO_MEMORY_POST_PROCESS = 1,
    VIDEO_MEMORY_RENDER_TARGETS = 2, // of the sky light and the projectors
    MAX_VIDEO_MEMORY_CATEGORIES,
};

// Zeroed and raised by the renderer while PrintPolygonCount is on.
struct strRenderStats {
    int iVisiblePolygons = 0;
    int iRenderedPolygons = 0;
    int iVisibleShadowPolygons = 0;
    int iSwitchedSubsets = 0;
    int iSubsetsUnder100 = 0; // by their number of faces
    int iSubsetsUnder500 = 0;
    int iSubsetsUnder1000 = 0;
    int iTechniqueSwitches = 0;
};

// Seconds of the last frame that was measured while DebugPerformance was on.
struct strPerformanceTimes {
    double dUpdate = 0.0;
    double dMainGame = 0.0;
    double dEngine = 0.0;
    double dEngineObject = 0.0;
    double dMovable = 0.0;
    double dRenderer = 0.0;
    double dRender = 0.0;
};

class EDebug : plat::NoCopy {
public:
    // Forgets every count, time and figure.
    void Reset();

    // Called in pairs around the life of a resource; they count only while SystemDebug is on.
    // Tags ignore case.
    void AddAllocation(const char *szTag);
    void RemoveAllocation(const char *szTag);
    int GetAllocationCount(const char *szTag) const;
    int GetTotalAllocationCount() const;
    void PrintAllocations() const;

    // An index outside the table is ignored and reads as 0.
    void StartTimer(int iIndex);
    double ReadTimer(int iIndex) const;

    // Creators of surfaces report their bytes between Begin and End.
    void ResetVideoMemoryTotal() { m_iVideoMemoryTotal = 0; }
    void BeginMemoryCount(int iCategory);
    void CountVideoMemory(int iBytes);
    void EndMemoryCount();

    // The lines of the DebugVM and PrintPolygonCount pages, from the top.
    std::vector<std::string> GetVideoMemoryPage() const;
    std::vector<std::string> GetPolygonCountPage() const;

    void PrintPerformance() const;

    // The DebugLights page (Debug_Lights.cpp): the counts, then the object the camera looks at,
    // null when the view meets nothing, and its detail.
    std::vector<std::string> GetLightsPage() const;
    HOBJECT FindViewedObject() const;
    std::vector<std::string> GetObjectDetail(HOBJECT hObject) const; // empty without a render object
    std::vector<std::string> GetObjectLightLines(HOBJECT hObject) const;
    void CheckParticularMesh(HOBJECT hObject) const;

    // The pages over the game, each frame while their console values are on.
    void DrawVideoMemory() const;
    void DrawPolygonCount() const;
    void DrawLights() const;
    void DrawPages() const; // those that are on

    strRenderStats m_RenderStats;
    strPerformanceTimes m_Performance;

private:
    // A slot is free while its count is 0.
    struct strAllocationTag {
        char szName[MAX_ALLOCATION_TAG] = "";
        int iCount = 0;
    };

    int FindTag(const char *szTag) const;

    strAllocationTag m_Tags[MAX_ALLOCATION_TAGS];
    double m_dTimers[MAX_DEBUG_TIMERS] = {};
    int m_iVideoMemoryTotal = 0;
    int m_iVideoMemory[MAX_VIDEO_MEMORY_CATEGORIES] = {};
    int m_iMemoryCategory = 0;
    int m_iMemoryCount = 0;
};

extern EDebug g_Debug;

// Stores the seconds of its scope in one of the performance times while DebugPerformance is on.
class EPerformanceTimer : plat::NoCopy {
public:
    explicit EPerformanceTimer(double *pdSeconds);
    ~EPerformanceTimer();

private:
    double *m_pdSeconds;
    int64_t m_iStart;
};
