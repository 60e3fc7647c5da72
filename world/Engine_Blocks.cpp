/*
 * Attaches optional parameter blocks to engine objects and reads them back. Setters ignore an
 * object that is not live; getters then leave the caller's struct alone, and a live object that
 * lacks an optional block of its own yields the default value. Rigid body and path parameters are
 * kept by the mesh instead of the object record. Sound, effect and Bezier calls also drive running
 * state: a sound handle, a spawned effect and a mover. For Bezier movement, SetBezierMoving stores
 * the settings and StartBezierMoving builds a fresh mover from them, which the stop, speed and
 * blocker calls then change.
 */
#include "world/Engine.h"

#include <algorithm>

#include "audio/SoundMgr.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/BezierMgr.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/FenceList.h"
#include "world/LightControl.h"
#include "world/TexturePaint.h"

namespace {

constexpr float MIN_BUSH_SOUND_INTERVAL = 6.0f;

// Until this level frame an effect is only named; the object pass starts it later.
constexpr uint32_t FIRST_EFFECT_FRAME = 150;

// Only writes the request into the mover. An inactive mover accepts it too, but StartBezierMoving
// replaces the whole mover, so a ramp has to be requested after the start to count for that run.
void StartSpeedRamp(HOBJECT hObject, SpeedRamp ramp, float fSeconds) {
    if (IsLive(hObject)) {
        hObject->m_pBezierMover->m_Ramp = ramp;
        hObject->m_pBezierMover->m_dRampTime = fSeconds;
    }
}

} // namespace

void EEngine::SetActionParams(HOBJECT hObject, const strActionParams *pParams) {
    if (IsLive(hObject) && pParams) {
        // A block whose switch is off is not stored: null goes to Assign instead, so the other
        // settings in it are not kept.
        hObject->m_pAction.Assign(pParams->action_general_opt.bOn ? pParams : nullptr);
    }
}

void EEngine::GetActionParams(HOBJECT hObject, strActionParams *pParams) const {
    if (IsLive(hObject)) {
        *pParams = hObject->m_pAction.ValueOrDefault();
    }
}

void EEngine::SetDeathParams(HOBJECT hObject, const strDeathParams *pParams) {
    if (!IsLive(hObject) || !pParams) {
        return;
    }
    if (pParams->death_params_1.bOn) {
        hObject->m_pDeath.Assign(pParams);
        // Hit points live in two places: the block holds the starting value, m_pParams the running
        // one that damage lowers. Setting the block again therefore also restores the object's
        // health, while switching it off leaves the running value as it was.
        hObject->m_pParams->m_fHitPoints = pParams->death_params_1.fHitPoints;
    } else {
        hObject->m_pDeath.Reset();
    }
}

void EEngine::GetDeathParams(HOBJECT hObject, strDeathParams *pParams) const {
    if (IsLive(hObject)) {
        *pParams = hObject->m_pDeath.ValueOrDefault();
    }
}

void EEngine::SetLightControl(HOBJECT hObject, const strLightControl *pControl) {
    // A light cannot carry a light control; the call is ignored for one.
    if (IsLive(hObject) && !hObject->m_bIsLight && pControl) {
        const bool bOn = pControl->object_light_control_params.bOn;
        hObject->m_pLightControl.Assign(bOn ? pControl : nullptr);
    }
}

void EEngine::GetLightControl(HOBJECT hObject, strLightControl *pControl) const {
    if (IsLive(hObject)) {
        *pControl = hObject->m_pLightControl.ValueOrDefault();
    }
}

void EEngine::SetBlinking(HOBJECT hObject, const strBlinking *pBlinking) {
    if (IsLive(hObject)) {
        hObject->m_pBlinking.Assign(pBlinking);
    }
}

void EEngine::SetFenceList(HOBJECT hObject, const strFenceList *pList) {
    if (IsLive(hObject) && pList) {
        hObject->m_pFenceList.Assign(pList);
    }
}

void EEngine::GetFenceList(HOBJECT hObject, strFenceList *pList) const {
    if (IsLive(hObject)) {
        *pList = hObject->m_pFenceList.ValueOrDefault();
    }
}

