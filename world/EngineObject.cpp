/*
 * Runs the per-frame work of the world's objects and the fading background sound. Update drives it
 * in a fixed order: camera region, ambient sound, objects, lights, camera positioning, visibility,
 * then turning to the camera. The object pass measures each usable object's distances to camera
 * and player, hides far unimportant ones, decides once whether an object needs updating and sends
 * those that do through a list of stages; skinned matrices, ties and timed disappearance follow.
 * Stages share the frame time, the player's present and previous positions and the per-object
 * params. Because an action can end an object's life, later stages ask IsLive again.
 */
#include "world/EngineObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <strings.h>

#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "physics/PhysXEngineMgr.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "render/PVS.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Geometry.h"
#include "shell/Numbers.h"
#include "shell/Profiler.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/BezierMgr.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/GameAI.h"

EEngineObject g_EngineObject;

// An effect pointer alone is not enough: its slot must still be in use, and slot number 0 counts
// as no effect.
bool HasLiveEffect(const strObject &object) {
    return object.m_pFX && object.m_pFX->m_bUsed && object.m_pFX->m_uSlot != 0;
}

namespace {

// Level frames at which the pass changes what it does.
constexpr uint32_t FIRST_FRAME_OF_PLAYER = 202;  // objects wait for the player until it is past
constexpr uint32_t FIRST_FRAME_OF_SOUNDS = 200;  // looping object sounds start from here
constexpr uint32_t FIRST_FRAME_OF_EFFECTS = 150; // bound effects are started from here
constexpr uint32_t PHYSICS_REPORT_FRAME = 350;

// Profiler slots of the passes.
constexpr unsigned PROFILE_CAMERA_REGION = 32;
constexpr unsigned PROFILE_AMBIENT_SOUND = 34;
constexpr unsigned PROFILE_UPDATE_OBJECTS = 36;
constexpr unsigned PROFILE_APPROVED_LIGHTS = 146;
constexpr unsigned PROFILE_CAMERA_POSITIONING = 147;
constexpr unsigned PROFILE_VISIBILITY = 148;
constexpr unsigned PROFILE_TURN_TO_CAMERA = 149;

// Applies only to objects flagged FLAG_NOT_IMPORTANT; others are updated at any distance.
constexpr float FAR_HIDE_DISTANCE = 2400.0f;
constexpr float MAX_USABLE_RANGE = 1.0e6f;
constexpr float ANIMATED_SHADOW_DISTANCE = 1200.0f;
// A floor under the object's own range when looking for a crossing: a range of 50 is still tested
// out to 320, while a range of 1000 is tested out to 1000.
constexpr float MIN_PROXIMITY_RANGE = 320.0f;
constexpr float AMBIENT_FADE_SPEED = 0.5f; // of the volume, per second
constexpr float TIE_JUMP_DISTANCE = 8.0f;  // an unseen tied object moves only when this far off
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

// Knocked over by vehicles
constexpr float KNOCK_PLAYER_RANGE = 80.0f;
constexpr float KNOCK_DISTANCE = 5.0f;
constexpr float KNOCK_SECONDS = 8.0f; // a knocked object stays loose this long once left alone
constexpr float KNOCKED_BOX_MASS = 0.1f;
constexpr float HIT_POINT_RISE = 0.4f;

// Compared with the whole of m_dwKind, so a kind with further bits set does not match, whereas
// KIND_UPDATED is tested as a single bit.
constexpr uint32_t KIND_PHYSICAL = 8;
constexpr uint32_t KIND_UPDATED = 0x1000;
constexpr uint32_t FLAG2_KNOCKED_LOOSE = 0x10000000;
constexpr uint32_t FLAG2_NO_ANIMATED_SHADOW = 0x8000000;
constexpr uint32_t FLAG_NO_LIGHT_PROBE = 0x800;
constexpr float LIGHT_PROBE_MOVE = 128.0f;
constexpr uint32_t FLAG_FROZEN_POSE = 0x8000; // a skinned mesh whose matrices are left alone

// The config holds one stage value, so at most one stage can be switched off at a time.
bool IsStageOn(ObjectStage stage) {
    return g_Config.Disable != stage;
}

bool IsFinite(const DV &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// An object that no distance can be taken to, or whose range no world could hold, is left out of
// the passes, with one line in its life.
bool EEngineObject::HasUsablePlace(strObject &object) {
    // Both range comparisons are false for a NaN, so a range that is not a number is refused
    // without a separate test. Range 0 is accepted.
    if (IsFinite(object.m_vPosition) && object.m_fRange >= 0.0f &&
        object.m_fRange <= MAX_USABLE_RANGE) {
        return true;
    }
    // The bit is kept in the object's own params, so a second bad object still gets its line, and
    // the refusal itself is repeated each frame until the place becomes usable.
    if (!(object.m_pParams->m_byReported & REPORTED_BAD_PLACE)) {
        object.m_pParams->m_byReported |= REPORTED_BAD_PLACE;
        g_Console.Print2(object.m_pParams->m_szName,
                         " - pozycja albo zasieg nie jest liczba, obiekt pominiety");
    }
    return false;
}

namespace {

// Once in the object's life, so that a fault that lasts does not fill the console.
void ReportOnce(strObject &object, uint8_t byFault, const char *szA, const char *szB) {
    if (!(object.m_pParams->m_byReported & byFault)) {
        object.m_pParams->m_byReported |= byFault;
        g_Console.Print2(szA, szB);
    }
}

// The value of one phase: its base plus a random share of its random part.
float DrawValue(const strBlinking::strValue &value) {
    // With a base of 0.5 and a random part of 0.3 the result is 0.5 plus a share of 0.3. A random
    // part of zero or less gives the base alone, without drawing a number.
    return value.fBase + (value.fRandomPart > 0.0f ? RandomFloat(value.fRandomPart) : 0.0f);
}

// The effect glows in step with the light: grey by the intensity's share of the brightest the
// blinking can draw. A blinking that can draw nothing brighter than 0 leaves the colour alone
// rather than dividing by it.
void SetBlinkingGrey(const strBlinking &blinking, float fIntensity, strFX *pFX) {
    // The brightest value is taken over both phases, so the two share one scale. With bases 1.0
    // and 0.2 and random parts 0.5 and 0, it is 1.5; an intensity of 0.75 gives 127.5, cut to 127,
    // and the colour 0x7F7F7F7F.
    const float fBrightest = std::max(blinking.Power[0].fBase + blinking.Power[0].fRandomPart,
                                      blinking.Power[1].fBase + blinking.Power[1].fRandomPart);
    // Written as a negated comparison so that a NaN also leaves here.
    if (!(fBrightest > 0.0f)) {
        return;
    }
    const float fGrey = std::clamp(fIntensity / fBrightest * 255.0f, 0.0f, 255.0f);
    const uint32_t dwGrey = static_cast<uint32_t>(fGrey);
    pFX->m_dwColor = dwGrey << 24 | dwGrey << 16 | dwGrey << 8 | dwGrey;
}

} // namespace

// Only records what is wanted; UpdateAmbientSound does the fading and the change of wave. Asking
// for the wave already playing, in any letter case, changes just the target volume, so the sound
// is not restarted. A null name changes nothing, not even the volume.
void EEngineObject::SetAmbientSound(const char *szWave, float fVolume) {
    if (!szWave) {
        return;
    }
    m_fAmbientTarget = fVolume;
    if (strcasecmp(szWave, m_szAmbientPlaying) != 0) {
        CopyToField("ambient sound", m_szAmbientRequest, szWave);
    }
}

// Puts the pass back to its starting state and takes the camera's present place as the region's
// first one, so the camera must be set up before the call.
void EEngineObject::OnWorldStart() {
    ResetActionState();
    m_iPhysicsStatistic = 0;
    m_fAmbientVolume = 0.0f;
    m_fAmbientTarget = 0.0f;
    // Only forgets the pointer. Stopping and releasing the sound is done by OnWorldEnd, which
    // therefore has to run before the next world starts.
    m_pAmbientSound = nullptr;
    m_szAmbientRequest[0] = '\0';
    m_szAmbientPlaying[0] = '\0';

    EOrientation orientation;
    orientation.SetForwardUp(&g_Camera.GetForward(), &g_Camera.GetUp());
    // The finder of an earlier start is taken out before its pointer is overwritten, or it would
    // stay registered with nothing left to remove it by.
    g_CollisionMgr.RemoveFinder(m_pCameraFinder);
    m_pCameraFinder = g_CollisionMgr.AddProjectorFinder(&g_Camera.GetPosition(), &orientation,
                                                        10000.0f, std::numbers::pi_v<float> * 0.5f);
    m_vRegionPos = g_Camera.GetPosition();
    m_vRegionForward = g_Camera.GetForward();
    m_fRegionFar = 10000.0f;
    m_fRegionFOV = 0.0f;
    m_fRegionTimer = 0.0f;
    m_fRecheckTimer = 0.0f;
    m_dwUpdateCounter = 0;
}

// Sets each pointer to null after giving up what it held, so a second call finds no sound to
// release twice.
void EEngineObject::OnWorldEnd() {
    if (m_pAmbientSound) {
        g_SoundMgr.StopSound(m_pAmbientSound);
        g_SoundMgr.ReleaseSound(m_pAmbientSound);
        m_pAmbientSound = nullptr;
    }
    m_szAmbientPlaying[0] = '\0';
    m_szAmbientRequest[0] = '\0';
    g_CollisionMgr.RemoveFinder(m_pCameraFinder);
    m_pCameraFinder = nullptr;
}

void EEngineObject::Update() {
    if (g_pGame->GetLevelFrame() == PHYSICS_REPORT_FRAME) {
        g_Console.Printf("Obiektow z fizyka: %d", m_iPhysicsStatistic);
    }
    // The counters cover one frame and are cleared before any pass adds to them;
    // m_dwUpdateCounter, by contrast, keeps running for the whole world.
    std::fill(std::begin(m_dwFrameStats), std::end(m_dwFrameStats), 0u);
    ++m_dwUpdateCounter;
    m_iObjectsProcessed = 0;
    // Read once here and used by the passes below, so their timers and fades advance by the same
    // step.
    m_fFrameTime = g_Engine.GetFrameTime();

    // The scope object lives for just the one call of the pass, so its destructor closes the
    // profiler slot before the next pass opens its own.
    const auto timed = [](unsigned uSlot, auto pass) {
        const EProfiler::Scope scope(g_Profiler, uSlot);
        pass();
    };
    timed(PROFILE_CAMERA_REGION, [this] { UpdateCameraRegion(); });
    timed(PROFILE_AMBIENT_SOUND, [this] { UpdateAmbientSound(); });
    timed(PROFILE_UPDATE_OBJECTS, [this] { UpdateObjects(); });
    timed(PROFILE_APPROVED_LIGHTS, [this] { UpdateApprovedLights(); });
    timed(PROFILE_CAMERA_POSITIONING, [this] { UpdateCameraPositioning(); });
    g_PVS.UpdateVisibleSet();
    timed(PROFILE_VISIBILITY, [this] {
        if (g_Config.DrawPhysics) {
            UpdateVisibilityByFlag();
        } else {
            UpdateVisibility();
        }
    });
    timed(PROFILE_TURN_TO_CAMERA, [this] { TurnToCamera(); });
}

// Changes waves by fading out, swapping in silence and fading in. From volume 0.8 at 0.5 a second
// the fade-out takes about 1.6 seconds; the new wave then starts at 0 and climbs to the target
// over later frames.
void EEngineObject::UpdateAmbientSound() {
    const float fStep = AMBIENT_FADE_SPEED * m_fFrameTime;
    if (m_szAmbientRequest[0]) {
        m_fAmbientVolume -= fStep;
        // With nothing audible the volume is already 0, so the first step takes it below zero and
        // the swap happens in that same frame.
        if (m_fAmbientVolume < 0.0f) {
            if (m_pAmbientSound) {
                g_SoundMgr.StopSound(m_pAmbientSound);
                g_SoundMgr.ReleaseSound(m_pAmbientSound);
                m_pAmbientSound = nullptr;
            }
            m_szAmbientPlaying[0] = '\0';
            m_fAmbientVolume = 0.0f;
            // If the file is missing or no sound can be created, the request is still cleared
            // below. The result is silence, with the playing name empty, so a later request for
            // the same wave is tried afresh.
            if (FileExists(m_szAmbientRequest)) {
                m_pAmbientSound = g_SoundMgr.CreateSound(m_szAmbientRequest, false);
            }
            if (m_pAmbientSound) {
                g_SoundMgr.SetSoundVolume(m_pAmbientSound, 0.0f);
                g_SoundMgr.PlaySound(m_pAmbientSound, true);
                CopyCut(m_szAmbientPlaying, m_szAmbientRequest);
            }
            m_szAmbientRequest[0] = '\0';
        }
    } else if (m_fAmbientVolume < m_fAmbientTarget) {
        // The step is clamped to the target in both directions, so the volume settles on it
        // instead of swinging around it.
        m_fAmbientVolume = std::min(m_fAmbientTarget, m_fAmbientVolume + fStep);
    } else {
        m_fAmbientVolume = std::max(m_fAmbientTarget, m_fAmbientVolume - fStep);
    }

    if (m_pAmbientSound) {
        g_SoundMgr.SetSoundVolume(m_pAmbientSound, m_fAmbientVolume);
    } else {
        // Without a sound the volume is held at 0, so that the next wave does not begin by fading
        // out something nobody hears.
        m_fAmbientVolume = 0.0f;
    }
}

void EEngineObject::UpdateObjects() {
    // This switch also stops the matrices, the ties and the disappearing meshes, while
    // UpdateObjectsLoop further down leaves those running and skips only the loop over objects.
    if (!g_Config.UpdateObjects) {
        return;
    }
    if (g_Config.UpdateBezier) {
        g_BezierMgr.UpdateMovers();
    }

    m_bPlayerActive = g_Engine.m_bWorldRunning &&
                      g_pGame->GetLevelFrame() > FIRST_FRAME_OF_PLAYER &&
                      !g_pGame->IsLoadingScreenShown();
    m_vPlayerPos = g_pGame->GetPlayerPosition();
    if (!m_bPlayerActive) {
        m_vPrevPlayerPos = m_vPlayerPos;
    }
    const DV vCameraPos = g_Camera.GetPosition();

    if (g_Config.UpdateObjectsLoop) {
        for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SPRITE_SLOT)) {
            if (object.m_bUsed && !object.m_bSectorHidden && !(object.m_dwFlags & FLAG_NO_UPDATE) &&
                HasUsablePlace(object)) {
                UpdateObject(object, vCameraPos);
            }
        }
    }
    // Stored only after the loop, so the crossing test in RunProximityTrigger sees the player's
    // whole step from the last frame to this one.
    m_vPrevPlayerPos = m_vPlayerPos;

