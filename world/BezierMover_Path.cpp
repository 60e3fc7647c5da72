// Objects travelling along bezier paths: node by node, with pauses, blockers, speed ramps, laps
// and the events of the nodes they enter, turning with the path.
#include "world/BezierMgr.h"

#include <algorithm>
#include <cmath>

#include "render/FXMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

// dF is not clamped: 0 gives vFrom, 1 gives vTo, and a value outside that range runs past the
// ends.
DV Lerp(const DV &vFrom, const DV &vTo, double dF) {
    return vFrom + (vTo - vFrom) * static_cast<float>(dF);
}

// Sample k + 1 must exist, so k may be at most iNumPoints - 2.
float SegmentLength(const strBezierNode &node, uint32_t k) {
    return plat::Distance(node.samples[k], node.samples[k + 1]);
}

// A node's speed. A mover does not run backwards: below 0 (the file's reader names such a node)
// the speed counts as 0, and the mover stops there.
double NodeSpeed(const strBezierNode &node) {
    return std::max(static_cast<double>(node.values[0]), 0.0);
}

// The speed of the node blended toward its successor's by how far along the node the mover is.
double BlendedSpeed(const strBezierNode &node, double dNodeDistance) {
    // The last node has nothing to blend toward, and a node without length would divide by zero
    // below; both keep their own speed.
    if (!node.pNext || node.length <= 0.0) {
        return NodeSpeed(node);
    }
    // With speeds 2 and 6 and a length of 10, a mover 5 along the node gets 2 + 4 * 0.5 = 4.
    const double dG = dNodeDistance / node.length;
    return NodeSpeed(node) + (NodeSpeed(*node.pNext) - NodeSpeed(node)) * dG;
}

// Ramps scale the time step; the factor of the frame before the change is the one used.
double RampedTime(strBezierMover *pMover, double dTime) {
    if (pMover->m_Ramp == SpeedRamp::None) {
        return dTime;
    }
    // The scaled step is taken before the factor moves. Slowing down with a factor of 0.5, a ramp
    // time of 2 and a step of 0.1, this returns 0.05 and leaves the factor at 0.45.
    const double dRamped = dTime * pMover->m_dRampFactor;
    const double dChange = pMover->m_dRampTime > 0.0 ? dTime / pMover->m_dRampTime : 0.0;
    if (pMover->m_Ramp == SpeedRamp::SlowingDown) {
        // The ramp stays set at factor 0, so later steps are scaled to nothing and the mover rests
        // until the ramp is changed. Pauses get the same scaled time, so they stand still as well.
        pMover->m_dRampFactor = std::max(pMover->m_dRampFactor - dChange, 0.0);
    } else {
        pMover->m_dRampFactor += dChange;
        if (pMover->m_dRampFactor > 1.0) {
            pMover->m_dRampFactor = 1.0;
            // Full speed ends the ramp, and from then on steps pass through unscaled.
            pMover->m_Ramp = SpeedRamp::None;
        }
    }
    return dRamped;
}

// True while the pause holds the rest of the time step.
bool Pause(bool *pbOn, double *pdLeft, double *pdTime) {
    if (!*pbOn) {
        return false;
    }
    // A pause that ends exactly with the step still holds it. With 0.25 left, steps of 0.1 leave
    // 0.15 and then 0.05; the third step ends the pause and hands 0.05 back through pdTime for
    // travelling.
    if (*pdTime <= *pdLeft) {
        *pdLeft -= *pdTime;
        return true;
    }
    *pdTime -= *pdLeft;
    *pbOn = false;
    return false;
}

// Takes degrees with x as pitch, y as yaw and z as roll; the library call wants radians, with yaw
// first.
plat::Quat YawPitchRoll(const DV &vDegrees) {
    return plat::QuatRotationYawPitchRoll(vDegrees.y * DEGREES_TO_RADIANS,
                                          vDegrees.x * DEGREES_TO_RADIANS,
                                          vDegrees.z * DEGREES_TO_RADIANS);
}

void PrintInternalError(HOBJECT hObject, const char *szError) {
    const strBezierMover &mover = *hObject->m_pBezierMover;
    g_Console.Print(" ");
    g_Console.Print(szError);
    g_Console.Print("Problematic object name:");
    g_Console.Print(hObject->m_pParams->m_szName);
    // The start node is optional here, because the message may concern a mover that has none.
    if (mover.m_pStartNode) {
        g_Console.Print("Bezier start node name:");
        g_Console.Print(mover.m_pStartNode->name);
    }
    g_Console.Print(" ");
}

} // namespace

