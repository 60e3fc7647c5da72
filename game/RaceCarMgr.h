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
