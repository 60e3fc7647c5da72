// The screens of the menu: the items each one adds, in the order that gives them their indexes,
// and what each index does. The garage and the race choice add their own (Menu_Garage.cpp,
// Menu_RaceChoice.cpp); the key bindings are in Menu_Keys.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "audio/MusicPlaylist.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "platform/window/Keys.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// A text size handed to the font as it is, while positions go through X and Y.
constexpr float ITEM_TEXT_SIZE = 20.0f;
constexpr int MENU_FONT = 0;

constexpr float PROFILE_X = 124.0f;
constexpr float PROFILE_ROW_Y = 212.0f, PROFILE_ROW_STEP = 36.0f;
// The title is item 0 and the new-profile button item 1, so profile slot 0 is item 2.
constexpr int FIRST_PROFILE_ITEM = 2;
// One place stays free for the terminating zero, which EditProfileName moves along with the text.
constexpr int MAX_TYPED_NAME = MAX_NEW_PROFILE_NAME - 1;

// Counts, not highest values: hats run from 0 to 3, heads from 0 to 4 and bodies from 0 to 7.
constexpr int HATS = 4, HEADS = 5, BODIES = 8;
constexpr int ACHIEVEMENTS_SHOWN = 12;

constexpr float SLIDER_X = 384.0f, SLIDER_WIDTH = 256.0f, SLIDER_HEIGHT = 32.0f;
constexpr float CREDITS_START = 768.0f, CREDITS_SPEED = 16.0f, CREDITS_LINE_STEP = 32.0f;
constexpr float CREDITS_ABOVE = -64.0f;

constexpr float RESULT_LINE_Y = 410.0f, RESULT_LINE_STEP = 30.0f;

// The screens whose items never change, and the unchanging items of others.
constexpr int LABEL = MENU_ITEM_LABEL, BUTTON = MENU_ITEM_BUTTON;
// The place in the table becomes the index of the item on its screen: title 0, yes 1, no 2.
// ActivateQuitItem tests these numbers, so adding, removing or moving an entry in a table like
// this means changing its handler as well.
constexpr strLayoutItem QUIT_ITEMS[] = {
    {LABEL, ">M29", 512, 248}, {BUTTON, ">MYes", 416, 298}, {BUTTON, ">MNo", 608, 298}};
// Two labels come first, so the buttons are items 2 to 4, and ActivateDifficultyItem subtracts 2
// to get difficulty 0 to 2.
constexpr strLayoutItem DIFFICULTY_ITEMS[] = {{LABEL, ">M45", 512, 180},
                                              {LABEL, ">M46", 512, 220},
                                              {BUTTON, ">M42", 512, 320},
                                              {BUTTON, ">M43", 512, 380},
                                              {BUTTON, ">M44", 512, 440}};
constexpr strLayoutItem PAUSE_ITEMS[] = {{LABEL, ">M68", 512, 240},
                                         {BUTTON, ">M69", 512, 300},
                                         {BUTTON, ">M70", 512, 330},
                                         {BUTTON, ">M71", 512, 360},
                                         {BUTTON, ">M72", 512, 390}};
constexpr strLayoutItem LOOKS_ITEMS[] = {{LABEL, ">G84", 512, 510},
                                         {BUTTON, ">G85", 512, 555},
                                         {BUTTON, ">G86", 512, 585},
                                         {BUTTON, ">G87", 512, 615},
                                         {BUTTON, ">MOK", 512, 660}};
// These follow the result lines on their screen, so their indexes start at RESULT_LINES and not at
// 0.
constexpr strLayoutItem RESULT_BUTTONS[] = {
    {BUTTON, ">M65", 512, 545}, {BUTTON, ">M66", 512, 575}, {BUTTON, ">M67", 512, 605}};
constexpr strLayoutItem PICTURE_TITLES[] = {{LABEL, ">N01", 512, 16}, {LABEL, ">M16", 512, 192}};
constexpr strLayoutItem SOUND_TITLES[] = {{LABEL, ">M21", 512, 288}, {LABEL, ">M23", 512, 384}};
// The heights 226, 298, 370 and 442 are written again in BuildControlsScreen, which hangs a slider
// under each label; change both together.
constexpr strLayoutItem CONTROLS_TITLES[] = {{LABEL, ">N00", 512, 16},
                                             {LABEL, ">M14", 512, 226},
                                             {LABEL, ">M52", 512, 298},
                                             {LABEL, ">M53", 512, 370},
                                             {LABEL, ">N03", 512, 442}};

// A screen that is nothing but a table of items. BuildScreen looks here first, so a screen listed
// here never reaches its switch.
struct strFixedScreen {
    int iScreen;
    std::span<const strLayoutItem> items;
};
constexpr strFixedScreen FIXED_SCREENS[] = {{MENU_SCREEN_QUIT, QUIT_ITEMS},
                                            {MENU_SCREEN_DIFFICULTY, DIFFICULTY_ITEMS},
                                            {MENU_SCREEN_PAUSE, PAUSE_ITEMS},
                                            {MENU_SCREEN_LOOKS, LOOKS_ITEMS}};