void EBezierMgr::UpdateMovers() {
    // The engine has already scaled this time and capped it at half a second, so a stall cannot
    // reach the movers as one huge step.
    const double dTime = g_Engine.GetFrameTime();
    for (strObject &object : g_Engine.m_hObjects) {
        // The used test comes first, so that the mover block of a free slot is not read.
        if (object.m_bUsed && object.m_pBezierMover->m_bActive) {
            MoveObject(&object, dTime);
        }
    }
}

void EBezierMgr::MoveObject(HOBJECT hObject, double dTime) {
    if (!IsLive(hObject)) {
        return;
    }
    strBezierMover &mover = *hObject->m_pBezierMover;
    // Starting from the object's present pose means that a path that gives no new position or
    // orientation, as with a missing start node or dont_follow, writes back what the object had.
    mover.m_vPosition = hObject->m_vPosition;
    mover.m_Orientation = hObject->m_Orientation;
    FollowPath(hObject, dTime);
    // A node's event may have deleted it.
    if (IsLive(hObject)) {
        g_Engine.SetObjectPosition(hObject, &mover.m_vPosition, false);
        g_Engine.SetObjectOrientation(hObject, &mover.m_Orientation);
    }
}

// Makes pNode the mover's current node and fires its events. The mover's own state is complete
// before the events run, because an event may delete the object; callers must therefore check
// IsLive before they touch the mover again.
void EBezierMgr::OnEnterNode(HOBJECT hObject, strBezierNode *pNode) {
    if (!IsLive(hObject) || !pNode) {
        return;
    }
    strBezierMover &mover = *hObject->m_pBezierMover;
    const strBezierMoving &moving = *hObject->m_pBezierMoving;
    mover.m_pNode = pNode;
    // Travel restarts at the first sample. Time left over from the previous node is not lost:
    // Advance still holds it and spends it on this curve.
    mover.m_dSegmentDistance = mover.m_dNodeDistance = 0.0;
    mover.iAktPointInNode = 0;
    mover.m_dSpeed = NodeSpeed(*pNode);

    if (pNode == mover.m_pStartNode) {
        // Counted before the pause is chosen, so that the first entry, with the count at 1, takes
        // dFirstStartPause and later ones take dLaterStartPause.
        ++mover.m_iLaps;
        const double dFirst = moving.bezier_moving_____params0.dFirstStartPause;
        const double dLater = moving.bezier_moving_____params0.dLaterStartPause;
        if (mover.m_iLaps == 1 && dFirst > 0.0) {
            mover.m_bStartPause = true;
            mover.m_dStartPauseLeft = dFirst;
        } else if (mover.m_iLaps > 1 && dLater > 0.0) {
            mover.m_bStartPause = true;
            mover.m_dStartPauseLeft = dLater;
        }
    }
    // Set on every entry, on or off, so nothing of the previous node's pause carries over.
    mover.m_bNodePause = pNode->pause_in_node;
    mover.m_dNodePauseLeft = pNode->pause_pause_time;
    if (pNode->blocker && mover.m_bStopAtBlockers) {
        mover.m_bHeld = true;
    }
    if (pNode->emit_bomb) {
        // The bomb flies along the first segment of the curve. When its two samples coincide there
        // is no direction to normalise, and the Z axis stands in for it.
        DV vDirection = pNode->samples[1] - pNode->samples[0];
        const float fLength = plat::Length(vDirection);
        vDirection = fLength > 0.0f ? vDirection / fLength : plat::AXIS_Z;
        g_FXMgr.DropBomb(&pNode->pos, &vDirection);
    }
    if (pNode->gameai_set[0]) {
        g_GameAI.SetVariable(pNode->gameai_set, nullptr);
    }
    if (pNode->gameai_unset[0]) {
        g_GameAI.UnsetVariable(pNode->gameai_unset, nullptr);
    }
    // Runs last: it may delete the object, and nothing after it uses the mover.
    g_Engine.RunObjectAction(pNode->give_action_to_mesh);
}

bool EBezierMgr::FindStartNode(HOBJECT hObject) {
    strBezierMover &mover = *hObject->m_pBezierMover;
    const char *szStart = hObject->m_pBezierMoving->bezier_moving_____start_node_name;
    // The name is looked up once and the pointer kept. While the lookup fails the pointer stays
    // null, so the next call searches and reports again; an empty name fails silently.
    if (!mover.m_pStartNode) {
        if (!szStart[0]) {
            return false;
        }
        mover.m_pStartNode = FindNode(szStart);
        if (!mover.m_pStartNode) {
            const char *const szLines[] = {" ",
                                           "ERROR: Start bezier node not found!",
                                           "Bad node name:",
                                           szStart,
                                           "Bad object name:",
                                           hObject->m_pParams->m_szName,
                                           " "};
            for (const char *szLine : szLines) {
                g_Console.Print(szLine);
            }
            return false;
        }
    }
    if (!mover.m_pNode) {
        // Set directly and not through OnEnterNode, so no lap is counted and no event fires here.
        mover.m_pNode = mover.m_pStartNode;
    }
    return true;
}

