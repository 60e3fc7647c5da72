// Which objects the camera sees: the camera's view volume, recomputed when the camera has moved
// enough, a full test of every object a few times a second, and the level of detail of each mesh.
#include "world/EngineObject.h"

#include <cmath>
#include <numbers>
#include <strings.h>

#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/PVS.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/Engine.h"
#include "world/VehicleMgr.h"

namespace {

constexpr uint32_t REGION_RECOMPUTE_FRAME = 151;
constexpr float REGION_MOVE = 256.0f;
// Between unit vectors a difference of 0.1 is a turn of about 5.7 degrees.
constexpr float REGION_TURN = 0.1f; // length of the change of the forward vector
constexpr float REGION_FAR_CHANGE = 64.0f;
constexpr float REGION_FOV_CHANGE = 0.1f;
constexpr float REGION_PERIOD = 1.0f;
constexpr float RECHECK_PERIOD = 0.3f;
// Reach of the random coordinates in ForgetCameraRegion, about 6.4 million units, so that the
// stored place ends up further than REGION_MOVE from where the camera stands.
constexpr float REGION_FAR_AWAY = 99999.0f * 64.0f;

constexpr float ALWAYS_SEEN_DISTANCE = 256.0f;
constexpr float MOVED_DISTANCE = 8.0f;
constexpr float SKINMESH_SEEN_DISTANCE = 4000.0f;
constexpr float SKY_SHADOW_BAND = 1536.0f;
constexpr float LIGHT_FAR_FOR_ALWAYS_SEEN = 20000.0f;
constexpr float LIGHT_BEHIND_LIMIT = -0.5f;

// Kinds that a cut-scene view leaves out.
constexpr uint32_t KIND_HIDDEN_IN_CUTSCENES[] = {32, 64, 256};

constexpr uint32_t FLAG2_SHADOW_ONLY_LIGHT = 0x40000000;

// Level of detail: below each factor of the range, or below its floor, the level before it holds.
struct strLodStep {
    float fRangeFactor;
    float fMinDistance;
    int iLevel;
};
// The order matters, since ChooseLod takes the first step whose limit lies beyond the camera
// distance. With a range of 100 the floors decide: level -1 below 800, 0 below 2200, 1 below 4200.
// With a range of 500 the factors take over and the limits become 1000, 2500 and 4500.
constexpr strLodStep LOD_STEPS[] = {{2.0f, 800.0f, -1}, {5.0f, 2200.0f, 0}, {9.0f, 4200.0f, 1}};
// Holds from the last limit of LOD_STEPS outward.
constexpr int LOWEST_LOD = 2;
constexpr float LOD_PERIOD = 0.4f;
constexpr float LOD_PERIOD_SPREAD = 0.2f;
// Which objects choose a level when depends on what is in view: their spread draws on a
// generator of its own, so that the view never moves the game's random numbers.
plat::RandomStream g_LodSpread;

// Physical objects that are small are not drawn far away.
constexpr float SMALL_PHYSICAL_RANGE = 128.0f;
constexpr int MAX_DISAPPEAR_RANGE = 4000;
constexpr int SMALL_PHYSICAL_DISAPPEAR_RANGE = 3000;

bool IsVisibleFlag(const strObject &object) {
    return (object.m_dwFlags & FLAG_VISIBLE) != 0;
}

bool IsMeshOrSkinMesh(const strObject &object) {
    return object.m_Type == OT_MESH || object.m_Type == OT_SKINMESH;
}

// A mesh counts once its data has been created, while the other types need no more than an object
// to point to.
bool HasRenderObject(const strObject &object) {
    if (object.m_Type == OT_MESH) {
        return object.GetMesh() && object.GetMesh()->IsCreated();
    }
    return static_cast<bool>(object.Object);
}

// Every object's name is asked every frame: the first letter turns nearly all of them away.
bool IsNamedMinigun(const char *szName) {
    // An empty name fails here on its terminating zero, so the full comparisons are not reached.
    // Case does not matter, but the whole name must match: "minigun_2" is refused.
    return (szName[0] == 'm' || szName[0] == 'M') &&
           (strcasecmp(szName, "minigun") == 0 || strcasecmp(szName, "minigun_l") == 0);
}

void PreloadSound(const char *szFileName) {
    // An action leaves the sounds it does not use as empty strings, and these must not be asked
    // for as files.
    if (szFileName[0]) {
        g_Engine.Preload(szFileName, PRELOAD_SOUND);
    }
}

void PreloadVoice(const char *szName) {
    if (szName[0]) {
        // Voices are stored in the action as bare names, so "abc" is loaded as
        // voices\Dialogues\abc.wav.
        const std::string sPath = std::string("voices\\Dialogues\\") + szName + ".wav";
        g_Engine.Preload(sPath.c_str(), PRELOAD_SOUND);
    }
}

} // namespace