// What ShowScreen applies after the items are built. iBackTarget is the screen the back button
// leads to, and MENU_SCREEN_NONE means the screen gets no such button. A new screen needs a row in
// the table below, or ShowScreen reports it as missing even if its items were built.
struct strScreenFlags {
    int iScreen;
    bool bDarken;
    bool bWaitForRelease;
    int iBackTarget;
};

// Every screen the menu knows, with what ShowScreen does around its builder.
constexpr strScreenFlags SCREEN_FLAGS[] = {
    {MENU_SCREEN_QUIT, true, false, MENU_SCREEN_NONE},
    {MENU_SCREEN_PROFILES, false, true, MENU_SCREEN_NONE},
    {MENU_SCREEN_MAIN, false, false, MENU_SCREEN_QUIT},
    {MENU_SCREEN_DIFFICULTY, true, true, MENU_SCREEN_NONE},
    {MENU_SCREEN_RACE_ENTRY, true, true, MENU_SCREEN_RACE_CHOICE},
    {MENU_SCREEN_PAUSE, false, false, MENU_SCREEN_NONE},
    {MENU_SCREEN_RESULT, false, false, MENU_SCREEN_NONE},
    {MENU_SCREEN_RACE_CHOICE, true, false, MENU_SCREEN_MAIN},
    {MENU_SCREEN_GARAGE, false, false, MENU_SCREEN_MAIN},
    {MENU_SCREEN_CHANGE_TRACTOR, false, false, MENU_SCREEN_GARAGE},
    {MENU_SCREEN_BUY, false, false, MENU_SCREEN_GARAGE},
    {MENU_SCREEN_SELL, false, false, MENU_SCREEN_GARAGE},
    {MENU_SCREEN_LOOKS, false, true, MENU_SCREEN_NONE},
    {MENU_SCREEN_TUNING, false, false, MENU_SCREEN_GARAGE},
    {MENU_SCREEN_ACHIEVEMENTS, true, false, MENU_SCREEN_MAIN},
    {MENU_SCREEN_OPTIONS, false, false, MENU_SCREEN_MAIN},
    {MENU_SCREEN_PICTURE_SOUND, true, false, MENU_SCREEN_OPTIONS},
    {MENU_SCREEN_KEYS, true, true, MENU_SCREEN_OPTIONS},
    {MENU_SCREEN_CONTROLS, true, false, MENU_SCREEN_OPTIONS},
    {MENU_SCREEN_CREDITS, true, false, MENU_SCREEN_MAIN},
    {MENU_SCREEN_ENGINE, false, false, MENU_SCREEN_TUNING},
    {MENU_SCREEN_BRAKES, false, false, MENU_SCREEN_TUNING},
    {MENU_SCREEN_PAINT, false, true, MENU_SCREEN_NONE},
};

// Returns null for a screen without a row; ShowScreen relies on that to report it.
const strScreenFlags *FindScreenFlags(int iScreen) {
    for (const strScreenFlags &flags : SCREEN_FLAGS) {
        if (flags.iScreen == iScreen) {
            return &flags;
        }
    }
    return nullptr;
}

// Turns a layout position into a screen position: with sx at 1.25, layout 512 becomes 640.
// AddItem, AddSlider and the font get scaled values, while AddLayoutItem is handed the plain
// layout numbers, so don't scale for it beforehand.
float X(float fLayoutX) {
    return fLayoutX * g_Config.sx;
}

float Y(float fLayoutY) {
    return fLayoutY * g_Config.sy;
}

const char *Text(const char *szKey) {
    return g_TextMgr.GetText(szKey);
}

// A value outside 0 to 2 gives an empty text; a negative one belongs to a profile whose difficulty
// is not chosen yet, as ChooseProfile tests.
const char *DifficultyText(int iDifficulty) {
    static constexpr const char *KEYS[] = {">M42", ">M43", ">M44"};
    return iDifficulty >= 0 && iDifficulty < 3 ? Text(KEYS[iDifficulty]) : "";
}

// The next of iCount looks, round to the first; a value from outside the range starts again.
int NextLook(int iLook, int iCount) {
    // With 4 hats, 2 gives 3, 3 gives 0, and -1 gives 0 too.
    return iLook >= 0 && iLook < iCount - 1 ? iLook + 1 : 0;
}

strProfile &CurrentProfile() {
    return g_ProfileMgr.GetCurrentProfile();
}

void SaveCurrentProfile() {
    g_ProfileMgr.SaveProfile(g_ProfileMgr.GetCurrentIndex());
}

