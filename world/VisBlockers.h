// world/VisBlockers.h: triangles that hide the characters behind them
//
// A world marks what hides characters (walls, hills, buildings) with meshes of the file
// "visibility_blocker.x". Each one's first two triangles are kept in world space when the world
// loads, and the marker itself is deleted, so blockers are never drawn and never move.
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_VISIBILITY_BLOCKERS = 50;

class EVisBlockers : plat::NoCopy {
public:
    static constexpr int PROBES = 9; // the corners of a character's box, and its position

    void Reset();
    bool AddBlocker(HOBJECT hMesh);             // into the first free slot
    bool FillBlocker(HOBJECT hMesh, int iSlot); // false for a slot out of range

    // Only a skinned mesh can be hidden: when every line from the viewpoint to it crosses a
    // blocker.
    bool IsObjectHidden(const DV *pvViewpoint, HOBJECT hObject) const;
    // The same for any points: true when every line from the viewpoint to one of them is crossed.
    bool ArePointsHidden(const DV *pvViewpoint, const DV *pvPoints, int iCount) const;

    // A triangle whose corners are all zero blocks nothing.
    struct strBlocker {
        bool bUsed = false;
        HOBJECT hObject = nullptr;
        DV vTriangles[2][3] = {};
    };
    // For tests, and for what keeps its own triangles: the slot's triangles, in world space.
    strBlocker *EditBlocker(int iSlot) {
        return iSlot >= 0 && iSlot < MAX_VISIBILITY_BLOCKERS ? &m_Blockers[iSlot] : nullptr;
    }
    int GetCount() const { return m_iCount; }

private:
    bool IsLineBlocked(const DV *pvFrom, const DV *pvTo) const;

    strBlocker m_Blockers[MAX_VISIBILITY_BLOCKERS];
    int m_iCount = 0; // one past the highest slot filled since the reset
};

extern EVisBlockers g_VisBlockers;