// Starts the visibility work by deciding whether the finder volume still fits the camera. It must
// come before UpdateVisibility in a frame, because it clears the recheck flag that
// UpdateVisibility and the tests below read.
void EEngineObject::UpdateCameraRegion() {
    m_bRecheckVisibility = false;
    const DV &vPos = g_Camera.GetPosition();
    const DV &vForward = g_Camera.GetForward();
    const float fFar = g_Camera.GetFarZ();
    const float fFOV = g_Camera.GetFOV();
    m_fRegionTimer += m_fFrameTime;

    // The comparison is with the camera as it was at the last recompute, not in the last frame, so
    // slow movement adds up until it passes a limit. The timer catches changes that stay below all
    // of them.
    const bool bRecompute = plat::Distance(vPos, m_vRegionPos) > REGION_MOVE ||
                            plat::Length(vForward - m_vRegionForward) > REGION_TURN ||
                            std::fabs(fFar - m_fRegionFar) > REGION_FAR_CHANGE ||
                            std::fabs(fFOV - m_fRegionFOV) > REGION_FOV_CHANGE ||
                            m_fRegionTimer > REGION_PERIOD ||
                            g_pGame->GetLevelFrame() == REGION_RECOMPUTE_FRAME;
    if (!bRecompute) {
        return;
    }
    // A new volume makes the stored results stale, so the objects are tested again without waiting
    // for the recheck timer.
    m_bRecheckVisibility = true;
    m_fRegionTimer = 0.0f;
    m_vRegionPos = vPos;
    m_vRegionForward = vForward;
    m_fRegionFar = fFar;
    m_fRegionFOV = fFOV;
    // From the axes the camera reports, which are those of the view drawn, shake included.
    EOrientation orientation;
    orientation.SetForwardUp(&vForward, &g_Camera.GetUp());
    // The field of view is kept in units of a right angle: 1 becomes 1.57 radians here, and the
    // 0.1 of REGION_FOV_CHANGE is 9 degrees.
    g_CollisionMgr.SetProjectorFinder(m_pCameraFinder, &vPos, &orientation, fFar,
                                      fFOV * std::numbers::pi_v<float> * 0.5f);
}

// Makes the next UpdateCameraRegion see a large move and recompute, wherever the camera is. The
// other stored values can stay, as one passed limit is enough.
void EEngineObject::ForgetCameraRegion() {
    const auto farAway = [] { return (RandomFloat(2.0f) - 1.0f) * REGION_FAR_AWAY; };
    m_vRegionPos = DV(farAway(), farAway(), farAway());
}

void EEngineObject::UpdateVisibility() {
    // With the setting off, the objects keep the view state they had, and none is prepared from
    // here.
    if (!g_Config.RecalculateCamera) {
        return;
    }
    m_fRecheckTimer -= m_fFrameTime;
    if (m_fRecheckTimer < 0.0f) {
        m_fRecheckTimer = RECHECK_PERIOD;
        m_bRecheckVisibility = true;
    }
    if (m_bRecheckVisibility) {
        // Meshes are reached below through the visible set alone, so one that has left the set
        // would stay in view unless cleared here. Skin meshes and lights need no clearing, because
        // the second loop walks all their slots.
        for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
            object.m_bInView = false;
        }
    }

    for (const HOBJECT hObject : g_PVS.GetVisibleSet()) {
        if (!hObject) {
            continue; // stored for an object that no longer exists
        }
        strObject &object = *hObject;
        // Checked in every frame, recheck or not: an object without a usable place must not keep
        // an earlier result.
        if (object.m_bUsed && !HasUsablePlace(object)) {
            object.m_bInView = false;
        } else if (object.m_bUsed && !object.m_bSectorHidden && !object.m_bFarHidden &&
                   IsVisibleFlag(object) && !(object.m_dwFlags & FLAG_NO_UPDATE)) {
            TestCandidate(object);
        }
    }
    for (strObject &object : g_Engine.GetSlots(FIRST_SKINMESH_SLOT, FIRST_SPRITE_SLOT)) {
        if (object.m_bUsed && !HasUsablePlace(object)) {
            object.m_bInView = false;
        } else if (object.m_bUsed && !(object.m_dwFlags & FLAG_NO_UPDATE)) {
            TestSkinMeshOrLight(object);
        }
    }
}

