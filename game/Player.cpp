/*
 * Runs the player's tractor through a race, from its start place to its removal. Load creates two
 * objects of one model: a body, on which the physics truck is built, and a vehicle, which is shown
 * and follows it. Update advances one frame in a fixed order: timers and power-ups, controls,
 * engine, physics step, pose, then the progress, checks, camera and sound that read the new pose.
 * PlaceAtStart and Respawn move both objects together through PlaceTractor. OnHitObject and
 * OnCarHit take in the knocks, which pay money or cost time on a buddy run.
 */
#include "game/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "audio/MusicPlaylist.h"
#include "audio/SoundMgr.h"
#include "game/ItemMgr.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Panel.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/SkidMarks.h"
#include "game/TrackList.h"
#include "physics/IntersectSegment.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/Renderer.h"
#include "shell/CommandMgr.h"
#include "shell/Commands.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/JoystickMgr.h"
#include "shell/Mouse.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/HitFilters.h"
#include "world/Object.h"

CPlayer g_Player;

namespace {

constexpr uint32_t BODY_FLAGS = 0x80;
constexpr uint32_t BODY_FLAGS2 = 0x10100000;
constexpr uint32_t VEHICLE_FLAGS = 0x1000081;
constexpr uint32_t PLAYER_KIND = 0x4000;
constexpr float STEERING_RATE = 1.0995574f;
// How far below a path point the ground is looked for. The start allows a much deeper drop than a
// return to the start.
constexpr float START_PROBE_DEPTH = 264.0f;
constexpr float RESPAWN_PROBE_DEPTH = 64.0f;
constexpr float PROBE_COARSE_DISTANCE = 5000.0f;
constexpr float HEIGHT_FOLLOW_RATE = 8.4f;
constexpr uint32_t FRAME_DRIVE = 150;
// Frames are counted by g_MainGame.m_dwFrame. Physics runs for the five frames 210 to 214, then
// stands still until the race may move.
constexpr uint32_t FRAME_SETTLE_FIRST = 210, FRAME_SETTLE_LAST = 214, FRAME_RACE_PHYSICS = 220;
constexpr float SMOOTHING_RATE = 25.132741f;
constexpr float UPRIGHT_LIMIT = 0.6f; // the up axis's height at which the tractor lies over

constexpr float ROOF_FROM = 2.0f, ROOF_TO = 18.0f;
constexpr float BLOCKER_REACH = 100.0f;

constexpr float CONTROLLER_DEAD_ZONE = 0.02f;
constexpr float CONTROLLER_THROTTLE_ZONE = 0.1f;
constexpr float ROCKET_WOBBLE_RATE = 5.0f, ROCKET_WOBBLE = 0.035f;

constexpr float OIL_SPIN_RATE = 5.0f;
constexpr float OIL_SPIN_TIME_COST = 10.0f / 6.2831855f; // seconds of a buddy run per radian
constexpr float ROCKET_FX_PERIOD = 0.03f, ROCKET_FX_SPEED = 4.0f;
constexpr float BOTTLE_FX_PERIOD = 0.2f, BOTTLE_FX_DISTANCE = 16.0f;
constexpr float BEANS_FX_PERIOD = 0.1f;

constexpr float OBJECT_KNOCK_RANGE = 80.0f, CAR_KNOCK_RANGE = 800.0f;
constexpr float KNOCK_SOUND_GAP = 0.2f;
constexpr int KNOCK_MONEY = 10;
constexpr float BUDDY_OBJECT_KNOCK_COST = 10.0f;
constexpr float BUDDY_CAR_KNOCK_COST[] = {30.0f, 40.0f, 50.0f}; // by difficulty
constexpr float TIME_FLASH = 2.0f;
constexpr float STATION_SPEED = 400.0f;
constexpr const char *ROADSIDE_TEXTURE = "fizyka_pobocze.tga";

// A texture missing from the disk would end the program; a race does without this one.
TextureID FindRoadsideTexture() {
    if (!g_Renderer.IsTextureOnDisk(ROADSIDE_TEXTURE)) {
        g_Console.Print2("No roadside texture ", ROADSIDE_TEXTURE);
        return NO_TEXTURE;
    }
    return g_Renderer.GetTextureID(ROADSIDE_TEXTURE);
}

// The body and the shown vehicle stand in the same place, so a ray from the tractor has to pass
// over both; the query names one and the other is tested here.
bool NotThePlayer(HOBJECT hCandidate, HOBJECT hUser) {
    return hCandidate != hUser && hCandidate != g_Player.m_hVehicle;
}

// The ground straight below vFrom, or false with vFrom kept.
bool ProbeGround(const DV &vFrom, float fDepth, HOBJECT hIgnore, DV *pvGround) {
    // The ray goes down only, so ground above vFrom is not found. vFrom and pvGround may be the
    // same vector, as in Respawn: it is written only after the query is done.
    const DV vTo = vFrom - DV(0.0f, fDepth, 0.0f);
    const strSegmentQuery query{&vFrom, &vTo, NotThePlayer,          hIgnore,
                                0,      1,    PROBE_COARSE_DISTANCE, 0};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit)) {
        *pvGround = vFrom;
        return false;
    }
    *pvGround = hit.vPoint;
    return true;
}

// The model's forward is its side axis: it faces along the path turned by pi/2 about the vertical.
EOrientation FacingAlong(const DV &vDirection) {
    // Slopes are dropped, so the tractor is placed level. A direction straight up or down leaves
    // nothing to normalise, and +z stands in for it.
    DV vFlat(vDirection.x, 0.0f, vDirection.z);
    const float fLength = plat::Length(vFlat);
    vFlat = fLength > 0.0f ? vFlat / fLength : plat::AXIS_Z;
    EOrientation orientation;
    orientation.InitFromForward(&vFlat);
    const DV vUp = plat::AXIS_Y;
    orientation.RotateAxis(&vUp, std::numbers::pi_v<float> / 2.0f);
    return orientation;
}

DV NormalizedOrSelf(const DV &v) {
    // A zero vector is divided by 1 and stays zero, where dividing by its length would give NaN.
    const float fLength = plat::Length(v);
    return v / (fLength > 0.0f ? fLength : 1.0f);
}