// The character a key types into a profile name, or 0.
char TypedCharacter(int iVirtualKey) {
    // The virtual key codes of space, digits and letters equal their ASCII codes, so the code
    // itself is the character. Shift is not looked at, so letters come out as capitals.
    if (iVirtualKey == plat::VKEY_SPACE || (iVirtualKey >= '0' && iVirtualKey <= '9') ||
        (iVirtualKey >= 'A' && iVirtualKey <= 'Z')) {
        return static_cast<char>(iVirtualKey);
    }
    switch (iVirtualKey) {
    case plat::VKEY_MINUS:
        return '-';
    case plat::VKEY_PERIOD:
        return '.';
    case plat::VKEY_BACKSLASH:
        return '\\';
    default:
        return 0;
    }
}

// One line of the achievements screen: the profile flag that decides whether it shows, and the
// format that joins one or two translated texts with fixed figures. A null szSecondKey means the
// format has a single %s.
struct strShownAchievement {
    bool strProfile::*pbHeld;
    const char *szFormat; // of the texts of the keys
    const char *szFirstKey;
    const char *szSecondKey;
};

// The rows must fill the whole array, since a place left empty would hold a null member pointer,
// which BuildAchievementsScreen would follow. Their order is the order on the screen.
constexpr strShownAchievement SHOWN_ACHIEVEMENTS[ACHIEVEMENTS_SHOWN] = {
    {&strProfile::m_bAc02, "%s", ">Ac02", nullptr},
    {&strProfile::m_bAc10, "%s", ">Ac10", nullptr},
    {&strProfile::m_bAc03, "%s $100,000.", ">Ac03", nullptr},
    {&strProfile::m_bAc04, "%s 8 %s", ">Ac04", ">Ac05"},
    {&strProfile::m_bAc17, "%s 2:40.00", ">Ac17", nullptr},
    {&strProfile::m_bAc07, "%s $10, 000", ">Ac07", nullptr},
    {&strProfile::m_bAc08, "%s 600 %s", ">Ac08", ">Ac09"},
    {&strProfile::m_bAc21, "%s 100 %s", ">Ac21", ">Ac22"},
    {&strProfile::m_bAc23, "%s 100 %s", ">Ac23", ">Ac24"},
    {&strProfile::m_bAc25, "%s 50 %s", ">Ac25", ">Ac26"},
    {&strProfile::m_bAc28, "%s 30 %s", ">Ac28", ">Ac29"},
    {&strProfile::m_bAc31, "%s 5, 000 %s", ">Ac31", ">Ac32"},
};

} // namespace

// ---- Building a screen --------------------------------------------------------------------------

void CMenu::ShowScreen(int iScreen) {
    // The old items go first because indexes are counted anew for each screen. Whatever a handler
    // still needs from the old screen has to be copied before it calls ShowScreen.
    ClearItems();
    g_Engine.ReleaseKeyboard();
    m_bDarkenScene = false;
    m_bTrackGridMode = false;
    // Set before the builder runs, so that the builder can overwrite it, as BuildMainScreen does
    // when it turns into the looks screen.
    m_iScreen = iScreen;
    BuildScreen(iScreen); // may put another screen in its place

    // Looked up by m_iScreen and not by the parameter, so a screen that took the place of another
    // gets its own flags. When the main screen gives way to the looks screen, the result waits for
    // the release and has no back button.
    const strScreenFlags *pFlags = FindScreenFlags(m_iScreen);
    if (!pFlags) {
        g_Console.PrintError("Menu: there is no screen %i", m_iScreen);
        return;
    }
    m_bDarkenScene = m_bDarkenScene || pFlags->bDarken;
    // Unlike m_bDarkenScene this is not cleared above, so a wait that was already pending, or that
    // a builder asked for, lasts into the new screen.
    m_bWaitForRelease = m_bWaitForRelease || pFlags->bWaitForRelease;
    if (m_bWaitForRelease) {
        // A button held into the screen is up from now on, so its release is no click.
        m_bButtonDown = false;
    }
    if (pFlags->iBackTarget == MENU_SCREEN_NONE) {
        return;
    }
    // On the main screen the back button means leaving the game, so it has its own picture and
    // text and leads to the quit question.
    if (m_iScreen == MENU_SCREEN_MAIN) {
        SetBackButton("menu_ico_wyjdz.tga", Text(">M64"), pFlags->iBackTarget);
    } else {
        SetBackButton("menu_ico_wroc.tga", Text(">MBack"), pFlags->iBackTarget);
    }
}

