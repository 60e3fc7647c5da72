// game/HenMgr.h: the flock of hens on the road ahead of the player
//
// The hens scratch and peck until the tractor comes close; then each runs straight away from it,
// clucking and shedding feathers. A flock left behind is put down again further along the path.
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

constexpr int MAX_HENS = 8;

constexpr const char *HEN_MODEL = "models\\postacie\\kura\\kura.x";
constexpr float HEN_SCARE_DISTANCE = 6.0f; // nearer than this a hen runs
constexpr float HEN_CALM_DISTANCE = 7.0f;  // farther than this it stops
constexpr float HEN_RUN_SPEED = 4.0f;
constexpr float FLOCK_AHEAD = 60.0f;      // along the path, and how far the player may leave it
constexpr float FLOCK_CHECK_DELAY = 2.0f; // after a placing, before the flock may move again

enum EHenState : int { HEN_SCRATCHING = 0, HEN_PECKING = 1, HEN_RUNNING = 3 };

struct strHen {
    HOBJECT hObject = nullptr;
    DV vPosition{};
    int iState = HEN_SCRATCHING;
    DV vFleeFrom{}; // where the player was at the last scare
    bool bFleeing = false;
    float fScareDistance = 0.0f;
    float fFeatherTimer = 0.0f;
    DV vDirection{};
    EOrientation Orientation;
};

class CHenMgr : plat::NoCopy {
public:
    void InitWorld();
    void Release();
    void Update();

    static bool DropToGround(DV *pvPoint); // onto anything but the player's tractor
    void CheckScare(strHen *pHen) const;
    void UpdateHen(strHen *pHen);
    void Replace();
    void CheckReplace();

    strHen m_Hens[MAX_HENS];
    DV m_vAnchor{}; // where the flock was last put down
    float m_fReplaceTimer = 0.0f;
    float m_fCluckTimer = 0.0f; // one for the whole flock

private:
    static bool IsArena();
    static void SetIdleAnimation(strHen *pHen, float fBlendTime);
};

extern CHenMgr g_HenMgr;
