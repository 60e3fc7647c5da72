// The farmer on the player's tractor, his hat and buddy, and the tractor's small details: the
// steering wheel, exhaust smoke and gravel kicked up by the wheels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "characters/SkinMesh.h"
#include "physics/IntersectSegment.h"
#include "physics/TruckSlot.h"
#include "render/FXMgr.h"
#include "shell/Console.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

constexpr const char *FARMER_MODEL = "models\\postacie\\farmer01\\farmer.x";
constexpr const char *BUDDY_MODEL = "models\\postacie\\farmer_02\\farmer_02.x";
// Indexed by the profile's hat number less one, so the order of the rows matters to stored
// profiles; number 0 means no hat.
constexpr const char *HAT_MODELS[] = {
    "prefabs\\obiekty\\beret_nocenter.x",
    "prefabs\\obiekty\\kapelusz_nocenter.x",
    "prefabs\\obiekty\\uszatka_nocenter.x",
};
constexpr uint32_t FARMER_FLAGS = 0x1000081;
constexpr uint32_t STEERING_WHEEL_FLAGS = 0x1000180, STEERING_WHEEL_FLAGS2 = 0x100000;

constexpr const char *BODY_TEXTURES[] = {
    "farmer01.tga",   "farmer01_1.tga", "farmer01_2.tga", "farmer01_3.tga",
    "farmer01_4.tga", "farmer01_5.tga", "farmer01_6.tga", "farmer01_7.tga",
};
constexpr const char *HEAD_TEXTURES[] = {
    "farmer01_glowa.tga",   "farmer01_glowa_1.tga", "farmer01_glowa_2.tga",
    "farmer01_glowa_3.tga", "farmer01_glowa_4.tga",
};
// Counted from the arrays, so the clamps in ApplyFarmerTextures follow when a row is added.
constexpr int BODY_COUNT = static_cast<int>(std::size(BODY_TEXTURES));
constexpr int HEAD_COUNT = static_cast<int>(std::size(HEAD_TEXTURES));

constexpr float GESTURE_GAP = 2.0f; // seconds between the farmer's gestures
constexpr float GESTURE_BLEND = 0.2f;
// The steering animations turn the farmer fully at 0.5 s, at a steering of 0.414.
constexpr float STEERING_POSE_TIME = 0.5f / 0.414f;

constexpr float EXHAUST_PERIOD = 0.01f, WHEEL_CONTACT_PERIOD = 0.1f;
constexpr float EFFECT_SPEED = 1.0f; // below it no smoke and no gravel fly
constexpr float GRAVEL_PROBE = 1.0f;
constexpr float GRAVEL_COARSE_DISTANCE = 5000.0f;
constexpr uint32_t FLAG_GRAVEL_SURFACE = 0x08000000;

const DV NO_POSITION{};
const EOrientation NO_TURN;

HOBJECT CreateAtOrigin(ObjectType type, const char *szFile, uint32_t dwFlags,
                       uint32_t dwFlags2 = 0) {
    return g_Engine.CreateObject(type, szFile, dwFlags, dwFlags2, &NO_POSITION, &NO_TURN);
}

// Takes the handle's address so that the holder's copy is cleared too, even when the object is no
// longer live; a second call then finds nothing to delete.
void DeleteAndClear(HOBJECT *phObject) {
    if (IsLive(*phObject)) {
        g_Engine.DeleteObject(*phObject);
    }
    *phObject = nullptr;
}

// Puts the object where the holder's socket is, turned as the socket is.
void PlaceOnSocket(HOBJECT hObject, HOBJECT hHolder, const char *szSocket) {
    // If either object is not live or the socket lookup fails, the object stays where it was.
    DV vSocket;
    EOrientation socket;
    if (IsLive(hObject) && IsLive(hHolder) &&
        g_Engine.GetSocketDV(hHolder, szSocket, &vSocket, &socket)) {
        g_Engine.SetObjectPositionAndOrientation(hObject, &vSocket, &socket, false);
    }
}

void PlayGesture(HOBJECT hFarmer, const char *szAnimation) {
    g_Engine.SetAnimation(hFarmer, szAnimation, false, GESTURE_BLEND);
}

} // namespace

