/*
 * Keeps the player profiles in memory, one per save slot, and looks after their files, the choice
 * of the current one and the achievements it earns. Loading fills a slot from its file or with
 * defaults; a file that cannot be read stays on disk, flagged, until a save moves it aside. The
 * current profile and tractor are pointers into m_Profiles, so SetCurrentTractor has to follow a
 * change of either. Achievements are tested during play and after a finished race, and earning one
 * sets its flag, fills the popup and saves.
 */
#include "game/ProfileMgr.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ProfileFile.h"
#include "game/TrackList.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "platform/os/Path.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Engine.h"

CProfileMgr g_ProfileMgr;

namespace {

constexpr const char *PROFILE_FILE_FORMAT = "save\\%i.prf";
constexpr int MAX_SET_ASIDE = 100; // "save\0.prf.bad" and then "save\0.prf.bad1" to ".bad99"

constexpr int TIMED_TRACKS = 60; // rows whose best time starts at half an hour
// In seconds. RecordBest stores only a smaller time, so the start value has to be high: a first
// race of 200 seconds replaces it, one of 1900 does not.
constexpr float NO_BEST_TIME = 1800.0f;

struct strTractorDefaults {
    const char *szModel;
    const char *szSteeringWheel;
    const char *szHorn;
    const char *szEngineStart;
    const char *szEngineLoop;
    int32_t iPrice;
    bool bLocked;
    float fDriveFactor;
    float fReserved2;
    float fReserved3;
    int32_t iEngine1Price;
    int32_t iEngine2Price;
    int32_t iBrakePrice;
};

constexpr const char *STEERING_WHEEL = "prefabs\\traktory\\kierownica_nocenter.x";
constexpr const char *HUD_ICON = "hud_car_ja.tga";
constexpr float TRACTOR_RESERVED1 = 37500.0f;

// Row i becomes m_Tractors[i] and takes its name from TRACTOR_NAME_KEYS[i], so both tables keep
// the same order. Rows 2, 3 and 4 start locked, the ones FinishRace can open. The values are
// copied into a profile and saved with it, so an edit here reaches only profiles set up
// afterwards.
const strTractorDefaults TRACTOR_DEFAULTS[MAX_TRACTORS] = {
    {"prefabs\\traktory\\artus_nocenter.X", STEERING_WHEEL, "sounds\\horn1.wav",
     "sounds\\engine_start01.wav", "sounds\\engine_idle02.wav", 20000, false, 0.9f, 0.9f, 1.2f,
     1500, 2000, 1000},
    {"prefabs\\traktory\\lens_nocenter.X", STEERING_WHEEL, "sounds\\horn2.wav",
     "sounds\\engine_start02.wav", "sounds\\engine_idle02.wav", 20000, false, 0.86f, 0.9f, 3.0f,
     1500, 2000, 1000},
    {"prefabs\\traktory\\metz_nocenter.X", STEERING_WHEEL, "sounds\\horn3.wav",
     "sounds\\engine_start03.wav", "sounds\\engine_idle04.wav", 25000, true, 0.8f, 0.8f, 3.4f, 2000,
     2500, 1500},
    {"prefabs\\traktory\\jim_nocenter.X", "prefabs\\traktory\\ken-kierownica_nocenter.x",
     "sounds\\horn4.wav", "sounds\\engine_start04.wav", "sounds\\engine_idle04.wav", 30000, true,
     0.75f, 0.6f, 4.0f, 2500, 3000, 2000},
    {"prefabs\\traktory\\fort_nocenter.X", STEERING_WHEEL, "sounds\\horn5.wav",
     "sounds\\engine_start05.wav", "sounds\\engine_idle04.wav", 30000, true, 0.7f, 0.6f, 4.0f, 3000,
     3500, 2500},
};

const char *const TRACTOR_NAME_KEYS[MAX_TRACTORS] = {">S0", ">S1", ">S2", ">S3", ">S4"};

std::string ProfileFileName(int iSlot) {
    return plat::Format(PROFILE_FILE_FORMAT, iSlot);
}

bool IsSlot(int iSlot) {
    return iSlot >= 0 && iSlot < MAX_PROFILES;
}

strTractor DefaultTractor(int i) {
    const strTractorDefaults &d = TRACTOR_DEFAULTS[i];
    strTractor t;
    t.m_iModel = i;
    CopyCut(t.m_szName, ViewOf(g_TextMgr.GetText(TRACTOR_NAME_KEYS[i])));
    CopyCut(t.m_szModel, d.szModel);
    CopyCut(t.m_szSteeringWheel, d.szSteeringWheel);
    for (auto &szIcon : t.m_szHudIcons) {
        CopyCut(szIcon, HUD_ICON);
    }
    CopyCut(t.m_szHorn, d.szHorn);
    CopyCut(t.m_szEngineStart, d.szEngineStart);
    CopyCut(t.m_szEngineLoop, d.szEngineLoop);
    t.m_iPrice = d.iPrice;
    t.m_bLocked = d.bLocked;
    t.m_fReserved1 = TRACTOR_RESERVED1;
    t.m_fDriveFactor = d.fDriveFactor;
    t.m_fReserved2 = d.fReserved2;
    t.m_fReserved3 = d.fReserved3;
    return t;
}

// What the reader of the record cannot see alone: paths that would leave the start directory, and
// a current tractor the profile does not own. Null when the profile holds neither.
std::optional<std::string> FindPathOutside(const strTractor &t) {
    std::vector<std::pair<const char *, const char *>> paths = {
        {"tractor's model file", t.m_szModel},
        {"tractor's steering wheel", t.m_szSteeringWheel},
        {"tractor's horn", t.m_szHorn},
        {"tractor's engine start", t.m_szEngineStart},
        {"tractor's engine sound", t.m_szEngineLoop},
    };
    for (const auto &szIcon : t.m_szHudIcons) {
        paths.emplace_back("tractor's HUD icon", szIcon);
    }
    for (const auto &[szField, szPath] : paths) {
        // An empty path names no file and is let through; StartCountdown, for one, plays nothing
        // for an empty engine sound.
        if (szPath[0] && !plat::ResolvePath(szPath)) {
            return plat::Format("the %s \"%s\" leaves the start directory", szField, szPath);
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindInconsistency(const strProfile &p) {
    // The number is used as an index, which relies on ReadProfileFile having limited it to
    // NO_TRACTOR or an existing tractor. Call this only on a profile that has passed that reader.
    if (p.m_iCurrentTractor != NO_TRACTOR && !p.m_bOwned[p.m_iCurrentTractor]) {
        return plat::Format("the current tractor %d is not owned", p.m_iCurrentTractor);
    }
    for (const strTractor &t : p.m_Tractors) {
        if (auto sFault = FindPathOutside(t)) {
            return sFault;
        }
    }
    return std::nullopt;
}

int CountOwned(const strProfile &profile) {
    return static_cast<int>(
        std::count(std::begin(profile.m_bOwned), std::end(profile.m_bOwned), true));
}

} // namespace

// The title is the text of the first key, the middle, and the text of the second key if any.
struct strAchievement {
    bool strProfile::*pbAwarded;
    bool (*pfnEarned)(const strProfile &profile);
    const char *szTitleKey;
    const char *szTitleMiddle;
    const char *szTitleEndKey;
    const char *szDescriptionKey;
};

namespace {

// Money is a whole number and the test is "greater than", so 100000 is the first sum to earn it.
constexpr float FIRST_ACHIEVEMENT_MONEY = 99999.0f;
// 8 * 3600, the 8 of the title. The titles below spell out their limits as text, so a limit and
// its title have to change together.
constexpr float LONG_PLAY_SECONDS = 28800.0f;
constexpr float KNOCK_MONEY = 10000.0f;
constexpr float SKID_SECONDS = 600.0f;
constexpr uint32_t BEANS = 100, BOTTLES = 100, PLACES_GAINED = 50, OIL = 30, HENS = 5000;
constexpr float FAST_RACE_SECONDS = 160.0f;
constexpr int CHAMPIONSHIP_TRACKS = 40;

// Tested every frame of play, in this order.
const strAchievement FRAME_ACHIEVEMENTS[] = {
    {&strProfile::m_bAc02,
     [](const strProfile &p) {
         return std::all_of(std::begin(p.m_bBoughtOnce), std::end(p.m_bBoughtOnce),
                            [](bool b) { return b; });
     },
     ">Ac02", "", nullptr, ">At02"},
    {&strProfile::m_bAc03, [](const strProfile &p) { return p.m_iMoney > FIRST_ACHIEVEMENT_MONEY; },
     ">Ac03", " $100, 000.", nullptr, ">At03"},
    {&strProfile::m_bAc04, [](const strProfile &p) { return p.m_fPlayingTime > LONG_PLAY_SECONDS; },
     ">Ac04", " 8 ", ">Ac05", ">At04"},
    {&strProfile::m_bAc07, [](const strProfile &p) { return p.m_fKnockMoney > KNOCK_MONEY; },
     ">Ac07", " $10, 000", nullptr, ">At07"},
    {&strProfile::m_bAc08, [](const strProfile &p) { return p.m_fSkidTime > SKID_SECONDS; },
     ">Ac08", " 600 ", ">Ac09", ">At08"},
    {&strProfile::m_bAc21, [](const strProfile &p) { return p.m_dwBeans >= BEANS; }, ">Ac21",
     " 100 ", ">Ac22", ">At21"},
    {&strProfile::m_bAc23, [](const strProfile &p) { return p.m_dwBottles >= BOTTLES; }, ">Ac23",
     " 100 ", ">Ac24", ">At23"},
    {&strProfile::m_bAc25, [](const strProfile &p) { return p.m_dwPlacesGained >= PLACES_GAINED; },
     ">Ac25", " 50 ", ">Ac26", ">At25"},
    {&strProfile::m_bAc28, [](const strProfile &p) { return p.m_dwOil >= OIL; }, ">Ac28", " 30 ",
     ">Ac29", ">At28"},
    {&strProfile::m_bAc31, [](const strProfile &p) { return p.m_dwHens >= HENS; }, ">Ac31",
     " 5, 000 ", ">Ac32", ">At31"},
};

// Every row of the four paid tiers has been placed on.
bool HasPlacedEverywhere(const strProfile &p) {
    return std::none_of(p.m_iBestPlace, p.m_iBestPlace + CHAMPIONSHIP_TRACKS,
                        [](int32_t iPlace) { return iPlace == 0; });
}

// FAST_RACE_SECONDS is the 2:40.00 of the title. There is no pfnEarned to call, as the profile
// does not hold the race time: CheckRaceAchievements makes the test itself.
const strAchievement FAST_RACE = {&strProfile::m_bAc17, nullptr, ">Ac17",
                                  " 2:40.00",           nullptr, ">At17"};
const strAchievement CHAMPION = {
    &strProfile::m_bAc10, HasPlacedEverywhere, ">Ac10", "", nullptr, ">At10"};

constexpr float POPUP_LONGEST_FRAME = 0.5f; // a longer frame does not shorten the popup
constexpr float POPUP_X = 512.0f, POPUP_DESCRIPTION_Y = 96.0f, POPUP_TITLE_Y = 128.0f;
constexpr float POPUP_SIZE = 26.0f;
constexpr uint32_t POPUP_DESCRIPTION_COLOR = 0xFFD9D5BF, POPUP_TITLE_COLOR = 0xFFFFB630;

} // namespace

// Saving straight after loading brings the disk into line: a used profile is written back, and an
// unused slot loses its file unless that file was found damaged.
void CProfileMgr::Init() {
    for (int i = 0; i < MAX_PROFILES; ++i) {
        LoadProfile(i);
        SaveProfile(i);
    }
    SetCurrentTractor();
    ClearPopup();
}

// True only when a file was read. Otherwise a valid slot is left holding defaults, so a caller
// that needs the former contents has to copy them first, as ReloadCurrent does.
bool CProfileMgr::LoadProfile(int iSlot) {
    if (!IsSlot(iSlot)) {
        return false;
    }
    const std::string sFile = ProfileFileName(iSlot);
    // The flag tells of the file now on disk, so it is cleared before each look. A missing file is
    // not damaged and gives no message.
    m_bDamagedFile[iSlot] = false;
    if (!FileExists(sFile.c_str())) {
        SetDefaults(iSlot);
        return false;
    }

    strProfile read;
    std::string sFault;
    const plat::FilePtr pFile = plat::OpenFile(sFile.c_str(), "rb");
    if (!pFile) {
        sFault = "it cannot be opened";
    } else if (plat::FileSize(sFile.c_str()) != uint64_t{PROFILE_FILE_SIZE}) {
        // 4 bytes of version and 12252 of record. The size test also catches a file that is too
        // long, which ReadProfileFile would not notice.
        sFault = "it is not 12256 bytes long";
    } else if (ReadProfileFile(pFile.get(), &read, &sFault)) {
        sFault = FindInconsistency(read).value_or("");
    }
    if (!sFault.empty()) {
        g_Console.Printf("%s cannot be read: %s. It is kept, and the slot starts empty.",
                         sFile.c_str(), sFault.c_str());
        SetDefaults(iSlot);
        // Makes the next save of a used profile here go through SetAsideDamagedFile rather than
        // replace the file.
        m_bDamagedFile[iSlot] = true;
        return false;
    }

    // The reader checks only the range of the stored count, so it is worked out again from the
    // flags.
    read.m_iOwnedCount = CountOwned(read);
    m_Profiles[iSlot] = read;
    return true;
}

bool CProfileMgr::SaveProfile(int iSlot) {
    if (!IsSlot(iSlot)) {
        return false;
    }
    const std::string sFile = ProfileFileName(iSlot);
    const strProfile &profile = m_Profiles[iSlot];
    if (!profile.m_bUsed) {
        // The slot may be empty only because its file could not be read, and then the file has to
        // stay.
        if (!m_bDamagedFile[iSlot]) {
            plat::RemoveFile(sFile.c_str()); // an empty slot has no file
        }
        return true;
    }
    // Moving the damaged file away comes first. If that fails nothing is written, since the save
    // would take the place of the only copy.
    if (m_bDamagedFile[iSlot] && !SetAsideDamagedFile(iSlot)) {
        g_Console.Print2("Can't write file ", sFile.c_str());
        m_bSaveFailed[iSlot] = true;
        return false;
    }
    if (!plat::SaveFile(sFile.c_str(),
                        [&profile](FILE *pFile) { WriteProfileFile(pFile, profile); })) {
        g_Console.Print2("Can't write file ", sFile.c_str());
        m_bSaveFailed[iSlot] = true;
        return false;
    }
    m_bSaveFailed[iSlot] = false;
    return true;
}

// Takes the first free name: with ".bad" and ".bad1" present the file becomes ".bad2". It copies
// before it removes, so a failed copy leaves the original in place. Clearing the flag lets later
// saves write to the slot's own name directly.
bool CProfileMgr::SetAsideDamagedFile(int iSlot) {
    const std::string sFile = ProfileFileName(iSlot);
    for (int i = 0; i < MAX_SET_ASIDE; ++i) {
        const std::string sAside = sFile + ".bad" + (i ? std::to_string(i) : "");
        if (FileExists(sAside.c_str())) {
            continue;
        }
        if (!plat::CopyFileTo(sFile.c_str(), sAside.c_str()) || !plat::RemoveFile(sFile.c_str())) {
            break;
        }
        g_Console.Print3(sFile.c_str(), " is kept as ", sAside.c_str());
        m_bDamagedFile[iSlot] = false;
        return true;
    }
    g_Console.Printf("%s cannot be set aside", sFile.c_str());
    return false;
}

// Changes memory only; the file follows with the next SaveProfile. m_bDamagedFile is left alone,
// so a damaged file is still kept.
void CProfileMgr::SetDefaults(int iSlot) {
    if (!IsSlot(iSlot)) {
        return;
    }
    strProfile &p = m_Profiles[iSlot];
    p = strProfile{};
    std::fill(p.m_fBestTime, p.m_fBestTime + TIMED_TRACKS, NO_BEST_TIME);
    for (int i = 0; i < MAX_TRACTORS; ++i) {
        p.m_Tractors[i] = DefaultTractor(i);
        p.m_iEngine1Price[i] = TRACTOR_DEFAULTS[i].iEngine1Price;
        p.m_iEngine2Price[i] = TRACTOR_DEFAULTS[i].iEngine2Price;
        p.m_iBrakePrice[i] = TRACTOR_DEFAULTS[i].iBrakePrice;
    }
    p.m_iOwnedCount = CountOwned(p);
}

void CProfileMgr::ResetProfile(int iSlot) {
    SetDefaults(iSlot);
    SaveProfile(iSlot);
}

// Falls back on slot 0 when the slot is out of range or unused, so that m_pCurrentProfile points
// at a profile in either case. m_bProfileChosen tells the two apart.
void CProfileMgr::SelectProfile(int iSlot) {
    m_bProfileChosen = false;
    m_iCurrentProfile = NO_PROFILE;
    m_pCurrentProfile = &m_Profiles[0];
    if (IsSlot(iSlot) && m_Profiles[iSlot].m_bUsed) {
        m_iCurrentProfile = iSlot;
        m_pCurrentProfile = &m_Profiles[iSlot];
        m_bProfileChosen = true;
    }
    SetCurrentTractor();
    RecountOwned();
}

// The pointer goes into the profile's own array, so it has to be set again whenever the current
// profile or its m_iCurrentTractor changes. Null means no tractor, and users such as
// StartCountdown test for it.
void CProfileMgr::SetCurrentTractor() {
    const int iTractor = m_pCurrentProfile->m_iCurrentTractor;
    m_pCurrentTractor = iTractor >= 0 && iTractor < MAX_TRACTORS
                            ? &m_pCurrentProfile->m_Tractors[iTractor]
                            : nullptr;
}

void CProfileMgr::RecountOwned() {
    m_pCurrentProfile->m_iOwnedCount = CountOwned(*m_pCurrentProfile);
}

void CProfileMgr::ReloadCurrent() {
    const int iSlot = m_iCurrentProfile;
    if (!IsSlot(iSlot) || m_bSaveFailed[iSlot]) {
        return; // the file is older than what the player has done since
    }
    // LoadProfile puts defaults in the slot when it fails, so this copy is the way back to the
    // player's state. The slot's address stays the same, and m_pCurrentProfile with it.
    const strProfile kept = m_Profiles[iSlot];
    if (!LoadProfile(iSlot) || !m_Profiles[iSlot].m_bUsed) {
        g_Console.Print2("The profile stays as it was: cannot reload ",
                         ProfileFileName(iSlot).c_str());
        m_Profiles[iSlot] = kept;
    }
    SetCurrentTractor();
}

void CProfileMgr::AddMoney(int iAmount) {
    int32_t &iMoney = GetCurrentProfile().m_iMoney;
    // Adding in double keeps a sum beyond INT32_MAX from overflowing before TruncateToInt. The
    // balance must not end below 0, because the profile reader refuses negative money.
    iMoney = plat::TruncateToInt(static_cast<double>(iMoney) + iAmount);
}

void CProfileMgr::ClearPopup() {
    m_szPopupTitle[0] = '\0';
    m_szPopupDescription[0] = '\0';
    m_fPopupTime = 0.0f;
}

// The flag is set before the save, so the file holds it and the achievement is not given again.
// There is one popup: if two are earned in the same frame both flags are set and the later text is
// shown.
void CProfileMgr::Award(const strAchievement &achievement) {
    m_pCurrentProfile->*achievement.pbAwarded = true;
    std::string sTitle =
        std::string(ViewOf(g_TextMgr.GetText(achievement.szTitleKey))) + achievement.szTitleMiddle;
    if (achievement.szTitleEndKey) {
        sTitle += ViewOf(g_TextMgr.GetText(achievement.szTitleEndKey));
    }
    CopyCut(m_szPopupTitle, sTitle);
    CopyCut(m_szPopupDescription, ViewOf(g_TextMgr.GetText(achievement.szDescriptionKey)));
    m_fPopupTime = POPUP_SECONDS;
    SaveProfile(m_iCurrentProfile);
}

void CProfileMgr::CheckAchievements() {
    // Before the player has chosen a profile, slot 0 stands in, and must not gain anything.
    if (!m_bProfileChosen) {
        return;
    }
    // Kept in a member because DrawPopup counts the popup down by it.
    m_fFrameTime = g_Engine.GetFrameTime();
    m_pCurrentProfile->m_fPlayingTime += m_fFrameTime;
    for (const strAchievement &achievement : FRAME_ACHIEVEMENTS) {
        if (!(m_pCurrentProfile->*achievement.pbAwarded) &&
            achievement.pfnEarned(*m_pCurrentProfile)) {
            Award(achievement);
        }
    }
}

void CProfileMgr::CheckRaceAchievements(int, float fRaceTime) {
    if (!m_bProfileChosen) {
        return;
    }
    const strTrack *pTrack = g_TrackList.GetCurrent();
    const bool bArena = pTrack && pTrack->bArena;
    // An arena race cannot earn this one. The time has to be below 160 seconds, so exactly 2:40.00
    // is too slow.
    if (!m_pCurrentProfile->m_bAc17 && !bArena && fRaceTime < FAST_RACE_SECONDS) {
        Award(FAST_RACE);
    }
    if (!m_pCurrentProfile->m_bAc10 && CHAMPION.pfnEarned(*m_pCurrentProfile)) {
        Award(CHAMPION);
    }
}

// Uses the frame time that CheckAchievements stored, so it relies on that having run first in the
// frame.
void CProfileMgr::DrawPopup() {
    if (m_fFrameTime < POPUP_LONGEST_FRAME) {
        m_fPopupTime -= m_fFrameTime;
    }
    if (m_fPopupTime <= 0.0f || !m_szPopupTitle[0]) {
        return;
    }
    // The text of >Ac01 goes before each description at drawing time; the stored description is
    // without it.
    const std::string sDescription =
        std::string(ViewOf(g_TextMgr.GetText(">Ac01"))) + " " + m_szPopupDescription;
    const float fX = POPUP_X * g_Config.sx;
    g_Font.BeginRender();
    g_Font.DrawText(sDescription.c_str(), fX, POPUP_DESCRIPTION_Y * g_Config.sy,
                    POPUP_DESCRIPTION_COLOR, POPUP_SIZE, 0, true, false);
    g_Font.DrawText(m_szPopupTitle, fX, POPUP_TITLE_Y * g_Config.sy, POPUP_TITLE_COLOR, POPUP_SIZE,
                    0, true, false);
    g_Font.EndRender();
}
