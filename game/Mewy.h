// game/Mewy.h: the seagulls of the arena tracks
//
// Ten gulls sit on the road below the markers "r0" to "r9". The player's tractor scares them into
// the air, and the flight that ends after enough take-offs ends the race.
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_GULLS = 10;
constexpr int MAX_GULL_NAME = 4;
constexpr int GULL_TAKE_OFFS_TO_FINISH = 20;
constexpr int MAX_SITTING_GULLS = 4; // while this many sit, the hidden ones wait
constexpr float GULL_SCARE_DISTANCE = 4.0f;
constexpr float GULL_SHY_DISTANCE = 10.0f; // no gull shows this close to the player
constexpr float GULL_FLIGHT_END = 8.0f;

constexpr const char *GULL_MODEL = "models\\postacie\\mewa\\mewa.x";

struct strGull {
    bool bActive = false; // shown, sitting or flying
    float fTimer = 0.0f;  // counts down while hidden; from 0 to -1 the gull grows in
    bool bSitting = false;
    float fScale = 0.0f;
    HOBJECT hObject = nullptr;
    DV vPerch{}; // on the road below its marker
    DV vFlightOrigin{};
    DV vFlightDirection{};
    float fFlightTime = 0.0f;
    char szName[MAX_GULL_NAME] = {};
};

// On its perch while it sits, else where its flight has taken it.
DV GetGullPosition(const strGull &gull);

class Mewy : plat::NoCopy {
public:
    void InitWorld();
    void Release();
    void Update();
    void Step(float fFrameTime); // one pass over the gulls
    void UpdateGull(strGull *pGull);

    float m_fFrameTime = 0.0f;
    strGull m_Gulls[MAX_GULLS];
    int m_iTakeOffs = 0;
    int m_iActive = 0; // gulls active at the start of the pass

private:
    static bool IsArena();
    void PlaceGull(strGull *pGull, int iIndex);
    void UpdateHiddenGull(strGull *pGull, float fDistance);
    void UpdateActiveGull(strGull *pGull, float fDistance);
    void EndFlight(strGull *pGull);
};

extern Mewy g_Mewy;