// The angle of the horizontal direction from +x, negative toward -z.
double HeadingOf(const DV &vDirection) {
    const DV vFlat = NormalizedOrSelf(DV(vDirection.x, 0.0f, vDirection.z));
    // The acos alone covers 0 to pi, so the sign of z picks the side: (0, 0, 1) gives pi/2 and (0,
    // 0, -1) gives -pi/2. Without the clamp a rounding error just over 1 would yield NaN.
    const double dHeading = std::acos(std::clamp(static_cast<double>(vFlat.x), -1.0, 1.0));
    return vFlat.z < 0.0f ? -dHeading : dHeading;
}

strTractorTuning CurrentTuning() {
    // With no current tractor the defaults of strTractorTuning are returned. The limits hold
    // whatever the profile contains: an engine level of 7 becomes 2, a model of -1 becomes 0.
    strTractorTuning tuning;
    if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor()) {
        tuning.fDriveFactor = pTractor->m_fDriveFactor;
        tuning.iEngineLevel = static_cast<int>(std::min(pTractor->m_dwEngineLevel, 2u));
        tuning.iBrakeLevel = static_cast<int>(std::min(pTractor->m_dwBrakeLevel, 1u));
        tuning.iModel = std::clamp(pTractor->m_iModel, 0, 4);
        tuning.fBoostTorque = pTractor->m_fBoostTorque;
    }
    return tuning;
}

bool OnBuddyRun() {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    return pTrack && pTrack->bBuddy;
}

// Counts down to 0 and says whether a period went by: the timer starts again from 0.
bool PeriodPassed(float *pfTimer, float fPeriod, float fFrameTime) {
    *pfTimer += fFrameTime;
    // The timer gathers frame times upward, and what goes beyond the period is dropped at the
    // restart. So there is at most one pass a call: a 0.1 s frame with a 0.03 s period gives one,
    // not three.
    if (*pfTimer < fPeriod) {
        return false;
    }
    *pfTimer = 0.0f;
    return true;
}

void SpawnAtSocket(HOBJECT hObject, const char *szSocket, const char *szEffect, const DV &vBack) {
    DV vSocket;
    // A model without the named socket simply shows no effect.
    if (!IsLive(hObject) || !g_Engine.GetSocketDV(hObject, szSocket, &vSocket, nullptr)) {
        return;
    }
    g_FXMgr.SpawnByName(szEffect, &vSocket, nullptr);
    // A non-zero vBack adds two more puffs, 0.1 and 0.2 of it behind the socket, which draws a
    // short tail. Callers pass the forward direction, since it is subtracted here.
    if (vBack != DV()) {
        for (const float fBehind : {0.1f, 0.2f}) {
            const DV vAt = vSocket - vBack * fBehind;
            g_FXMgr.SpawnByName(szEffect, &vAt, nullptr);
        }
    }
}

// True once on the frame the command goes down.
bool Pressed(int iCommand, bool *pbLatch) {
    // The latch holds the key's state at the last call, so each command needs its own. It is
    // brought up to date on each call, and a held key therefore counts once until it is let go.
    const bool bDown = g_CommandMgr.IsCommandDown(iCommand);
    const bool bPressed = bDown && !*pbLatch;
    *pbLatch = bDown;
    return bPressed;
}

} // namespace

// Clears the state of the last race but leaves the tractor's two objects and the truck alone;
// those are let go by Release.
void CPlayer::Reset() {
    m_fSpeed = 0.0f;
    m_fBarrel = 0.0f;
    m_fThrottle = m_fBrake = 0.0f;
    m_fSteeringInput = m_fSteering = 0.0f;
    m_bBoost = false;
    m_fRespawnCooldown = 0.0f;
    m_fTimeSinceStart = m_fTimeSinceKnock = 0.0f;
    m_fRaceClock = 0.0f;
    m_iCountdown = NO_COUNTDOWN;
    m_bCountdownStarted = false;
    m_bRacing = false;
    m_bRaceOver = false;
    // Only the handles are dropped here; PlaceAtStart looks the markers up again for the track it
    // is given.
    m_hFinishMarker = m_hBlocker = nullptr;
    m_szStartPath[0] = '\0';
    m_szResult[3][0] = '\0';
    m_fRocket = m_fBeansTime = m_fBottle = m_fSecondBoost = m_fOilSpin = 0.0f;
    m_fRocketFX = m_fBottleFX = m_fBeansFX = m_fWobblePhase = 0.0f;
    m_fHitSoundTimer = m_fGestureTimer = 0.0f;
    m_fCountdownTimer = 0.0f;
    m_bKnockedSomething = false;
    // Depends on the kind of race, so it is asked for at each reset and not kept as a constant.
    m_fTimeLeft = GetStartingTimeLeft();
    m_RoadsideTexture = FindRoadsideTexture();
    // Script variables outlive a race. A "koniec" left set would make Update finish the new race
    // in its first driven frame.
    g_GameAI.UnsetVariable("hurra", nullptr);
    g_GameAI.UnsetVariable("koniec", nullptr);
    m_Engine.Reset();
    m_Camera.Reset();
    g_RaceCarMgr.Release();
    g_RaceCarMgr.Reset();
    g_SkidMarks.InitWorld();
}