    UpdateSkinMeshMatrices();
    // Ties follow the loop so that a tied object is placed after both it and its target have been
    // through their stages, whichever has the lower slot.
    UpdateTies();
    CountDownDisappearingMeshes();
}

// A mesh set to disappear (a wreck left by a death) goes once its time is up, wherever it stands
// and whether or not the pass updated it; it is deleted at the frame end like any object.
void EEngineObject::CountDownDisappearingMeshes() {
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        EMesh *pMesh = object.m_bUsed ? object.GetMesh() : nullptr;
        // An object already marked for deletion is passed over, so its time is not counted any
        // further.
        if (!pMesh || !pMesh->m_bDisappears || object.m_bDeleteAtFrameEnd) {
            continue;
        }
        pMesh->m_fTimeToDisappear -= m_fFrameTime;
        if (pMesh->m_fTimeToDisappear <= 0.0f) {
            object.m_bDeleteAtFrameEnd = true;
        }
    }
}

// Distances and timers are brought up to date before anything can return, so they advance even for
// far-hidden objects and those with no stages to run. The stages below rely on these distances.
void EEngineObject::UpdateObject(strObject &object, const DV &vCameraPos) {
    strObjectParams &params = *object.m_pParams;
    object.m_fCameraDistance = plat::Distance(vCameraPos, object.m_vPosition);
    object.m_fPlayerDistance = plat::Distance(m_vPlayerPos, object.m_vPosition);
    object.m_fVisTimer -= m_fFrameTime;
    params.m_fTimeSinceAction += m_fFrameTime;
    ++params.m_dwFrames;

    // A far-hidden object skips knocking and all the stages. Its sounds, blinking and action stand
    // still until the camera comes within the distance again.
    if ((object.m_dwFlags & FLAG_NOT_IMPORTANT) && object.m_fCameraDistance > FAR_HIDE_DISTANCE) {
        object.m_bFarHidden = true;
        object.m_bInView = false;
        object.m_bInFront = false;
        return;
    }
    object.m_bFarHidden = false;
    object.m_bInFront = false;

    if (!object.m_bNeedsUpdateKnown) {
        CheckNeedsUpdate(&object);
    }
    // Done outside RunStages because a knockable object must react to vehicles even when nothing
    // else about it calls for updates. It precedes IsMovable, which reads the m_bKnockDynamic it
    // may just have changed.
    if (object.m_dwFlags & FLAG_KNOCKABLE) {
        UpdateKnockable(&object);
    }
    if (object.m_Type == OT_MESH || object.m_Type == OT_SKINMESH) {
        object.m_bMovable = IsMovable(object);
    }
    params.m_bVisibleCopy = (object.m_dwFlags & FLAG_VISIBLE) != 0;
    params.m_vPosCopy = object.m_vPosition;

    if (object.m_bNeedsUpdate) {
        ++m_iObjectsProcessed;
        RunStages(object);
    }
}

