// An object's death: it is marked dead and hidden, then its death block sets off effects, sounds,
// other objects' actions and deaths, a mesh left in its place and objects brought to it.
#include "world/EngineObject.h"

#include <cstring>

#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Random.h"
#include "render/FXMgr.h"
#include "render/LaserMgr.h"
#include "render/Mesh.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/LightControl.h"
#include "world/RigidBodyParams.h"

namespace {

constexpr float DEATH_SOUND_RANGE = 2000.0f;
constexpr float FALL_OFFSET = 4.0f;  // the fall's push lands this far off the centre, at most
constexpr uint32_t FLAG_DEAD = 0x80; // also what hides an object from the forced camera
constexpr uint32_t FLAG2_NOT_CARRIED_ON = 0x400000;
constexpr int CREATED_MESH_RIGID_KIND = 2;
constexpr float CREATED_MESH_RIGID_VALUE = 4.0f;
// A name that would not fit the mesh's file name is refused rather than cut to another file.
constexpr size_t MAX_CREATED_MESH_FILE = MAX_OBJECT_FILE_NAME - 1;
constexpr size_t MAX_LISTED_NAME = 256;

void Logged(const char *szA, const char *szB = "") {
    if (g_Config.Debug) {
        g_Console.Print2(szA, szB);
    }
}

const char *NameOf(HOBJECT hObject) {
    return hObject->m_pParams->m_szName;
}

// Steps 1 to 4: whether the object may die now.
bool MayDie(HOBJECT hObject) {
    if (!IsLive(hObject) || hObject->m_pParams->m_bDead || !hObject->m_pDeath) {
        return false;
    }
    Logged("EEngineObject::HandleDeath ", NameOf(hObject));
    const char *szIf = hObject->m_pDeath->death_params_HandleDeathIf;
    if (szIf[0] && !g_GameAI.TestVariable(szIf)) {
        if (g_Config.Debug) {
            g_Console.Print3("Wymagana zmienna ", szIf, " ale nie ustawiona!");
        }
        return false;
    }
    if (hObject->m_dwFlags & FLAG_HERO) {
        g_Console.Print2("FATAL! Cannot kill HeroStick! Operation aborted for ", NameOf(hObject));
        return false;
    }
    return true;
}

// Steps 5 to 9: the object is dead, silent and hidden, and its death effect starts.
void MarkDead(HOBJECT hObject) {
    const strDeathParams &death = *hObject->m_pDeath;
    if (death.death_params_console_print[0]) {
        g_Console.Print(death.death_params_console_print);
    }
    strObjectParams &params = *hObject->m_pParams;
    params.m_bDead = true;
    g_Engine.SetObjectSound(hObject, nullptr, 0.0f, nullptr);
    g_Engine.SetObjectFlags(hObject, FLAG_DEAD, FLAG_DEAD);
    if (params.land_mine && params.m_byLaserSlot != NO_LASER_SLOT) {
        g_LaserMgr.RemoveLaser(params.m_byLaserSlot);
        params.m_byLaserSlot = NO_LASER_SLOT;
    }
    g_Engine.SetObjectEffect(hObject, nullptr);

    if (death.death_params_FX_On_Death[0]) {
        DV vAt = hObject->m_vPosition;
        if (params.land_mine) {
            g_Engine.GetSocketDV(hObject, "laser", &vAt, nullptr);
        }
        if (!g_FXMgr.SpawnByName(death.death_params_FX_On_Death, &vAt, &hObject->m_Orientation)) {
            g_Console.Print2("No effect for a death: ", death.death_params_FX_On_Death);
        }
    }
}

// Steps 10 to 13: the dying object's own animation, sound, joints and path.
void PlayDying(HOBJECT hObject) {
    const strDeathParams &death = *hObject->m_pDeath;
    if (death.death_params_1.bPlayDeadAnim) {
        Logged("Wlaczam anim ", death.death_params_DeadAnimName);
        g_Engine.SetAnimation(hObject, death.death_params_DeadAnimName, false, 0.0f);
    }
    // A character that asks for it falls as its rag doll, from the pose it died in.
    ESkinMesh *pSkinMesh = hObject->GetSkinMesh();
    if (pSkinMesh && hObject->m_pAction &&
        hObject->m_pAction->action_respawn_ragdoll_physics_on_death && !pSkinMesh->StartRagDoll()) {
        g_Console.Print2("No rag doll to fall as: ", NameOf(hObject));
    }
    if (death.death_params_1.bPlaySound && death.death_params_SoundName[0]) {
        g_SoundMgr.PlayOneShot3D(death.death_params_SoundName, &hObject->m_vPosition,
                                 DEATH_SOUND_RANGE);
    }
    if (death.death_params_remove_joints_when_dead) {
        g_RigidBodyMgr.DetachJoints(hObject);
    }
    g_Engine.StopBezierMoving(hObject);
}

// A random offset of up to FALL_OFFSET, either way, from the one generator.
float RandomOffset() {
    const bool bNegative = plat::Random() % 2 != 0;
    const float fMagnitude = static_cast<float>(plat::Random() & 0xffff) * FALL_OFFSET / 65536.0f;
    return bNegative ? -fMagnitude : fMagnitude;
}

void MakeFall(HOBJECT hDying, HOBJECT hMesh) {
    const strDeathParams &death = *hDying->m_pDeath;
    g_Engine.SetObjectFlags(hDying, 0, FLAG_COLLIDES);
    g_Console.Print("Ustawiam opadanie z fizyka");
    strRigidBodyParams rigid;
    rigid.rigid_body_physics_general.iShape = CREATED_MESH_RIGID_KIND;
    rigid.rigid_body_physics_general.fMass = CREATED_MESH_RIGID_VALUE;
    g_Engine.SetRigidBodyParams(hMesh, &rigid);
    hMesh->m_pRigidBody = g_RigidBodyMgr.AddObject(hMesh);
    g_Console.PrintVector("Ustawiam impuls ", &death.death_params_AddSpeed);
    const DV vPoint = hMesh->m_vPosition + DV(RandomOffset(), RandomOffset(), RandomOffset());
    g_RigidBodyMgr.PutForceDV(hMesh, &vPoint, &death.death_params_AddSpeed);
}

// The created mesh carries on the dying object's looks and place in the world.
void CarryOver(HOBJECT hDying, HOBJECT hMesh) {
    int iRange = 0;
    g_Engine.GetDisappearRange(hDying, &iRange);
    g_Engine.SetDisappearRange(hMesh, iRange);
    g_Engine.SetObjectFlags(hMesh, hDying->m_dwFlags & ~FLAG_DEAD, 0xffffffff);
    g_Engine.SetObjectFlags2(hMesh, hDying->m_dwFlags2 & ~FLAG2_NOT_CARRIED_ON, 0xffffffff);
    hMesh->ambient_light_idx = hDying->ambient_light_idx;
    hMesh->fog_idx = hDying->fog_idx;
    hMesh->m_bWorldObject = true; // what effects and probes may hit
    Logged("Flagi ustawione");

    const char *szName = hDying->m_pDeath->death_params_created_mesh_name;
    if (szName[0]) {
        Logged("Podmieniony mesh ma name ", szName);
        if (!CopyCut(hMesh->m_pParams->m_szName, szName)) {
            g_Console.Print("!!! 6");
        }
    }
    const strObjectParams &dying = *hDying->m_pParams;
    if (dying.m_bTied) {
        g_Engine.Tie(hMesh, true, dying.m_szTieObject, dying.m_szTieSocket);
        Logged("Ustawiono tie socket params");
    }
}

// Step 17: a mesh takes the dying object's place.
void SwapMesh(HOBJECT hDying) {
    const strDeathParams &death = *hDying->m_pDeath;
    const char *szFile = death.death_params_CreateMeshOnDeath;
    Logged("Podmieniam na mesha ", szFile);
    if (strlen(szFile) > MAX_CREATED_MESH_FILE) {
        g_Console.Print("!!! 6");
        return;
    }
    strObjectDesc desc;
    desc.m_Type = OT_MESH;
    CopyCut(desc.m_szFileName, szFile);
    desc.m_vPosition = hDying->m_vPosition;
    desc.m_Orientation = hDying->m_Orientation;
    desc.m_vScale = hDying->m_pParams->m_vScale;
    const HOBJECT hMesh = g_Engine.AddObject(&desc);
    if (!hMesh) {
        g_Console.Print("Failed to create mesh");
        return;
    }
    CarryOver(hDying, hMesh);
    if (death.death_params_2.bCreatedMeshFalls) {
        MakeFall(hDying, hMesh);
    }
    if (death.death_params_created_mesh_disappears) {
        if (g_Config.Debug) {
            g_Console.PrintFloat("Ustawiam czas znikniecia na ",
                                 death.death_params_time_to_disappear_created_mesh);
        }
        if (EMesh *pMesh = hMesh->GetMesh()) {
            pMesh->SetDisappear(true, death.death_params_time_to_disappear_created_mesh);
        }
    }
}

// Brings a found object, or a copy of it, to the place of the death.
void BringHere(HOBJECT hDying, HOBJECT hFound, bool bCopy) {
    const strDeathParams &death = *hDying->m_pDeath;
    HOBJECT hHere = hFound;
    if (bCopy) {
        hHere = g_EngineObject.CopyObject(hFound);
        if (!hHere) {
            g_Console.Print("Copy object failed!");
            return;
        }
        g_Engine.SetObjectOrientation(hHere, &hDying->m_Orientation);
    }
    g_Engine.SetObjectPosition(hHere, &hDying->m_vPosition, false);
    hHere->m_bInView = true;
    hHere->m_pParams->m_bLightsValid = false;
    if (death.death_params_physics_hit_teleported_objects_on) {
        Logged(bCopy ? "Applying physics to object teleported (copied) here"
                     : "Applying physics to object teleported (moved) here");
        PutForceToObject(hHere, &death.death_params_physics_hit_teleported_objects_hit_force, true);
    }
}

} // namespace

