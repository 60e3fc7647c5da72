// world/RoadGenerator.h: lines the roads with fences
//
// A world-building tool run from the console. Every bezier path whose first node is a road
// beginning is walked in steps of half a unit; on each side a probe looks across the road's
// verge for the first wall within reach, and fence pieces stand on the ground just before it,
// each stretched to reach the next ground point. Objects with a fence list change the prefabs
// used where the road passes within their range. The pieces are ordinary world objects named
// with the prefix "Plot_", which is how the next run finds and deletes them.
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/FenceList.h"
#include "world/ObjectHandle.h"

struct strBezierNode;

constexpr int MAX_FENCE_OBJECTS = 256;     // of which at most MAX_FENCE_OBJECTS - 1 are used
constexpr int MAX_FENCE_PREFAB_NAME = 256; // terminator included
constexpr int DEFAULT_FENCE_PREFABS = 8;   // "prefabs\plotki\plot01.x" to "plot08.x"
constexpr const char *FENCE_NAME_PREFIX = "Plot_";

// The fence being laid along one side of the road.
struct strFenceRun {
    bool bRunOpen = false;
    DV vStart{};                  // the ground point where the waiting piece begins
    HOBJECT hActPlotek = nullptr; // the waiting piece, parked below the world until placed
    float fLength = 0.0f;         // of the piece along its own z
    float fHeight = 0.0f;         // along its own y
};

// The prefabs a side chooses from.
struct strFencePrefabs {
    bool bOn = false;
    char names[MAX_FENCE_PREFABS][MAX_FENCE_PREFAB_NAME] = {};
    uint32_t count = 0;
};

class ERoadGenerator : plat::NoCopy {
public:
    // World start: the default prefabs on both sides, and the new world's fence objects.
    void Init();
    // The console command: the old fences go and new ones are laid along every road.
    void GenerujPlotki();
    void GenerujPlotkiBeziera(strBezierNode *pNode);

    void DeleteGenerated();
    void CollectFenceObjects();
    void SelectFenceList(const strBezierNode *pNode, double dDistance);
    void UseFenceList(const strFenceList *pList);
    // The ground before the first wall beside the road on that side (FENCE_LEFT, FENCE_RIGHT).
    bool FindFencePoint(const strBezierNode *pNode, double dDistance, int iSide, DV *pvPoint);
    bool SpawnFence(strFenceRun *pRun, int iSide);
    void CloseFence(const strBezierNode *pNode, double dDistance, int iSide);

    const strFencePrefabs &GetPrefabs(int iSide) const { return m_Prefabs[iSide]; }
    uint32_t GetFenceObjectCount() const { return m_uFenceObjectCount; }

private:
    void EndRun(strFenceRun *pRun);

    HOBJECT m_hFenceObjects[MAX_FENCE_OBJECTS] = {};
    uint32_t m_uFenceObjectCount = 0;
    strFenceRun m_Runs[NUM_FENCE_SIDES];
    strFencePrefabs m_Prefabs[NUM_FENCE_SIDES];
};

extern ERoadGenerator g_RoadGenerator;
