#include "world/EngineObject.h"

#include <strings.h>

#include <string>

#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/Engine.h"

EEngineObject g_EngineObject;

namespace {

// Objects wait for the player until this level frame is past.
constexpr uint32_t FIRST_FRAME_OF_PLAYER = 202;

bool MayRunAction(const strObject &object, bool bFromProximity) {
    // TODO: test the level-script variables and the pause between two runs.
    const strObjectParams &params = *object.m_pParams;
    if (params.m_bInAction || params.m_bActionRunning || !object.m_pAction) {
        return false;
    }
    const strActionParams &action = *object.m_pAction;
    return action.action_general_opt.bOn &&
           (!bFromProximity || action.action_general_opt.bFromProximity) &&
           !(action.action_general_2.bOnlyOnce && params.m_bActionDone);
}

} // namespace

void EEngineObject::SetAmbientSound(const char *szWave, float fVolume) {
    if (!szWave) {
        return;
    }
    m_fAmbientTarget = fVolume;
    if (strcasecmp(szWave, m_szAmbientPlaying) != 0) {
        CopyToField("ambient sound", m_szAmbientRequest, szWave);
    }
}

void EEngineObject::OnWorldStart() {
    // TODO: reset the ambient sound and the camera positioning, and create the camera's finder.
}

void EEngineObject::OnWorldEnd() {
    // TODO: release the ambient sound and the camera's finder.
}

void EEngineObject::Update() {
    // TODO: run the ambient sound and the camera, light and visibility passes.
    m_fFrameTime = g_Engine.GetFrameTime();
    m_iObjectsProcessed = 0;
    UpdateObjects();
}

namespace {

// The number of the object pass's stage that the console value Disable names.
constexpr int ANIMATION_STAGE = 9;

} // namespace

void EEngineObject::UpdateObjects() {
    // TODO: step the movers, each object's effects, sounds, motion and death, and the ties.
    if (!g_Config.UpdateObjects || !g_Config.UpdateObjectsLoop) {
        return;
    }
    const DV vCameraPos = g_Camera.GetPosition();
    const DV vPlayerPos = g_Player.m_vPosition;
    const bool bPlayerActive = g_Engine.m_bWorldRunning &&
                               g_MainGame.m_dwFrame > FIRST_FRAME_OF_PLAYER &&
                               !g_LoadingScreen.m_bShown;

    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iLightMark)) {
        if (!object.m_bUsed || object.m_bSectorHidden || (object.m_dwFlags & FLAG_NO_UPDATE)) {
            continue;
        }
        object.m_fCameraDistance = plat::Distance(vCameraPos, object.m_vPosition);
        object.m_fPlayerDistance = plat::Distance(vPlayerPos, object.m_vPosition);
        object.m_fVisTimer -= m_fFrameTime;
        object.m_pParams->m_fTimeSinceAction += m_fFrameTime;
        ++object.m_pParams->m_dwFrames;
        if (g_Config.Disable != ANIMATION_STAGE && object.m_Type == OT_SKINMESH &&
            object.Object.pSkinMesh) {
            object.Object.pSkinMesh->Update();
        }

        RestartBoundEffect(&object);
        const strObjectParams &params = *object.m_pParams;
        if (bPlayerActive && object.m_pAction &&
            (params.m_bGiveActionPending || params.m_bActionRunning)) {
            UpdateMotion(&object);
        }
    }
}

// A looping effect named before effects could start begins once the world is drawn.
void EEngineObject::RestartBoundEffect(HOBJECT hObject) {
    if (!hObject->m_szSetFX || hObject->m_pFX || !g_Engine.m_bWorldRendering) {
        return;
    }
    const std::string sEffect = *hObject->m_szSetFX;
    g_Engine.SetObjectEffect(hObject, sEffect.c_str());
    if (!hObject->m_pFX) {
        g_Console.Print3(hObject->m_pParams->m_szName,
                         " - proba stworzenia FX nie powiodla sie: ", sEffect.c_str());
    }
}

void EEngineObject::OnObjectMoved(HOBJECT hObject) {
    // TODO: move the looping sound and keep the light-probe position.
    if (IsLive(hObject) && !hObject->m_bIsLight) {
        hObject->m_pParams->m_bLightsValid = false;
    }
}

void EEngineObject::RunAction(HOBJECT hObject, bool bFromProximity) {
    if (!IsLive(hObject) || !MayRunAction(*hObject, bFromProximity)) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    params.m_bActionDone = true;
    params.m_fTimeSinceAction = 0.0f;

    // An effect may delete this very object, or come back round to this very action.
    const EEngine::DeferredDeletion deferral;
    params.m_bInAction = true;
    CarryOutAction(hObject);
    params.m_bInAction = false;
}

void EEngineObject::CarryOutAction(HOBJECT hObject) {
    // TODO: the other effects, the debug lines, and the start of the motion.
    const strActionParams &action = *hObject->m_pAction;

    DeleteSector(action.action_render_params_delete_sector);
    if (action.action_console_print[0]) {
        g_Console.Print(action.action_console_print);
    }
    if (action.action_run_script[0]) {
        g_Console.RunScript(action.action_run_script);
    }
    // A script may end the world, which frees every object and this block with it.
    if (hObject->m_pAction.Get() != &action) {
        return;
    }
    const bool bForward = !hObject->m_pParams->m_bActionReturn;
    const char *szEffect = bForward ? action.action_default_set_fx : action.action_default_unset_fx;
    if (szEffect[0]) {
        g_Engine.SetObjectEffect(hObject, szEffect);
    }
    const char *szSound =
        bForward ? action.action_sounds_activate : action.action_sounds_deactivate;
    if (szSound[0]) {
        g_SoundMgr.PlayOneShot3D(szSound, &hObject->m_vPosition, action.action_sounds_range);
    }
    if (action.action_start_world[0]) {
        g_Engine.SetWorldToStart(action.action_start_world);
    }
}

void EEngineObject::SetSectorHidden(int iSector, bool bHidden) {
    if (iSector == 0) {
        return;
    }
    for (strObject &object : g_Engine.m_hObjects) {
        if (object.m_bySector != iSector) {
            continue;
        }
        object.m_bSectorHidden = bHidden;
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

void EEngineObject::HandleDeath(HOBJECT, int, int) {
    // TODO: carry out the object's death block.
}