void EEngineObject::HandleDeath(HOBJECT hObject, int iA, int iB) {
    if (!MayDie(hObject)) {
        return;
    }
    // What the death sets off may delete this very object: its block must wait for the frame end.
    const EEngine::DeferredDeletion deferral;
    MarkDead(hObject);
    PlayDying(hObject);

    const strDeathParams &death = *hObject->m_pDeath;
    HOBJECT hToKill = nullptr;
    if (death.death_params_1.bDestroyObject) {
        hToKill = g_Engine.FindObject(death.death_params_DestroyObjectName, true);
    }
    if (death.death_params_1.bActivateObject) {
        Logged("Przekazuje akcje na ", death.death_params_ActivateObjectName);
        g_Engine.RunObjectAction(death.death_params_ActivateObjectName);
    }
    // A deleted object's block waits for the frame end, but a world that ended took it along.
    if (hObject->m_pDeath.Get() != &death) {
        return;
    }
    if (death.death_params_SetWhenDead[0]) {
        g_GameAI.SetVariable(death.death_params_SetWhenDead, nullptr);
    }
    if (death.death_params_CreateMeshOnDeath[0]) {
        SwapMesh(hObject);
    }
    TeleportObjectHereOnDeath(hObject);
    if (death.death_params_1.bDeleteWhenDead) {
        hObject->m_bDeleteAtFrameEnd = true;
    }
    // Ends on objects already dead, so a ring of deaths stops once each has died.
    if (!IsLive(hToKill)) {
        return;
    }
    if (death.death_params_DestroyOtherPause == 0.0f) {
        Logged("Zabijam obiekt ", NameOf(hToKill));
        HandleDeath(hToKill, iA, iB);
    } else {
        Logged("Wlaczam oczekiwanie na smierc dla ", NameOf(hToKill));
        hToKill->m_pParams->m_fDeathCountdown = death.death_params_DestroyOtherPause;
    }
}

