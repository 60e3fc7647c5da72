#include "game/RaceCarMgr.h"

#include <algorithm>
#include <cstdio>

CRaceCarMgr g_RaceCarMgr;

void CRaceCarMgr::Setup() {
    // TODO: place the opponents and the traffic of the current track.
    m_bSetUp = true;
}

void CRaceCarMgr::Release() {
    for (strRaceCar &car : m_Cars) {
        car = strRaceCar{};
    }
    m_bSetUp = false;
}

namespace {

// Two digits at least, zero-padded, after the prefix.
void WritePart(char (&szPart)[MAX_RACE_TIME_PART], const char *szPrefix, int iValue) {
    std::snprintf(szPart, sizeof(szPart), "%s%02d", szPrefix, iValue);
}

} // namespace

void SplitRaceTime(float fSeconds, char (&szMinutes)[MAX_RACE_TIME_PART],
                   char (&szSeconds)[MAX_RACE_TIME_PART],
                   char (&szHundredths)[MAX_RACE_TIME_PART]) {
    // A clock that ran below 0, or past what an int holds, must still print a time.
    const float fTime = std::clamp(fSeconds, 0.0f, 1.0e8f);
    const int iMinutes = static_cast<int>(fTime / 60.0f);
    const float fRest = fTime - 60.0f * static_cast<float>(iMinutes);
    WritePart(szMinutes, "", iMinutes);
    WritePart(szSeconds, ":", static_cast<int>(fRest));
    WritePart(szHundredths, ".", static_cast<int>(fRest * 100.0f) % 100);
}

void FormatRaceTime(float fSeconds, char (&szTime)[MAX_RACE_TIME]) {
    char szMinutes[MAX_RACE_TIME_PART], szSeconds[MAX_RACE_TIME_PART];
    char szHundredths[MAX_RACE_TIME_PART];
    SplitRaceTime(fSeconds, szMinutes, szSeconds, szHundredths);
    std::snprintf(szTime, sizeof(szTime), "%s%s%s", szMinutes, szSeconds, szHundredths);
}