void EEngineObject::TestCandidate(strObject &object) {
    if (m_bRecheckVisibility) {
        TestVisibility(&object);
    } else {
        // Between rechecks the view state stands, but the distance must stay fresh, since
        // ChooseLod and SetSkyFlags below work from it.
        object.m_fCameraDistance = plat::Distance(g_Camera.GetPosition(), object.m_vPosition);
    }
    if (!object.m_bPrepared) {
        PrepareObject(&object);
    }
    // Preparing hands the object to other managers, so it is checked again before more of its
    // state is used.
    if (!IsLive(&object)) {
        return;
    }
    // ChooseLod restarts this timer, so a mesh in view picks a level about twice a second and not
    // in every frame.
    if (object.m_bInView && object.m_fVisTimer <= 0.0f) {
        ChooseLod(&object);
    }
    SetSkyFlags(object);
}

// Handles the slots between the meshes and the sprites, where skin meshes and lights share the
// range. The hidden flags act at once here, without waiting for a recheck.
void EEngineObject::TestSkinMeshOrLight(strObject &object) {
    if (object.m_bSectorHidden || object.m_bFarHidden || !IsVisibleFlag(object)) {
        object.m_bInView = false;
    } else if (object.m_bIsLight) {
        if ((object.m_dwFlags & FLAG_NOT_IMPORTANT) && !g_Config.DrawNotImportant) {
            object.m_bInView = false;
        } else if (m_bRecheckVisibility) {
            TestLightVisibility(&object);
        }
    } else if (object.m_Type != OT_SPRITE) {
        if ((object.m_dwFlags & FLAG_NOT_IMPORTANT) && !g_Config.DrawNotImportant) {
            object.m_bInView = false;
        } else if (object.m_dwFlags & FLAG_HERO) {
            // Follows the setting alone, with no distance or volume test. The visible flag is
            // raised too, so that the hero passes the check at the top in later frames.
            object.m_bInView = g_Config.DrawStickMarkers;
            if (object.m_bInView) {
                g_Engine.SetObjectFlags(&object, FLAG_VISIBLE, FLAG_VISIBLE);
            }
        } else if (m_bRecheckVisibility) {
            TestVisibility(&object);
        } else {
            object.m_fCameraDistance = plat::Distance(g_Camera.GetPosition(), object.m_vPosition);
        }
    }

    if (!object.m_bIsLight && object.m_Type != OT_SPRITE) {
        if (object.m_bInView) {
            SetSkyFlags(object);
        } else {
            // Out of view, the object must not raise the renderer's presence flags, so SetSkyFlags
            // is skipped and the lit state is dropped by hand.
            object.m_bSkyLit = false;
        }
    }
    if (!object.m_bPrepared) {
        PrepareObject(&object);
    }
}

