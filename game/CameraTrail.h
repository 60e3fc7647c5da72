// game/CameraTrail.h: where the player's tractor has been, for the chase camera's swing
#pragma once

#include "shell/DV.h"

constexpr int CAMERA_TRAIL_LENGTH = 200;
constexpr float CAMERA_TRAIL_WINDOW = 0.3f; // seconds of the trail in each averaged window

class CCameraTrail {
public:
    void Clear();
    // The newest entry goes in front; the oldest drops out.
    void Push(const DV &vPosition, float fWeight);
    const DV &GetPosition(int iIndex) const { return m_Entries[iIndex].vPosition; }

    // The weighted mean positions of the newest window's worth of trail (A) and of the window
    // before it (B), each the zero vector when it took nothing.
    void Average(DV *pvNewer, DV *pvOlder) const;

private:
    struct strEntry {
        DV vPosition{};
        float fWeight = 0.0f; // the frame time of the frame it was taken in
    };
    static void TakeWindow(const strEntry *pTrail, float *pfLeft, int *piEntry, DV *pvMean);

    strEntry m_Entries[CAMERA_TRAIL_LENGTH];
};