void CMenu::BuildScreen(int iScreen) {
    for (const strFixedScreen &fixed : FIXED_SCREENS) {
        if (fixed.iScreen == iScreen) {
            AddLayoutItems(fixed.items);
            return;
        }
    }
    switch (iScreen) {
    case MENU_SCREEN_PROFILES:
        BuildProfileScreen();
        break;
    case MENU_SCREEN_MAIN:
        BuildMainScreen();
        break;
    case MENU_SCREEN_RESULT:
        BuildResultScreen();
        break;
    case MENU_SCREEN_ACHIEVEMENTS:
        BuildAchievementsScreen();
        break;
    case MENU_SCREEN_OPTIONS:
        BuildOptionsScreen();
        break;
    case MENU_SCREEN_PICTURE_SOUND:
        BuildPictureSoundScreen();
        break;
    case MENU_SCREEN_KEYS:
        BuildKeysScreen();
        break;
    case MENU_SCREEN_CONTROLS:
        BuildControlsScreen();
        break;
    case MENU_SCREEN_CREDITS:
        BuildCreditsScreen();
        break;
    // BuildGarageScreen is asked first and returns false for a screen it doesn't build; only then
    // does the race choice get it. An unknown screen passes through here and is reported by
    // ShowScreen.
    default:
        // The garage's and the race choice's own screens.
        if (!BuildGarageScreen(iScreen)) {
            BuildRaceChoiceScreen(iScreen);
        }
        break;
    }
}

// Starts the screen from a clean state: no row selected, no deletion pending and no name being
// typed. Handlers that want a row selected must therefore set it after ShowScreen has run this,
// not before.
void CMenu::BuildProfileScreen() {
    m_bWaitForRelease = true;
    m_iSelectedRow = -1;
    m_iDeleteRow = -1;
    AddItem(MENU_ITEM_LABEL, Text(">M05"), X(PROFILE_X), Y(140), false, false, false);
    AddItem(MENU_ITEM_BUTTON, Text(">M08"), X(PROFILE_X), Y(540), false, false, false);
    for (int iSlot = 0; iSlot < MAX_PROFILES; ++iSlot) {
        const strProfile &profile = g_ProfileMgr.GetProfile(iSlot);
        // An empty slot still adds its item, with a blank as text, so that every slot keeps the
        // index FIRST_PROFILE_ITEM + iSlot. Slot 3 is item 5, at layout height 212 + 36 * 3 = 320.
        char szRow[MAX_MENU_ITEM_TEXT] = " ";
        if (profile.m_bUsed) {
            std::snprintf(szRow, sizeof(szRow), "%s. %s %i. %s", profile.m_szName, Text(">M09"),
                          profile.m_iMoney, DifficultyText(profile.m_iDifficulty));
        }
        AddItem(MENU_ITEM_BUTTON, szRow, X(PROFILE_X), Y(PROFILE_ROW_Y + PROFILE_ROW_STEP * iSlot),
                false, false, false);
    }
    m_iNewProfileSlot = -1;
    m_szNewName[0] = '\0';
    m_iNameCursor = 0;
}

// Appends two buttons level with a profile row. Called after ShowScreen, it gives them the indexes
// after the last row: 10 and 11 on the first call, 12 and 13 on a second, which
// ActivateProfileItem expects.
void CMenu::AddProfileRowItems(int iRow, const char *szFirst, float fFirstX, const char *szSecond,
                               float fSecondX) {
    const float fY = Y(PROFILE_ROW_Y + PROFILE_ROW_STEP * iRow);
    AddItem(MENU_ITEM_BUTTON, szFirst, X(fFirstX), fY, false, false, false);
    AddItem(MENU_ITEM_BUTTON, szSecond, X(fSecondX), fY, false, false, false);
}

void CMenu::BuildMainScreen() {
    g_ProfileMgr.RecountOwned();
    m_iShownTractor = CurrentProfile().m_iCurrentTractor;
    CopyCut(m_szNoCarText, Text(">MNoCar"));
    if (!CurrentProfile().m_bLooksChosen && CurrentProfile().m_iCurrentTractor >= 0) {
        // A new farmer chooses his looks once, after the first tractor.
        m_bWaitForRelease = true;
        // Marked at once and not on OK, so that the next visit to the main screen shows its normal
        // items. The mark goes to the saved profile when OK calls SaveCurrentProfile.
        CurrentProfile().m_bLooksChosen = true;
        m_iScreen = MENU_SCREEN_LOOKS;
        AddLayoutItems(LOOKS_ITEMS);
        return;
    }
    // The label is item 0, so the icon buttons below are 1 to 6. ActivateMainItem depends on this
    // order: race, garage, achievements, profiles, options, credits.
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M63"), 864, 16);
    AddIconButton("menu_ico_wyscig.tga", Text(">M56"));
    AddIconButton("menu_ico_garaz.tga", Text(">M57"));
    AddIconButton("menu_ico_achievements.tga", Text(">M59"));
    AddIconButton("menu_ico_profile.tga", Text(">M60"));
    AddIconButton("menu_ico_opcje.tga", Text(">M61"));
    AddIconButton("menu_ico_tworcy.tga", Text(">M39"));
}