// Expects the previous set to have been released: handles are assigned without deleting what they
// held, and those of the hat, buddy and steering wheel are left untouched when the profile, track
// or tractor asks for none. Everything is created at the origin and reaches its place in the
// update methods.
void CPlayer::CreateFarmerAndDetails(const strTractor &tractor) {
    m_hFarmer = CreateAtOrigin(OT_SKINMESH, FARMER_MODEL, FARMER_FLAGS);
    ApplyFarmerTextures(m_hFarmer);
    const int iHat = g_ProfileMgr.GetCurrentProfile().m_iHat;
    // Checked before indexing: hat 2 reads HAT_MODELS[1], while 4 or -1 is reported and creates
    // nothing.
    if (iHat >= 1 && iHat <= static_cast<int>(std::size(HAT_MODELS))) {
        m_hHat = CreateAtOrigin(OT_MESH, HAT_MODELS[iHat - 1], FARMER_FLAGS);
    } else if (iHat != 0) {
        g_Console.Printf("No hat %i: the farmer rides without one", iHat);
    }
    if (const strTrack *pTrack = g_TrackList.GetCurrent(); pTrack && pTrack->bBuddy) {
        m_hBuddy = CreateAtOrigin(OT_SKINMESH, BUDDY_MODEL, FARMER_FLAGS);
    }
    if (tractor.m_szSteeringWheel[0]) {
        m_hSteeringWheel = CreateAtOrigin(OT_MESH, tractor.m_szSteeringWheel,
                                          STEERING_WHEEL_FLAGS, STEERING_WHEEL_FLAGS2);
    }
    m_bGesturePlaying = false;
    // The place before the race is no gain or loss to cheer about.
    m_iPlaceSeenLast = g_RaceCarMgr.m_iPlayerPlace;
}

void CPlayer::ReleaseFarmerAndDetails() {
    for (HOBJECT *phObject : {&m_hHat, &m_hFarmer, &m_hBuddy, &m_hSteeringWheel}) {
        DeleteAndClear(phObject);
    }
}

void CPlayer::ApplyFarmerTextures(HOBJECT hFarmer) const {
    if (!IsLive(hFarmer) || g_ProfileMgr.GetCurrentIndex() == NO_PROFILE) {
        return;
    }
    const strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    // The numbers come from the profile and may not fit the tables; a body of 12 becomes 7, the
    // last row, and a negative one becomes 0.
    const int iBody = std::clamp(profile.m_iBody, 0, BODY_COUNT - 1);
    const int iHead = std::clamp(profile.m_iHead, 0, HEAD_COUNT - 1);
    g_Engine.SetTextureSwap(hFarmer, 0, "farmer01.dds", BODY_TEXTURES[iBody]);
    g_Engine.SetTextureSwap(hFarmer, 1, "farmer01_glowa.dds", HEAD_TEXTURES[iHead]);
}

// The order of steps matters: the farmer goes onto the tractor first, then his pose is chosen, and
// the hat comes last because it hangs on a socket of the posed farmer.
void CPlayer::UpdateFarmer() {
    if (!IsLive(m_hVehicle) || !IsLive(m_hFarmer)) {
        return;
    }
    PlaceOnSocket(m_hFarmer, m_hVehicle, "farmer");

    const int iPlace = g_RaceCarMgr.m_iPlayerPlace;
    // A change of place starts a gesture only when none is playing and the gap has passed. Changes
    // at other times are dropped, not queued, because the place seen last is updated on every call
    // that gets past the checks at the top. A smaller number is the better place: going from 4 to
    // 3 counts as gained and is added to the profile.
    if (m_bGesturePlaying) {
        m_bGesturePlaying = !g_Engine.IsAnimationFinished(m_hFarmer);
    } else if (m_fGestureTimer > GESTURE_GAP && iPlace != m_iPlaceSeenLast) {
        const bool bGained = iPlace < m_iPlaceSeenLast;
        PlayGesture(m_hFarmer, bGained ? "wygrana" : "przegrana");
        m_fGestureTimer = 0.0f;
        m_bGesturePlaying = true;
        if (bGained) {
            ++g_ProfileMgr.GetCurrentProfile().m_dwPlacesGained;
        }
    }
    // Tested again rather than joined with an else, so the steering pose returns in the same frame
    // in which a gesture ends.
    if (!m_bGesturePlaying) {
        g_Engine.SetAnimation(m_hFarmer, m_fSteering >= 0.0f ? "w_prawo" : "w_lewo", false, 0.0f);
        // The animation serves as a scale of poses, its time set from the steering: 0.207 shows
        // "w_prawo" at 0.25 s, -0.207 shows "w_lewo" at 0.25 s.
        g_Engine.SetAnimationTime(m_hFarmer, false, std::fabs(m_fSteering * STEERING_POSE_TIME));
    }
    m_iPlaceSeenLast = iPlace;

    const strTrack *pTrack = g_TrackList.GetCurrent();
    if (pTrack && pTrack->bBuddy && IsLive(m_hBuddy)) {
        PlaceOnSocket(m_hBuddy, m_hVehicle, "farmer02");
        // The buddy's animation is chosen anew only when the last one has finished, so a change of
        // m_bRacing shows after the current one has run out.
        if (g_Engine.IsAnimationFinished(m_hBuddy)) {
            PlayGesture(m_hBuddy, m_bRacing ? "kiwa" : "buja");
        }
        // The time limit of a buddy track is enforced here, so this method affects the race as
        // well as the figures.
        if (m_fTimeLeft <= 0.0f) {
            LoseRace();
        }
    }
    if (IsLive(m_hHat)) {
        // The hat sits on the farmer's head as it is this frame, not as it was drawn last.
        if (ESkinMesh *pSkinMesh = m_hFarmer->GetSkinMesh()) {
            pSkinMesh->Update();
            pSkinMesh->UpdateMatrices();
        }
        g_Engine.SetObjectFlags(m_hFarmer, FLAG_VISIBLE, FLAG_VISIBLE);
        PlaceOnSocket(m_hHat, m_hFarmer, "czapka");
    }
}

