/*
 * Answers small questions for the race cars: where the road lies under a point, which way a
 * direction points on the flat, and which track, difficulty and path are current. The getters read
 * the global managers on each call, so a result follows a change of track or profile.
 */
#include "game/RaceCarShared.h"

#include <algorithm>
#include <numbers>

#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/TrackList.h"
#include "physics/IntersectSegment.h"
#include "shell/Numbers.h"
#include "world/HitFilters.h"

bool DropToRoad(const DV &vFrom, float fDepth, DV *pvPoint, DV *pvNormal) {
    const DV vTo = vFrom - DV(0.0f, fDepth, 0.0f);
    const strSegmentQuery query{&vFrom, &vTo, SegmentFilterRoadSurface, nullptr, 0, 0,
                                RACE_CAR_PROBE_COARSE, 0};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit)) {
        return false;
    }
    if (pvPoint) {
        *pvPoint = hit.vPoint;
    }
    if (pvNormal) {
        *pvNormal = UnitOrZero(hit.vNormal);
    }
    return true;
}

DV FlatUnit(const DV &v) {
    return UnitOrZero(DV(v.x, 0.0f, v.z));
}

DV UnitOrZero(const DV &v) {
    const float fLength = plat::Length(v);
    // The test keeps a zero vector from being divided by zero; (3, 0, 4) has length 5 and gives
    // (0.6, 0, 0.8).
    return fLength > 0.0f ? v / fLength : DV();
}

EOrientation TractorFacing(const DV &vDirection) {
    DV vFlat = DV(vDirection.x, 0.0f, vDirection.z);
    const float fLength = plat::Length(vFlat);
    vFlat = fLength > 0.0f ? vFlat / fLength : plat::AXIS_Z; // no direction: any upright one
    EOrientation orientation;
    orientation.InitFromForward(&vFlat);
    const DV vUp = plat::AXIS_Y;
    orientation.RotateAxis(&vUp, std::numbers::pi_v<float> / 2.0f);
    return orientation;
}

float R(float fLimit) {
    return RandomFloat(fLimit);
}

const strTrack &CurrentTrack() {
    // Static, because the reference handed out must outlive the call.
    static const strTrack blank;
    const strTrack *pTrack = g_TrackList.GetCurrent();
    return pTrack ? *pTrack : blank;
}

int CurrentDifficulty() {
    // A stored 5 reads as 2 and a stored -1 as 0.
    return std::clamp(g_ProfileMgr.GetCurrentProfile().m_iDifficulty, 0, 2);
}

const char *PlayerPath() {
    return g_Player.m_szStartPath;
}