void EBezierMgr::FollowPath(HOBJECT hObject, double dTime) {
    if (!IsLive(hObject) || !FindStartNode(hObject)) {
        return;
    }
    strBezierMover &mover = *hObject->m_pBezierMover;
    // The last segment starts at the last sample but one: with 5 samples an index of 4 is brought
    // back to 3, so that Advance can read sample k + 1.
    if (mover.iAktPointInNode + 1 >= mover.m_pNode->iNumPoints) {
        mover.iAktPointInNode = mover.m_pNode->iNumPoints - 2;
    }
    Advance(hObject, RampedTime(&mover, dTime));
    if (IsLive(hObject)) {
        ComputePose(hObject);
    }
}

// Pauses and blockers; true while they hold the mover for the rest of the step.
bool EBezierMgr::WaitAtNode(HOBJECT hObject, double *pdTime) {
    strBezierMover &mover = *hObject->m_pBezierMover;
    // The three waits draw on the same time step in this order: start pause, blocker, node pause.
    // What a finished pause leaves in pdTime goes to the next.
    if (Pause(&mover.m_bStartPause, &mover.m_dStartPauseLeft, pdTime)) {
        return true;
    }
    // A held mover returns before its node pause is looked at, so that pause begins to run down
    // only once the blocker lets it go.
    if (mover.m_bHeld) {
        if (mover.m_bStopAtBlockers) {
            return true;
        }
        mover.m_bHeld = false;
        mover.m_bStopAtBlockers =
            hObject->m_pBezierMoving->bezier_moving_____params0.bPassBlockersAtStart;
    }
    return Pause(&mover.m_bNodePause, &mover.m_dNodePauseLeft, pdTime);
}

void EBezierMgr::Advance(HOBJECT hObject, double dTime) {
    strBezierMover &mover = *hObject->m_pBezierMover;
    double t = dTime;
    // A frame enters at most as many nodes as there are, at most one lap of any path: the rest of
    // the frame's time is dropped. A path without length would otherwise keep the mover going
    // round for ever within the frame, and a huge speed round a closed path thousands of times.
    int iEntries = 0;
    for (;;) {
        // Also keeps a zero speed from the division below. NodeSpeed never gives a negative speed,
        // so zero is the only value to catch.
        if (WaitAtNode(hObject, &t) || mover.m_dSpeed == 0.0 || t == 0.0) {
            return;
        }
        const strBezierNode &node = *mover.m_pNode;
        const uint32_t k = mover.iAktPointInNode;
        const double dSegment = SegmentLength(node, k);
        const double dStep = t * mover.m_dSpeed;
        // The speed is constant within a segment. At 3 into a segment of 10, with speed 4 and 0.5
        // seconds, the step is 2 and the mover ends at 5.
        if (mover.m_dSegmentDistance + dStep <= dSegment) {
            mover.m_dSegmentDistance += dStep;
            // Capped at the node's length, because rounding in the sum could otherwise push the
            // blend factors made from it above 1.
            mover.m_dNodeDistance = std::min(mover.m_dNodeDistance + dStep, node.length);
            return;
        }
        // What is left of the segment is travelled and its time paid for. At 3 into a segment of
        // 10, with speed 4 and 3 seconds, the rest is 7, which costs 1.75 seconds and leaves 1.25.
        // The clamp covers a distance already beyond the segment.
        const double dRest = std::clamp(dSegment - mover.m_dSegmentDistance, 0.0, dSegment);
        t = std::max(t - dRest / mover.m_dSpeed, 0.0);
        mover.m_dNodeDistance = std::min(mover.m_dNodeDistance + dRest, node.length);
        mover.m_dSegmentDistance = 0.0;
        mover.iAktPointInNode = k + 1;
        // Speed is blended anew at each sample; entering a node replaces it with that node's own.
        mover.m_dSpeed = BlendedSpeed(node, mover.m_dNodeDistance);
        // With 5 samples, k = 3 was the last segment. The order of the tests matters: the next
        // node is entered only at the end of the curve, and an entry counts only if the mover may
        // go on.
        if (k + 2 >= node.iNumPoints && (!GoToNextNode(hObject) || ++iEntries >= m_iNodeCount)) {
            return;
        }
    }
}

