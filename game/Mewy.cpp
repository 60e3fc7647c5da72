/*
 * Runs the gulls of an arena track, each on a perch found under a marker of the world. A gull
 * waits hidden, grows in while the player is far off, sits, and flies away when he comes near;
 * then it waits again. InitWorld sets the gulls up, Update drives them every frame through Step,
 * and Release removes their objects. The timer and the active and sitting flags of a gull tell
 * which phase it is in. The take-offs are counted over all gulls, and enough of them finish the
 * race.
 */
#include "game/Mewy.h"

#include <cstdio>

#include "game/GroundProbe.h"
#include "game/Player.h"
#include "game/TrackList.h"
#include "platform/os/Random.h"
#include "shell/Console.h"
#include "shell/Numbers.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

Mewy g_Mewy;

namespace {

constexpr uint32_t GULL_FLAGS = 0x80; // hidden until it grows in
constexpr float GULL_SCALE = 0.022f;
constexpr float PERCH_PROBE_START = 4.0f, PERCH_PROBE_DEPTH = 264.0f;
constexpr float FIRST_WAIT = 10.0f, WAIT_PER_GULL = 5.0f, WAIT_RANGE = 10.0f;
constexpr float NEXT_WAIT = 15.0f;
constexpr float FLIGHT_RATE = 6.0f;   // flight time a second
constexpr float FLIGHT_FORWARD = 0.5f; // units along the direction per unit of flight time
constexpr float FLAP_BLEND = 0.2f;
constexpr int EARLY_GULLS = 2;

constexpr const char *SIT_ANIMATION = "stoi";
constexpr const char *FLAP_ANIMATION = "stoi_trzepocze";
constexpr const char *FLY_ANIMATION = "leci";

void SetScale(HOBJECT hObject, float fScale) {
    const DV vScale(fScale, fScale, fScale);
    g_Engine.SetObjectScale(hObject, &vScale);
}

} // namespace

bool Mewy::IsArena() {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    return pTrack && pTrack->bArena;
}

void Mewy::InitWorld() {
    if (!IsArena()) {
        return;
    }
    for (int i = 0; i < MAX_GULLS; i++) {
        // This forgets the old object handle without deleting the object, so gulls of an earlier
        // world need Release first.
        m_Gulls[i] = strGull{};
        PlaceGull(&m_Gulls[i], i);
    }
    for (int i = 0; i < EARLY_GULLS; i++) {
        // Done after the placing, which sets all timers. The same gull may be drawn twice, so one
        // or two of them start early.
        m_Gulls[plat::Random() % MAX_GULLS].fTimer = 0.0f;
    }
    m_iTakeOffs = 0;
}

// Finds the marker r0, r1 and so on, and looks for road from 4 units above it down to 260 below.
// If the marker or the road is missing, hObject stays null and UpdateGull passes the gull over.
void Mewy::PlaceGull(strGull *pGull, int iIndex) {
    std::snprintf(pGull->szName, sizeof(pGull->szName), "r%d", iIndex);
    pGull->bSitting = true;
    const HOBJECT hMarker = g_Engine.FindObject(pGull->szName, false);
    if (!hMarker) {
        g_Console.Print2("Can't find marker ", pGull->szName);
        return;
    }
    const DV vStart = hMarker->m_vPosition + DV(0.0f, PERCH_PROBE_START, 0.0f);
    DV vPerch;
    if (!ProbeSegment(vStart, vStart - DV(0.0f, PERCH_PROBE_DEPTH, 0.0f),
                      SegmentFilterRoadSurface, hMarker, &vPerch)) {
        g_Console.Print2("BRAK drogi pod markerem ", pGull->szName);
        return;
    }
    pGull->fScale = GULL_SCALE;
    pGull->hObject = g_Engine.CreateObject(OT_SKINMESH, GULL_MODEL, GULL_FLAGS, 0, &vPerch, nullptr);
    g_Engine.SetAnimation(pGull->hObject, SIT_ANIMATION, false, 0.0f);
    pGull->vPerch = pGull->vFlightOrigin = vPerch;
    pGull->bActive = false;
    // The first waits are staggered by index: gull 3 waits 10 + 5 * 3 = 25 seconds plus a random
    // part.
    pGull->fTimer = FIRST_WAIT + WAIT_PER_GULL * static_cast<float>(iIndex) + RandomFloat(WAIT_RANGE);
}

void Mewy::Release() {
    for (strGull &gull : m_Gulls) {
        if (IsLive(gull.hObject)) {
            g_Engine.DeleteObject(gull.hObject);
        }
        gull = strGull{};
    }
}

void Mewy::Update() {
    if (!IsArena()) {
        return;
    }
    Step(g_Engine.GetFrameTime());
}

