/*
 * Gives the engine a game to call before the real one is installed. g_pGame starts at a static
 * ENoGame, whose methods do nothing or return fixed neutral answers, so callers need no null test
 * at start-up.
 */
#include "shell/GameSeam.h"

namespace {

// Stands where the game will be until the game installs itself: it does nothing and answers as
// a game would before its first world (no menu, no loading screen, no tractor, no countdown).
class ENoGame final : public EGame {
public:
    void Init() override {}
    void Shutdown() override {}
    void OnStartWorld() override {}
    void InitWorld() override {}
    void ReleaseWorld() override {}
    void PreUpdate() override {}
    void Update() override {}
    void Render() override {}
    void OnKeyDown(int) override {}
    void OnKeyUp(int) override {}
    void StartMusic(const char *) override {}
    void EndGame() override {}

    uint32_t GetLevelFrame() const override { return 0; }
    bool IsWaitingForKey() const override { return false; }
    void SetStarted() override {}

    bool IsMenuActive() const override { return false; }
    void RenderMenu() override {}
    void OnMenuKeyDown(int) override {}
    void OnMenuKeyUp(int) override {}
    // An empty text rather than null, so it can be used as a string.
    const char *GetSelectedTrack() const override { return ""; }

    bool IsLoadingScreenShown() const override { return false; }
    void ShowLoadingScreen(const char *) override {}
    void OnWorldLoaded() override {}
    void RenderLoadingScreen() override {}
    void UpdateLoadingScreen() override {}
    void DrawLoadingSubtitle() override {}

    const DV &GetPlayerPosition() const override { return m_vPosition; }
    HOBJECT GetPlayerVehicle() const override { return nullptr; }
    // A value of at most 0 means that the race has started, so nothing waits for a countdown here.
    int GetStartCountdown() const override { return -1; }
    bool IsPlayerInControl() const override { return false; }
    float GetBarrelAmount() const override { return 0.0f; }
    float GetPlayerSpeed() const override { return 0.0f; }
    void SetMovingObjectNearby() override {}
    void OnHitObject(HOBJECT, const DV *) override {}
    void OnDeleteObject(HOBJECT) override {}
    strPlayerOptions &EditPlayerOptions() override { return m_Options; }
    HOBJECT GetRaceCarVehicle(int) const override { return nullptr; }

    void AddMoney(int) override {}

private:
    // Returned by reference, so it has to be a member and not a temporary.
    const DV m_vPosition{};
    strPlayerOptions m_Options;
};

ENoGame s_NoGame;

} // namespace

// The address of a static object is a constant, so the pointer is set before the constructors of
// other globals run. It does not own the game, and the protected destructor of EGame prevents
// deleting through it.
EGame *g_pGame = &s_NoGame;
