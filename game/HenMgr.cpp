/*
 * Keeps one flock near the road ahead by moving the same hens again and again. InitWorld creates
 * their objects out of sight; Update moves the flock through CheckReplace and Replace once the
 * player is far enough from m_vAnchor, then runs UpdateHen for each hen, where CheckScare decides
 * between idling and fleeing. Position and path come from g_Player, so they have to be current
 * before Update. In an arena InitWorld leaves the handles null and Update does nothing.
 */
#include "game/HenMgr.h"

#include "audio/SoundMgr.h"
#include "game/GroundProbe.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/TrackList.h"
#include "platform/os/Random.h"
#include "render/FXMgr.h"
#include "shell/Numbers.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"

CHenMgr g_HenMgr;

namespace {

constexpr uint32_t HEN_FLAGS = 0x81;
constexpr float HEN_SCALE = 0.024f;
constexpr float FAR_AWAY = 100000000.0f; // the first anchor, so that the first check re-places
constexpr float DROP_DEPTH = 1000.0f;
constexpr float SPREAD_MIN = 2.0f, SPREAD_RANGE = 4.0f;
constexpr float FEATHER_INTERVAL = 0.2f;
constexpr float FEATHER_HEIGHT = 0.3f;
constexpr float CLUCK_RANGE = 80.0f;
constexpr float CLUCK_MIN = 0.3f, CLUCK_RANGE_TIME = 0.5f;
constexpr float IDLE_BLEND = 0.2f;

constexpr const char *IDLE_ANIMATIONS[] = {"kura_drapie", "kura_dziobie"};
constexpr const char *RUN_ANIMATION = "kura_biegnie";
constexpr const char *FEATHER_EFFECT = "e_pioro";
constexpr const char *CLUCK_SOUND = "sounds\\hen.wav";

// A random sign times a random fraction, for x and z; normalised, unless it came out zero.
DV RandomFlatDirection() {
    DV v;
    for (float *pfAxis : {&v.x, &v.z}) {
        const float fSign = (plat::Random() & 1) ? 1.0f : -1.0f;
        *pfAxis = fSign * static_cast<float>(plat::Random()) / 65536.0f;
    }
    const float fLength = plat::Length(v);
    return fLength > 0.0f ? v / fLength : v;
}

} // namespace

bool CHenMgr::IsArena() {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    return pTrack && pTrack->bArena;
}

void CHenMgr::InitWorld() {
    for (strHen &hen : m_Hens) {
        hen.hObject = nullptr;
        hen.iState = HEN_SCRATCHING;
        hen.bFleeing = false;
    }
    if (IsArena()) {
        return;
    }
    m_vAnchor = DV(FAR_AWAY, FAR_AWAY, FAR_AWAY);
    m_fReplaceTimer = 0.0f;
    m_fCluckTimer = 0.0f;
    for (strHen &hen : m_Hens) {
        // Far away with their objects until the flock is first put down: a hen at the origin
        // would take fright at a player standing there and run into sight.
        hen.vPosition = m_vAnchor;
        hen.hObject = g_Engine.CreateObject(OT_SKINMESH, HEN_MODEL, HEN_FLAGS, 0, &m_vAnchor,
                                            nullptr);
        const DV vScale(HEN_SCALE, HEN_SCALE, HEN_SCALE);
        g_Engine.SetObjectScale(hen.hObject, &vScale);
        hen.iState = HEN_SCRATCHING;
        g_Engine.SetAnimation(hen.hObject, IDLE_ANIMATIONS[HEN_SCRATCHING], false, 0.0f);
    }
}

void CHenMgr::Release() {
    for (strHen &hen : m_Hens) {
        if (IsLive(hen.hObject)) {
            g_Engine.DeleteObject(hen.hObject);
        }
        hen.hObject = nullptr;
    }
}

bool CHenMgr::DropToGround(DV *pvPoint) {
    return ProbeSegment(*pvPoint, *pvPoint - DV(0.0f, DROP_DEPTH, 0.0f),
                        SegmentFilterNoPlayerTractor, nullptr, pvPoint);
}

void CHenMgr::Update() {
    if (IsArena()) {
        return;
    }
    const float fFrameTime = g_Engine.GetFrameTime();
    m_fReplaceTimer += fFrameTime;
    if (m_fReplaceTimer > FLOCK_CHECK_DELAY) {
        CheckReplace();
    }
    m_fCluckTimer -= fFrameTime;
    for (strHen &hen : m_Hens) {
        UpdateHen(&hen);
    }
}

void CHenMgr::CheckReplace() {
    if (!g_Player.m_szStartPath[0]) {
        return;
    }
    // A straight-line distance, not one along the path. On a straight, level road a flock just put
    // down is already 60 away, which meets this test; the two-second delay in Update keeps it from
    // being moved every frame.
    if (plat::Distance(g_Player.m_vPosition, m_vAnchor) >= FLOCK_AHEAD) {
        Replace();
    }
}

