// game/RaceCarMgr.h: the computer-driven tractors and the traffic
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_RACE_CARS = 8;

struct strRaceCar {
    bool bUsed = false;
    DV vPosition{};
    HOBJECT hObject = nullptr;
};

class CRaceCarMgr : plat::NoCopy {
public:
    void Setup(); // once a world, after the level start
    void Release();

    strRaceCar m_Cars[MAX_RACE_CARS];
    bool m_bSetUp = false;
};

extern CRaceCarMgr g_RaceCarMgr;

// A race time as the HUD, the menus and the results show it: 65.43 s is "01", ":05" and ".43",
// or "01:05.43". Negative times show as 0; minutes above 99 take three digits or more.
constexpr int MAX_RACE_TIME_PART = 16;
constexpr int MAX_RACE_TIME = 3 * MAX_RACE_TIME_PART;
void SplitRaceTime(float fSeconds, char (&szMinutes)[MAX_RACE_TIME_PART],
                   char (&szSeconds)[MAX_RACE_TIME_PART], char (&szHundredths)[MAX_RACE_TIME_PART]);
void FormatRaceTime(float fSeconds, char (&szTime)[MAX_RACE_TIME]);
