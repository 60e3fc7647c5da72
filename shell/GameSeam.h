// shell/GameSeam.h: everything the engine uses of the game that stands on it
//
// The engine reaches the game only through g_pGame: the game's entry points in the frame and the
// world cycle, its level frame, its menu and loading screen, the player's tractor and the
// opponents' cars. The game implements EGame and sets g_pGame at start-up, before the engine's
// first call; until then it points at a game that does nothing, so the engine runs on its own.
#pragma once

#include <cstdint>

#include "shell/DV.h"
#include "world/ObjectHandle.h"

// The game's table of opponents and traffic.
constexpr int RACE_CAR_SLOTS = 8;

// Kept with the key bindings in "save\keys.cfg".
struct strPlayerOptions {
    bool bMinimap = false;
    bool bLookBack = false;
    int iCameraMode = 0; // 1 to 3 once the key bindings are set up
    bool bAutomaticGearbox = true;
    float fSteeringSpeed = 0.5f;
    float fSteeringReturnSpeed = 0.5f;
    bool bLoaded = false;            // the file has been read
    float fSteeringLinearity = 0.5f; // of a game controller, 0..1
};

class EGame {
public:
    // The game's side of the main loop and of the world cycle
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual void OnStartWorld() = 0; // before the world file is read
    virtual void InitWorld() = 0;    // after it
    virtual void ReleaseWorld() = 0;
    virtual void PreUpdate() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual void OnKeyDown(int iVirtualKey) = 0;
    virtual void OnKeyUp(int iVirtualKey) = 0;
    virtual void StartMusic(const char *szPath) = 0; // null only stops the music
    virtual void EndGame() = 0;

    // The level frame: frames since the world started
    virtual uint32_t GetLevelFrame() const = 0;
    virtual bool IsWaitingForKey() const = 0; // the level is ready, and any key will start it
    virtual void SetStarted() = 0;

    // The menu, which takes the keys, the update and the drawing while it is active
    virtual bool IsMenuActive() const = 0;
    virtual void RenderMenu() = 0;
    virtual void OnMenuKeyDown(int iVirtualKey) = 0;
    virtual void OnMenuKeyUp(int iVirtualKey) = 0;
    virtual const char *GetSelectedTrack() const = 0; // the caption of the loading screen

    // The game's loading screen over the console's
    virtual bool IsLoadingScreenShown() const = 0;
    virtual void ShowLoadingScreen(const char *szWorld) = 0;
    virtual void OnWorldLoaded() = 0;
    virtual void RenderLoadingScreen() = 0;
    virtual void UpdateLoadingScreen() = 0;
    virtual void DrawLoadingSubtitle() = 0;

    // The player's tractor
    virtual const DV &GetPlayerPosition() const = 0;
    virtual HOBJECT GetPlayerVehicle() const = 0; // null when there is none
    virtual int GetStartCountdown() const = 0;    // at most 0 once the race has started
    virtual bool IsPlayerInControl() const = 0;   // the throttle, the brake and the effects act
    virtual float GetBarrelAmount() const = 0;
    virtual float GetPlayerSpeed() const = 0; // of the tractor, in metres a second
    virtual void SetMovingObjectNearby() = 0;
    virtual void OnHitObject(HOBJECT hObject, const DV *pvPoint) = 0;
    virtual void OnDeleteObject(HOBJECT hObject) = 0; // the game lets go of the object
    virtual strPlayerOptions &EditPlayerOptions() = 0;

    // The other cars of the race: slots 0 to RACE_CAR_SLOTS - 1
    virtual HOBJECT GetRaceCarVehicle(int iSlot) const = 0; // null for a slot not in use

    // The current profile
    virtual void AddMoney(int iAmount) = 0;

protected:
    ~EGame() = default;
};

extern EGame *g_pGame;
