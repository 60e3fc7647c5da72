// game/ProfileMgr.h: the eight player profiles and their achievements
//
// A profile is kept in "save\%i.prf" (0 to 7): the version, then the record, laid out field by
// field in ProfileFile.cpp. A slot that is empty has no file.
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"

constexpr int MAX_PROFILES = 8;
constexpr int MAX_PROFILE_TRACKS = 128; // as many as the track list holds
constexpr int MAX_TRACTORS = 5;
constexpr int MAX_PROFILE_NAME = 35; // the field; the name editor stops at 31 characters
constexpr int MAX_TRACTOR_NAME = 64;
constexpr int MAX_TRACTOR_PATH = 256;
constexpr int TRACTOR_HUD_ICONS = 12;
constexpr int TRACTOR_DAMAGES = 8;

constexpr int NO_TRACTOR = -1;
constexpr int NO_DIFFICULTY = -1;
constexpr int NO_PROFILE = -1;

constexpr float POPUP_SECONDS = 10.0f;

struct strAchievement; // a row of the table in ProfileMgr.cpp

struct strTractor {
    int32_t m_iModel = 0; // 0..4, which of the five it looks like
    char m_szName[MAX_TRACTOR_NAME] = {};
    char m_szModel[MAX_TRACTOR_PATH] = {};
    char m_szSteeringWheel[MAX_TRACTOR_PATH] = {};
    char m_szHudIcons[TRACTOR_HUD_ICONS][MAX_TRACTOR_NAME] = {};
    char m_szHorn[MAX_TRACTOR_PATH] = {};
    char m_szEngineStart[MAX_TRACTOR_PATH] = {};
    char m_szEngineLoop[MAX_TRACTOR_PATH] = {};
    int32_t m_iPrice = 0;
    bool m_bLocked = false; // cannot be bought yet
    float m_fReserved1 = 0.0f;
    float m_fDriveFactor = 0.0f;
    float m_fReserved2 = 0.0f;
    float m_fReserved3 = 0.0f;
    uint32_t m_dwEngineLevel = 0; // 0..2
    int32_t m_iChassisLevel = 0;
    uint32_t m_dwBrakeLevel = 0; // 0..1
    int32_t m_iPaint = 0;
    float m_fDamage[TRACTOR_DAMAGES] = {};
    float m_fBoostTorque = 0.0f; // extra torque factor while a boost runs
    DV m_vColor{};
};

struct strProfile {
    bool m_bUsed = false;
    char m_szName[MAX_PROFILE_NAME] = {};
    int32_t m_iBestPlace[MAX_PROFILE_TRACKS] = {}; // 0 none, else 1 to 3
    float m_fBestTime[MAX_PROFILE_TRACKS] = {};    // seconds
    int32_t m_iMoney = 21000;
    int32_t m_iDifficulty = NO_DIFFICULTY; // 0..2
    int32_t m_iOwnedCount = 0;             // recounted from m_bOwned
    strTractor m_Tractors[MAX_TRACTORS];
    bool m_bOwned[MAX_TRACTORS] = {};
    int32_t m_iCurrentTractor = NO_TRACTOR;
    int32_t m_iEngine1Price[MAX_TRACTORS] = {};
    int32_t m_iEngine2Price[MAX_TRACTORS] = {};
    int32_t m_iBrakePrice[MAX_TRACTORS] = {};
    bool m_bLooksChosen = false;
    int32_t m_iHat = 0;  // 0 none, 1 beret, 2 hat, 3 ear-flap cap
    int32_t m_iBody = 0; // farmer textures: body 0..7,
    int32_t m_iHead = 0; // head 0..4
    bool m_bAc10 = false;
    uint8_t m_Reserved1 = 0;
    bool m_bAc03 = false;
    bool m_bAc04 = false;
    float m_fPlayingTime = 0.0f; // seconds of worlds run
    bool m_bAc17 = false;
    bool m_bAc08 = false;
    float m_fSkidTime = 0.0f;
    bool m_bBoughtOnce[MAX_TRACTORS] = {};
    bool m_bAc02 = false;
    uint8_t m_Reserved2[5] = {};
    bool m_bAc07 = false;
    float m_fKnockMoney = 0.0f; // earned by knocking objects
    uint32_t m_dwBeans = 0;
    bool m_bAc21 = false;
    uint32_t m_dwBottles = 0;
    bool m_bAc23 = false;
    uint32_t m_dwPlacesGained = 0;
    bool m_bAc25 = false;
    uint32_t m_dwOil = 0;
    bool m_bAc28 = false;
    uint32_t m_dwHens = 0;
    bool m_bAc31 = false;
};

class CProfileMgr : plat::NoCopy {
public:
    // Loads every slot and writes it back in the current form. A file that cannot be read is
    // left as it is, and its slot starts empty.
    void Init();

    bool LoadProfile(int iSlot); // true when the file was read; a missing one gives the defaults
    bool SaveProfile(int iSlot); // an empty slot loses its file; outside 0..7 nothing is done
    void SetDefaults(int iSlot);
    void ResetProfile(int iSlot);
    void SelectProfile(int iSlot);
    void RecountOwned();
    void ReloadCurrent(); // keeps what is in memory when the file does not load

    void ClearPopup();
    void CheckAchievements(); // every frame of play
    void CheckRaceAchievements(int iPlace, float fRaceTime);
    void DrawPopup();

    // The first slot until the player chooses one.
    strProfile &GetCurrentProfile() { return *m_pCurrentProfile; }
    strTractor *GetCurrentTractor() { return m_pCurrentTractor; } // null while there is none
    bool IsProfileChosen() const { return m_bProfileChosen; }
    int GetCurrentIndex() const { return m_iCurrentProfile; }
    strProfile &GetProfile(int iSlot) { return m_Profiles[iSlot]; }

    // The sum stops at the ends of its range instead of wrapping round.
    void AddMoney(int iAmount);

    const char *GetPopupTitle() const { return m_szPopupTitle; }
    float GetPopupTime() const { return m_fPopupTime; }

    // The current tractor's pointer follows the profile's index, after a change of the index.
    void SetCurrentTractor();

private:
    void Award(const strAchievement &achievement);
    bool SetAsideDamagedFile(int iSlot);

    float m_fFrameTime = 0.0f;
    char m_szPopupTitle[256] = {};
    char m_szPopupDescription[256] = {};
    float m_fPopupTime = 0.0f;
    bool m_bProfileChosen = false;
    int m_iCurrentProfile = NO_PROFILE;
    strProfile m_Profiles[MAX_PROFILES];
    strProfile *m_pCurrentProfile = &m_Profiles[0];
    strTractor *m_pCurrentTractor = nullptr;

    // A file that did not load stays on the disk until a save of its slot sets it aside.
    bool m_bDamagedFile[MAX_PROFILES] = {};
    // While a slot's last save failed its file is older than the memory.
    bool m_bSaveFailed[MAX_PROFILES] = {};
};

extern CProfileMgr g_ProfileMgr;
