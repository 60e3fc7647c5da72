#include "game/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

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
#include "render/Camera.h"
#include "shell/CommandMgr.h"
#include "shell/Commands.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "shell/Numbers.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/Object.h"

CPlayer g_Player;

namespace {

constexpr uint32_t BODY_FLAGS = 0x80;
constexpr uint32_t BODY_FLAGS2 = 0x10100000;
constexpr uint32_t VEHICLE_FLAGS = 0x1000081;
constexpr uint32_t PLAYER_KIND = 0x4000;
constexpr float STEERING_RATE = 1.0995574f;
constexpr float START_PROBE_DEPTH = 264.0f;
constexpr float RESPAWN_PROBE_DEPTH = 64.0f;
constexpr float PROBE_COARSE_DISTANCE = 5000.0f;
constexpr float HEIGHT_FOLLOW_RATE = 8.4f;
constexpr uint32_t FRAME_DRIVE = 150;
constexpr uint32_t FRAME_SETTLE_FIRST = 210, FRAME_SETTLE_LAST = 214, FRAME_RACE_PHYSICS = 220;
constexpr float SMOOTHING_RATE = 25.132741f;

bool NotThePlayer(HOBJECT hCandidate, HOBJECT hUser) {
    return hCandidate != hUser && hCandidate != g_Player.m_hVehicle;
}

// The ground straight below vFrom, or false with vFrom kept.
bool ProbeGround(const DV &vFrom, float fDepth, HOBJECT hIgnore, DV *pvGround) {
    const DV vTo = vFrom - DV(0.0f, fDepth, 0.0f);
    const strSegmentQuery query{&vFrom, &vTo, NotThePlayer, hIgnore, 0, 1,
                                PROBE_COARSE_DISTANCE, 0};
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
    const float fLength = plat::Length(v);
    return v / (fLength > 0.0f ? fLength : 1.0f);
}

strTractorTuning CurrentTuning() {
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

// True once on the frame the command goes down.
bool Pressed(int iCommand, bool *pbLatch) {
    const bool bDown = g_CommandMgr.IsCommandDown(iCommand);
    const bool bPressed = bDown && !*pbLatch;
    *pbLatch = bDown;
    return bPressed;
}

} // namespace

void CPlayer::Reset() {
    m_fSpeed = 0.0f;
    m_fBarrel = 0.0f;
    m_fRocketTime = m_fBeansTime = m_fBottleTime = m_fSpinAngle = 0.0f;
    m_iWheelsOnGravel = 0;
    // TODO: 300 s on an arena and 720 s on a buddy run.
    m_fTimeLeft = 30.0f;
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
    m_hFinishMarker = m_hBlocker = nullptr;
    m_szStartPath[0] = '\0';
    m_bKnockedSomething = false;
    m_fBeansTime = 0.0f;
    m_Engine.Reset();
    m_Camera.Reset();
    g_RaceCarMgr.Release();
    g_RaceCarMgr.Reset();
    g_SkidMarks.InitWorld();
}

void CPlayer::Load() {
    g_PhysXEngineMgr.AddWorldObjects();
    g_ProfileMgr.ReloadCurrent();
    m_bBoost = false;
    const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    if (!pTractor || !pTractor->m_szModel[0]) {
        g_Console.Print("ERROR in CPlayer::Load(): no tractor to drive");
        return;
    }
    const DV vZero{};
    const EOrientation identity;
    m_hBody = g_Engine.CreateObject(OT_MESH, pTractor->m_szModel, BODY_FLAGS, BODY_FLAGS2, &vZero,
                                    &identity);
    m_hVehicle = g_Engine.CreateObject(OT_MESH, pTractor->m_szModel, VEHICLE_FLAGS, 0, &vZero,
                                       &identity);
    if (!m_hBody || !m_hVehicle) {
        g_Console.Print2("ERROR in CPlayer::Load(): cannot load the tractor ", pTractor->m_szModel);
        Release();
        return;
    }
    g_Engine.SetObjectKind(m_hVehicle, PLAYER_KIND, ~0u);
    std::snprintf(m_hVehicle->m_pParams->m_szName, sizeof(m_hVehicle->m_pParams->m_szName), "%s",
                  "PlayerTruck");
    PlaceAtStart();
    m_pTruck = g_PhysXEngineMgr.AddTruck(m_hBody);
    if (!m_pTruck) {
        g_Console.Print2("ERROR in CPlayer::Load(): the tractor has no wheels: ",
                         pTractor->m_szModel);
    } else {
        g_PhysXEngineMgr.SetTruckTuning(m_pTruck, pTractor->m_iChassisLevel,
                                        pTractor->m_iChassisLevel);
    }
    m_Engine.Reset();
    m_Camera.m_bReverse = false;
    FillCameraTrail();
}

void CPlayer::FillCameraTrail() {
    for (int i = 0; i < CAMERA_TRAIL_LENGTH; i++) {
        m_Camera.m_Trail.Push(m_vPosition, 0.1f);
    }
}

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
    if (!m_hFinishMarker) {
        g_Console.Printf("Failed to find end marker \"%s\"", pTrack->szFinishMarker);
    }
    m_hBlocker = g_Engine.FindObject("Blokada0", true);
    if (!m_hBlocker) {
        g_Console.Print("Failed to find blokada marker \"Blokada0\"");
    }
    if (!pNode || !g_BezierMgr.FindNode(m_szStartPath)) {
        return false;
    }