// Sorts an object into sky-lit or plain and records in the shared presence flags that its kind
// occurs. The flags are raised here and not lowered, so one object is enough to set them and the
// order of objects does not matter.
void EEngineObject::SetSkyFlags(strObject &object) const {
    strScenePresence &presence = g_Renderer.m_Presence;
    const bool bMesh = object.m_Type == OT_MESH;
    object.m_bSkyLit = g_Config.UseSkyLight && !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT);
    if (object.m_bSkyLit) {
        (bMesh ? presence.bSkyLitMeshes : presence.bSkyLitSkinMeshes) = true;
    } else {
        (bMesh ? presence.bPlainMeshes : presence.bPlainSkinMeshes) = true;
    }

    // The band is measured from the edge of the object's range: with a range of 200 the shadow
    // stops at a camera distance of 1736.
    object.m_bSkyShadow = g_Environment.sky_light_use && IsMeshOrSkinMesh(object) &&
                          !(object.m_dwFlags2 & FLAG2_NO_SKY_SHADOW) && object.m_bMovable &&
                          std::fabs(object.m_fCameraDistance - object.m_fRange) < SKY_SHADOW_BAND;
    if (object.m_bSkyShadow) {
        (bMesh ? presence.bSkyShadowMeshes : presence.bSkyShadowSkinMeshes) = true;
        (bMesh ? g_Renderer.m_bStaticCasterMoved : g_Renderer.m_bSkinCasterMoved) = true;
    }
}

// Settles the view state from the cheapest answer to the dearest: flags and settings first, then
// distances, and the finder volume last. Both distances and the front flag are refreshed before
// the early exits, so they are current even when the view state is left alone.
void EEngineObject::TestVisibility(HOBJECT hObject) {
    if (!IsLive(hObject) || !IsMeshOrSkinMesh(*hObject) || !hObject->Object) {
        return;
    }
    strObject &object = *hObject;
    const strObjectParams &params = *object.m_pParams;

    // TODO: a character's tracked node, when it has one, in place of its position.
    const DV vPoint = object.m_vPosition;
    const DV &vCamera = g_Camera.GetPosition();
    object.m_fCameraDistance = plat::Distance(vCamera, vPoint);
    object.m_fPlayerDistance = plat::Distance(m_vPlayerPos, vPoint);
    // The vector runs from the object to the camera, so an object ahead gives a negative product.
    object.m_bInFront = plat::Dot(g_Camera.GetForward(), plat::Normalize(vCamera - vPoint)) <= 0.0f;

    if (object.m_dwFlags & FLAG_HERO) {
        object.m_bInView = g_Config.DrawStickMarkers;
        if (object.m_bInView) {
            g_Engine.SetObjectFlags(&object, FLAG_VISIBLE, FLAG_VISIBLE);
        }
        return;
    }
    if (!g_Config.RecalculateCamera) {
        return;
    }
    if ((g_Config.WideScreen || g_Engine.IsForcedLookActive()) &&
        std::ranges::find(KIND_HIDDEN_IN_CUTSCENES, object.m_dwKind) !=
            std::end(KIND_HIDDEN_IN_CUTSCENES)) {
        object.m_bInView = false;
        return;
    }

    ++m_dwVisibilityTests;
    // Lets an object be tested between rechecks when its visible flag differs from the copy or it
    // lies more than 8 units from the copied position. The copies are read here, not updated.
    const bool bChanged = IsVisibleFlag(object) != params.m_bVisibleCopy || g_Config.DrawPhysics ||
                          plat::Distance(object.m_vPosition, params.m_vPosCopy) > MOVED_DISTANCE;
    if (!m_bRecheckVisibility && !bChanged) {
        return;
    }
    if (!HasRenderObject(object) || !IsVisibleFlag(object)) {
        object.m_bInView = false;
        return;
    }

    const float fDistance = object.m_fCameraDistance;
    // A range greater than the distance means the camera stands inside the object's sphere, where
    // a volume test has nothing to add.
    if ((object.m_dwFlags2 & FLAG2_ALWAYS_IN_VIEW) || fDistance < ALWAYS_SEEN_DISTANCE ||
        object.m_fRange > fDistance) {
        object.m_bInView = true;
        return;
    }
    const float fBeyondRange = fDistance - object.m_fRange;
    const int iDisappear = params.m_iDisappearRange;
    // A disappear range of 1 or less means no limit of its own, which leaves the far plane. Both
    // are measured from the edge of the range: with a range of 100 and a limit of 3000 the object
    // goes beyond 3100.
    if ((iDisappear > 1 && fBeyondRange > static_cast<float>(iDisappear)) ||
        fBeyondRange > g_Camera.GetFarZ()) {
        object.m_bInView = false;
        return;
    }
    // A skin mesh nearer than 4000 stays in view even when the finder misses it.
    object.m_bInView = g_CollisionMgr.IsObjectInFinder(m_pCameraFinder, &object, false) ||
                       (object.m_Type == OT_SKINMESH && fDistance < SKINMESH_SEEN_DISTANCE);
}