// The lines the player's race result left: its time, praise, prize and what it opened.
void CMenu::BuildResultScreen() {
    for (int iLine = 0; iLine < RESULT_LINES; ++iLine) {
        // Every line is added, even an empty one, so that the buttons behind them keep their
        // indexes. ActivateResultItem expects them at 4 to 6, which means four lines, at heights
        // 410, 440, 470 and 500.
        AddLayoutItem(MENU_ITEM_LABEL, g_Player.m_szResult[iLine], 512,
                      RESULT_LINE_Y + RESULT_LINE_STEP * float(iLine));
    }
    AddLayoutItems(RESULT_BUTTONS);
}

void CMenu::BuildAchievementsScreen() {
    const strProfile &profile = CurrentProfile();
    AddLayoutItem(MENU_ITEM_LABEL, Text(">Ac00"), 512, 140);
    int iHeld = 0;
    for (const strShownAchievement &shown : SHOWN_ACHIEVEMENTS) {
        // Achievements not held are skipped without leaving a gap, as the height depends on iHeld:
        // three held ones stand at 180, 200 and 220, and the count follows at 240.
        if (!(profile.*shown.pbHeld)) {
            continue;
        }
        char szLine[MAX_MENU_ITEM_TEXT] = {};
        // The empty second text is harmless for a format with one %s, because snprintf ignores
        // surplus arguments.
        std::snprintf(szLine, sizeof(szLine), shown.szFormat, Text(shown.szFirstKey),
                      shown.szSecondKey ? Text(shown.szSecondKey) : "");
        AddLayoutItem(MENU_ITEM_LABEL, szLine, 512, 180.0f + 20.0f * float(iHeld));
        ++iHeld;
    }
    char szCount[MAX_MENU_ITEM_TEXT] = {};
    // The total is written into the format as 12 and has to change together with
    // ACHIEVEMENTS_SHOWN.
    std::snprintf(szCount, sizeof(szCount), "%s %i %s 12.", Text(">Ac19"), iHeld, Text(">Ac20"));
    AddLayoutItem(MENU_ITEM_LABEL, szCount, 512, 180.0f + 20.0f * float(iHeld));
}

void CMenu::BuildOptionsScreen() {
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M95"), 864, 16);
    AddIconButton("menu_ico_opcje_video.tga", Text(">M96"));
    AddIconButton("menu_ico_opcje_controls.tga", Text(">M98"));
    AddIconButton("menu_ico_opcje_gry.tga", Text(">M99"));
}

// Places a slider fBelow layout units under the label at fLabelY. The slider is given the address
// of the option itself, so pfValue must outlive the screen; the callers pass members of global
// objects or of the menu.
void CMenu::AddOptionSlider(float fLabelY, float fBelow, float *pfValue) {
    AddSlider(X(SLIDER_X), Y(fLabelY + fBelow), X(SLIDER_WIDTH), Y(SLIDER_HEIGHT), pfValue);
}

void CMenu::BuildPictureSoundScreen() {
    strSoundOptions &sound = g_CommandMgr.m_SoundOptions;
    AddLayoutItems(PICTURE_TITLES);
    AddOptionSlider(192, 32, &m_fMenuGamma);
    // ActivateItem knows this button as item 2, straight after the two titles, so it counts on the
    // slider taking no item index. It sits at 224, level with the gamma slider at 192 + 32.
    AddItem(MENU_ITEM_BUTTON, Text(">M17"), X(708), Y(224), false, false, false);
    AddLayoutItems(SOUND_TITLES);
    AddOptionSlider(288, 32, &sound.fEffectsVolume);
    AddOptionSlider(384, 32, &sound.fMusicVolume);
}

void CMenu::BuildControlsScreen() {
    strPlayerOptions &player = g_Player.m_Options;
    AddLayoutItems(CONTROLS_TITLES);
    // Each first number repeats the height of a label in CONTROLS_TITLES; the first slider lies at
    // 226 + 36 = 262.
    AddOptionSlider(226, 36, &g_Mouse.m_Options.fSensitivity);
    AddOptionSlider(298, 36, &player.fSteeringSpeed);
    AddOptionSlider(370, 36, &player.fSteeringReturnSpeed);
    AddOptionSlider(442, 36, &player.fSteeringLinearity);
}

void CMenu::BuildCreditsScreen() {
    // Every visit starts the credits from below again; DrawCredits moves them on from here.
    m_fCreditsScroll = CREDITS_START;
    CMainGame::BuildCredits();
}

// ---- What the items do --------------------------------------------------------------------------