void EEngine::SetTexturePaint(HOBJECT hObject, const strTexturePaint *pPaint) {
    if (IsLive(hObject)) {
        hObject->m_pTexturePaint.Assign(pPaint);
        // Texture IDs that came along in the caller's copy are wiped, so every slot of the stored
        // block starts at zero. The pointer is tested because pPaint may be null, which leaves no
        // block to touch.
        if (strTexturePaint *pStored = hObject->m_pTexturePaint.Get()) {
            std::fill(std::begin(pStored->m_SlotTextureID), std::end(pStored->m_SlotTextureID), 0u);
        }
    }
}

bool EEngine::GetTexturePaint(HOBJECT hObject, strTexturePaint *pPaint) const {
    if (!IsLive(hObject)) {
        return false;
    }
    *pPaint = hObject->m_pTexturePaint.ValueOrDefault();
    // Tells a stored paint from the default one, which the struct alone could not show.
    return static_cast<bool>(hObject->m_pTexturePaint);
}

void EEngine::SetRigidBodyParams(HOBJECT hObject, const strRigidBodyParams *pParams) {
    // The parameters belong to the mesh, so an object of another type has nowhere to keep them.
    // CreatePhysics may later replace them with a default box.
    if (IsLive(hObject) && hObject->GetMesh()) {
        hObject->GetMesh()->SetRigidBodyParams(pParams);
    }
}

void EEngine::GetRigidBodyParams(HOBJECT hObject, strRigidBodyParams *pParams) const {
    if (IsLive(hObject) && hObject->GetMesh()) {
        hObject->GetMesh()->GetRigidBodyParams(pParams);
    }
}

void EEngine::SetPathGenerationParams(HOBJECT hObject, const strPathGenerationParams *pParams) {
    if (IsLive(hObject) && hObject->GetMesh()) {
        hObject->GetMesh()->SetPathGenerationParams(pParams);
    }
}

void EEngine::GetPathGenerationParams(HOBJECT hObject, strPathGenerationParams *pParams) const {
    if (IsLive(hObject) && hObject->GetMesh()) {
        hObject->GetMesh()->GetPathGenerationParams(pParams);
    }
}

void EEngine::SetObjectSound(HOBJECT hObject, const char *szFileName, float fRange,
                             const char *szIfSet) {
    if (!IsLive(hObject)) {
        return;
    }
    // The playing handle is kept inside the block, so it must be stopped and released before the
    // block is reset or replaced; afterwards nothing would lead to it.
    if (hObject->m_pSound && hObject->m_pSound->m_pHandle) {
        g_SoundMgr.StopSound(hObject->m_pSound->m_pHandle);
        g_SoundMgr.ReleaseSound(hObject->m_pSound->m_pHandle);
    }
    // A null or empty name is the way to remove a sound; RetireObject relies on it.
    if (!szFileName || !szFileName[0]) {
        hObject->m_pSound.Reset();
        return;
    }

    // Built aside, because the names may point into the block that it replaces.
    strObjectSound sound;
    CopyToField("object sound", sound.m_szFileName, szFileName);
    CopyToField("object sound variable", sound.m_szIfSet, ViewOf(szIfSet));
    sound.m_fRange = fRange;
    hObject->m_pSound.Assign(&sound);
}

void EEngine::GetObjectSound(HOBJECT hObject, strObjectSound *pSound) const {
    if (IsLive(hObject)) {
        *pSound = hObject->m_pSound.ValueOrDefault();
    }
}

void EEngine::SetBushSound(HOBJECT hObject, const char *szFileName, float fInterval) {
    if (IsLive(hObject) && hObject->GetMesh()) {
        strObjectParams &params = *hObject->m_pParams;
        CopyToField("bush_sound", params.m_szBushSound, ViewOf(szFileName));
        // Short intervals are raised: 2 becomes 6, while 10 stays 10. The elapsed time restarts,
        // so the new interval counts from this call.
        params.m_fBushInterval = std::max(MIN_BUSH_SOUND_INTERVAL, fInterval);
        params.m_fBushElapsed = 0.0f;
    }
}

