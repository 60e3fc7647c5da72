// game/Player.h: the player's tractor and farmer
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/GameSeam.h"
#include "world/ObjectHandle.h"

class CPlayer : plat::NoCopy {
public:
    static constexpr int NO_COUNTDOWN = -1;

    void Reset();
    void Load();
    void Release();
    void Update();
    void StartCountdown(); // the player has pressed a key after loading

    void OnHitObject(HOBJECT hObject, const DV *pvPoint);

    strPlayerOptions m_Options;

    HOBJECT m_hVehicle = nullptr;
    DV m_vPosition{};
    float m_fSpeed = 0.0f; // metres a second
    float m_fBarrel = 0.0f;
    int m_iCountdown = NO_COUNTDOWN;
    bool m_bCountdownStarted = false;
    bool m_bRacing = false; // the throttle, the brake and the surface effects act
    bool m_bMovingObjectNearby = false;
};

extern CPlayer g_Player;