void EEngineObject::TestLightVisibility(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_bIsLight) {
        return;
    }
    strObject &light = *hObject;
    if (!g_Config.DrawShadows && (light.m_dwFlags2 & FLAG2_SHADOW_ONLY_LIGHT)) {
        light.m_bInView = false;
        return;
    }
    if (!g_Config.RecalculateCamera) {
        return;
    }
    ++m_dwVisibilityTests;
    if (!IsVisibleFlag(light)) {
        light.m_bInView = false;
        return;
    }

    const float fDistance = light.m_fCameraDistance;
    const float fDisappear = static_cast<float>(light.m_pParams->m_iDisappearRange);
    // Unlike for meshes, the limit of a light is compared with the distance to its centre, without
    // taking off its range.
    if (fDisappear > 1.0f && fDistance > fDisappear) {
        light.m_bInView = false;
        return;
    }
    if (fDisappear < 1.0f && light.m_fRange > fDistance) {
        light.m_bInView = true;
        return;
    }

    // Behind the camera, and not so near that its light still reaches before it. The direction to
    // the edge of its range is taken as a unit vector: as a whole distance it would outweigh the
    // rest, and every light but the nearest would count as ahead.
    const DV &vCamera = g_Camera.GetPosition();
    const DV vToCamera = plat::Normalize(vCamera - light.m_vPosition);
    const DV vSide =
        plat::Normalize(light.m_vPosition + g_Camera.GetRight() * light.m_fRange - vCamera);
    // Runs from -1 for a light straight ahead to 1 for one straight behind.
    const float fBehind = plat::Dot(g_Camera.GetForward(), vToCamera);
    if (fBehind - std::fabs(plat::Dot(vToCamera, vSide)) > LIGHT_BEHIND_LIMIT) {
        light.m_bInView = false;
        return;
    }
    const float fFar =
        (light.m_dwFlags2 & FLAG2_ALWAYS_IN_VIEW) ? LIGHT_FAR_FOR_ALWAYS_SEEN : g_Camera.GetFarZ();
    // A light beyond the far plane still counts while its range reaches back across it: with a far
    // plane of 8000 and a range of 500 it is kept up to 8500.
    light.m_bInView = !(fDistance - light.m_fRange > fFar);
}

void EEngineObject::ChooseLod(HOBJECT hObject) {
    if (!IsLive(hObject) || hObject->m_Type != OT_MESH) {
        return;
    }
    // Each mesh waits between 0.4 and 0.6 seconds, so meshes that came into view together do not
    // all choose again in the same frame.
    hObject->m_fVisTimer = LOD_PERIOD + g_LodSpread.NextFloat(LOD_PERIOD_SPREAD);
    // Level -1 is also what the nearest step gives, so with the setting off each mesh is treated
    // as if it were close.
    int iLevel = -1;
    if (g_Config.UseLod) {
        iLevel = LOWEST_LOD;
        for (const strLodStep &step : LOD_STEPS) {
            const float fLimit = std::max(step.fRangeFactor * hObject->m_fRange, step.fMinDistance);
            if (hObject->m_fCameraDistance < fLimit) {
                iLevel = step.iLevel;
                break;
            }
        }
    }
    hObject->m_iLod = static_cast<int8_t>(iLevel);
    g_MeshMgr.SetLOD(hObject, iLevel);
}