bool EEngineObject::IsMovable(const strObject &object) const {
    return object.m_Type == OT_SKINMESH || object.m_pParams->m_bKnockDynamic ||
           object.m_dwKind == KIND_PHYSICAL || (object.m_dwFlags & FLAG_MOVABLE) ||
           (object.m_pDeath && object.m_pDeath->death_params_1.bOn);
}

void EEngineObject::RunStages(strObject &object) {
    strObjectParams &params = *object.m_pParams;

    // A skinned mesh in view changes its pose, so a shadow stored for a light that reaches it no
    // longer fits; clearing the flag marks it as out of date. The visibility pass runs later in
    // Update, so m_bInView here is what an earlier frame left.
    if (IsStageOn(STAGE_ANIMATED_SHADOWS) && object.m_Type == OT_SKINMESH && object.m_bInView &&
        (object.m_fCameraDistance < ANIMATED_SHADOW_DISTANCE || g_Config.WideScreen) &&
        g_Config.DrawShadows && g_Config.DrawAnimatedShadows &&
        !(object.m_dwFlags2 & FLAG2_NO_ANIMATED_SHADOW)) {
        for (const HOBJECT hLight : std::span(object.m_hLights, object.m_iNumLights)) {
            if (IsLive(hLight)) {
                hLight->m_pParams->m_bShadowValid = false;
            }
        }
    }
    if (IsStageOn(STAGE_BOUND_EFFECT)) {
        RestartBoundEffect(&object);
    }
    if (IsStageOn(STAGE_OBJECT_SOUND) && object.m_pSound) {
        UpdateObjectSound(&object);
    }
    if (IsStageOn(STAGE_BUSH_SOUND) && params.m_szBushSound[0]) {
        UpdateBushSound(&object);
    }
    if (IsStageOn(STAGE_BLINKING) && object.m_pBlinking) {
        UpdateBlinking(&object);
    }
    if (IsStageOn(STAGE_LIT_OBJECT) && (object.m_dwFlags2 & FLAG2_LIT_BY_GROUND)) {
        params.m_fProbeTimer += m_fFrameTime;
        UpdateLitObjectLights(&object);
    }
    if (IsStageOn(STAGE_ANIMATION) && object.m_Type == OT_SKINMESH && object.GetSkinMesh()) {
        object.GetSkinMesh()->Update();
    }
    if (IsStageOn(STAGE_ACTION) && object.m_pAction && m_bPlayerActive) {
        if (params.m_bGiveActionPending || params.m_bActionRunning) {
            UpdateMotion(&object);
        }
        // UpdateMotion may have ended the object or taken away its action, so both are checked
        // again before the trigger reads them.
        if (IsLive(&object) && object.m_pAction) {
            RunProximityTrigger(object);
        }
    }
    // The test for a positive countdown makes death come once. With 0.03 seconds left and frames
    // of 0.016, the first leaves 0.014 and the second goes below zero and calls HandleDeath; after
    // that the stage is skipped.
    if (IsStageOn(STAGE_WAITING_TO_DIE) && IsLive(&object) && params.m_fDeathCountdown > 0.0f) {
        params.m_fDeathCountdown -= m_fFrameTime;
        if (params.m_fDeathCountdown <= 0.0f) {
            HandleDeath(&object, 0, 0);
        }
    }
}