void CMenu::ActivateItem() {
    if (!m_pHoveredItem) {
        return;
    }
    // Copied out first, because most handlers call ShowScreen, which clears the items, the hovered
    // one among them.
    const int iIndex = m_pHoveredItem->iIndex;
    switch (m_iScreen) {
    case MENU_SCREEN_QUIT:
        ActivateQuitItem(iIndex);
        break;
    case MENU_SCREEN_PROFILES:
        ActivateProfileItem(iIndex);
        break;
    case MENU_SCREEN_MAIN:
        ActivateMainItem(iIndex);
        break;
    case MENU_SCREEN_DIFFICULTY:
        ActivateDifficultyItem(iIndex);
        break;
    case MENU_SCREEN_PAUSE:
        ActivatePauseItem(iIndex);
        break;
    case MENU_SCREEN_RESULT:
        ActivateResultItem(iIndex);
        break;
    case MENU_SCREEN_LOOKS:
        ActivateLooksItem(iIndex);
        break;
    case MENU_SCREEN_OPTIONS:
        ActivateOptionsItem(iIndex);
        break;
    case MENU_SCREEN_PICTURE_SOUND:
        // The only button of this screen sets the gamma back to one third, in the same variable
        // its slider was given.
        if (iIndex == 2) {
            m_fMenuGamma = 1.0f / 3.0f;
        }
        break;
    default:
        // Screens without a case end up here. The garage's handler is asked first, and the race
        // choice's only if it returns false.
        if (!ActivateGarageItem(iIndex)) {
            ActivateRaceChoiceItem(iIndex);
        }
        break;
    }
}

void CMenu::ActivateQuitItem(int iIndex) {
    if (iIndex == 1) {
        CloseAndQuit();
    } else if (iIndex == 2) {
        ShowScreen(MENU_SCREEN_MAIN);
    }
}

// Item 1 starts a new name and items 2 to iLastRow are the profiles. Items 10 to 13 are the
// buttons AddProfileRowItems appended, numbers that hold for MAX_PROFILES = 8, since 2 + 8 = 10.
// Another number of profiles means changing all four.
void CMenu::ActivateProfileItem(int iIndex) {
    const int iLastRow = FIRST_PROFILE_ITEM + MAX_PROFILES - 1;
    if (iIndex == 1) {
        StartNewProfile();
    } else if (iIndex >= FIRST_PROFILE_ITEM && iIndex <= iLastRow) {
        const int iRow = iIndex - FIRST_PROFILE_ITEM;
        if (!g_ProfileMgr.GetProfile(iRow).m_bUsed) {
            return;
        }
        // The rebuild removes buttons left beside another row and ends any typing. It also resets
        // m_iSelectedRow, which is why the row is set after it.
        ShowScreen(MENU_SCREEN_PROFILES);
        m_iSelectedRow = iRow;
        AddProfileRowItems(iRow, Text(">M07"), 780, Text(">M06"), 920);
    } else if (iIndex == 10 && m_iSelectedRow >= 0) {
        // While a deletion waits for its answer, item 10 is only a blank that keeps the numbering
        // and item 11 does nothing more; both tests of m_iDeleteRow see to that.
        if (m_iDeleteRow < 0) {
            ChooseProfile();
        }
    } else if (iIndex == 11 && m_iSelectedRow >= 0) {
        if (m_iDeleteRow < 0) {
            // Kept in a local, as the rebuild sets m_iSelectedRow to -1.
            const int iRow = m_iSelectedRow;
            ShowScreen(MENU_SCREEN_PROFILES);
            m_iSelectedRow = iRow;
            AddProfileRowItems(iRow, " ", 800, Text(">M06"), 900);
            // The yes and no buttons stand one row lower and become items 12 and 13. For the last
            // of eight rows that is height 212 + 36 * 8 = 500, still above the new-profile button
            // at 540.
            AddProfileRowItems(iRow + 1, Text(">MYes"), 860, Text(">MNo"), 960);
            m_iDeleteRow = iRow;
        }
    } else if (iIndex == 12 && m_iDeleteRow >= 0) {
        DeleteProfile();
    } else if (iIndex == 13 && m_iDeleteRow >= 0) {
        m_iSelectedRow = -1;
        ShowScreen(MENU_SCREEN_PROFILES);
    }
}

// Takes the first free slot and starts with an empty name; with all slots used nothing happens.
// The screen is not rebuilt, so buttons beside a selected row stay, but clearing both rows makes
// ActivateProfileItem ignore them.
void CMenu::StartNewProfile() {
    for (int iSlot = 0; iSlot < MAX_PROFILES; ++iSlot) {
        if (!g_ProfileMgr.GetProfile(iSlot).m_bUsed) {
            m_iNewProfileSlot = iSlot;
            m_szNewName[0] = '\0';
            m_iNameCursor = 0;
            m_iSelectedRow = -1;
            m_iDeleteRow = -1;
            return;
        }
    }
}

// Switches to the selected profile, ends what was left of a race and its engine sound, and
// releases the race cars. SelectProfile has to come first, because CurrentProfile is read below to
// decide the next screen: a negative difficulty leads to the difficulty choice, any other to the
// main screen.
void CMenu::ChooseProfile() {
    g_ProfileMgr.SelectProfile(m_iSelectedRow);
    g_Player.m_bRaceOver = true;
    g_Player.PlaySound(nullptr, &g_Player.m_pEngineLoop, false, false);
    g_RaceCarMgr.Release();
    ShowScreen(CurrentProfile().m_iDifficulty < 0 ? MENU_SCREEN_DIFFICULTY : MENU_SCREEN_MAIN);
}

