#include "game/CameraTrail.h"

#include <algorithm>
#include <iterator>

void CCameraTrail::Clear() {
    std::fill(std::begin(m_Entries), std::end(m_Entries), strEntry());
}

void CCameraTrail::Push(const DV &vPosition, float fWeight) {
    std::move_backward(m_Entries, m_Entries + CAMERA_TRAIL_LENGTH - 1,
                       m_Entries + CAMERA_TRAIL_LENGTH);
    m_Entries[0] = {vPosition, fWeight};
}

// Takes CAMERA_TRAIL_WINDOW seconds of weight from *piEntry on, out of the weights left in
// pfLeft; an entry only partly taken stays for the next window with what is left of it.
void CCameraTrail::TakeWindow(const strEntry *pTrail, float *pfLeft, int *piEntry, DV *pvMean) {
    float fNeeded = CAMERA_TRAIL_WINDOW;
    DV vSum{};
    float fFactors = 0.0f;
    for (; *piEntry < CAMERA_TRAIL_LENGTH; ++*piEntry) {
        const strEntry &entry = pTrail[*piEntry];
        float &fLeft = pfLeft[*piEntry];
        // An entry never filled has no weight to give (and would divide by zero).
        const float W = entry.fWeight > 0.0f ? entry.fWeight : 1.0f;
        if (fLeft > fNeeded) {
            const float fFactor = (fNeeded / W) * (fLeft / W);
            vSum += entry.vPosition * fFactor;
            fFactors += fFactor;
            fLeft -= fNeeded;
            break;
        }
        const float fFactor = fLeft / W;
        vSum += entry.vPosition * fFactor;
        fFactors += fFactor;
        fNeeded -= fLeft;
        fLeft = 0.0f;
    }
    *pvMean = fFactors != 0.0f ? vSum / fFactors : DV();
}

void CCameraTrail::Average(DV *pvNewer, DV *pvOlder) const {
    float fLeft[CAMERA_TRAIL_LENGTH];
    for (int i = 0; i < CAMERA_TRAIL_LENGTH; i++) {
        fLeft[i] = std::max(m_Entries[i].fWeight, 0.0f);
    }
    int iEntry = 0;
    TakeWindow(m_Entries, fLeft, &iEntry, pvNewer);
    TakeWindow(m_Entries, fLeft, &iEntry, pvOlder);
}