    DV vNearest{};
    double dAlong = 0.0;
    g_BezierMgr.FindNearestPoint(m_szStartPath, &pNode->pos, &vNearest, &dAlong);
    m_dPathProgress = m_dStartProgress = dAlong;
    DV vPoint = pNode->pos;
    DV vDirection = plat::AXIS_Z;
    g_BezierMgr.GetPointAtDistance(m_szStartPath, dAlong, &vPoint, &vDirection);
    DV vGround;
    if (!ProbeGround(vPoint, START_PROBE_DEPTH, m_hBody, &vGround)) {
        g_Console.Print("Respawn gracza w miejscu BEZ fizyki drogi!");
    }
    const EOrientation orientation = FacingAlong(vDirection);
    PlaceTractor(vGround, orientation);
    m_SmoothedOrientation = orientation;
    m_Camera.m_vTarget = vGround + DV(0.0f, 2.0f, 0.0f);
    m_Camera.m_vPosition = m_Camera.m_vTarget + DV(2.0f, 0.0f, 4.0f);
    m_dPathLength = g_BezierMgr.GetPathLength(m_szStartPath);
    if (!pTrack->bArena) {
        g_ItemMgr.PlaceItems();
    }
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
    m_vBodyPosition = m_vPosition = m_vPreviousPosition = m_vSoundPosition = vPosition;
    m_vVelocity = DV();
    m_fSpeed = 0.0f;
}

void CPlayer::Respawn(bool bBackToStart) {
    // TODO: away from the start, the opponents' manager finds the spawn point; until then the
    // player's progress along the start path stands in for it.
    DV vPoint = m_vPosition;
    DV vDirection = m_vForward;
    const double dAlong = bBackToStart ? m_dStartProgress : m_dPathProgress;
    g_BezierMgr.GetPointAtDistance(m_szStartPath, dAlong, &vPoint, &vDirection);
    ProbeGround(vPoint, RESPAWN_PROBE_DEPTH, m_hBody, &vPoint);
    vPoint.y += 0.1f;
    const EOrientation orientation = FacingAlong(vDirection);
    g_PhysXEngineMgr.SuspendTruckPhysics(m_pTruck);
    PlaceTractor(vPoint, orientation);
    m_SmoothedOrientation = orientation;
    g_PhysXEngineMgr.ResumeTruckPhysics(m_pTruck, nullptr);
    m_fRespawnCooldown = RESPAWN_COOLDOWN;
    m_Engine.Reset();
    m_Engine.m_iTargetGear = GEAR_NEUTRAL;
}

void CPlayer::Release() {
    g_SkidMarks.Release();
    g_PhysXEngineMgr.RemoveTruck(m_pTruck);
    m_pTruck = nullptr;
    for (HOBJECT *phObject : {&m_hBody, &m_hVehicle}) {
        if (IsLive(*phObject)) {
            g_Engine.DeleteObject(*phObject);
        }
        *phObject = nullptr;
    }
    PlaySound(nullptr, &m_pEngineLoop, false, false);
    m_bRacing = false;
    m_bRaceOver = false;
    g_RaceCarMgr.Release();
}

void CPlayer::StartCountdown() {
    // TODO: count 3, 2, 1 with the countdown sounds; until then the race starts at once.
    m_bCountdownStarted = true;
    m_iCountdown = NO_COUNTDOWN;
    m_bRacing = true;
    g_RaceCarMgr.m_bRaceStarted = true;
}

