// world/BezierMover.h: where an object is on its bezier path
#pragma once

#include "shell/Orientation.h"

struct strBezierNode;

enum class SpeedRamp { None, SlowingDown, SpeedingUp };

struct strBezierMover {
    bool m_bActive = false;
    plat::Quat m_qInitialOrientation; // the object's, when it was started
    strBezierNode *m_pStartNode = nullptr;
    strBezierNode *m_pNode = nullptr;
    bool m_bStopAtBlockers = true;

    SpeedRamp m_Ramp = SpeedRamp::None;
    double m_dRampFactor = 1.0; // multiplies the time step
    double m_dRampTime = 1.0;   // seconds from rest to full speed
};