// A looping effect named before effects could start begins once the world is drawn.
void EEngineObject::RestartBoundEffect(HOBJECT hObject) {
    if (!hObject->m_szSetFX || hObject->m_pFX || !g_Engine.m_bWorldRendering ||
        g_pGame->GetLevelFrame() < FIRST_FRAME_OF_EFFECTS) {
        return;
    }
    // A copy is taken so that the name stays valid for the failure line whatever the call does to
    // the object's own string.
    const std::string sEffect = *hObject->m_szSetFX;
    g_Engine.SetObjectEffect(hObject, sEffect.c_str());
    // A failed start leaves m_pFX null, so the attempt is repeated on the next frame, while the
    // console line comes only once.
    if (!hObject->m_pFX) {
        const std::string sLine = std::string(hObject->m_pParams->m_szName) +
                                  " - proba stworzenia FX nie powiodla sie: " + sEffect;
        ReportOnce(*hObject, REPORTED_EFFECT, sLine.c_str(), "");
    }
}

// Distance is the cheap first test, and the crossing test is made only within it. For objects
// other than meshes IsPlayerCrossing agrees at once, so for them being near is enough to run the
// action.
void EEngineObject::RunProximityTrigger(strObject &object) {
    const strActionParams &action = *object.m_pAction;
    const strObjectParams &params = *object.m_pParams;
    if (action.action_general_2.bOnPlayerCrossing && action.action_general_opt.bOn &&
        action.action_general_opt.bFromProximity &&
        (!action.action_general_2.bOnlyOnce || !params.m_bActionDone)) {
        const float fDistance = plat::Distance(object.m_vPosition, m_vPlayerPos);
        if (fDistance < object.m_fRange || fDistance < MIN_PROXIMITY_RANGE) {
            ++m_dwFrameStats[STAT_PROXIMITY_TESTS];
            if (IsPlayerCrossing(&object, &m_vPlayerPos, &m_vPrevPlayerPos)) {
                RunAction(&object, true);
            }
        }
    }
    // RunAction may have deleted the object or replaced its action, so everything is read again
    // through the object and not through the references taken at the top.
    if (IsLive(&object) && object.m_pAction && object.m_pAction->action_respawn_character_name[0] &&
        object.m_pParams->m_bActionDone) {
        ++m_dwFrameStats[STAT_RESPAWN_TRIGGERS];
    }
}

