// world/BezierMover.h: where an object is on its bezier path
#pragma once

#include <cstdint>

#include "shell/DV.h"
#include "shell/Orientation.h"

struct strBezierNode;

enum class SpeedRamp { None, SlowingDown, SpeedingUp };

struct strBezierMover {
    bool m_bActive = false;
    plat::Quat m_qInitialOrientation; // the object's, when it was started
    strBezierNode *m_pStartNode = nullptr;
    strBezierNode *m_pNode = nullptr; // whose curve it travels
    uint32_t iAktPointInNode = 0;     // on the segment from this sample to the next
    double m_dSegmentDistance = 0.0;  // into that segment
    double m_dNodeDistance = 0.0;     // along the node, at most its length
    double m_dSpeed = 0.0;            // units a second

    // The pose the path gives
    DV m_vPosition{};
    EOrientation m_Orientation;

    bool m_bNodePause = false;
    double m_dNodePauseLeft = 0.0;
    bool m_bStopAtBlockers = true;
    bool m_bHeld = false; // waits at a blocker node
    int32_t m_iLaps = 0;  // entries into the start node
    bool m_bStartPause = false;
    double m_dStartPauseLeft = 0.0;

    SpeedRamp m_Ramp = SpeedRamp::None;
    double m_dRampFactor = 1.0; // multiplies the time step
    double m_dRampTime = 1.0;   // seconds from rest to full speed
};