void CPlayer::Load() {
    g_PhysXEngineMgr.AddWorldObjects();
    // The tractor is fetched after the reload, so that the pointer does not come from the
    // profile's earlier contents.
    g_ProfileMgr.ReloadCurrent();
    m_bBoost = false;
    const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    if (!pTractor || !pTractor->m_szModel[0]) {
        g_Console.Print("ERROR in CPlayer::Load(): no tractor to drive");
        return;
    }
    const DV vZero{};
    const EOrientation identity;
    // The body and the vehicle differ in their flags only. Both start at the origin and are moved
    // by PlaceAtStart.
    m_hBody = g_Engine.CreateObject(OT_MESH, pTractor->m_szModel, BODY_FLAGS, BODY_FLAGS2, &vZero,
                                    &identity);
    m_hVehicle =
        g_Engine.CreateObject(OT_MESH, pTractor->m_szModel, VEHICLE_FLAGS, 0, &vZero, &identity);
    if (!m_hBody || !m_hVehicle) {
        g_Console.Print2("ERROR in CPlayer::Load(): cannot load the tractor ", pTractor->m_szModel);
        // One of the two objects may exist already; Release deletes whichever is live and clears
        // both handles.
        Release();
        return;
    }
    // Before the truck is built: its wheels take the colour of the object named "PlayerTruck".
    m_hVehicle->m_vPaintColor = pTractor->m_vColor;
    g_Menu.SetSkin(m_hVehicle, pTractor->m_iPaint);
    g_Engine.SetObjectKind(m_hVehicle, PLAYER_KIND, ~0u);
    std::snprintf(m_hVehicle->m_pParams->m_szName, sizeof(m_hVehicle->m_pParams->m_szName), "%s",
                  "PlayerTruck");
    // Comes before AddTruck, so the body already stands at the start when the truck is built on
    // it. If no start is found the tractor stays at the origin and loading goes on.
    PlaceAtStart();
    m_pTruck = g_PhysXEngineMgr.AddTruck(m_hBody);
    // A missing truck is reported but does not stop the load: the tractor then stands there
    // without physics, and m_pTruck stays null for the rest of the race.
    if (!m_pTruck) {
        g_Console.Print2("ERROR in CPlayer::Load(): the tractor has no wheels: ",
                         pTractor->m_szModel);
    } else {
        g_PhysXEngineMgr.SetTruckTuning(m_pTruck, pTractor->m_iChassisLevel,
                                        pTractor->m_iChassisLevel);
    }
    CreateFarmerAndDetails(*pTractor);
    m_Engine.Reset();
    m_Camera.m_bReverse = false;
    FillCameraTrail();
}

void CPlayer::FillCameraTrail() {
    // Overwrites the whole trail with the present position, so that the camera does not follow
    // points from before the tractor was placed.
    for (int i = 0; i < CAMERA_TRAIL_LENGTH; i++) {
        m_Camera.m_Trail.Push(m_vPosition, 0.1f);
    }
}

// Finds the start node and its place along the start path, puts the tractor on the ground there
// and prepares what depends on the track: camera, items and map. False means no track, node or
// path was found and the tractor was not moved.
bool CPlayer::PlaceAtStart() {
    g_Console.Print("Respawn");
    const strTrack *pTrack = g_TrackList.GetCurrent();
    if (!pTrack) {
        g_Console.Print("ERROR in CPlayer::PlaceAtStart(): no track is chosen");
        return false;
    }
    CopyCut(m_szStartPath, pTrack->szStartPath);
    CopyCut(m_szStartNode, pTrack->szStartNode);
    const strBezierNode *pNode = g_BezierMgr.FindNode(m_szStartNode);
    if (!pNode) {
        g_Console.Print2("Failed to find node ", m_szStartNode);
    }
    m_hFinishMarker = g_Engine.FindObject(pTrack->szFinishMarker, true);
    // A lap race or an arena names no finish: it ends otherwise, and nothing is missing.
    if (!m_hFinishMarker && pTrack->szFinishMarker[0]) {
        g_Console.Printf("Failed to find end marker \"%s\"", pTrack->szFinishMarker);
    }
    // The markers are looked up before the node is tested, so they are set even when this method
    // then gives up.
    m_hBlocker = g_Engine.FindObject("Blokada0", true);
    if (!m_hBlocker) {
        g_Console.Print("Failed to find blokada marker \"Blokada0\"");
    }
    if (!pNode || !g_BezierMgr.FindNode(m_szStartPath)) {
        return false;
    }

    DV vNearest{};
    double dAlong = 0.0;
    // The node gives a point in space while progress is measured along the path, so the node is
    // turned into a distance first. The tractor then starts on the path itself, even if the node
    // lies beside it.
    g_BezierMgr.FindNearestPoint(m_szStartPath, &pNode->pos, &vNearest, &dAlong);
    m_dPathProgress = m_dStartProgress = dAlong;
    DV vPoint = pNode->pos;
    DV vDirection = plat::AXIS_Z;
    g_BezierMgr.GetPointAtDistance(m_szStartPath, dAlong, &vPoint, &vDirection);
    DV vGround;
    // A miss is only reported: vGround then holds the path point, and the tractor starts there.
    if (!ProbeGround(vPoint, START_PROBE_DEPTH, m_hBody, &vGround)) {
        g_Console.Print("Respawn gracza w miejscu BEZ fizyki drogi!");
    }
    const EOrientation orientation = FacingAlong(vDirection);
    PlaceTractor(vGround, orientation);
    m_SmoothedOrientation = orientation;
    m_Camera.m_vTarget = vGround + DV(0.0f, 2.0f, 0.0f);
    // The first view is from 2 units to the side, 4 along z and 2 above the ground, measured along
    // the world's axes and not the tractor's.
    m_Camera.m_vPosition = m_Camera.m_vTarget + DV(2.0f, 0.0f, 4.0f);
    g_Mouse.m_State.dYaw = HeadingOf(vDirection); // where the fly camera first looks
    m_dPathLength = g_BezierMgr.GetPathLength(m_szStartPath);
    if (!pTrack->bArena) {
        g_ItemMgr.PlaceItems();
    }
    // Needs the start path chosen above, so it comes near the end.
    g_Panel.BuildTrackMap();
    FillCameraTrail();
    g_Console.Print("Respawn exit");
    return true;
}

void CPlayer::PlaceTractor(const DV &vPosition, const EOrientation &orientation) {
    for (const HOBJECT hObject : {m_hBody, m_hVehicle}) {
        if (IsLive(hObject)) {
            g_Engine.SetObjectPositionAndOrientation(hObject, &vPosition, &orientation, false);
        }
    }
    m_BodyOrientation = orientation;
    // All the positions are set at once. With an old m_vPreviousPosition, UpdateSpeed would take
    // the jump for movement, and with an old height UpdatePose would let the tractor glide there
    // at 8.4 units a second.
    m_vBodyPosition = m_vPosition = m_vPreviousPosition = m_vSoundPosition = vPosition;
    m_vVelocity = DV();
    m_fSpeed = 0.0f;
}

