// physics/SegmentGrid.h: which entries of a segment-query list lie near a segment
//
// The entries' boxes are sorted into square columns of the ground plane, so that a query visits
// only the entries whose columns its segment crosses instead of the whole list. Columns wrap
// around a fixed table; an entry spread over many columns is kept apart and always visited.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"

constexpr float SEGMENT_GRID_CELL = 64.0f;   // world units a column is wide
constexpr int SEGMENT_GRID_SIDE = 128;       // columns along each axis before they wrap
constexpr int SEGMENT_GRID_MAX_SPAN = 16;    // columns along an axis beyond which it is large
constexpr int SEGMENT_GRID_MAX_WALK = 16384; // columns a query walks before it visits all

class ESegmentGrid : plat::NoCopy {
public:
    explicit ESegmentGrid(int iCapacity);

    // An entry index from 0 to the capacity; placing one that is placed moves it.
    void Place(int iEntry, const DV &vMin, const DV &vMax);
    void Remove(int iEntry); // ignores one that is not placed

    // Every placed entry whose columns the segment crosses, each once, in no particular order.
    // Returns false without visiting when the segment crosses too many columns: the caller then
    // tests its whole list.
    template <typename Visit>
    bool ForEachNear(const DV &vA, const DV &vB, Visit visit);

private:
    struct strRange {
        bool bPlaced = false;
        bool bLarge = false;
        int32_t iX0 = 0, iZ0 = 0, iX1 = 0, iZ1 = 0;
    };
    static int32_t CellOf(float fCoordinate);
    static int BucketOf(int32_t iX, int32_t iZ);
    void Link(int iEntry);
    void Unlink(int iEntry);
    void NextStamp();
    template <typename Visit>
    void VisitBucket(int iBucket, Visit &visit);

    std::vector<strRange> m_Ranges;              // one a list entry
    std::vector<std::vector<int32_t>> m_Buckets; // SEGMENT_GRID_SIDE squared
    std::vector<int32_t> m_Large;                // entries spread over many columns
    std::vector<uint32_t> m_Stamps;              // the query that last visited each entry
    uint32_t m_uStamp = 0;
};

template <typename Visit>
void ESegmentGrid::VisitBucket(int iBucket, Visit &visit) {
    for (const int32_t iEntry : m_Buckets[iBucket]) {
        if (m_Stamps[iEntry] != m_uStamp) {
            m_Stamps[iEntry] = m_uStamp;
            visit(iEntry);
        }
    }
}

// Column by column along x, the rows between where the segment enters and leaves that column.
template <typename Visit>
bool ESegmentGrid::ForEachNear(const DV &vA, const DV &vB, Visit visit) {
    const int32_t iX0 = CellOf(std::min(vA.x, vB.x)), iX1 = CellOf(std::max(vA.x, vB.x));
    const int32_t iZ0 = CellOf(std::min(vA.z, vB.z)), iZ1 = CellOf(std::max(vA.z, vB.z));
    if (int64_t(iX1 - iX0 + 1) + int64_t(iZ1 - iZ0 + 1) > SEGMENT_GRID_MAX_WALK) {
        return false;
    }
    NextStamp();
    for (const int32_t iEntry : m_Large) {
        m_Stamps[iEntry] = m_uStamp;
        visit(iEntry);
    }
    const float fDx = vB.x - vA.x;
    for (int32_t iX = iX0; iX <= iX1; iX++) {
        int32_t iRow0 = iZ0, iRow1 = iZ1;
        if (iX0 != iX1) {
            // The part of the segment inside this column, widened by a rounding step.
            const float fLeft = std::max(float(iX) * SEGMENT_GRID_CELL, std::min(vA.x, vB.x));
            const float fRight = std::min(float(iX + 1) * SEGMENT_GRID_CELL, std::max(vA.x, vB.x));
            const float fZLeft = vA.z + (vB.z - vA.z) * ((fLeft - vA.x) / fDx);
            const float fZRight = vA.z + (vB.z - vA.z) * ((fRight - vA.x) / fDx);
            iRow0 = std::max(iZ0, CellOf(std::min(fZLeft, fZRight)) - 1);
            iRow1 = std::min(iZ1, CellOf(std::max(fZLeft, fZRight)) + 1);
        }
        for (int32_t iZ = iRow0; iZ <= iRow1; iZ++) {
            VisitBucket(BucketOf(iX, iZ), visit);
        }
    }
    return true;
}