void Mewy::Step(float fFrameTime) {
    m_fFrameTime = fFrameTime;
    // Counted once before the gulls are updated, so all of them go by the same number in this
    // step. Gulls in flight count too, until EndFlight.
    m_iActive = 0;
    for (const strGull &gull : m_Gulls) {
        m_iActive += gull.bActive ? 1 : 0;
    }
    for (strGull &gull : m_Gulls) {
        UpdateGull(&gull);
    }
}

void Mewy::UpdateGull(strGull *pGull) {
    // A gull without its object never shows.
    if (!pGull->hObject) {
        return;
    }
    const float fDistance = plat::Distance(g_Player.m_vPosition, pGull->vPerch);
    if (!pGull->bActive) {
        UpdateHiddenGull(pGull, fDistance);
    }
    if (pGull->bActive) {
        UpdateActiveGull(pGull, fDistance);
    }
}

// The timer counts down only while the player is far enough away and too few gulls are active.
// Above zero the gull waits; from 0 to -1 it grows; at -1 it is full size and active. At -0.25 the
// scale is 0.022 * 0.25 = 0.0055.
void Mewy::UpdateHiddenGull(strGull *pGull, float fDistance) {
    if (fDistance <= GULL_SHY_DISTANCE) {
        return;
    }
    if (m_iActive < MAX_SITTING_GULLS) {
        pGull->fTimer -= m_fFrameTime;
    }
    if (pGull->fTimer >= 0.0f) {
        return;
    }
    if (pGull->fTimer > -1.0f) {
        g_Engine.SetObjectPosition(pGull->hObject, &pGull->vFlightOrigin, false);
        pGull->fFlightTime = 0.0f;
        g_Engine.SetObjectFlags(pGull->hObject, FLAG_VISIBLE, FLAG_VISIBLE);
        SetScale(pGull->hObject, pGull->fScale * -pGull->fTimer);
        return;
    }
    // A gull that has flown before still has this false from its take-off.
    pGull->bSitting = true;
    g_Engine.SetAnimation(pGull->hObject, SIT_ANIMATION, false, 0.0f);
    g_Engine.SetObjectFlags(pGull->hObject, FLAG_VISIBLE, FLAG_VISIBLE);
    SetScale(pGull->hObject, pGull->fScale);
    pGull->bActive = true;
}

void Mewy::UpdateActiveGull(strGull *pGull, float fDistance) {
    if (g_Engine.IsAnimationFinished(pGull->hObject)) {
        // One time in four the gull flaps, otherwise it sits still.
        const char *szIdle = (plat::Random() & 3) == 0 ? FLAP_ANIMATION : SIT_ANIMATION;
        g_Engine.SetAnimation(pGull->hObject, szIdle, false, FLAP_BLEND);
    }
    if (pGull->bSitting && fDistance < GULL_SCARE_DISTANCE) {
        m_iTakeOffs++;
        g_Engine.SetAnimation(pGull->hObject, FLY_ANIMATION, true, FLAP_BLEND);
        // Gulls are made without an orientation, so every one flies off the same way.
        pGull->vFlightDirection = pGull->hObject->m_Orientation.m_vForward;
        pGull->fFlightTime = 0.0f;
        pGull->vFlightOrigin = pGull->vPerch;
        pGull->bSitting = false;
    }
    if (!pGull->bSitting) {
        pGull->fFlightTime += m_fFrameTime * FLIGHT_RATE;
        const DV vPos = GetGullPosition(*pGull);
        g_Engine.SetObjectPosition(pGull->hObject, &vPos, false);
        if (pGull->fFlightTime > GULL_FLIGHT_END) {
            EndFlight(pGull);
        }
    }
}

DV GetGullPosition(const strGull &gull) {
    if (gull.bSitting) {
        return gull.vPerch;
    }
    const float t = gull.fFlightTime;
    // Climbs one unit for each unit of flight time and moves half a unit forward: after one second
    // t is 6, so the gull is 6 higher and 3 along its direction.
    return gull.vFlightOrigin + gull.vFlightDirection * (t * FLIGHT_FORWARD) + DV(0.0f, t, 0.0f);
}

// Hides the gull and starts its next wait. The take-offs are tested here, so the race finishes
// when a flight ends and not at the moment a gull is scared.
void Mewy::EndFlight(strGull *pGull) {
    g_Engine.SetObjectFlags(pGull->hObject, 0, FLAG_VISIBLE);
    pGull->bActive = false;
    pGull->fTimer = NEXT_WAIT + RandomFloat(WAIT_RANGE);
    // Every later landing would end the race again: it ends once.
    if (m_iTakeOffs >= GULL_TAKE_OFFS_TO_FINISH && !g_Player.m_bRaceOver) {
        g_Player.FinishRace();
    }
}