void CPlayer::Update() {
    const float fFrameTime = g_Engine.GetFrameTime();
    m_fTimeSinceStart += fFrameTime;
    m_fTimeSinceKnock += fFrameTime;
    m_fRespawnCooldown -= fFrameTime;
    if (g_CommandMgr.IsCommandDown(COMMAND_MENU) && !g_Menu.m_bActive) {
        g_Menu.Open(13, false);
        return;
    }
    if (g_MainGame.m_dwFrame <= FRAME_DRIVE) {
        return;
    }
    m_fRaceClock = m_bRacing && !m_bRaceOver ? m_fRaceClock + fFrameTime : 0.0f;
    m_bBoost = false;
    if (IsLive(m_hVehicle)) {
        g_Engine.SetObjectFlags(m_hVehicle, FLAG_VISIBLE, FLAG_VISIBLE);
    }
    if (m_bRaceOver) {
        return;
    }
    if (m_bCountdownStarted && !g_Config.mucha) {
        ReadControls(fFrameTime);
    }
    UpdateGearShift(fFrameTime);
    UpdateEngine(fFrameTime);
    UpdateDrive(fFrameTime);
    UpdatePathProgress();
    if (m_pTruck && m_vUp.y <= 0.6f) {
        Respawn(false);
    }
    m_Camera.UpdateFieldOfView(m_iCountdown >= 0, m_Options.iCameraMode, m_fSpeed, m_bBoost,
                               g_Camera.GetFOV(), fFrameTime);
    g_Camera.SetCurrentFOV(m_Camera.m_fFOV);
    if (!g_Config.mucha) {
        UpdateCamera(fFrameTime);
    }
    g_RaceCarMgr.Update();
    UpdateEngineSound();
    g_SkidMarks.Update();
}

void CPlayer::ReadControls(float fFrameTime) {
    m_fThrottle = m_fBrake = 0.0f;
    m_bInputActive = false;
    if (!IsLive(m_hVehicle)) {
        return;
    }
    if (m_bRacing) {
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
    const float fStep = fFrameTime * STEERING_RATE * 1.2f;
    if (bLeft) {
        m_fSteeringInput = std::max(m_fSteeringInput - fStep, -MAX_STEERING_INPUT);
    }
    if (bRight) {
        m_fSteeringInput = std::min(m_fSteeringInput + fStep, MAX_STEERING_INPUT);
    }
    if (!bLeft && !bRight) {
        MoveTowards(&m_fSteeringInput, 0.0f, fFrameTime * STEERING_RATE);
    }
    ReadKeyPresses();
}

void CPlayer::ReadKeyPresses() {
    if (Pressed(COMMAND_HORN, &m_bHornLatch)) {
        if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
            pTractor && pTractor->m_szHorn[0]) {
            g_SoundMgr.PlayOneShot2D(pTractor->m_szHorn, 1.0f, 0.0f);
        }
    }
    if (Pressed(COMMAND_CAMERA, &m_bCameraLatch)) {
        m_Options.iCameraMode = m_Options.iCameraMode % 3 + 1;
        m_Camera.m_bChanged = true;
        g_CommandMgr.SaveKeys();
    }
    m_Options.bLookBack = g_CommandMgr.IsCommandDown(COMMAND_LOOK_BACK);
    if (Pressed(COMMAND_RESET, &m_bResetLatch) && m_fRespawnCooldown < 0.0f &&
        m_iCountdown < 0) {
        Respawn(false);
    }
    if (Pressed(COMMAND_MINIMAP, &m_bMinimapLatch)) {
        m_Options.bMinimap = !m_Options.bMinimap;
        g_CommandMgr.SaveKeys();
    }
}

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
    if (dwFrame >= FRAME_SETTLE_FIRST && dwFrame <= FRAME_SETTLE_LAST) {
        return true;
    }
    return dwFrame > FRAME_RACE_PHYSICS && m_iCountdown < 0 && m_bCountdownStarted;
}

void CPlayer::UpdateDrive(float fFrameTime) {
    if (g_MainGame.m_dwFrame < FRAME_DRIVE || !IsLive(m_hVehicle)) {
        return;
    }
    m_fSteering = SteerTowards(m_fSteering, m_fSteeringInput, m_fSpeed, m_bBoost,
                               m_Options.fSteeringSpeed, m_Options.fSteeringReturnSpeed,
                               fFrameTime);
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
    m_vPosition.y = fHeight;
    MoveTowards(&m_vPosition.y, m_vBodyPosition.y, HEIGHT_FOLLOW_RATE * fFrameTime);
    m_vSoundPosition = m_vPosition;

    EOrientation orientation = m_BodyOrientation;
    if (m_iCountdown < 0 && m_pTruck) {
        g_PhysXEngineMgr.GetTruckOrientation(m_pTruck, &orientation);
    }
    g_Engine.SetObjectPositionAndOrientation(m_hVehicle, &m_vPosition, &orientation, false);

    EOrientation smoothed;
    g_Engine.GetObjectOrientation(m_hBody, &smoothed);
    smoothed.SlerpTo(&m_BodyOrientation.m_Quaternion,
                     std::clamp(fFrameTime * SMOOTHING_RATE, 0.01f, 0.99f));
    const DV vUp = smoothed.m_vUp;
    smoothed.RotateAxis(&vUp, -std::numbers::pi_v<float> / 2.0f);
    m_SmoothedOrientation = smoothed;
    m_vForward = NormalizedOrSelf(smoothed.m_vForward);
    m_vRight = NormalizedOrSelf(smoothed.m_vRight);
    m_vUp = NormalizedOrSelf(smoothed.m_vUp);
}