// With true the tractor returns to the start of the race; with false the car manager picks the
// spot, beginning from where the tractor is.
void CPlayer::Respawn(bool bBackToStart) {
    DV vPoint = m_vPosition;
    EOrientation orientation;
    if (!bBackToStart) {
        g_RaceCarMgr.FindSpawnPoint(&vPoint, &orientation);
    } else {
        DV vDirection = m_vForward;
        const double dAlong = bBackToStart ? m_dStartProgress : m_dPathProgress;
        g_BezierMgr.GetPointAtDistance(m_szStartPath, dAlong, &vPoint, &vDirection);
        // The probe starts from the path point and writes back into it; when no ground is met the
        // point stays as it was. The 0.1 added next keeps the wheels from starting inside the
        // ground.
        ProbeGround(vPoint, RESPAWN_PROBE_DEPTH, m_hBody, &vPoint);
        vPoint.y += 0.1f;
        orientation = FacingAlong(vDirection);
    }
    // The truck is suspended while its objects are moved and resumed afterwards, so that the
    // simulation does not work on a half-moved tractor.
    g_PhysXEngineMgr.SuspendTruckPhysics(m_pTruck);
    PlaceTractor(vPoint, orientation);
    m_SmoothedOrientation = orientation;
    g_PhysXEngineMgr.ResumeTruckPhysics(m_pTruck, nullptr);
    // Starts the wait during which ReadRaceKeys refuses the reset key. Update counts it down, and
    // a respawn for lying over or for the blocker does not look at it.
    m_fRespawnCooldown = RESPAWN_COOLDOWN;
    m_Engine.Reset();
    m_Engine.m_iTargetGear = GEAR_NEUTRAL;
}

void CPlayer::Release() {
    g_SkidMarks.Release();
    // The truck goes before the body it is built on.
    g_PhysXEngineMgr.RemoveTruck(m_pTruck);
    m_pTruck = nullptr;
    for (HOBJECT *phObject : {&m_hBody, &m_hVehicle}) {
        // The engine may have deleted an object already; only live ones are deleted, and the
        // handle is cleared either way, so a second Release does no harm.
        if (IsLive(*phObject)) {
            g_Engine.DeleteObject(*phObject);
        }
        *phObject = nullptr;
    }
    ReleaseFarmerAndDetails();
    g_RaceCarMgr.Release();
    m_ResultPicture.Release();
    m_bRacing = false;
    m_bRaceOver = false;
    g_GameAI.UnsetVariable("koniec", nullptr);
    // A null name is the call that stops a sound: it ends the engine loop and empties its slot.
    PlaySound(nullptr, &m_pEngineLoop, false, false);
}

void CPlayer::Update() {
    const float fFrameTime = g_Engine.GetFrameTime();
    m_fTimeSinceStart += fFrameTime;
    m_fTimeSinceKnock += fFrameTime;
    m_fGestureTimer += fFrameTime;
    m_fHitSoundTimer += fFrameTime;
    // Runs on below 0, which ReadRaceKeys relies on: it allows a reset only when the value is less
    // than 0.
    m_fRespawnCooldown -= fFrameTime;
    // Opening the pause menu ends the frame here, before the clock, the power-ups and the physics
    // have moved.
    if (g_CommandMgr.IsCommandDown(COMMAND_MENU) && !g_Menu.m_bActive) {
        g_Menu.Open(MENU_SCREEN_PAUSE, false);
        return;
    }
    if (g_MainGame.m_dwFrame <= FRAME_DRIVE) {
        return;
    }
    if (m_iCountdown >= 0) {
        UpdateCountdown();
    }
    UpdateRaceClock(fFrameTime);
    UpdatePowerUps(fFrameTime);
    if (IsLive(m_hVehicle)) {
        g_Engine.SetObjectFlags(m_hVehicle, FLAG_VISIBLE, FLAG_VISIBLE);
    }
    if (!m_bRaceOver) {
        if (g_Config.mucha) {
            UpdateFlyCamera();
        } else if (g_MainGame.m_bStarted && !ReadControls(fFrameTime)) {
            return; // the station's menu took over
        }
        UpdateGearShift(fFrameTime);
        UpdateEngine(fFrameTime);
        UpdateDrive(fFrameTime);
        UpdatePathProgress();
        // An up axis 0.6 high means a lean of about 53 degrees; from there on the tractor is put
        // back by itself. The test follows UpdateDrive so that it sees this frame's pose.
        if (m_pTruck && m_vUp.y <= UPRIGHT_LIMIT) {
            Respawn(false);
        }
        UpdateExhaustAndWheels();
        UpdateFarmer();
        UpdateRoofCheck();
        CheckFinishMarker();
        CheckBlocker();
        // The field of view is set before UpdateCamera places the camera, and also applies while
        // the fly camera is in use.
        m_Camera.UpdateFieldOfView(m_iCountdown >= 0, m_Options.iCameraMode, m_fSpeed, m_bBoost,
                                   g_Camera.GetFOV(), fFrameTime);
        g_Camera.SetCurrentFOV(m_Camera.m_fFOV);
        UpdateSteeringWheel();
        if (!g_Config.mucha) {
            UpdateCamera(fFrameTime);
        }
        g_RaceCarMgr.Update();
        UpdateEngineSound();
        g_SkidMarks.Update();
    }
    // The level scripts set "koniec" to end the race. Testing m_bRaceOver keeps a variable that
    // stays set from finishing a race already over.
    if (g_GameAI.IsVariableSet("koniec") && !m_bRaceOver) {
        FinishRace();
    }
    // The level scripts set it again every frame the player stays at a station.
    m_bNearStation = g_GameAI.IsVariableSet("stacja") && m_fSpeed < STATION_SPEED;
    g_GameAI.UnsetVariable("stacja", nullptr);
}