void CMenu::DeleteProfile() {
    // The slot is reset before the rebuild, which clears m_iDeleteRow and reads the profiles again
    // for the row texts.
    g_ProfileMgr.ResetProfile(m_iDeleteRow);
    m_iSelectedRow = -1;
    ShowScreen(MENU_SCREEN_PROFILES);
}

void CMenu::ActivateMainItem(int iIndex) {
    static constexpr int TARGETS[] = {MENU_SCREEN_GARAGE, MENU_SCREEN_ACHIEVEMENTS,
                                      MENU_SCREEN_PROFILES, MENU_SCREEN_OPTIONS,
                                      MENU_SCREEN_CREDITS};
    if (iIndex == 1) {
        // Without a tractor the index is negative and the race button does nothing.
        if (CurrentProfile().m_iCurrentTractor >= 0) {
            ShowScreen(MENU_SCREEN_RACE_CHOICE);
        }
    } else if (iIndex >= 2 && iIndex <= 6) {
        ShowScreen(TARGETS[iIndex - 2]);
    }
}

void CMenu::ActivateDifficultyItem(int iIndex) {
    if (iIndex < 2 || iIndex > 4) {
        return;
    }
    // Stored and saved at once, so that choosing this profile later goes straight to the main
    // screen. The next step is the shop, opened at tractor 0.
    CurrentProfile().m_iDifficulty = iIndex - 2;
    SaveCurrentProfile();
    g_ProfileMgr.RecountOwned();
    m_iShopTractor = 0;
    ShowScreen(MENU_SCREEN_BUY);
}

void CMenu::ActivatePauseItem(int iIndex) {
    switch (iIndex) {
    case 1:
        Close();
        break;
    case 2:
        ReturnToMainMenu();
        break;
    case 3:
        Restart();
        break;
    case 4:
        CloseAndQuit();
        break;
    default:
        break;
    }
}

void CMenu::ActivateResultItem(int iIndex) {
    switch (iIndex) {
    case 4:
        ReturnToMainMenu();
        break;
    case 5:
        Restart();
        break;
    case 6:
        CloseAndQuit();
        break;
    default:
        break;
    }
}

// Items 1 to 3 each step one look on, directly in the current profile. Nothing is saved until OK,
// which then shows the main screen.
void CMenu::ActivateLooksItem(int iIndex) {
    strProfile &profile = CurrentProfile();
    switch (iIndex) {
    case 1:
        profile.m_iHat = NextLook(profile.m_iHat, HATS);
        break;
    case 2:
        profile.m_iHead = NextLook(profile.m_iHead, HEADS);
        g_Player.ApplyFarmerTextures(m_hFarmer);
        break;
    case 3:
        profile.m_iBody = NextLook(profile.m_iBody, BODIES);
        g_Player.ApplyFarmerTextures(m_hFarmer);
        break;
    case 4:
        SaveCurrentProfile();
        ShowScreen(MENU_SCREEN_MAIN);
        break;
    default:
        break;
    }
}

void CMenu::ActivateOptionsItem(int iIndex) {
    static constexpr int TARGETS[] = {MENU_SCREEN_PICTURE_SOUND, MENU_SCREEN_KEYS,
                                      MENU_SCREEN_CONTROLS};
    if (iIndex >= 1 && iIndex <= 3) {
        ShowScreen(TARGETS[iIndex - 1]);
    }
}

// The same track again, without a new entry fee.
void CMenu::Restart() {
    g_Console.Print("Restart");
    Close();
    SaveCurrentProfile();
    g_MusicPlaylist.Stop();
    // Without a current track only the error is printed; by then the menu is closed, the profile
    // saved and the music stopped.
    if (const strTrack *pTrack = g_TrackList.GetCurrent()) {
        g_Engine.SetWorldToStart(pTrack->szWorld);
    } else {
        g_Console.PrintError("Restart: there is no track %i", g_TrackList.m_iCurrent);
    }
}

void CMenu::CloseAndQuit() {
    Close();
    g_Engine.Quit();
}

void CMenu::ReturnToMainMenu() {
    Close();
    Open(MENU_SCREEN_MAIN, true);
}

// ---- Typing a new profile's name ----------------------------------------------------------------

