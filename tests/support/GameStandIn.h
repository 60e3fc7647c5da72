// tests/support/GameStandIn.h: a game that only records what the engine asks of it
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"
#include "shell/GameSeam.h"

// While one exists the engine talks to it instead of the game. It holds the fields the engine
// reads, and lists every entry point and handler called, by the game's own names
// ("CMainGame::Update"); the reads of fields are not listed.
class GameStandIn final : public EGame, plat::NoCopy {
public:
    GameStandIn();
    ~GameStandIn();

    // The one in place, for code outside a test's fixture such as a table of cases.
    static GameStandIn &Current();

    // Does the game's part of the world cycle for the level scripts, as m_OnCall: it chooses the
    // level's scripts as a world starts and readies their actions once it is read, with the level
    // frame back at 0 each time, and clears the scripts' variables as a world ends.
    void PlayLevelScripts();

    void Init() override { Record("CMainGame::Init"); }
    void Shutdown() override { Record("CMainGame::Shutdown"); }
    void OnStartWorld() override { Record("CMainGame::OnStartWorld"); }
    void InitWorld() override { Record("CMainGame::InitWorld"); }
    void ReleaseWorld() override { Record("CMainGame::ReleaseWorld"); }
    void PreUpdate() override { Record("CMainGame::PreUpdate"); }
    void Update() override { Record("CMainGame::Update"); }
    void Render() override { Record("CMainGame::Render"); }
    void OnKeyDown(int) override { Record("CMainGame::OnKeyDown"); }
    void OnKeyUp(int) override { Record("CMainGame::OnKeyUp"); }
    void StartMusic(const char *szPath) override;
    void EndGame() override { Record("CMainGame::EndGame"); }

    uint32_t GetLevelFrame() const override { return m_dwFrame; }
    bool IsWaitingForKey() const override { return false; }
    void SetStarted() override { Record("CMainGame::SetStarted"); }

    bool IsMenuActive() const override { return m_bMenuActive; }
    void RenderMenu() override { Record("CMenu::Render"); }
    void OnMenuKeyDown(int) override { Record("CMenu::OnKeyDown"); }
    void OnMenuKeyUp(int) override { Record("CMenu::OnKeyUp"); }
    const char *GetSelectedTrack() const override { return m_sSelectedTrack.c_str(); }

    bool IsLoadingScreenShown() const override { return m_bLoadingShown; }
    void ShowLoadingScreen(const char *) override { Record("CLoadingScreen::Show"); }
    void OnWorldLoaded() override { Record("CLoadingScreen::OnWorldLoaded"); }
    void RenderLoadingScreen() override { Record("CLoadingScreen::Render"); }
    void UpdateLoadingScreen() override { Record("CLoadingScreen::Update"); }
    void DrawLoadingSubtitle() override { Record("CLoadingScreen::DrawSubtitle"); }

    const DV &GetPlayerPosition() const override { return m_vPlayerPosition; }
    HOBJECT GetPlayerVehicle() const override { return m_hVehicle; }
    int GetStartCountdown() const override { return m_iCountdown; }
    bool IsPlayerInControl() const override { return m_bRacing; }
    float GetBarrelAmount() const override { return m_fBarrel; }
    float GetPlayerSpeed() const override { return m_fSpeed; }
    void SetMovingObjectNearby() override { m_bMovingObjectNearby = true; }
    void OnDeleteObject(HOBJECT) override {}
    void OnHitObject(HOBJECT, const DV *) override { Record("CPlayer::OnHitObject"); }
    strPlayerOptions &EditPlayerOptions() override { return m_Options; }
    HOBJECT GetRaceCarVehicle(int iSlot) const override {
        return iSlot >= 0 && iSlot < RACE_CAR_SLOTS ? m_hRaceCars[iSlot] : nullptr;
    }

    void AddMoney(int iAmount) override { m_iMoney += iAmount; }

    std::vector<std::string> m_Calls;
    // Runs once a call is listed: the place for what the game would do there.
    std::function<void(const std::string &sCall)> m_OnCall;

    uint32_t m_dwFrame = 0;
    bool m_bMenuActive = false;
    bool m_bLoadingShown = false;
    std::string m_sSelectedTrack;
    DV m_vPlayerPosition{};
    HOBJECT m_hVehicle = nullptr;
    int m_iCountdown = -1;
    bool m_bRacing = false;
    float m_fBarrel = 0.0f;
    float m_fSpeed = 0.0f;
    bool m_bMovingObjectNearby = false;
    strPlayerOptions m_Options;
    HOBJECT m_hRaceCars[RACE_CAR_SLOTS] = {};
    int m_iMoney = 0;

private:
    void Record(const char *szCall);

    EGame *m_pGame; // the one it stands in for
};