void EEngine::SetObjectEffect(HOBJECT hObject, const char *szName) {
    if (!IsLive(hObject)) {
        return;
    }
    // Copied to the stack first, because szName may point at the object's own stored name, which
    // is reset or overwritten further down.
    char szEffect[MAX_SET_FX_NAME];
    CopyToField("set_fx", szEffect, ViewOf(szName));

    // The pointer is cleared before the effect is killed, so the object never refers to a dead
    // one. This happens even when the new name equals the old, which restarts the effect.
    if (const strFX *pFX = std::exchange(hObject->m_pFX, nullptr)) {
        g_FXMgr.KillEffect(pFX->m_uSlot);
    }
    if (!szEffect[0]) {
        hObject->m_szSetFX.Reset();
        return;
    }

    // The name is stored whether or not the effect starts now: at level frame 149 m_pFX stays
    // null, at 150 the effect is spawned here.
    hObject->m_szSetFX.Ensure() = szEffect;
    if (g_pGame->GetLevelFrame() >= FIRST_EFFECT_FRAME) {
        hObject->m_pFX = g_FXMgr.SpawnByName(szEffect, &hObject->m_vPosition, nullptr);
    }
}

void EEngine::SetBezierMoving(HOBJECT hObject, const strBezierMoving *pMoving) {
    // Only the settings change. A movement already under way keeps its mover state until
    // StartBezierMoving runs again.
    if (IsLive(hObject) && pMoving) {
        *hObject->m_pBezierMoving = *pMoving;
    }
}

void EEngine::GetBezierMoving(HOBJECT hObject, strBezierMoving *pMoving) const {
    if (IsLive(hObject) && pMoving) {
        *pMoving = *hObject->m_pBezierMoving;
    }
}

void EEngine::StartBezierMoving(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pBezierMoving->bezier_moving_____params0.bOn) {
        return;
    }
    const strBezierMoving &moving = *hObject->m_pBezierMoving;
    strBezierMover &mover = *hObject->m_pBezierMover;
    // Ramps, nodes and the blocker setting of an earlier run must not leak into this one. The
    // reset comes before the node lookup, so an unknown start node also ends the old movement.
    mover = strBezierMover();

    strBezierNode *pStartNode = g_BezierMgr.FindNode(moving.bezier_moving_____start_node_name);
    if (!pStartNode) {
        g_Console.Print("ERROR with Bezier Moving: Start node doesn't exist!");
        g_Console.Print2("object name: ", hObject->m_pParams->m_szName);
        g_Console.Print2("bad node name: ", moving.bezier_moving_____start_node_name);
        return;
    }

    mover.m_bActive = true;
    mover.m_qInitialOrientation = hObject->m_Orientation.m_Quaternion;
    mover.m_pStartNode = pStartNode;
    mover.m_pNode = pStartNode;
    // The setting says "pass" and the mover says "stop", hence the negation. It is only the
    // initial value; AllowPassingBlockers can change it during the run.
    mover.m_bStopAtBlockers = !moving.bezier_moving_____params0.bPassBlockersAtStart;
    // Called last, when the mover is complete, since entering a node is handed the object and may
    // look at it.
    g_BezierMgr.OnEnterNode(hObject, pStartNode);
}

void EEngine::StopBezierMoving(HOBJECT hObject) {
    if (IsLive(hObject)) {
        // Only the active flag drops. There is no resuming: StartBezierMoving begins again at the
        // start node.
        hObject->m_pBezierMover->m_bActive = false;
    }
}

bool EEngine::IsBezierMoving(HOBJECT hObject) const {
    return IsLive(hObject) && hObject->m_pBezierMover->m_bActive;
}

void EEngine::SlowDownBezierMoving(HOBJECT hObject, float fSeconds) {
    StartSpeedRamp(hObject, SpeedRamp::SlowingDown, fSeconds);
}

void EEngine::SpeedUpBezierMoving(HOBJECT hObject, float fSeconds) {
    StartSpeedRamp(hObject, SpeedRamp::SpeedingUp, fSeconds);
}

void EEngine::AllowPassingBlockers(HOBJECT hObject, bool bAllow) {
    if (IsLive(hObject)) {
        hObject->m_pBezierMover->m_bStopAtBlockers = !bAllow;
    }
}
