// render/PVS.h: which objects can be seen from each cell of the world
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/Engine.h"
#include "world/ObjectHandle.h"

constexpr float PVS_CELL_SIZE = 320.0f;
constexpr int PVS_MAX_OBJECTS_IN_CELL = 2048;
constexpr int PVS_MAX_CANDIDATES = 12287;
constexpr const char *PVS_MARKER_NAME = "pvs";

// Where the cells lie: the box of the marker, cut into cubes.
struct strPVSGrid {
    bool operator==(const strPVSGrid &) const = default;

    DV vMarkerPos;
    DV vBoxMin;
    DV vBoxMax;
    uint32_t dwX = 0;
    uint32_t dwY = 0;
    uint32_t dwZ = 0;
};

// What the stored lists were built from: a changed world file makes them stale.
struct strPVSStamp {
    bool operator==(const strPVSStamp &) const = default;

    uint32_t dwSize = 0;
    uint64_t uHash = 0;
};

// The cubes of the box of the marker mesh "pvs", each listing the objects that can be seen from
// anywhere inside it. The lists live beside the world file and are built, by drawing the world
// from sample points, when that file is missing or does not fit the world.
class EPVS : plat::NoCopy {
public:
    struct strCell {
        std::vector<HOBJECT> objects; // null where a stored object no longer exists
    };

    void FindMarker();
    void InitIfNeeded();
    void Init();
    void Release();

    const strCell *GetCell(uint32_t x, uint32_t y, uint32_t z) const; // null outside the grid

    // The candidates of the visibility pass: the list of the camera's cell, or every visible
    // mesh when there is none. Null entries are to be skipped.
    void UpdateVisibleSet();
    std::span<const HOBJECT> GetVisibleSet() const { return m_VisibleSet; }

    void OnDeleteObject(HOBJECT hObject);

    bool IsInitialised() const { return m_bInitialised; }
    HOBJECT GetMarker() const { return m_hMarker; }
    uint32_t GetCellCount() const { return m_dwCells; }
    const strPVSGrid &GetGrid() const { return m_Grid; }

    // "<world file>.pvs", or empty without a loaded world.
    std::string GetFileName() const;
    bool Load(const char *szFile);
    bool Save(const char *szFile) const;
    // Takes the file only when it was written for this grid and this stamp.
    bool LoadFor(const char *szFile, const strPVSGrid &grid, const strPVSStamp &stamp);

private:
    bool BuildBox();
    void AllocateCells();
    void BuildAll();
    void BuildCell(uint32_t x, uint32_t y, uint32_t z);
    void CreatePVSFor(const DV &vPoint);
    void CollectVisible(const DV &vPoint, const DV &vDirection);
    void ShowProgress(uint32_t dwCell) const;
    bool ReadCells(FILE *pFile, const char *szFile, uint64_t uBytesLeft);
    static bool ReadStamp(FILE *pFile, const char *szFile, const strPVSStamp &stamp);
    void CollectEveryVisibleMesh();

    std::unique_ptr<strCell[]> m_pCells;
    uint32_t m_dwCells = 0;
    std::vector<HOBJECT> m_Candidates; // of one sample point while building
    bool m_bInitialised = false;
    HOBJECT m_hMarker = nullptr;
    strPVSGrid m_Grid;

    std::span<const HOBJECT> m_VisibleSet;
    std::array<HOBJECT, FIRST_SKINMESH_SLOT> m_EveryVisibleMesh{};
};

extern EPVS g_PVS;
