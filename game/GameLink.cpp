/*
 * Connects the engine to the game: the engine calls the EGame interface through g_pGame, and the
 * methods here pass each call on to the game's global objects, which hold the state. InstallGame
 * has to run before the engine makes its first call. RunGame then picks the kind of run from the
 * command line: no arguments start WinMain, anything else has to parse as script options and goes
 * to CScriptedGame.
 */
#include "game/GameLink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/ScriptedGame.h"
#include "shell/Application.h"
#include "shell/GameSeam.h"

namespace {

// Keeps no data of its own, so one static instance is enough; a getter gives what the global holds
// at that moment.
class CGameLink final : public EGame {
public:
    void Init() override { g_MainGame.Init(); }
    void Shutdown() override { g_MainGame.Shutdown(); }
    void OnStartWorld() override { g_MainGame.OnStartWorld(); }
    void InitWorld() override { g_MainGame.InitWorld(); }
    void ReleaseWorld() override { g_MainGame.ReleaseWorld(); }
    void PreUpdate() override { g_MainGame.PreUpdate(); }
    void Update() override { g_MainGame.Update(); }
    void Render() override { g_MainGame.Render(); }
    void OnKeyDown(int iVirtualKey) override { g_MainGame.OnKeyDown(iVirtualKey); }
    void OnKeyUp(int iVirtualKey) override { g_MainGame.OnKeyUp(iVirtualKey); }
    void StartMusic(const char *szPath) override { g_MainGame.StartMusic(szPath); }
    void EndGame() override { g_MainGame.EndGame(); }

    uint32_t GetLevelFrame() const override { return g_MainGame.m_dwFrame; }
    bool IsWaitingForKey() const override { return g_MainGame.IsWaitingForKey(); }
    void SetStarted() override { g_MainGame.SetStarted(); }

    bool IsMenuActive() const override { return g_Menu.m_bActive; }
    void RenderMenu() override { g_Menu.Render(); }
    void OnMenuKeyDown(int iVirtualKey) override { g_Menu.OnKeyDown(iVirtualKey); }
    void OnMenuKeyUp(int iVirtualKey) override { g_Menu.OnKeyUp(iVirtualKey); }
    // The pointer leads into m_sSelectedTrack itself and goes stale when that string changes; copy
    // the text to keep it.
    const char *GetSelectedTrack() const override { return g_Menu.m_sSelectedTrack.c_str(); }

    bool IsLoadingScreenShown() const override { return g_LoadingScreen.m_bShown; }
    void ShowLoadingScreen(const char *szWorld) override { g_LoadingScreen.Show(szWorld); }
    void OnWorldLoaded() override { g_LoadingScreen.OnWorldLoaded(); }
    void RenderLoadingScreen() override { g_LoadingScreen.Render(); }
    void UpdateLoadingScreen() override { g_LoadingScreen.Update(); }
    void DrawLoadingSubtitle() override { g_LoadingScreen.DrawSubtitle(); }

    const DV &GetPlayerPosition() const override { return g_Player.m_vPosition; }
    HOBJECT GetPlayerVehicle() const override { return g_Player.m_hVehicle; }
    int GetStartCountdown() const override { return g_Player.m_iCountdown; }
    bool IsPlayerInControl() const override { return g_Player.m_bRacing; }
    float GetBarrelAmount() const override { return g_Player.m_fBarrel; }
    float GetPlayerSpeed() const override { return g_Player.m_fSpeed; }
    void SetMovingObjectNearby() override { g_Player.m_bMovingObjectNearby = true; }
    void OnDeleteObject(HOBJECT hObject) override { g_Player.OnDeleteObject(hObject); }
    void OnHitObject(HOBJECT hObject, const DV *pvPoint) override {
        g_Player.OnHitObject(hObject, pvPoint);
    }
    strPlayerOptions &EditPlayerOptions() override { return g_Player.m_Options; }
    // Tests the range before the table is read, so an index outside 0 to MAX_RACE_CARS - 1 gives
    // null, as does a slot that is not in use. A caller can walk the slots without asking which
    // are filled.
    HOBJECT GetRaceCarVehicle(int iSlot) const override {
        const bool bInTable = iSlot >= 0 && iSlot < MAX_RACE_CARS;
        return bInTable && g_RaceCarMgr.m_Cars[iSlot].m_bUsed ? g_RaceCarMgr.m_Cars[iSlot].m_hVehicle
                                                               : nullptr;
    }

    void AddMoney(int iAmount) override { g_ProfileMgr.AddMoney(iAmount); }
};

static_assert(RACE_CAR_SLOTS == MAX_RACE_CARS, "the engine walks every slot of the car table");

CGameLink s_GameLink;

} // namespace

void InstallGame() {
    g_pGame = &s_GameLink;
}

namespace {

constexpr const char *USAGE = "Usage: quarlen [--script FILE [--pictures FOLDER] [--seed N]]\n";

// False, with the reason on the error output, for anything but the options of RunGame.
bool ReadScriptOptions(int argc, char **argv, strScriptOptions *pOptions) {
    // Options come in pairs of name and value, hence the step of two: with "--script a.txt --seed
    // 7", i is 1 and then 3. A repeated option overwrites the earlier value.
    for (int i = 1; i < argc; i += 2) {
        const std::string_view sOption = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n%s", argv[i], USAGE);
            return false;
        }
        const char *szValue = argv[i + 1];
        if (sOption == "--script") {
            pOptions->szScript = szValue;
        } else if (sOption == "--pictures") {
            pOptions->szPictures = szValue;
        } else if (sOption == "--seed" && std::strspn(szValue, "0123456789") == std::strlen(szValue) &&
                   std::strlen(szValue) > 0 && std::strlen(szValue) < 10) {
            // At most nine digits get this far, so the largest seed is 999999999, which fits 32
            // bits; a sign, a letter or an empty value goes to the refusal below instead.
            pOptions->uSeed = static_cast<unsigned>(std::strtoul(szValue, nullptr, 10));
        } else {
            std::fprintf(stderr, "%s %s is not an option\n%s", argv[i], szValue, USAGE);
            return false;
        }
    }
    // "--seed 7" alone passes the loop but is refused here, since there is no script to play.
    if (!pOptions->szScript) {
        std::fprintf(stderr, "%s", USAGE);
        return false;
    }
    return true;
}

} // namespace

int RunGame(int argc, char **argv) {
    if (argc <= 1) {
        return WinMain();
    }
    strScriptOptions options;
    if (!ReadScriptOptions(argc, argv, &options)) {
        return SCRIPT_EXIT_REFUSED;
    }
    // Static storage keeps the table off the stack: its 4096 events carry 64 bytes of text apiece,
    // 262144 bytes before their other fields.
    static CScriptedGame game; // holds the script's table
    return game.Run(options);
}
