// The motion that follows an action: a slide, three turns and a door with its knob. Each part
// runs until it arrives; when all have, the motion ends and the next run plays it backwards.
#include "world/EngineObject.h"

#include <cmath>
#include <limits>

#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "world/ActionParams.h"
#include "world/Engine.h"

namespace {

constexpr float MIN_DIRECTION = 0.001f;
constexpr float NEARBY_DISTANCE = 512.0f; // the player hears what moves this close
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr DV DOOR_AXIS{0.0f, -1.0f, 0.0f};

// Moves the value toward the target by the step. True when it got there; it then holds the target.
bool MoveToward(float *pfValue, float fTarget, float fStep) {
    if (*pfValue < fTarget) {
        *pfValue += fStep;
        if (*pfValue < fTarget) {
            return false;
        }
    } else if (*pfValue > fTarget) {
        *pfValue -= fStep;
        if (*pfValue > fTarget) {
            return false;
        }
    }
    *pfValue = fTarget;
    return true;
}

// How far a part goes this frame at its rate a second. At a rate of 0 or below it would never
// arrive, its motion would never end and its action could never run again: such a part arrives at
// once, and the console names the data at fault.
float FrameStep(HOBJECT hObject, const char *szKey, float fRate, float fFrameTime) {
    if (fRate > 0.0f) {
        return fRate * fFrameTime;
    }
    g_Console.Printf("Object %s: %s speed %g is not above 0, it arrives at once",
                     hObject->m_pParams->m_szName, szKey, fRate);
    return std::numeric_limits<float>::infinity();
}

// Moves the value toward the target at the rate; true when it is there.
bool MoveAtRate(HOBJECT hObject, const char *szKey, float *pfValue, float fTarget, float fRate,
                float fFrameTime) {
    return *pfValue == fTarget ||
           MoveToward(pfValue, fTarget, FrameStep(hObject, szKey, fRate, fFrameTime));
}

// A turn gathers speed with the time since the start. One that gathers none cannot arrive from a
// rate of 0 or below; one that does waits for it.
float RotationStep(HOBJECT hObject, float fFrameTime) {
    const strActionParams &action = *hObject->m_pAction;
    const float fAcceleration = action.action_rotation_acceleration;
    const float fRate =
        fAcceleration * hObject->m_pParams->m_fMoveTime + action.action_rotation.fSpeed;
    if (fRate <= 0.0f && fAcceleration > 0.0f) {
        return 0.0f;
    }
    return FrameStep(hObject, "action_rotation", fRate, fFrameTime);
}

} // namespace

void EEngineObject::UpdateMotion(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pAction || hObject->m_pParams->m_bDead) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    const strActionParams &action = *hObject->m_pAction;

    if (params.m_bGiveActionPending) {
        params.m_fGiveActionTime += m_fFrameTime;
        if (!(action.action_give_action_to___delay > params.m_fGiveActionTime)) {
            params.m_bGiveActionPending = false;
            g_Engine.RunObjectAction(action.action_give_action_to___mesh);
            // That action may have ended this object.
            if (!IsLive(hObject) || !hObject->m_pAction) {
                return;
            }
        }
    }
    if (!params.m_bActionRunning) {
        return;
    }
    params.m_fMoveTime += m_fFrameTime;

    bool bMoving = false, bRotating = false, bDoor = false;
    Translate(hObject, &bMoving);
    // The angles are kept in the order the mesh's transform takes them: words 1, 3, 2.
    const DV &vAngles = action.action_rotation.vAngles;
    StepRotation(hObject, vAngles.x, &params.m_fRotation[0], &bRotating);
    StepRotation(hObject, vAngles.z, &params.m_fRotation[1], &bRotating);
    StepRotation(hObject, vAngles.y, &params.m_fRotation[2], &bRotating);
    if (action.action_door.bOn) {
        UpdateDoor(hObject, &bDoor);
    }

    const bool bBusy = bMoving || bRotating || bDoor;
    if (!bBusy) {
        params.m_bActionRunning = false;
        params.m_bActionReturn = !params.m_bActionReturn;
        // The object whose action forced the look is the one looked at; its motion is the
        // scene the look shows, so the look ends with it.
        if (params.m_bCameraForced && g_Engine.GetForcedLookAt() == hObject) {
            g_Engine.ForceCameraToLook(nullptr, nullptr);
        }
    }
    if (bBusy && hObject->m_fPlayerDistance < NEARBY_DISTANCE) {
        g_pGame->SetMovingObjectNearby();
    }
    const DV vPosition = params.m_vHomePos + params.m_vMoveOffset;
    g_Engine.SetObjectPosition(hObject, &vPosition, true);
}

void EEngineObject::Translate(HOBJECT hObject, bool *pbBusy) const {
    strObjectParams &params = *hObject->m_pParams;
    const auto &moving = hObject->m_pAction->action_moving;
    const float fLength = plat::Length(moving.vDirection);
    if (fLength <= MIN_DIRECTION) {
        return;
    }
    const bool bForward = !params.m_bActionReturn;
    if (bForward ? params.m_fMoveDistance >= moving.fDistance : params.m_fMoveDistance == 0.0f) {
        return;
    }

    const DV vUnit = moving.vDirection / fLength;
    const float fStep = FrameStep(hObject, "action_moving", moving.fSpeed, m_fFrameTime);
    params.m_fMoveDistance += bForward ? fStep : -fStep;
    if (bForward && params.m_fMoveDistance >= moving.fDistance) {
        params.m_fMoveDistance = moving.fDistance;
    } else if (!bForward && params.m_fMoveDistance <= 0.0f) {
        params.m_fMoveDistance = 0.0f;
    } else {
        *pbBusy = true;
    }
    params.m_vMoveOffset = vUnit * params.m_fMoveDistance;
}