void CHenMgr::Replace() {
    double dDistance = g_Player.m_dPathProgress + FLOCK_AHEAD;
    // Treats the path as a loop: on one 500 long, progress 470 gives 530, which becomes 30.
    if (dDistance > g_Player.m_dPathLength) {
        dDistance -= g_Player.m_dPathLength;
    }
    m_fReplaceTimer = 0.0f;
    g_BezierMgr.GetPointAtDistance(g_Player.m_szStartPath, dDistance, &m_vAnchor, nullptr);
    DropToGround(&m_vAnchor);

    for (strHen &hen : m_Hens) {
        const DV vOffset = RandomFlatDirection() * (RandomFloat(SPREAD_RANGE) + SPREAD_MIN);
        // The extra unit of height lets the downward probe start above ground that is a little
        // higher here than at the anchor.
        hen.vPosition = m_vAnchor + vOffset + DV(0.0f, 1.0f, 0.0f);
        DropToGround(&hen.vPosition);
        hen.vDirection = RandomFlatDirection();
        hen.Orientation.InitFromForward(&hen.vDirection);
        g_Engine.SetObjectPositionAndOrientation(hen.hObject, &hen.vPosition, &hen.Orientation,
                                                 false);
        // bFleeing is left as it was; UpdateHen runs later in the same frame, and its CheckScare
        // clears the flag if the hen is now more than 7 from the player.
        SetIdleAnimation(&hen, IDLE_BLEND);
    }
}

void CHenMgr::SetIdleAnimation(strHen *pHen, float fBlendTime) {
    // The result, 0 or 1, is both a state (scratching or pecking) and an index into
    // IDLE_ANIMATIONS, so the two orders have to agree.
    pHen->iState = plat::Random() & 1;
    g_Engine.SetAnimation(pHen->hObject, IDLE_ANIMATIONS[pHen->iState], false, fBlendTime);
}

void CHenMgr::CheckScare(strHen *pHen) const {
    const float fDistance = plat::Distance(g_Player.m_vPosition, pHen->vPosition);
    // Between 6 and 7 neither branch runs and the state holds: at 6.5 a running hen keeps running,
    // away from the last point seen within 6, and a calm one stays calm. Without the gap a hen
    // near the limit would keep switching animations.
    if (fDistance < HEN_SCARE_DISTANCE) {
        pHen->vFleeFrom = g_Player.m_vPosition;
        pHen->fScareDistance = fDistance;
        pHen->bFleeing = true;
    } else if (fDistance > HEN_CALM_DISTANCE) {
        pHen->bFleeing = false;
    }
}

void CHenMgr::UpdateHen(strHen *pHen) {
    if (!pHen->hObject) {
        return;
    }
    const float fFrameTime = g_Engine.GetFrameTime();
    // Saved before CheckScare changes it; the old and new values together show the frame in which
    // a hen starts or stops.
    const bool bWasFleeing = pHen->bFleeing;
    CheckScare(pHen);
    pHen->fFeatherTimer += fFrameTime;

    if (!pHen->bFleeing) {
        // A hen that has stopped running stays where it stopped until the flock moves.
        if (bWasFleeing || g_Engine.IsAnimationFinished(pHen->hObject)) {
            SetIdleAnimation(pHen, IDLE_BLEND);
        }
        return;
    }
    // Runs once for each scare, so the profile counts scares, not frames; one hen frightened twice
    // counts as two.
    if (!bWasFleeing) {
        g_Engine.SetAnimation(pHen->hObject, RUN_ANIMATION, true, IDLE_BLEND);
        g_ProfileMgr.GetCurrentProfile().m_dwHens++;
        pHen->iState = HEN_RUNNING;
    }
    // The timer also runs while the hen is calm, so after a rest longer than 0.2 seconds the first
    // feather comes at once.
    if (pHen->fFeatherTimer > FEATHER_INTERVAL) {
        const DV vFeather = pHen->vPosition + DV(0.0f, FEATHER_HEIGHT, 0.0f);
        g_FXMgr.SpawnByName(FEATHER_EFFECT, &vFeather, nullptr);
        pHen->fFeatherTimer = 0.0f;
    }
    const DV vAway = pHen->vPosition - pHen->vFleeFrom;
    const float fLength = plat::Length(vAway);
    // A player exactly on the hen gives a zero vector; dividing by 1 keeps it zero and avoids a
    // division by zero.
    pHen->vDirection = vAway / (fLength > 0.0f ? fLength : 1.0f);
    pHen->vPosition += pHen->vDirection * (fFrameTime * HEN_RUN_SPEED);
    pHen->vPosition.y += 1.0f;
    DropToGround(&pHen->vPosition);
    pHen->Orientation.InitFromForward(&pHen->vDirection);
    g_Engine.SetObjectPositionAndOrientation(pHen->hObject, &pHen->vPosition, &pHen->Orientation,
                                             false);
    // The hen that finds the timer run out clucks and sets it to between 0.3 and 0.8 seconds for
    // the whole flock, so hens running together don't all sound at once.
    if (m_fCluckTimer < 0.0f) {
        g_SoundMgr.PlayOneShot3D(CLUCK_SOUND, &pHen->vPosition, CLUCK_RANGE);
        m_fCluckTimer = RandomFloat(CLUCK_RANGE_TIME) + CLUCK_MIN;
    }
}