// Only the position comes from the socket; the rotation is the tractor's own, which is why
// PlaceOnSocket is not used.
void CPlayer::UpdateSteeringWheel() {
    if (!IsLive(m_hSteeringWheel) || !IsLive(m_hVehicle)) {
        return;
    }
    g_Engine.SetObjectFlags(m_hSteeringWheel, FLAG_VISIBLE, FLAG_VISIBLE);
    DV vSocket;
    if (!g_Engine.GetSocketDV(m_hVehicle, "kierownica", &vSocket, nullptr)) {
        return;
    }
    EOrientation orientation;
    g_Engine.GetObjectOrientation(m_hVehicle, &orientation);
    g_Engine.SetObjectPositionAndOrientation(m_hSteeringWheel, &vSocket, &orientation, false);
}

void CPlayer::UpdateExhaustAndWheels() {
    if (!m_pTruck) {
        return;
    }
    const float fFrameTime = g_Engine.GetFrameTime();
    m_fExhaustTimer -= fFrameTime;
    // The timer keeps falling while the tractor is slow, so smoke starts at once when it passes
    // the speed limit. It is reset, not topped up, so a frame gives at most one puff: frames of 16
    // ms, longer than the 10 ms period, give one each.
    if (m_fExhaustTimer <= 0.0f && m_fSpeed > EFFECT_SPEED && m_bCountdownStarted) {
        m_fExhaustTimer = EXHAUST_PERIOD;
        DV vPipe;
        if (IsLive(m_hVehicle) && g_Engine.GetSocketDV(m_hVehicle, "rura", &vPipe, nullptr)) {
            g_FXMgr.SpawnByName("dymek_rura", &vPipe, nullptr);
        }
    }
    // The ground under the wheels is probed ten times a second at most, as each check costs four
    // segment queries. Between checks the flags and the count keep their last values.
    m_fWheelContactTimer -= fFrameTime;
    if (m_fWheelContactTimer > 0.0f) {
        return;
    }
    m_fWheelContactTimer = WHEEL_CONTACT_PERIOD;
    m_iWheelsOnGravel = 0;
    for (int i = 0; i < TRACTOR_WHEELS; ++i) {
        const DV &vWheel = m_pTruck->m_vWheelPoints[i];
        m_bWheelOnGravel[i] = IsGravelAt(&vWheel);
        if (!m_bWheelOnGravel[i]) {
            continue;
        }
        ++m_iWheelsOnGravel;
        // Speed decides only whether gravel flies; the wheel's flag and the count are set even for
        // a standing tractor.
        if (m_fSpeed > EFFECT_SPEED) {
            g_FXMgr.SpawnByName("zwir", &vWheel, nullptr);
        }
    }
}

bool CPlayer::IsGravelAt(const DV *pvPoint) const {
    if (!pvPoint) {
        return false;
    }
    // Probes straight down through the point, from 1 above to 1 below, so a wheel point slightly
    // over or under the surface still finds it: a point at height 3 is tested from 4 to 2.
    const DV vFrom = *pvPoint + DV(0.0f, GRAVEL_PROBE, 0.0f);
    const DV vTo = *pvPoint - DV(0.0f, GRAVEL_PROBE, 0.0f);
    // The query keeps the addresses of both ends, so they must be named variables that live until
    // Intersect returns.
    const strSegmentQuery query{&vFrom, &vTo, HitFilterPhysical, m_hVehicle, 0, 0,
                                GRAVEL_COARSE_DISTANCE, 0};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit) && hit.hObject &&
           (hit.hObject->m_dwFlags & FLAG_GRAVEL_SURFACE);
}