void EEngineObject::UpdateSkinMeshMatrices() {
    for (strObject &object : g_Engine.GetSlots(FIRST_SKINMESH_SLOT, g_iSkinMeshMark)) {
        if (object.m_bUsed && object.m_bInView && !object.m_bSectorHidden &&
            !(object.m_dwFlags & FLAG_FROZEN_POSE) && object.GetSkinMesh()) {
            object.GetSkinMesh()->UpdateMatrices();
        }
    }
}

void EEngineObject::UpdateTies() {
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SPRITE_SLOT)) {
        if (object.m_bUsed && object.m_pParams->m_bTied) {
            UpdateTie(object);
        }
    }
}

// Moves the object to its target's socket plus an offset and gives it the socket's orientation, or
// its own home orientation turned by the socket's. A target that has died is looked up again by
// name.
void EEngineObject::UpdateTie(strObject &object) {
    strObjectParams &params = *object.m_pParams;
    if (!IsLive(object.m_hTieTarget)) {
        g_Engine.SetTieTarget(&object, g_Engine.FindObject(params.m_szTieObject, false));
    }
    const HOBJECT hTarget = object.m_hTieTarget;
    // An object named as its own target is refused like a missing one, since it would otherwise
    // chase its own socket.
    if (!hTarget || hTarget == &object) {
        // The lookup goes on every frame, for the target may be made later; the line comes once.
        ReportOnce(object, REPORTED_TIE_TARGET, params.m_szName,
                   " - niby przywiazany, ale nie ma obiektu do przywiazania!");
        return;
    }
    // The work is spared unless at least one of the two is in view and at least one carries
    // FLAG_VISIBLE; it need not be the same one.
    if (!(hTarget->m_bInView || object.m_bInView) ||
        !((object.m_dwFlags | hTarget->m_dwFlags) & FLAG_VISIBLE)) {
        return;
    }

    DV vSocketPos;
    EOrientation socketOrientation;
    if (!g_Engine.GetSocketDV(hTarget, params.m_szTieSocket, &vSocketPos, &socketOrientation)) {
        ReportOnce(object, REPORTED_TIE_SOCKET, "No socket to tie object: ", params.m_szTieSocket);
        return;
    }

    const DV vPos = vSocketPos + params.m_vMoveOffset;
    if (!IsFinite(vPos)) {
        return;
    }
    // Out of view, an object 3 units off stays where it is and one 12 units off is moved. In view
    // it is placed every time, so no lag shows. The orientation below is set in either case.
    if (plat::Distance(vPos, object.m_vPosition) > TIE_JUMP_DISTANCE || object.m_bInView) {
        g_Engine.SetObjectPosition(&object, &vPos, false);
    }

    EOrientation orientation = socketOrientation;
    if (params.m_bOwnOrientation) {
        orientation = params.m_HomeOrientation;
        orientation.Multiply(&socketOrientation.m_Quaternion);
        if (object.m_pAction && params.m_bActionDone) {
            // The action's turns are kept in degrees, like every angle of its motion.
            const DV *const axes[3] = {&orientation.m_vForward, &orientation.m_vRight,
                                       &orientation.m_vUp};
            for (int i = 0; i < 3; i++) {
                if (params.m_fRotation[i] != 0.0f) {
                    // The axis is copied because the pointer leads into the orientation being
                    // rotated. Each turn uses the axes as the turns before it left them, so the
                    // order forward, right, up matters.
                    const DV vAxis = *axes[i];
                    orientation.RotateAxis(&vAxis, params.m_fRotation[i] * DEGREES_TO_RADIANS);
                }
            }
        }
    }
    g_Engine.SetObjectOrientation(&object, &orientation);
}