void CPlayer::UpdateSpeed() {
    m_fSpeed = g_PhysXEngineMgr.GetTruckSpeed(m_pTruck);
    m_vVelocity = m_vForward * m_fSpeed;
    const DV vMoved = m_vPosition - m_vPreviousPosition;
    if (plat::Length(vMoved) > 0.0001f) {
        m_vMoveDirection = plat::Normalize(vMoved);
        m_vMoveVelocity = m_vMoveDirection * m_fSpeed;
        m_vPreviousPosition = m_vPosition;
        m_bMovingForward = plat::Dot(m_vMoveDirection, m_vForward) > 0.0f;
    }
}

void CPlayer::UpdatePathProgress() {
    if (m_dPathLength < 1.0) {
        return;
    }
    DV vNearest{}, vAtProgress{};
    double dAlong = 0.0;
    g_BezierMgr.FindNearestPoint(m_szStartPath, &m_vPosition, &vNearest, &dAlong);
    g_BezierMgr.GetPointAtDistance(m_szStartPath, m_dPathProgress, &vAtProgress, nullptr);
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
    tractor.vWheelsCentre = m_vPosition;
    g_PhysXEngineMgr.GetTruckWheelsCentre(m_pTruck, &tractor.vWheelsCentre);
    if (IsLive(m_hVehicle)) {
        tractor.vVehiclePosition = m_hVehicle->m_vPosition;
        EOrientation own;
        g_Engine.GetObjectOrientation(m_hVehicle, &own);
        tractor.vVehicleForward = own.m_vForward;
        if (!g_Engine.GetSocketDV(m_hVehicle, "kamera", &tractor.vCockpit, nullptr)) {
            tractor.vCockpit = m_vPosition + m_vUp * 2.0f;
        }
    }
    tractor.fSteering = m_fSteering;
    tractor.fSpeed = m_fSpeed;
    tractor.fTruckSpeed = m_pTruck ? g_PhysXEngineMgr.GetTruckSpeed(m_pTruck) : 0.0f;
    tractor.bBoost = m_bBoost;
    tractor.bMovingForward = m_bMovingForward;
    const bool bFlyAround = m_iCountdown >= 0 || !m_bCountdownStarted;
    m_Camera.Update(tractor, m_iCountdown, bFlyAround, m_Options.iCameraMode, m_Options.bLookBack,
                    fFrameTime);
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

void CPlayer::PlaySound(const char *szName, strSound **ppSlot, bool bLoop,
                        bool bFrequencyControl) {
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
    if (*ppSlot) {
        g_SoundMgr.ReleaseSound(*ppSlot);
    }
    *ppSlot = g_SoundMgr.CreateSound3DAt(szName, &m_vSoundPosition, PLAYER_SOUND_RANGE, true,
                                         bLoop, bFrequencyControl);
}

void CPlayer::OnHitObject(HOBJECT hObject, const DV *pvPoint) {
    if (!hObject) {
        return;
    }
    // TODO: the sparks, the knock sound and the controller's hit effect.
    g_Panel.CreateLabel("ico_pkty_010.tga", pvPoint);
    m_fTimeSinceKnock = 0.0f;
    g_ProfileMgr.AddMoney(10);
}

void CPlayer::FinishRace() {
    if (m_bRaceOver) {
        return; // the result is applied once
    }
    // TODO: the places, the prize, the result texts and the profile's save.
    m_bRaceOver = true;
    m_bRacing = false;
    g_Console.Print("Koniec wyscigu");
}

void CPlayer::OnCarHit(bool bHit, const DV *) {
    if (!bHit) {
        return;
    }
    // TODO: the buddy run's time loss, the knock sound and the controller's hit effect.
    m_fTimeSinceKnock = 0.0f;
}

bool CPlayer::IsGravelAt(const DV *pvPoint) const {
    if (!pvPoint) {
        return false;
    }
    const DV vFrom = *pvPoint + DV(0.0f, 1.0f, 0.0f);
    const DV vTo = *pvPoint - DV(0.0f, 1.0f, 0.0f);
    const strSegmentQuery query{&vFrom, &vTo, SegmentFilterRoadSurface, m_hVehicle, 0, 0,
                                PROBE_COARSE_DISTANCE, 0};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit) && hit.hObject &&
           (hit.hObject->m_dwFlags & PX_FLAG_GRIP);
}
