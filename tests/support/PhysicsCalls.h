// tests/support/PhysicsCalls.h: records the pushes and the segment tests that the engine asks of
// physics, and answers the tests as the test says
#pragma once

#include <functional>
#include <vector>

#include "physics/IntersectSegment.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"

// While one exists, the linker routes ERigidBodyMgr::PutForceDV and EIntersectSegment::Intersect
// through here; the real ones still run, and a test's answer takes the place of a test's result.
class PhysicsCalls : plat::NoCopy {
public:
    PhysicsCalls();
    ~PhysicsCalls();

    struct strPush {
        HOBJECT hObject;
        DV vPoint;
        DV vForce;
    };
    std::vector<strPush> m_Pushes;
    std::vector<strSegmentQuery> m_Queries; // with the points copied into m_QueryPoints
    std::vector<std::pair<DV, DV>> m_QueryPoints;

    // Gives what the segment test finds; without it the real test answers.
    std::function<bool(const strSegmentQuery &, strSegmentHit *)> m_Answer;
};