void EEngineObject::TeleportObjectHereOnDeath(HOBJECT hDying) {
    if (!IsLive(hDying) || !hDying->m_pDeath ||
        !hDying->m_pDeath->death_params_teleport_objects_here_use) {
        return;
    }
    const strDeathParams &death = *hDying->m_pDeath;
    for (const char *szName : death.death_params_teleport_objects_here_list) {
        if (!szName[0]) {
            continue;
        }
        const HOBJECT hFound = g_Engine.FindObject(szName, false);
        if (!hFound) {
            g_Console.Print4("TeleportObjectHereOnDeath from ", NameOf(hDying), " can't find ",
                             szName);
            continue;
        }
        BringHere(hDying, hFound, death.death_params_teleport_objects_here_copy);
    }
}

namespace {

// The copy's state is the original's but for what makes it another object: its slot, its name
// and its file, and whether it is busy with an action right now.
void CopyParams(const strObjectParams &from, strObjectParams *pTo) {
    const strObjectId id = pTo->m_Id;
    char szName[MAX_OBJECT_NAME];
    char szFileName[MAX_OBJECT_FILE_NAME];
    memcpy(szName, pTo->m_szName, sizeof(szName));
    memcpy(szFileName, pTo->m_szFileName, sizeof(szFileName));
    *pTo = from;
    pTo->m_Id = id;
    memcpy(pTo->m_szName, szName, sizeof(szName));
    memcpy(pTo->m_szFileName, szFileName, sizeof(szFileName));
    pTo->m_bInAction = false;
}

void CopyBlocks(HOBJECT hFrom, HOBJECT hTo) {
    hTo->m_pAction.Assign(hFrom->m_pAction.Get());
    hTo->m_pDeath.Assign(hFrom->m_pDeath.Get());
    hTo->m_pBlinking.Assign(hFrom->m_pBlinking.Get());
    hTo->m_pLightControl.Assign(hFrom->m_pLightControl.Get());
    if (hFrom->GetMesh()) {
        strRigidBodyParams rigid;
        g_Engine.GetRigidBodyParams(hFrom, &rigid);
        g_Engine.SetRigidBodyParams(hTo, &rigid);
    }
    if (hFrom->m_pSound) {
        const strObjectSound &sound = *hFrom->m_pSound;
        g_Engine.SetObjectSound(hTo, sound.m_szFileName, sound.m_fRange, sound.m_szIfSet);
    }
    if (hFrom->m_szSetFX) {
        g_Engine.SetObjectEffect(hTo, hFrom->m_szSetFX->c_str());
    }
}

} // namespace