void CPlayer::UpdateFlyCamera() {
    // The driving keys fly the camera: the tractor gets no throttle and no brake meanwhile.
    m_fThrottle = m_fBrake = 0.0f;
    // The driving methods still run in this mode, so throttle left from the last frame would go on
    // pushing the tractor.
    m_bInputActive = false;
    // Two opposite keys held together cancel out to 0.
    const auto Axis = [](int iPlus, int iMinus) {
        return (g_CommandMgr.IsCommandDown(iPlus) ? 1.0f : 0.0f) -
               (g_CommandMgr.IsCommandDown(iMinus) ? 1.0f : 0.0f);
    };
    const strMouseState &mouse = g_Mouse.m_State;
    m_Camera.Fly(g_Camera.GetPosition(), static_cast<float>(mouse.dYaw),
                 static_cast<float>(mouse.dPitch), Axis(COMMAND_FORWARD, COMMAND_BACK),
                 Axis(COMMAND_RIGHT, COMMAND_LEFT), g_Config.MuchaSpeed, g_Engine.GetFrameTime());
    g_Camera.SetPosition(&m_Camera.m_vPosition);
    g_Camera.SetOrientation(&m_Camera.m_Orientation);
}

// Returns false only when the station's menu was opened, which makes Update drop the rest of the
// frame. Without a live vehicle it returns true with throttle and brake at 0.
bool CPlayer::ReadControls(float fFrameTime) {
    m_fThrottle = m_fBrake = 0.0f;
    m_bInputActive = false;
    if (!IsLive(m_hVehicle)) {
        return true;
    }
    if (g_JoystickMgr.GetSelectedController() != NO_CONTROLLER) {
        ReadController();
    } else {
        ReadKeyboard(fFrameTime);
    }
    // A rocket shakes the steering by a sine of at most 0.035 a frame. The phase goes back to 0
    // when the rocket ends, so that the next one begins its shake from the same point.
    if (m_fRocket > 0.0f) {
        m_fWobblePhase += fFrameTime * ROCKET_WOBBLE_RATE;
        m_fSteeringInput += std::sin(m_fWobblePhase) * ROCKET_WOBBLE;
    } else {
        m_fWobblePhase = 0.0f;
    }
    ReadKeyPresses();
    if (m_bNearStation && g_CommandMgr.IsCommandDown(COMMAND_ENTER) && !g_Menu.m_bActive) {
        g_Menu.Open(MENU_SCREEN_MAIN, true);
        g_Menu.SetTrackInfo(-1); // no race's information, nor its loading caption, is left over
        if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor()) {
            g_Menu.m_iShownTractor = pTractor->m_iModel;
        }
        return false;
    }
    ReadRaceKeys();
    return true;
}

void CPlayer::ReadController() {
    float fSteering = g_JoystickMgr.GetSteering();
    if (m_fBottle > 0.0f) {
        fSteering = -fSteering;
    }
    // The exponent runs from 1 at a linearity of 1, a straight response, to 2 at 0. Half
    // deflection then gives 0.5 or 0.25 of MAX_STEERING_INPUT, which leaves finer control near the
    // centre.
    const float fCurve = 2.0f - m_Options.fSteeringLinearity;
    // pow works on the absolute value, as a negative base with a broken exponent gives NaN;
    // copysign puts the side back.
    const float fInput =
        std::copysign(std::pow(std::fabs(fSteering), fCurve), fSteering) * MAX_STEERING_INPUT;
    m_fSteeringInput = std::fabs(fInput) <= CONTROLLER_DEAD_ZONE ? 0.0f : fInput;
    const float fThrottle = -g_JoystickMgr.GetThrottle();
    // Small deflections still reach the throttle or brake below; the zone only decides whether
    // they count as input.
    m_bInputActive = fThrottle > CONTROLLER_THROTTLE_ZONE || fThrottle < -CONTROLLER_THROTTLE_ZONE;
    if (fThrottle < 0.0f) {
        m_fBrake = -fThrottle;
    } else {
        m_fThrottle = fThrottle;
    }
}

void CPlayer::ReadKeyboard(float fFrameTime) {
    // Before the race runs the keys give no throttle or brake, yet steering still works below.
    if (m_bRacing && !g_Config.mucha) {
        if (g_CommandMgr.IsCommandDown(COMMAND_FORWARD)) {
            m_fThrottle = 1.0f;
            m_bInputActive = true;
        }
        if (g_CommandMgr.IsCommandDown(COMMAND_BACK)) {
            m_fBrake = 1.0f;
            m_bInputActive = true;
        }
    }
    const bool bLeft = g_CommandMgr.IsCommandDown(COMMAND_LEFT);
    const bool bRight = g_CommandMgr.IsCommandDown(COMMAND_RIGHT);
    // The bottle turns the keys round.
    const float fStep = fFrameTime * STEERING_RATE * 1.2f * (m_fBottle > 0.0f ? -1.0f : 1.0f);
    // Two separate tests, not an else: with both keys held the steps undo each other and the wheel
    // does not return to the centre either.
    if (bLeft) {
        m_fSteeringInput =
            std::clamp(m_fSteeringInput - fStep, -MAX_STEERING_INPUT, MAX_STEERING_INPUT);
    }
    if (bRight) {
        m_fSteeringInput =
            std::clamp(m_fSteeringInput + fStep, -MAX_STEERING_INPUT, MAX_STEERING_INPUT);
    }
    if (!bLeft && !bRight) {
        // Letting go brings the wheel back at 1.1 a second, a little slower than the 1.32 at which
        // the keys turn it.
        MoveTowards(&m_fSteeringInput, 0.0f, fFrameTime * STEERING_RATE);
    }
}

void CPlayer::ReadKeyPresses() {
    if (Pressed(COMMAND_HORN, &m_bHornLatch)) {
        if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
            pTractor && pTractor->m_szHorn[0]) {
            g_SoundMgr.PlayOneShot2D(pTractor->m_szHorn, 1.0f, 0.0f);
        }
    }
    if (Pressed(COMMAND_NEXT_TRACK, &m_bNextTrackLatch)) {
        g_MusicPlaylist.PlayNext();
    }
    if (Pressed(COMMAND_PREVIOUS_TRACK, &m_bPreviousTrackLatch)) {
        g_MusicPlaylist.PlayPrevious();
    }
    if (Pressed(COMMAND_CAMERA, &m_bCameraLatch)) {
        // Steps through the modes 1, 2, 3 and back to 1.
        m_Options.iCameraMode = m_Options.iCameraMode % 3 + 1;
        m_Camera.m_bChanged = true;
        g_CommandMgr.SaveKeys();
    }
}

