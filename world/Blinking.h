// world/Blinking.h: how an object's power flickers between two levels
#pragma once

// The words of the world-file key "blinking1", in their order.
struct strBlinking {
    // Drawn anew at every change of phase: the base plus a random amount below fRandomPart.
    struct strValue {
        float fBase = 0.0f;
        float fRandomPart = 0.0f;
    };

    bool bOn = false;
    strValue Power[2];    // one for each phase
    strValue PhaseLength; // seconds
};