HOBJECT EEngineObject::CopyObject(HOBJECT hObject) {
    if (!IsLive(hObject) || (hObject->m_Type != OT_MESH && hObject->m_Type != OT_SKINMESH)) {
        return nullptr;
    }
    const strObjectParams &params = *hObject->m_pParams;
    const HOBJECT hCopy =
        g_Engine.CreateObject(hObject->m_Type, params.m_szFileName, hObject->m_dwFlags,
                              hObject->m_dwFlags2, &hObject->m_vPosition, nullptr);
    if (!hCopy) {
        g_Console.Print3("Copy creation of ", params.m_szName, " FAILED");
        return nullptr;
    }
    g_Engine.SetObjectScale(hCopy, &params.m_vScale);
    CopyParams(params, hCopy->m_pParams);
    hCopy->m_dwKind = hObject->m_dwKind;
    hCopy->m_bySector = hObject->m_bySector;
    hCopy->ambient_light_idx = hObject->ambient_light_idx;
    hCopy->fog_idx = hObject->fog_idx;
    hCopy->m_fRange = hObject->m_fRange;
    CopyBlocks(hObject, hCopy);
    g_Engine.SetObjectPositionAndOrientation(hCopy, &hObject->m_vPosition, &hObject->m_Orientation,
                                             false);
    return hCopy;
}
