// world/ShakeParams.h: how an object's action shakes the camera
#pragma once

// The view swings about one of its own axes.
struct strShakeAxis {
    float fAmplitude; // degrees
    float fPeriod;    // seconds
};

// Lasts until it is stopped or its owner is deleted.
struct strConstantShakeParams {
    strShakeAxis x = {0.3f, 0.1f};
    strShakeAxis y = {0.1f, 0.2f};
    strShakeAxis z = {0.3f, 1.0f};
};

// A single jolt that dies down.
struct strShortShakeParams {
    strShakeAxis x = {20.0f, 1.0f};
    strShakeAxis y = {12.0f, 1.4f};
    strShakeAxis z = {8.0f, 1.4f};
    float fRange = 640.0f;
    float fDuration = 4.0f;
    bool bForceNegative = false; // otherwise the first swing's side is random; no key sets it
};