void CMenu::EditProfileName(int iVirtualKey) {
    // Handles one key while a name is typed. The cursor lies between 0 and the length, where the
    // length itself means behind the last character; the clamp restores that before any of the
    // moves below use it.
    const int iLength = static_cast<int>(std::strlen(m_szNewName));
    m_iNameCursor = std::clamp(m_iNameCursor, 0, iLength);
    if (const char c = TypedCharacter(iVirtualKey)) {
        // A character that no longer fits is dropped, and the key still counts as handled.
        if (iLength < MAX_TYPED_NAME) {
            // Opens a gap at the cursor; the extra 1 takes the terminating zero along. Typing X in
            // AB with the cursor at 1 moves B and the zero, two bytes, and gives AXB with the
            // cursor at 2. The ranges overlap, so this must be memmove.
            std::memmove(m_szNewName + m_iNameCursor + 1, m_szNewName + m_iNameCursor,
                         size_t(iLength - m_iNameCursor + 1));
            m_szNewName[m_iNameCursor++] = c;
        }
        return;
    }
    switch (iVirtualKey) {
    case plat::VKEY_BACKSPACE:
        if (m_iNameCursor > 0) {
            // Closes the gap over the character before the cursor, zero included: ABC with the
            // cursor at 2 becomes AC, and the cursor goes to 1.
            std::memmove(m_szNewName + m_iNameCursor - 1, m_szNewName + m_iNameCursor,
                         size_t(iLength - m_iNameCursor + 1));
            --m_iNameCursor;
        }
        break;
    case plat::VKEY_DELETE:
        if (m_iNameCursor < iLength) {
            // One byte less than for backspace, as the move starts behind the cursor: ABC with the
            // cursor at 1 moves C and the zero and gives AC. The cursor stays.
            std::memmove(m_szNewName + m_iNameCursor, m_szNewName + m_iNameCursor + 1,
                         size_t(iLength - m_iNameCursor));
        }
        break;
    case plat::VKEY_LEFT:
        m_iNameCursor = std::max(m_iNameCursor - 1, 0);
        break;
    case plat::VKEY_RIGHT:
        m_iNameCursor = std::min(m_iNameCursor + 1, iLength);
        break;
    case plat::VKEY_ENTER:
        CommitNewProfile();
        break;
    default:
        break;
    }
}

// Writes the typed profile into its slot and saves it. The defaults go in first, so that the used
// mark and the name are set on top of them. An empty name creates nothing and just returns to the
// list. ShowScreen must stay behind the copying, since its builder empties m_szNewName.
void CMenu::CommitNewProfile() {
    if (m_szNewName[0] != '\0' && m_iNewProfileSlot >= 0) {
        g_ProfileMgr.SetDefaults(m_iNewProfileSlot);
        strProfile &profile = g_ProfileMgr.GetProfile(m_iNewProfileSlot);
        profile.m_bUsed = true;
        CopyCut(profile.m_szName, m_szNewName);
        g_ProfileMgr.SaveProfile(m_iNewProfileSlot);
    }
    ShowScreen(MENU_SCREEN_PROFILES);
    m_iNewProfileSlot = -1;
    m_iNameCursor = 0;
    m_iSelectedRow = -1;
    m_iDeleteRow = -1;
}

// ---- Drawing of single screens ------------------------------------------------------------------

void CMenu::DrawProfileName() const {
    // A slot is set only while a name is being typed, so otherwise there is nothing to draw.
    if (m_iNewProfileSlot < 0) {
        return;
    }
    // The name with a bar where the next character goes.
    char szShown[MAX_NEW_PROFILE_NAME + 1] = {};
    const size_t uLength = std::strlen(m_szNewName);
    // Limited here too, as this method is const and can't correct the cursor. With the name AB and
    // the cursor at 1 the text shown is A|B, one character longer than the name, hence the larger
    // buffer.
    const size_t uCursor = std::min(size_t(std::max(m_iNameCursor, 0)), uLength);
    std::memcpy(szShown, m_szNewName, uCursor);
    szShown[uCursor] = '|';
    std::memcpy(szShown + uCursor + 1, m_szNewName + uCursor, uLength - uCursor);
    g_Font.BeginRender();
    g_Font.DrawText(">", X(420), Y(538), MENU_TITLE_COLOR, ITEM_TEXT_SIZE, MENU_FONT, false, false);
    g_Font.DrawText(szShown, X(436), Y(538), MENU_TITLE_COLOR, ITEM_TEXT_SIZE, MENU_FONT, false,
                    false);
    g_Font.EndRender();
}

void CMenu::DrawCredits() {
    g_Font.BeginRender();
    for (uint32_t dwLine = 0; dwLine < g_dwCreditLines && dwLine < MAX_CREDIT_LINES; ++dwLine) {
        const float fY = (CREDITS_LINE_STEP * float(dwLine) + m_fCreditsScroll) * g_Config.sy;
        // Lines out of view are skipped and not ended on, because later lines may still be
        // visible.
        if (fY < CREDITS_ABOVE || fY > Y(768)) {
            continue;
        }
        g_Font.DrawText(g_Credits[dwLine], X(512), fY, MENU_TITLE_COLOR, ITEM_TEXT_SIZE, MENU_FONT,
                        true, false);
    }
    g_Font.EndRender();
    // Drawing is what moves the credits, so this has to run once a frame; a second call would
    // double their speed.
    m_fCreditsScroll -= CREDITS_SPEED * m_fFrameTime;
}