// The answer is worked out once and kept. Code that later gives the object a sound, effect, action
// or the like must clear m_bNeedsUpdateKnown, or the old answer stands.
void EEngineObject::CheckNeedsUpdate(HOBJECT hObject) {
    if (!IsLive(hObject)) {
        return;
    }
    const strObject &object = *hObject;
    const strObjectParams &params = *object.m_pParams;
    hObject->m_bNeedsUpdate = object.m_szSetFX || object.m_pSound || params.m_szBushSound[0] ||
                              object.m_Type == OT_SKINMESH || params.m_bKnockDynamic ||
                              object.m_dwKind == KIND_PHYSICAL || object.m_pFX ||
                              (object.m_dwFlags2 & FLAG2_LIT_BY_GROUND) || params.m_bHelicopter ||
                              (object.m_pAction && object.m_pAction->action_general_opt.bOn) ||
                              (object.m_pDeath && object.m_pDeath->death_params_1.bOn) ||
                              (object.m_dwKind & KIND_UPDATED) || object.m_pBlinking;
    hObject->m_bNeedsUpdateKnown = true;
}

namespace {

// The race car nearest to the point among those nearer than *pfNearest, which becomes its
// distance; null when none is nearer.
HOBJECT FindNearerRaceCar(const DV &vPoint, float *pfNearest) {
    // The caller's starting distance acts as a limit. With the player 4 away and a car 6 away the
    // result is null and the distance stays 4; with a car 3 away that car is returned and the
    // distance becomes 3.
    HOBJECT hNearest = nullptr;
    for (int i = 0; i < RACE_CAR_SLOTS; i++) {
        const HOBJECT hCar = g_pGame->GetRaceCarVehicle(i);
        if (!IsLive(hCar)) {
            continue;
        }
        const float fDistance = plat::Distance(vPoint, hCar->m_vPosition);
        if (fDistance < *pfNearest) {
            *pfNearest = fDistance;
            hNearest = hCar;
        }
    }
    return hNearest;
}

// Does nothing unless the object was given a body by knocking, so it can be called each frame
// without removing one twice.
void ReleaseKnockedBox(HOBJECT hObject) {
    if (hObject->m_pParams->m_bKnockDynamic) {
        g_PhysXEngineMgr.RemoveObject(hObject);
        hObject->m_pParams->m_bKnockDynamic = false;
    }
}

} // namespace