void CPlayer::ReadRaceKeys() {
    m_Options.bLookBack = g_CommandMgr.IsCommandDown(COMMAND_LOOK_BACK);
    // Pressed stands first so that its latch follows the key even while a reset is refused. A key
    // held through the wait therefore does nothing when it ends; it has to be pressed anew.
    if (Pressed(COMMAND_RESET, &m_bResetLatch) && m_fRespawnCooldown < 0.0f && m_iCountdown < 0) {
        Respawn(false);
    }
    if (Pressed(COMMAND_MINIMAP, &m_bMinimapLatch)) {
        m_Options.bMinimap = !m_Options.bMinimap;
        g_CommandMgr.SaveKeys();
    }
}

void CPlayer::UpdatePowerUps(float fFrameTime) {
    m_bBoost = false;
    // These timers stop at exactly 0, so tests for more than 0 tell whether a power-up is running.
    for (float *pfTimer : {&m_fRocket, &m_fBeansTime, &m_fBottle, &m_fSecondBoost}) {
        *pfTimer = std::max(*pfTimer - fFrameTime, 0.0f);
    }
    m_fOilSpin -= OIL_SPIN_RATE * fFrameTime;
    if (IsLive(m_hBody)) {
        m_hBody->m_bSpinning = m_fOilSpin > 0.0f;
        // The remaining angle itself is shown as the body's spin, so it ends at 0, the true
        // heading. A spin of 6.28 radians lasts about 1.26 s at 5 radians a second.
        m_hBody->m_fSpinAngle = std::max(m_fOilSpin, 0.0f);
    }
    if (m_fOilSpin > 0.0f && OnBuddyRun()) {
        TakeTimeOnBuddyRun(fFrameTime * OIL_SPIN_TIME_COST);
    }
    m_bBoost = m_fRocket > 0.0f || m_fSecondBoost > 0.0f;
    SpawnPowerUpEffects(fFrameTime);
}

void CPlayer::SpawnPowerUpEffects(float fFrameTime) {
    // The timer advances only while there is a boost. The speed is tested last, so a slow tractor
    // still uses up the period and merely shows no flame.
    if (m_bBoost && PeriodPassed(&m_fRocketFX, ROCKET_FX_PERIOD, fFrameTime) &&
        m_fSpeed > ROCKET_FX_SPEED) {
        SpawnAtSocket(m_hVehicle, "rura", "e_rakieta_pocisk", m_vForward);
    }
    if (m_fBottle > 0.0f && PeriodPassed(&m_fBottleFX, BOTTLE_FX_PERIOD, fFrameTime)) {
        // Placed before the camera and not at the tractor, with the camera's pose from the last
        // frame, as the camera is moved later in Update.
        const DV vAt =
            m_Camera.m_vPosition + m_Camera.m_Orientation.m_vForward * BOTTLE_FX_DISTANCE;
        g_FXMgr.SpawnByName("bottle", &vAt, nullptr);
    }
    if (m_fBeansTime > 0.0f && PeriodPassed(&m_fBeansFX, BEANS_FX_PERIOD, fFrameTime)) {
        SpawnAtSocket(m_hVehicle, "kierownica", "piard_emiter", DV());
    }
}

void CPlayer::TakeTimeOnBuddyRun(float fSeconds) {
    m_fTimeLeft -= fSeconds;
    // The panel draws the clock in red while this is above 0. Repeated losses set it to 2 s again
    // and do not add up.
    g_Panel.m_fTimeFlash = TIME_FLASH;
}

void CPlayer::UpdateRoofCheck() {
    // The ray covers the space from 2 to 18 units above the tractor and leaves out its own two
    // objects.
    const DV vFrom = m_vPosition + DV(0.0f, ROOF_FROM, 0.0f);
    const DV vTo = m_vPosition + DV(0.0f, ROOF_TO, 0.0f);
    const strSegmentQuery query{&vFrom, &vTo, NotThePlayer,          m_hBody,
                                0,      1,    PROBE_COARSE_DISTANCE, 0};
    strSegmentHit hit;
    m_bUnderRoof = g_IntersectSegment.Intersect(&query, &hit);
}

void CPlayer::CheckBlocker() {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    if (!IsLive(m_hBlocker) || !IsLive(m_hVehicle) || (pTrack && pTrack->bArena)) {
        return;
    }
    // The cheap distance test spares the contact test in most frames, when the blocker is far
    // away.
    if (plat::Length(m_hBlocker->m_vPosition - m_hVehicle->m_vPosition) > BLOCKER_REACH) {
        return;
    }
    if (g_PhysXEngineMgr.TestContact(m_hVehicle, m_hBlocker, nullptr)) {
        Respawn(true);
    }
}

// Built afresh for UpdateEngine and again for UpdateDrive. The speed and direction in it come from
// the last frame, since UpdateSpeed runs only after the physics step.
strEngineInput CPlayer::GetEngineInput(float fFrameTime) const {
    strEngineInput in;
    in.fThrottle = m_fThrottle;
    in.fBrake = m_fBrake;
    in.fSpeed = m_fSpeed;
    in.fFrameTime = fFrameTime;
    in.bMovingForward = m_bMovingForward;
    in.bBoost = m_bBoost;
    in.bRacing = m_bRacing;
    in.bAutomaticGearbox = m_Options.bAutomaticGearbox;
    return in;
}

void CPlayer::UpdateGearShift(float fFrameTime) {
    m_Engine.UpdateGearShift(fFrameTime);
}

void CPlayer::UpdateEngine(float fFrameTime) {
    m_Engine.UpdateEngine(GetEngineInput(fFrameTime), CurrentTuning());
}

bool CPlayer::ShouldStepPhysics() const {
    const uint32_t dwFrame = g_MainGame.m_dwFrame;
    // These few frames let the truck sink onto its wheels before the race.
    if (dwFrame >= FRAME_SETTLE_FIRST && dwFrame <= FRAME_SETTLE_LAST) {
        return true;
    }
    // m_iCountdown is negative both before and after the countdown; m_bCountdownStarted tells the
    // two apart, so the truck does not roll off early.
    return dwFrame > FRAME_RACE_PHYSICS && m_iCountdown < 0 && m_bCountdownStarted;
}

