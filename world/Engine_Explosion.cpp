// What an explosion does to the objects around it: it pushes the loose ones and hurts the ones
// that can die, unless something stands between.
#include "world/Engine.h"

#include "physics/RigidBodyMgr.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/DeathParams.h"
#include "world/EngineObject.h"
#include "world/RigidBodyParams.h"

namespace {

constexpr float DAMAGE_RADIUS = 320.0f;
constexpr float PUSH_RADIUS = 256.0f;
constexpr int MAX_PUSHES = 16;
constexpr float PUSH_FORCE = 4000.0f;
constexpr float CENTRE_DAMAGE = 600.0f;
constexpr float PANE_HIT_POINTS = -1.0f;
constexpr float DYING_DELAY = 0.1f; // after the explosion's front has reached the object

bool CanBeHurt(const strObject &object) {
    return object.m_pDeath && object.m_pDeath->death_params_1.bOn &&
           object.m_pDeath->death_params_1.bHurtByExplosions;
}

// A pane of glass breaks at once, whatever shelters it.
bool IsPane(const strObject &object) {
    return CanBeHurt(object) && object.m_pDeath->death_params_pane_crash_on;
}

bool IsPushable(HOBJECT hObject) {
    if (hObject->m_Type != OT_MESH || !hObject->GetMesh() || !hObject->m_pRigidBody) {
        return false;
    }
    strRigidBodyParams rigid;
    g_Engine.GetRigidBodyParams(hObject, &rigid);
    return rigid.rigid_body_physics_react_after_explosion;
}

// False for an object at the centre, which has no direction to go and counts as no push.
bool Push(HOBJECT hObject, const DV &vCentre, float fDistance, float fStrength) {
    if (fDistance <= 0.0f) {
        return false;
    }
    const DV vForce = (hObject->m_vPosition - vCentre) / fDistance * (PUSH_FORCE * fStrength);
    g_RigidBodyMgr.PutForceDV(hObject, &hObject->m_vPosition, &vForce);
    return true;
}

bool IsSheltered(HOBJECT hObject, const DV &vCentre) {
    DV vFrom = vCentre;
    DV vTo = hObject->m_vPosition;
    return g_FXMgr.TestSegment(&vFrom, &vTo, hObject, true, nullptr, true, true, false) != 0;
}

void KillOtherBelowThreshold(HOBJECT hObject) {
    const strDeathParams &death = *hObject->m_pDeath;
    const char *szOther = death.death_params_kill_other_object_if_hp_less_than_object;
    const float fThreshold = death.death_params_kill_other_object_if_hp_less_than_hp;
    if (!szOther[0] || !(hObject->m_pParams->m_fHitPoints < fThreshold)) {
        return;
    }
    if (g_Config.Debug) {
        g_Console.Printf("%s zabija %s bo HP ponizej progu %f", hObject->m_pParams->m_szName,
                         szOther, fThreshold);
    }
    g_EngineObject.HandleDeath(g_Engine.FindObject(szOther, true), 0, 0);
}

void Hurt(HOBJECT hObject, const DV &vCentre, float fDistance, float fStrength, bool bPane) {
    strObjectParams &params = *hObject->m_pParams;
    if (bPane) {
        params.m_fHitPoints = PANE_HIT_POINTS;
    } else if (IsSheltered(hObject, vCentre)) {
        return;
    } else {
        params.m_fHitPoints -= (1.0f - fDistance / DAMAGE_RADIUS) * CENTRE_DAMAGE * fStrength;
    }
    KillOtherBelowThreshold(hObject);
    if (IsLive(hObject) && params.m_fHitPoints <= 0.0f) {
        params.m_bDying = true;
        params.m_fDeathCountdown = fDistance / DAMAGE_RADIUS + DYING_DELAY;
    }
}

} // namespace

void EEngine::ApplyExplosion(const DV *pvCentre, float fStrength) {
    if (!pvCentre) {
        return;
    }
    // A death set off here may spawn another explosion: each one counts its own pushes.
    const DV vCentre = *pvCentre;
    int iPushes = 0;
    for (strObject &object : GetSlots(FIRST_MESH_SLOT, g_iLightMark)) {
        if (!object.m_bUsed) {
            continue;
        }
        const float fDistance = plat::Distance(vCentre, object.m_vPosition);
        if (fDistance >= DAMAGE_RADIUS) {
            continue;
        }
        const bool bPane = IsPane(object);
        if (iPushes < MAX_PUSHES && fDistance < PUSH_RADIUS && !bPane && IsPushable(&object)) {
            iPushes += Push(&object, vCentre, fDistance, fStrength) ? 1 : 0;
        }
        if (CanBeHurt(object)) {
            Hurt(&object, vCentre, fDistance, fStrength, bPane);
        }
    }
}