void EEngineObject::PrepareObject(HOBJECT hObject) {
    if (!IsLive(hObject)) {
        return;
    }
    strObject &object = *hObject;
    strObjectParams &params = *object.m_pParams;
    // Set before the work, and it is what keeps the callers from preparing the object again in the
    // next frame.
    object.m_bPrepared = true;
    if (object.m_Type != OT_SPRITE) {
        BuildLightList(hObject);
        params.m_bProbeForce = true;
        if (object.m_dwFlags2 & FLAG2_LIT_BY_GROUND) {
            float fR = 0.0f, fG = 0.0f, fB = 0.0f;
            g_Environment.GetAmbientR(&fR, 0);
            g_Environment.GetAmbientG(&fG, 0);
            g_Environment.GetAmbientB(&fB, 0);
            // The ambient colours come in the range 0 to 255 and are stored as fractions: 51
            // becomes 0.2.
            params.m_vLitAmbient = DV(fR, fG, fB) / 255.0f;
        }
    }

    // Must come before the steps below, which take a remaining action as one that is in use.
    if (object.m_pAction && !object.m_pAction->action_general_opt.bOn) {
        g_Console.Print2("Usuwam pusta akcje ", params.m_szName);
        object.m_pAction.Reset();
    }
    if (object.m_pAction) {
        object.m_bySector = 0;
    }
    // Compares four letters without regard to case, so "Heli_02" matches as well.
    if (strncasecmp(params.m_szName, "heli", 4) == 0) {
        g_Console.Print2("Wykryto obiekt helikopter: ", params.m_szName);
        params.m_bHelicopter = true;
        object.m_bNeedsUpdate = true;
        object.m_bNeedsUpdateKnown = true;
    }

    if (const strActionParams *pAction = object.m_pAction.Get()) {
        if (pAction->action_door.bOn && pAction->action_knob_general.bOn) {
            // Otherwise the knob is placed by UpdateDoor, which runs while an action does; this
            // puts it on its socket before the door has ever moved.
            PlaceKnob(hObject);
        }
        PreloadSound(pAction->action_sounds_activate);
        PreloadSound(pAction->action_sounds_deactivate);
        PreloadSound(pAction->action_sound_ambient_sound);
        PreloadVoice(pAction->action_voice_hero1);
        PreloadVoice(pAction->action_voice_hero0);
        PreloadVoice(pAction->action_voice_other);
    }

    // The type check keeps skin meshes and lights from getting a body here, and a mesh that
    // already has one keeps it.
    if (object.m_Type == OT_MESH && !object.m_pRigidBody) {
        object.m_pRigidBody = g_RigidBodyMgr.AddObject(hObject);
    }
    if (object.m_pRigidBody) {
        // Replaces a limit that is missing or above 4000; a shorter one, such as 500, is kept.
        // TestVisibility then applies the new value.
        if (object.m_fRange < SMALL_PHYSICAL_RANGE &&
            (params.m_iDisappearRange < 1 || params.m_iDisappearRange > MAX_DISAPPEAR_RANGE)) {
            params.m_iDisappearRange = SMALL_PHYSICAL_DISAPPEAR_RANGE;
        }
        ++m_iPhysicsStatistic;
    }
    g_VehicleMgr.Bind(hObject);
}

void EEngineObject::TurnToCamera() {
    const DV &vCamera = g_Camera.GetPosition();
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SPRITE_SLOT)) {
        if (!object.m_bUsed || !IsNamedMinigun(object.m_pParams->m_szName)) {
            continue;
        }
        // Beyond the far plane the turn would not be seen, so the work is saved.
        if (!(plat::Distance(vCamera, object.m_vPosition) < g_Camera.GetFarZ())) {
            continue;
        }
        const DV vToCamera = vCamera - object.m_vPosition;
        const EOrientation orientation = EOrientation().InitFromForward(&vToCamera);
        g_Engine.SetObjectOrientation(&object, &orientation);
        // The matrices depend on the orientation just set, so a skin mesh has them rebuilt at
        // once.
        if (ESkinMesh *pSkinMesh = object.GetSkinMesh()) {
            pSkinMesh->UpdateMatrices();
        }
    }
}

// Takes the view state straight from the collision flag, with no test of distance or volume. It
// covers the mesh, skin mesh and light slots in one pass and shares the recheck timer with
// UpdateVisibility.
void EEngineObject::UpdateVisibilityByFlag() {
    m_fRecheckTimer -= m_fFrameTime;
    if (m_fRecheckTimer < 0.0f) {
        m_fRecheckTimer = RECHECK_PERIOD;
        m_bRecheckVisibility = true;
    }
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SPRITE_SLOT)) {
        if (object.m_bUsed) {
            object.m_bInView = (object.m_dwFlags & FLAG_COLLIDES) != 0;
            SetSkyFlags(object);
        }
    }
}