// Gives the object a light physics box while a vehicle is close and takes it away later.
// m_bKnocked records the first contact, after which neither contact test is made again.
void EEngineObject::UpdateKnockable(HOBJECT hObject) {
    if (!IsLive(hObject)) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    const bool bCountdownOver = g_pGame->GetStartCountdown() <= 0;
    // While the start countdown runs, the player's distance is ignored, so race cars can still
    // knock things over far from the player. Afterwards a player more than 80 away ends the loose
    // state at once, without waiting for the timer.
    if (hObject->m_fPlayerDistance > KNOCK_PLAYER_RANGE && bCountdownOver) {
        ReleaseKnockedBox(hObject);
        return;
    }

    float fNearest = hObject->m_fPlayerDistance;
    const HOBJECT hNearestCar = FindNearerRaceCar(hObject->m_vPosition, &fNearest);

    if (fNearest < KNOCK_DISTANCE) {
        // Refilled on each frame that a vehicle is within 5 units, so the 8 seconds begin only
        // when the last one has moved off.
        params.m_fKnockTimer = KNOCK_SECONDS;
        // The body is added before the contact tests below, which need the object to be in the
        // physics world.
        if (!params.m_bKnockDynamic) {
            strBoxActorParams box;
            box.m_fMass = KNOCKED_BOX_MASS;
            g_PhysXEngineMgr.AddObject(hObject, &box);
            params.m_bKnockDynamic = true;
            g_Engine.SetObjectFlags2(hObject, FLAG2_KNOCKED_LOOSE, FLAG2_KNOCKED_LOOSE);
        }
        DV vMidpoint;
        // The car is non-null only if it is nearer than the player. Its contact sets m_bKnocked
        // without calling OnHitObject, so an object first hit by a race car does not count as a
        // hit by the player.
        if (hNearestCar && !params.m_bKnocked &&
            g_PhysXEngineMgr.TestContact(hObject, hNearestCar, &vMidpoint)) {
            params.m_bKnocked = true;
        }
    } else if (params.m_bKnockDynamic) {
        params.m_fKnockTimer -= m_fFrameTime;
        if (params.m_fKnockTimer < 0.0f) {
            ReleaseKnockedBox(hObject);
        }
    }

    DV vMidpoint;
    // The nearest distance is never greater than the player's, so whenever this distance test
    // passes the branch above has already made sure of the body.
    if (!params.m_bKnocked && hObject->m_fPlayerDistance < KNOCK_DISTANCE &&
        g_PhysXEngineMgr.TestContact(hObject, g_pGame->GetPlayerVehicle(), &vMidpoint)) {
        vMidpoint.y += HIT_POINT_RISE;
        g_pGame->OnHitObject(hObject, &vMidpoint);
        params.m_bKnocked = true;
    }
}

// Tests the line of the player's last step against the mesh's box and not just the end point, so a
// fast player cannot jump over a thin box between two frames. A mesh without a collision record is
// not crossed.
bool EEngineObject::IsPlayerCrossing(HOBJECT hObject, const DV *pvPos, const DV *pvPrevPos) const {
    if (!IsLive(hObject) || !pvPos || !pvPrevPos) {
        return false;
    }
    if (hObject->m_Type != OT_MESH) {
        return true;
    }
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hObject);
    return hObject->GetMesh() && pRecord &&
           IntersectSegmentBox(pvPrevPos, pvPos, pRecord->m_vCorners);
}