// Hands steering, drive, push and handbrake to the truck, steps the physics, then reads the body
// back. The pose and the speed are worked out from that new state, so they have to come last.
void CPlayer::UpdateDrive(float fFrameTime) {
    if (g_MainGame.m_dwFrame < FRAME_DRIVE || !IsLive(m_hVehicle)) {
        return;
    }
    // The steering in use only moves toward the input, at a rate that depends on speed, boost and
    // the player's options; the truck and the camera see this value, not the raw input.
    m_fSteering =
        SteerTowards(m_fSteering, m_fSteeringInput, m_fSpeed, m_bBoost, m_Options.fSteeringSpeed,
                     m_Options.fSteeringReturnSpeed, fFrameTime);
    const strDriveCommand cmd = m_Engine.GetDrive(GetEngineInput(fFrameTime), CurrentTuning());
    if (cmd.bDrive) {
        g_PhysXEngineMgr.SetTruckDrive(m_pTruck, cmd.fDrive, m_fSteering);
    }
    if (cmd.bPush) {
        g_PhysXEngineMgr.PushTruck(m_pTruck, cmd.fPush);
    }
    g_PhysXEngineMgr.SetTruckHandbrake(m_pTruck, g_CommandMgr.IsCommandDown(COMMAND_HANDBRAKE));
    if (ShouldStepPhysics()) {
        g_PhysXEngineMgr.Update();
    }
    // Read even when physics did not step, so a tractor just placed gets its pose too.
    if (IsLive(m_hBody)) {
        g_Engine.GetObjectPosition(m_hBody, &m_vBodyPosition);
        g_Engine.GetObjectOrientation(m_hBody, &m_BodyOrientation);
    }
    UpdatePose(fFrameTime);
    UpdateSpeed();
}

void CPlayer::UpdatePose(float fFrameTime) {
    const float fHeight = m_vPosition.y;
    m_vPosition = m_vBodyPosition;
    // The height is put back and then moved toward the body's by at most 8.4 units a second, 0.14
    // in a frame of 1/60 s. Bumps are thus softened while x and z follow at once.
    m_vPosition.y = fHeight;
    MoveTowards(&m_vPosition.y, m_vBodyPosition.y, HEIGHT_FOLLOW_RATE * fFrameTime);
    m_vSoundPosition = m_vPosition;

    EOrientation orientation = m_BodyOrientation;
    // During the countdown the body's own orientation is used, afterwards the truck's.
    if (m_iCountdown < 0 && m_pTruck) {
        g_PhysXEngineMgr.GetTruckOrientation(m_pTruck, &orientation);
    }
    g_Engine.SetObjectPositionAndOrientation(m_hVehicle, &m_vPosition, &orientation, false);

    EOrientation smoothed;
    g_Engine.GetObjectOrientation(m_hBody, &smoothed);
    smoothed.SlerpTo(&m_BodyOrientation.m_Quaternion,
                     std::clamp(fFrameTime * SMOOTHING_RATE, 0.01f, 0.99f));
    const DV vUp = smoothed.m_vUp;
    // Undoes the quarter turn of FacingAlong: after it m_vForward points the way the tractor
    // drives and not along the model's side.
    smoothed.RotateAxis(&vUp, -std::numbers::pi_v<float> / 2.0f);
    m_SmoothedOrientation = smoothed;
    // While the body spins on oil the axes keep the heading it had, so that the chase camera holds
    // its view while the tractor whirls round under it.
    if (IsOilSpinning()) {
        return;
    }
    m_vForward = NormalizedOrSelf(smoothed.m_vForward);
    m_vRight = NormalizedOrSelf(smoothed.m_vRight);
    m_vUp = NormalizedOrSelf(smoothed.m_vUp);
}

bool CPlayer::IsOilSpinning() const {
    return IsLive(m_hBody) && m_hBody->m_bSpinning;
}

void CPlayer::UpdateSpeed() {
    m_fSpeed = g_PhysXEngineMgr.GetTruckSpeed(m_pTruck);
    m_vVelocity = m_vForward * m_fSpeed;
    const DV vMoved = m_vPosition - m_vPreviousPosition;
    // Tiny moves give no usable direction, so the last one is kept. m_vPreviousPosition stays as
    // well, and slow creeping adds up until it passes the limit.
    if (plat::Length(vMoved) > 0.0001f) {
        m_vMoveDirection = plat::Normalize(vMoved);
        m_vMoveVelocity = m_vMoveDirection * m_fSpeed;
        m_vPreviousPosition = m_vPosition;
        // Compares the real movement with the way the tractor faces, so rolling backwards in a
        // forward gear counts as backward.
        m_bMovingForward = plat::Dot(m_vMoveDirection, m_vForward) > 0.0f;
    }
}

void CPlayer::UpdatePathProgress() {
    // Without a path of some length there is no progress to measure.
    if (m_dPathLength < 1.0) {
        return;
    }
    DV vNearest{}, vAtProgress{};
    double dAlong = 0.0;
    g_BezierMgr.FindNearestPoint(m_szStartPath, &m_vPosition, &vNearest, &dAlong);
    g_BezierMgr.GetPointAtDistance(m_szStartPath, m_dPathProgress, &vAtProgress, nullptr);
    // The stored progress changes only if the nearest point is truly closer than the point it
    // stands for; on a tie the old value stays. Driving back along the path lowers it again.
    if (plat::Length(vNearest - m_vPosition) < plat::Length(vAtProgress - m_vPosition)) {
        m_dPathProgress = dAlong;
    }
}

