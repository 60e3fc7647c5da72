#include "physics/SegmentGrid.h"

#include <cmath>

namespace {

// Far beyond any world; it keeps a column number within an int.
constexpr float GRID_REACH = 1e9f;

} // namespace

ESegmentGrid::ESegmentGrid(int iCapacity)
    : m_Ranges(iCapacity), m_Buckets(SEGMENT_GRID_SIDE * SEGMENT_GRID_SIDE), m_Stamps(iCapacity) {}

int32_t ESegmentGrid::CellOf(float fCoordinate) {
    if (std::isnan(fCoordinate)) {
        return 0;
    }
    const float fClamped = std::clamp(fCoordinate, -GRID_REACH, GRID_REACH);
    return static_cast<int32_t>(std::floor(fClamped / SEGMENT_GRID_CELL));
}

int ESegmentGrid::BucketOf(int32_t iX, int32_t iZ) {
    constexpr int32_t MASK = SEGMENT_GRID_SIDE - 1;
    return (iX & MASK) + SEGMENT_GRID_SIDE * (iZ & MASK);
}

void ESegmentGrid::Place(int iEntry, const DV &vMin, const DV &vMax) {
    if (iEntry < 0 || iEntry >= static_cast<int>(m_Ranges.size())) {
        return;
    }
    strRange range;
    range.bPlaced = true;
    range.iX0 = CellOf(vMin.x);
    range.iX1 = CellOf(vMax.x);
    range.iZ0 = CellOf(vMin.z);
    range.iZ1 = CellOf(vMax.z);
    // A box that is not a number has no columns of its own: visiting it always is safe.
    range.bLarge = !(range.iX1 - range.iX0 < SEGMENT_GRID_MAX_SPAN) ||
                   !(range.iZ1 - range.iZ0 < SEGMENT_GRID_MAX_SPAN) || std::isnan(vMin.x) ||
                   std::isnan(vMax.x) || std::isnan(vMin.z) || std::isnan(vMax.z);
    const strRange &old = m_Ranges[iEntry];
    if (old.bPlaced && old.bLarge == range.bLarge && old.iX0 == range.iX0 && old.iX1 == range.iX1 &&
        old.iZ0 == range.iZ0 && old.iZ1 == range.iZ1) {
        return; // moved within its columns
    }
    Unlink(iEntry);
    m_Ranges[iEntry] = range;
    Link(iEntry);
}

void ESegmentGrid::Remove(int iEntry) {
    if (iEntry >= 0 && iEntry < static_cast<int>(m_Ranges.size())) {
        Unlink(iEntry);
    }
}

void ESegmentGrid::Link(int iEntry) {
    const strRange &r = m_Ranges[iEntry];
    if (r.bLarge) {
        m_Large.push_back(iEntry);
        return;
    }
    for (int32_t iX = r.iX0; iX <= r.iX1; iX++) {
        for (int32_t iZ = r.iZ0; iZ <= r.iZ1; iZ++) {
            m_Buckets[BucketOf(iX, iZ)].push_back(iEntry);
        }
    }
}

// Order within a bucket does not matter, so an entry leaves by the last one taking its place.
void ESegmentGrid::Unlink(int iEntry) {
    strRange &r = m_Ranges[iEntry];
    if (!r.bPlaced) {
        return;
    }
    auto drop = [iEntry](std::vector<int32_t> *pList) {
        const auto it = std::find(pList->begin(), pList->end(), iEntry);
        if (it != pList->end()) {
            *it = pList->back();
            pList->pop_back();
        }
    };
    if (r.bLarge) {
        drop(&m_Large);
    } else {
        for (int32_t iX = r.iX0; iX <= r.iX1; iX++) {
            for (int32_t iZ = r.iZ0; iZ <= r.iZ1; iZ++) {
                drop(&m_Buckets[BucketOf(iX, iZ)]);
            }
        }
    }
    r.bPlaced = false;
}

// After four billion queries the stamps start again from clear.
void ESegmentGrid::NextStamp() {
    if (++m_uStamp == 0) {
        std::fill(m_Stamps.begin(), m_Stamps.end(), 0u);
        m_uStamp = 1;
    }
}