// Keeps a sound handle only while the camera is in range and the named variable, if there is one,
// is set. A null handle therefore means not started, and creation is tried again on the next frame
// that allows it.
void EEngineObject::UpdateObjectSound(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pSound ||
        g_pGame->GetLevelFrame() < FIRST_FRAME_OF_SOUNDS) {
        return;
    }
    strObjectSound &sound = *hObject->m_pSound;
    const auto stop = [&sound] {
        g_SoundMgr.StopSound(sound.m_pHandle);
        g_SoundMgr.ReleaseSound(sound.m_pHandle);
        sound.m_pHandle = nullptr;
    };

    if (sound.m_fRange < hObject->m_fCameraDistance) {
        if (sound.m_pHandle) {
            stop();
        }
        return;
    }
    const bool bAllowed = !sound.m_szIfSet[0] || g_GameAI.IsVariableSet(sound.m_szIfSet);
    if (!sound.m_pHandle && bAllowed) {
        sound.m_pHandle = g_SoundMgr.CreateSound3DAt(sound.m_szFileName, &hObject->m_vPosition,
                                                     sound.m_fRange, true, true, false);
    } else if (sound.m_pHandle && !bAllowed && g_SoundMgr.IsSoundPlaying(sound.m_pHandle)) {
        stop();
    }
}

void EEngineObject::UpdateBushSound(HOBJECT hObject) {
    if (!IsLive(hObject)) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    params.m_fBushElapsed += m_fFrameTime;
    // The elapsed time goes on growing while the player is away, so the sound can come as soon as
    // the player is near enough. A range of 120 needs the player within 100, and the sound is then
    // given a range of 480.
    if (params.m_fBushElapsed >= params.m_fBushInterval &&
        hObject->m_fRange >= 1.2f * hObject->m_fPlayerDistance) {
        params.m_fBushElapsed = 0.0f;
        g_SoundMgr.PlayOneShot3D(params.m_szBushSound, &hObject->m_vPosition,
                                 4.0f * hObject->m_fRange);
    }
}

// Light intensity changes only at the end of a phase and holds between. The timer is set anew and
// not added to, so time overrun by a long frame is dropped and at most one change happens per
// frame.
void EEngineObject::UpdateBlinking(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pBlinking || !hObject->m_pBlinking->bOn) {
        return;
    }
    const strBlinking &blinking = *hObject->m_pBlinking;
    strObjectParams &params = *hObject->m_pParams;
    params.m_fBlinkTimer -= m_fFrameTime;
    if (params.m_fBlinkTimer > 0.0f) {
        return;
    }
    params.m_fBlinkTimer = DrawValue(blinking.PhaseLength);
    // Flipped before the power is drawn, so the intensity belongs to the phase now starting.
    params.m_bBlinkPhase = !params.m_bBlinkPhase;
    params.m_fLightIntensity = DrawValue(blinking.Power[params.m_bBlinkPhase ? 1 : 0]);
    if (HasLiveEffect(*hObject)) {
        SetBlinkingGrey(blinking, params.m_fLightIntensity, hObject->m_pFX);
    }
}

// To be called after the new position is stored, since it is read from the object here. Lights are
// left out because the list marked invalid is that of an object being lit.
void EEngineObject::OnObjectMoved(HOBJECT hObject) {
    if (!IsLive(hObject) || hObject->m_bIsLight) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    params.m_bLightsValid = false;
    if (hObject->m_pSound && hObject->m_pSound->m_pHandle) {
        g_SoundMgr.SetSoundPosition(hObject->m_pSound->m_pHandle, &hObject->m_vPosition);
    }
    // Short moves add up, as the distance is measured from the last recorded place and not from
    // the last move: two moves of 70 in one direction pass 128 on the second.
    if ((hObject->m_dwFlags & FLAG_VISIBLE) && !(hObject->m_dwFlags & FLAG_NO_LIGHT_PROBE) &&
        !(hObject->m_dwFlags2 & FLAG2_LIT_BY_GROUND) &&
        plat::Distance(hObject->m_vPosition, params.m_vLastProbePos) >= LIGHT_PROBE_MOVE) {
        params.m_vLastProbePos = hObject->m_vPosition;
    }
}

// Sector 0 can be neither hidden nor deleted as a whole; objects carrying that number are left
// alone here and in DeleteSector.
void EEngineObject::SetSectorHidden(int iSector, bool bHidden) {
    if (iSector == 0) {
        return;
    }
    for (strObject &object : g_Engine.m_hObjects) {
        if (object.m_bySector != iSector) {
            continue;
        }
        object.m_bSectorHidden = bHidden;
        // A hidden light gives up its shadow slot. Showing the sector again only clears the flag
        // and does not give the slot back here.
        if (bHidden && object.m_pParams->m_bHasShadowSlot) {
            g_CubeShadowMgr.RemoveLight(&object);
        }
    }
}

void EEngineObject::DeleteSector(int iSector) {
    if (iSector == 0) {
        return;
    }
    for (strObject &object : g_Engine.m_hObjects) {
        if (object.m_bySector == iSector) {
            g_Engine.DeleteObject(&object);
        }
    }
}