void CPlayer::UpdateCamera(float fFrameTime) {
    strCameraTractor tractor;
    tractor.vPosition = m_vPosition;
    tractor.vForward = m_vForward;
    tractor.vRight = m_vRight;
    tractor.vUp = m_vUp;
    tractor.vSmoothedForward = m_SmoothedOrientation.m_vForward;
    tractor.vSmoothedRight = m_SmoothedOrientation.m_vRight;
    // A fallback for a tractor without wheels to measure; the call below may replace it.
    tractor.vWheelsCentre = m_vPosition;
    g_PhysXEngineMgr.GetTruckWheelsCentre(m_pTruck, &tractor.vWheelsCentre);
    if (IsLive(m_hVehicle)) {
        tractor.vVehiclePosition = m_hVehicle->m_vPosition;
        EOrientation own;
        g_Engine.GetObjectOrientation(m_hVehicle, &own);
        tractor.vVehicleForward = own.m_vForward;
        if (!g_Engine.GetSocketDV(m_hVehicle, "kamera", &tractor.vCockpit, nullptr)) {
            // A model without the "kamera" socket gets a cockpit view from 2 units above its
            // position, along its own up axis.
            tractor.vCockpit = m_vPosition + m_vUp * 2.0f;
        }
    }
    tractor.fSteering = m_fSteering;
    tractor.fSpeed = m_fSpeed;
    tractor.fTruckSpeed = m_pTruck ? g_PhysXEngineMgr.GetTruckSpeed(m_pTruck) : 0.0f;
    tractor.bBoost = m_bBoost;
    tractor.bMovingForward = m_bMovingForward;
    tractor.bOilSpin = IsOilSpinning();
    // The camera circles from loading until the countdown is over.
    const bool bFlyAround = m_iCountdown >= 0 || !m_bCountdownStarted;
    m_Camera.Update(tractor, m_iCountdown, bFlyAround, m_Options.iCameraMode, m_Options.bLookBack,
                    fFrameTime);
    // Here the camera acts back on the truck. This frame's physics step is already done, so the
    // push is felt in a later one.
    if (m_Camera.m_dDriftPush != 0.0) {
        g_PhysXEngineMgr.PushRearWheels(m_pTruck, m_Camera.m_dDriftPush);
    }
    g_Camera.SetPosition(&m_Camera.m_vPosition);
    g_Camera.SetOrientation(&m_Camera.m_Orientation);
}

void CPlayer::UpdateEngineSound() {
    if (m_pEngineLoop) {
        g_SoundMgr.SetSoundPosition(m_pEngineLoop, &m_vSoundPosition);
        g_SoundMgr.SetFrequency(m_pEngineLoop, m_Engine.GetSoundFrequency());
    }
}

// The name and the slot choose among three uses: no name stops and frees the sound in the slot, a
// name alone plays once at the tractor, and both together put a new sound in the slot. A filled
// slot owns its sound and has to be emptied by the first use.
void CPlayer::PlaySound(const char *szName, strSound **ppSlot, bool bLoop, bool bFrequencyControl) {
    if (!szName) {
        if (ppSlot && *ppSlot) {
            g_SoundMgr.StopSound(*ppSlot);
            g_SoundMgr.ReleaseSound(*ppSlot);
            *ppSlot = nullptr;
        }
        return;
    }
    if (!ppSlot) {
        g_SoundMgr.PlayOneShot3D(szName, &m_vSoundPosition, PLAYER_SOUND_RANGE);
        return;
    }
    // The sound held so far is released first; overwriting the pointer would lose it.
    if (*ppSlot) {
        g_SoundMgr.ReleaseSound(*ppSlot);
    }
    *ppSlot = g_SoundMgr.CreateSound3DAt(szName, &m_vSoundPosition, PLAYER_SOUND_RANGE, true, bLoop,
                                         bFrequencyControl);
}

void CPlayer::OnDeleteObject(HOBJECT hObject) {
    // Tested before the loop, which clears m_hBody and would hide the match.
    if (hObject == m_hBody) {
        m_pTruck = nullptr; // the physics layer lets go of the tractor built on it
    }
    // Each object handle the player holds belongs in this list. One left out would go on pointing
    // at a deleted object.
    for (HOBJECT *phHeld : {&m_hBody, &m_hVehicle, &m_hFarmer, &m_hBuddy, &m_hHat,
                            &m_hSteeringWheel, &m_hFinishMarker, &m_hBlocker}) {
        if (*phHeld == hObject) {
            *phHeld = nullptr;
        }
    }
}

void CPlayer::PlayKnockSound(const DV &vPoint, float fRange) const {
    char szName[32];
    // The remainder 0 to 4 plus 1 picks one of hit1 to hit5.
    std::snprintf(szName, sizeof(szName), "sounds\\hit%i.wav", plat::Random() % 5 + 1);
    g_SoundMgr.PlayOneShot3D(szName, &vPoint, fRange);
}

void CPlayer::OnHitObject(HOBJECT hObject, const DV *pvPoint) {
    if (!hObject) {
        return;
    }
    // A knock reported without a point is placed at the tractor.
    const DV vPoint = pvPoint ? *pvPoint : m_vPosition;
    CRaceCarMgr::SpawnImpact(&vPoint, false);
    m_bKnockedSomething = true;
    PlayKnockSound(vPoint, OBJECT_KNOCK_RANGE);
    g_Panel.CreateLabel("ico_pkty_010.tga", &vPoint);
    g_ProfileMgr.AddMoney(KNOCK_MONEY);
    // The same 10 are also added to a sum of their own, which tells knock money apart from the
    // rest.
    g_ProfileMgr.GetCurrentProfile().m_fKnockMoney += KNOCK_MONEY;
    m_fTimeSinceKnock = 0.0f;
    if (OnBuddyRun()) {
        TakeTimeOnBuddyRun(BUDDY_OBJECT_KNOCK_COST);
        // Tested right after the 10 s are taken, so a knock with 6 s left loses the race at once.
        if (m_fTimeLeft < 0.0f) {
            LoseRace();
        }
    }
    g_JoystickMgr.StartHitEffect(false);
}

void CPlayer::OnCarHit(bool bHit, const DV *pvPoint) {
    if (!bHit) {
        return;
    }
    if (OnBuddyRun()) {
        // The clamp guards the table of three costs: a difficulty of 1 takes 40 s, and anything
        // above 2 takes 50.
        const int iDifficulty = std::clamp(g_ProfileMgr.GetCurrentProfile().m_iDifficulty, 0, 2);
        TakeTimeOnBuddyRun(BUDDY_CAR_KNOCK_COST[iDifficulty]);
    }
    // The gap limits the sound alone, so that a long scrape does not start one every frame; the
    // time above is taken for each reported hit.
    if (m_fHitSoundTimer > KNOCK_SOUND_GAP) {
        m_fHitSoundTimer = 0.0f;
        PlayKnockSound(pvPoint ? *pvPoint : m_vPosition, CAR_KNOCK_RANGE);
    }
}