void EEngineObject::StepRotation(HOBJECT hObject, float fTarget, float *pfAngle,
                                 bool *pbBusy) const {
    if (fTarget == 0.0f) {
        return;
    }
    if (!hObject->m_pParams->m_bActionReturn) {
        if (std::fabs(*pfAngle) < std::fabs(fTarget) &&
            !MoveToward(pfAngle, fTarget, RotationStep(hObject, m_fFrameTime))) {
            *pbBusy = true;
        }
    } else if (*pfAngle != 0.0f &&
               !MoveToward(pfAngle, 0.0f, RotationStep(hObject, m_fFrameTime))) {
        *pbBusy = true;
    }
}

void EEngineObject::StartDoor(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pAction) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    const strActionParams &action = *hObject->m_pAction;
    if (params.m_bActionReturn || !action.action_door.bOn) {
        return;
    }

    params.m_fDoorTarget = action.action_door.fAngle;
    if (action.action_door.bAwayFromPlayer) {
        // Toward the side that the object's front is not on, seen from the player.
        const DV &vPlayer = g_pGame->GetPlayerPosition();
        const float fToObject = plat::Distance(hObject->m_vPosition, vPlayer);
        const float fToFront =
            plat::Distance(hObject->m_vPosition + hObject->m_Orientation.m_vForward, vPlayer);
        const float fAngle = std::fabs(action.action_door.fAngle);
        params.m_fDoorTarget = fToObject > fToFront ? -fAngle : fAngle;
    }
    if (action.action_knob_general.bOn) {
        params.m_bKnobPhase = true;
    }
}

void EEngineObject::UpdateDoor(HOBJECT hObject, bool *pbBusy) const {
    if (!IsLive(hObject) || !hObject->m_pAction) {
        return;
    }
    if (hObject->m_pParams->m_bKnobPhase) {
        TurnKnob(hObject, pbBusy);
    } else {
        SwingDoor(hObject, pbBusy);
    }

    EOrientation orientation = hObject->m_pParams->m_HomeOrientation;
    orientation.RotateAxis(&DOOR_AXIS, hObject->m_pParams->m_fDoorAngle * DEGREES_TO_RADIANS);
    g_Engine.SetObjectOrientation(hObject, &orientation);
    if (hObject->m_pAction->action_knob_general.bOn) {
        PlaceKnob(hObject);
    }
}

// Before a door opens its knob turns, and after it closes the knob turns back.
void EEngineObject::TurnKnob(HOBJECT hObject, bool *pbBusy) const {
    strObjectParams &params = *hObject->m_pParams;
    const auto &knob = hObject->m_pAction->action_knob_general;
    const char *const szKey = "action_knob_general";
    if (!params.m_bActionReturn) {
        *pbBusy = true;
        // A knob already at its angle, 0 included, is done: the door must not wait for ever.
        if (MoveAtRate(hObject, szKey, &params.m_fKnobAngle, knob.fAngle, knob.fSpeed,
                       m_fFrameTime)) {
            params.m_bKnobPhase = false;
        }
    } else if (params.m_fKnobAngle != 0.0f) {
        if (MoveAtRate(hObject, szKey, &params.m_fKnobAngle, 0.0f, knob.fSpeed, m_fFrameTime)) {
            params.m_bKnobPhase = false;
        } else {
            *pbBusy = true;
        }
    }
}

// The door speeds up as it opens, from half its speed to one and a half times it.
void EEngineObject::SwingDoor(HOBJECT hObject, bool *pbBusy) const {
    strObjectParams &params = *hObject->m_pParams;
    const float fTarget = params.m_fDoorTarget;
    const float fOpened = fTarget != 0.0f ? params.m_fDoorAngle / fTarget : 0.5f;
    const float fSpeed = hObject->m_pAction->action_door.fSpeed;
    const char *const szKey = "action_door";
    if (!params.m_bActionReturn) {
        if (!MoveAtRate(hObject, szKey, &params.m_fDoorAngle, fTarget, fSpeed * (fOpened + 0.5f),
                        m_fFrameTime)) {
            *pbBusy = true;
        }
    } else {
        *pbBusy = true;
        if (MoveAtRate(hObject, szKey, &params.m_fDoorAngle, 0.0f, fSpeed * (1.0f - fOpened + 0.5f),
                       m_fFrameTime)) {
            params.m_bKnobPhase = true;
        }
    }
}

void EEngineObject::PlaceKnob(HOBJECT hObject) const {
    const strActionParams &action = *hObject->m_pAction;
    const HOBJECT hKnob = g_Engine.FindObject(action.action_knob_object, true);
    DV vSocket;
    if (!hKnob || !g_Engine.GetSocketDV(hObject, action.action_knob_socket, &vSocket, nullptr)) {
        return;
    }
    EOrientation orientation = hObject->m_Orientation;
    const DV vAxis = orientation.m_vForward;
    orientation.RotateAxis(&vAxis, hObject->m_pParams->m_fKnobAngle * DEGREES_TO_RADIANS);
    g_Engine.SetObjectPositionAndOrientation(hKnob, &vSocket, &orientation, false);
}