// At the end of a node's curve; false when the mover stops or must wait for the next frame.
bool EBezierMgr::GoToNextNode(HOBJECT hObject) {
    strBezierMover &mover = *hObject->m_pBezierMover;
    const int iLapLimit = hObject->m_pBezierMoving->bezier_moving_____params0.iLapLimit;
    strBezierNode *pNext = mover.m_pNode->pNext;
    if (!pNext) {
        mover.m_dNodeDistance = 0.0;
        mover.iAktPointInNode = 0;
        // An open path tests the limit before re-entering its start node. With a limit of 2 and
        // the first entry counted as 1, the count is 2 at the end of the second lap, and the mover
        // stops.
        if (iLapLimit != 0 && mover.m_iLaps >= iLapLimit) {
            mover.m_bActive = false;
            return false;
        }
        OnEnterNode(hObject, mover.m_pStartNode);
        return IsLive(hObject);
    }
    OnEnterNode(hObject, pNext);
    if (!IsLive(hObject)) {
        return false;
    }
    // On a closed path the entry above has already raised the count, hence > and not >=: with a
    // limit of 2 the mover stops when the third entry makes it 3. The start node's events have run
    // by then.
    if (pNext == mover.m_pStartNode && iLapLimit != 0 && mover.m_iLaps > iLapLimit) {
        mover.m_bActive = false;
        return false;
    }
    return true;
}

void EBezierMgr::ComputePose(HOBJECT hObject) {
    strBezierMover &mover = *hObject->m_pBezierMover;
    const strBezierNode *pNode = mover.m_pNode;
    if (!pNode) {
        PrintInternalError(hObject, "BezierMgr: Internal ERROR: pNode is NULL");
        return;
    }
    const uint32_t k = mover.iAktPointInNode;
    if (k + 1 >= pNode->iNumPoints) {
        PrintInternalError(hObject,
                           "BezierMgr: Internal ERROR: (p->iAktPointInNode+1)>=pNode->iNumPoints");
        return;
    }
    const DV *pvSamples = pNode->samples;
    const double dSegment = SegmentLength(*pNode, k);
    // A segment without length would divide by zero, so its first sample is used.
    mover.m_vPosition =
        dSegment > 0.0 ? Lerp(pvSamples[k], pvSamples[k + 1], mover.m_dSegmentDistance / dSegment)
                       : pvSamples[k];
    // The position still follows the path; the orientation stays the one MoveObject copied from
    // the object.
    if (pNode->dont_follow) {
        return;
    }

    // The direction is smoothed over the segments before and after this one.
    const double dOwnSegment = pNode->pNext ? dSegment : plat::Length(pNode->vIncomingStep);
    const double dF = dOwnSegment > 0.0 ? mover.m_dSegmentDistance / dOwnSegment : 0.0;
    // At the ends of the curve the missing neighbours are made up: before the first sample by
    // stepping back by vIncomingStep, after the last by the successor's second sample or, without
    // one, the node's position.
    const DV vBefore = k > 0 ? pvSamples[k - 1] : pvSamples[0] - pNode->vIncomingStep;
    const DV vAfter = k + 2 < pNode->iNumPoints ? pvSamples[k + 2]
                      : pNode->pNext            ? pNode->pNext->samples[1]
                                                : pNode->pos;
    // Joins a point dF along the segment before to a point dF along the segment after. At dF = 1
    // this is vAfter minus sample k, which is also what the next segment starts with at dF = 0, so
    // the object does not jerk round at a sample.
    DV vDirection = Lerp(pvSamples[k + 1], vAfter, dF) - Lerp(vBefore, pvSamples[k], dF);
    // The two points can coincide, for example where a path doubles back; the segment's own
    // direction is used then.
    if (vDirection == DV()) {
        vDirection = pvSamples[k + 1] - pvSamples[k];
    }

    // Without a successor the factor is 0 and next is the node itself, so the blends below give
    // the node's own values. Otherwise a roll of 10 going to 30 is 15 a quarter of the way along.
    const double dG =
        pNode->pNext && pNode->length > 0.0 ? mover.m_dNodeDistance / pNode->length : 0.0;
    const strBezierNode &next = pNode->pNext ? *pNode->pNext : *pNode;
    const DV vInterpolation = Lerp(pNode->interpolation_rotation, next.interpolation_rotation, dG);
    const float fRoll =
        pNode->values[1] + (next.values[1] - pNode->values[1]) * static_cast<float>(dG);

    // Each rotation follows the one before it: kept or none, fixed, blended, along the path.
    const bool bKeep = hObject->m_pBezierMoving->bezier_moving_____params1.bKeepInitialOrientation;
    EOrientation alongPath;
    alongPath.InitFromForward(&vDirection);
    const plat::Quat qRotation = (bKeep ? mover.m_qInitialOrientation : plat::Quat()) *
                                 YawPitchRoll(pNode->fixed_rotation) *
                                 YawPitchRoll(vInterpolation) * alongPath.m_Quaternion;
    EOrientation orientation;
    orientation.SetQuaternion(&qRotation);
    // The roll is applied last and about the direction of travel, so it banks the object without
    // changing where it heads.
    orientation.RotateAxis(&vDirection, fRoll * DEGREES_TO_RADIANS);
    mover.m_Orientation = orientation;
}
