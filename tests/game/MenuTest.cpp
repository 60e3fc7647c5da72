#include "game/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "platform/os/File.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "tests/game/support/ProfileBytes.h"
#include "tests/game/support/Screen.h"
#include "tests/support/Application.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

constexpr float LAYOUT_WIDTH = 1024.0f, LAYOUT_HEIGHT = 768.0f;

// The tractors' names of the profiles' defaults, as ProfileBytes::Defaults has them.
constexpr const char *TRACTOR_NAMES = "\n>S0 Tractor 0\n>S1 Tractor 1\n>S2 Tractor 2\n"
                                      ">S3 Tractor 3\n>S4 Tractor 4\n";

// The whole game in the demo's data, opened on the menu, driven by the mouse and the keys as a
// player would: the cursor follows the mouse's angles, items act when the button is let go.
class MenuTest : public ApplicationTest {
protected:
    void StartMenu(const std::string &sConfig = "") {
        CopyDemoData();
        WriteFile(TEXT_KEYS_FILE, ReadFile(TEXT_KEYS_FILE) + TRACTOR_NAMES);
        g_TextMgr.Init();
        Start("StartMenu 1\nScreenWidth 1024\nScreenHeight 768\n" + sConfig);
        RunGameFrames(2);
    }

    // A profile that has done what a new one must do first, chosen, on the main menu.
    void StartWithFarmer() {
        StartMenu();
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        g_ProfileMgr.SetDefaults(0);
        profile.m_bUsed = true;
        std::strcpy(profile.m_szName, "FARMER");
        profile.m_iDifficulty = 1;
        profile.m_bOwned[0] = true;
        profile.m_iCurrentTractor = 0;
        profile.m_bLooksChosen = true;
        g_ProfileMgr.SelectProfile(0);
        g_Menu.ShowScreen(MENU_SCREEN_MAIN);
        RunGameFrames(2);
    }

    // In the 1024 x 768 layout, whatever the screen's size.
    static void MoveTo(float fX, float fY) {
        g_Mouse.m_State.dYaw = fX / LAYOUT_WIDTH * std::numbers::pi;
        g_Mouse.m_State.dPitch = fY / LAYOUT_HEIGHT * std::numbers::pi;
    }

    void SetButton(bool bDown) {
        plat::InjectMouseButton(0, bDown);
        PollInput();
    }

    void Click(float fX, float fY) {
        MoveTo(fX, fY);
        RunGameFrames(2);
        SetButton(true);
        RunGameFrames(2);
        SetButton(false);
        RunGameFrames(2);
    }

    // The middle of an item's box, in the layout.
    static void ItemMiddle(int iIndex, float *pfX, float *pfY) {
        const strMenuItem *pItem = g_Menu.FindItem(iIndex);
        ASSERT_TRUE(pItem) << "no item " << iIndex << " on screen " << g_Menu.m_iScreen;
        *pfX = (pItem->fX + pItem->fWidth / 2.0f) / g_Config.sx;
        *pfY = pItem->fY / g_Config.sy + 10.0f;
    }

    void ClickItem(int iIndex) {
        float fX = 0.0f, fY = 0.0f;
        ItemMiddle(iIndex, &fX, &fY);
        Click(fX, fY);
    }

    void TapKey(plat::ScanCode scanCode) {
        PressKey(scanCode);
        ReleaseKey(scanCode);
        HandleMessages();
        RunGameFrames(1);
    }

    // Right as often as needed, each slide left to end, then Enter.
    void ChooseCarouselEntry(int iIndex) {
        for (int i = 1; i < iIndex; ++i) {
            TapKey(plat::SCAN_RIGHT);
            RunGameFrames(20);
        }
        TapKey(plat::SCAN_ENTER);
    }

    static std::vector<std::string> ItemTexts() {
        std::vector<std::string> texts(size_t(g_Menu.GetItemCount()));
        for (int i = 0; i < g_Menu.GetItemCount(); ++i) {
            texts[size_t(i)] = g_Menu.FindItem(i)->szText;
        }
        return texts;
    }
};

TEST_F(MenuTest, EachScreenHoldsItsItemsInTheirOrder) {
    StartWithFarmer();
    const struct {
        int iScreen;
        std::vector<std::string> texts;
    } screens[] = {
        {MENU_SCREEN_QUIT, {"Leave the farm?", "Yes", "No"}},
        {MENU_SCREEN_MAIN,
         {"MAIN MENU", "Race", "Garage", "Achievements", "Farmers", "Options", "Credits"}},
        {MENU_SCREEN_DIFFICULTY,
         {"A new farmer", "How hard shall the races be?", "Easy", "Normal", "Hard"}},
        {MENU_SCREEN_PAUSE, {"PAUSE", "Back to the race", "Main menu", "Restart", "Quit the game"}},
        {MENU_SCREEN_RESULT, {" ", " ", " ", " ", "Main menu", "Race again", "Quit the game"}},
        {MENU_SCREEN_LOOKS, {"The farmer's looks", "Next hat", "Next face", "Next clothes", "OK"}},
        {MENU_SCREEN_OPTIONS, {"OPTIONS", "Picture and sound", "Keys", "Controls"}},
        {MENU_SCREEN_PICTURE_SOUND,
         {"PICTURE AND SOUND", "Brightness", "Default", "Sound effects", "Music"}},
        {MENU_SCREEN_CONTROLS,
         {"CONTROLS", "Mouse sensitivity", "Steering speed", "Steering return speed",
          "Controller steering linearity"}},
        {MENU_SCREEN_PROFILES,
         {"Choose a farmer", "New farmer", "FARMER. Money: 21000. Normal", " ", " ", " ", " ", " ",
          " ", " "}},
    };
    for (const auto &screen : screens) {
        g_Menu.ShowScreen(screen.iScreen);
        EXPECT_THAT(ItemTexts(), ElementsAreArray(screen.texts)) << "screen " << screen.iScreen;
    }
    g_Menu.ShowScreen(MENU_SCREEN_PICTURE_SOUND);
    EXPECT_EQ(g_Menu.m_iSliderCount, 3);
    g_Menu.ShowScreen(MENU_SCREEN_CONTROLS);
    EXPECT_EQ(g_Menu.m_iSliderCount, 4);
}

TEST_F(MenuTest, ItemsAndBackButtonsLeadToTheirScreens) {
    StartWithFarmer();
    enum class How { Click, Carousel, Back, Escape };
    const struct {
        int iFrom;
        How how;
        int iItem;
        int iTo;
    } moves[] = {
        {MENU_SCREEN_MAIN, How::Carousel, 1, MENU_SCREEN_RACE_CHOICE},
        {MENU_SCREEN_MAIN, How::Carousel, 2, MENU_SCREEN_GARAGE},
        {MENU_SCREEN_MAIN, How::Carousel, 3, MENU_SCREEN_ACHIEVEMENTS},
        {MENU_SCREEN_MAIN, How::Carousel, 4, MENU_SCREEN_PROFILES},
        {MENU_SCREEN_MAIN, How::Carousel, 5, MENU_SCREEN_OPTIONS},
        {MENU_SCREEN_MAIN, How::Carousel, 6, MENU_SCREEN_CREDITS},
        {MENU_SCREEN_MAIN, How::Back, 0, MENU_SCREEN_QUIT},
        {MENU_SCREEN_MAIN, How::Escape, 0, MENU_SCREEN_QUIT},
        {MENU_SCREEN_QUIT, How::Click, 2, MENU_SCREEN_MAIN},
        {MENU_SCREEN_OPTIONS, How::Carousel, 1, MENU_SCREEN_PICTURE_SOUND},
        {MENU_SCREEN_OPTIONS, How::Carousel, 2, MENU_SCREEN_KEYS},
        {MENU_SCREEN_OPTIONS, How::Carousel, 3, MENU_SCREEN_CONTROLS},
        {MENU_SCREEN_OPTIONS, How::Back, 0, MENU_SCREEN_MAIN},
        {MENU_SCREEN_PICTURE_SOUND, How::Back, 0, MENU_SCREEN_OPTIONS},
        {MENU_SCREEN_CONTROLS, How::Escape, 0, MENU_SCREEN_OPTIONS},
        {MENU_SCREEN_KEYS, How::Back, 0, MENU_SCREEN_OPTIONS},
        {MENU_SCREEN_ACHIEVEMENTS, How::Back, 0, MENU_SCREEN_MAIN},
        {MENU_SCREEN_CREDITS, How::Escape, 0, MENU_SCREEN_MAIN},
        {MENU_SCREEN_LOOKS, How::Click, 4, MENU_SCREEN_MAIN},
        {MENU_SCREEN_DIFFICULTY, How::Click, 3, MENU_SCREEN_BUY},
    };
    for (const auto &move : moves) {
        g_Menu.ShowScreen(move.iFrom);
        RunGameFrames(2);
        switch (move.how) {
        case How::Click:
            ClickItem(move.iItem);
            break;
        case How::Carousel:
            ChooseCarouselEntry(move.iItem);
            break;
        case How::Back:
            Click(900, 700);
            break;
        case How::Escape:
            TapKey(plat::SCAN_ESCAPE);
            break;
        }
        EXPECT_EQ(g_Menu.m_iScreen, move.iTo)
            << "from screen " << move.iFrom << " by item " << move.iItem;
    }
}

TEST_F(MenuTest, TheRaceEntryNeedsATractorAndTheCarouselStopsAtItsEnds) {
    StartWithFarmer();
    g_ProfileMgr.GetCurrentProfile().m_iCurrentTractor = -1;
    g_ProfileMgr.GetCurrentProfile().m_bOwned[0] = false;
    g_Menu.ShowScreen(MENU_SCREEN_MAIN);
    ChooseCarouselEntry(1);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_MAIN);

    // Left on the first entry does nothing; Right on the last neither.
    TapKey(plat::SCAN_LEFT);
    RunGameFrames(20);
    EXPECT_EQ(g_Menu.m_iCurrentButton, 0);
    for (int i = 0; i < 8; ++i) {
        TapKey(plat::SCAN_RIGHT);
        RunGameFrames(20);
    }
    EXPECT_EQ(g_Menu.m_iCurrentButton, 5);

    // Holding the button on the left arrow slides entry after entry, a quarter second each.
    MoveTo(370, 700);
    SetButton(true);
    RunGameFrames(16);
    EXPECT_EQ(g_Menu.m_iCurrentButton, 4);
    RunGameFrames(16);
    EXPECT_EQ(g_Menu.m_iCurrentButton, 3);
    SetButton(false);
    const int iEnd = g_Menu.m_bSliding ? 2 : 3; // a slide that has begun ends
    RunGameFrames(40);
    EXPECT_EQ(g_Menu.m_iCurrentButton, iEnd);
}

TEST_F(MenuTest, ItemsActWhenTheButtonIsLetGoOverThem) {
    StartWithFarmer();
    g_Menu.ShowScreen(MENU_SCREEN_QUIT);
    RunGameFrames(2);
    float fNoX = 0.0f, fNoY = 0.0f;
    ItemMiddle(2, &fNoX, &fNoY);

    // Pressed over "No", let go beside it: nothing.
    MoveTo(fNoX, fNoY);
    RunGameFrames(2);
    SetButton(true);
    RunGameFrames(2);
    MoveTo(fNoX, fNoY + 100);
    RunGameFrames(2);
    SetButton(false);
    RunGameFrames(2);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_QUIT);

    // Pressed beside it, let go over it: "No" acts.
    SetButton(true);
    RunGameFrames(2);
    MoveTo(fNoX, fNoY);
    RunGameFrames(2);
    SetButton(false);
    RunGameFrames(2);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_MAIN);
}

TEST_F(MenuTest, AButtonHeldIntoAScreenThatWaitsForItsReleaseDoesNothing) {
    StartWithFarmer();
    SetButton(true);
    RunGameFrames(2);
    g_Menu.ShowScreen(MENU_SCREEN_DIFFICULTY); // waits for the release
    float fX = 0.0f, fY = 0.0f;
    ItemMiddle(2, &fX, &fY);
    MoveTo(fX, fY);
    RunGameFrames(3);
    EXPECT_EQ(g_Menu.m_pPressedItem, nullptr);
    SetButton(false);
    RunGameFrames(2);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_DIFFICULTY);

    Click(fX, fY);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_BUY);
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iDifficulty, 0);
}

TEST_F(MenuTest, OfOverlappingItemsTheOldestIsHovered) {
    StartWithFarmer();
    g_Menu.ShowScreen(MENU_SCREEN_QUIT);
    g_Menu.ClearItems();
    g_Menu.AddItem(MENU_ITEM_LABEL, "label", 100, 100, false, false, false);
    const int iOld = g_Menu.AddItem(MENU_ITEM_BUTTON, "older", 100, 100, false, false, false);
    g_Menu.AddItem(MENU_ITEM_BUTTON, "newer", 100, 100, false, false, false);
    g_Menu.AddItem(MENU_ITEM_BUTTON, "grey", 100, 100, false, true, false);
    MoveTo(105, 105);
    RunGameFrames(2);
    ASSERT_TRUE(g_Menu.m_pHoveredItem);
    EXPECT_EQ(g_Menu.m_pHoveredItem->iIndex, iOld);

    // A text longer than an item holds is cut.
    const int iLong =
        g_Menu.AddItem(MENU_ITEM_LABEL, std::string(300, 'x').c_str(), 0, 0, false, false, false);
    EXPECT_EQ(std::strlen(g_Menu.FindItem(iLong)->szText), size_t(MAX_MENU_ITEM_TEXT - 1));
}

TEST_F(MenuTest, AFarmerIsMadeChosenAndAnotherDeletedWithTheFilesOnDisk) {
    StartMenu();
    ASSERT_EQ(g_Menu.m_iScreen, MENU_SCREEN_PROFILES); // no farmer chosen yet

    // An empty name makes no farmer.
    ClickItem(1);
    TapKey(plat::SCAN_ENTER);
    EXPECT_FALSE(g_ProfileMgr.GetProfile(0).m_bUsed);

    // "ABC", with a mistake taken back.
    ClickItem(1);
    for (const plat::ScanCode key : {plat::SCAN_A, plat::SCAN_B, plat::SCAN_K, plat::SCAN_BACKSPACE,
                                     plat::SCAN_C, plat::SCAN_ENTER}) {
        TapKey(key);
    }
    ProfileBytes abc = ProfileBytes::Defaults();
    abc.Byte(ProfileBytes::RECORD, 1);
    abc.Text(ProfileBytes::RECORD + 1, "ABC");
    EXPECT_EQ(FirstDifference(ReadFile("save\\0.prf"), abc.m_sBytes), std::string::npos);

    // A second one with a name of 40 letters keeps 31 of them.
    ClickItem(1);
    for (int i = 0; i < 40; ++i) {
        TapKey(plat::SCAN_Q);
    }
    TapKey(plat::SCAN_ENTER);
    EXPECT_EQ(std::string(g_ProfileMgr.GetProfile(1).m_szName), std::string(31, 'Q'));
    ASSERT_EQ(ReadFile("save\\1.prf").size(), 12256u);

    // Delete the second: its file goes, the first stays as it was.
    ClickItem(3);
    ASSERT_EQ(g_Menu.m_iSelectedRow, 1);
    ClickItem(11);
    ASSERT_EQ(g_Menu.m_iDeleteRow, 1);
    ClickItem(12);
    EXPECT_FALSE(g_ProfileMgr.GetProfile(1).m_bUsed);
    EXPECT_EQ(ReadFile("save\\1.prf"), "");
    EXPECT_EQ(FirstDifference(ReadFile("save\\0.prf"), abc.m_sBytes), std::string::npos);

    // Choose "ABC": a new farmer says how hard first, and that is saved. A tractor's engine still
    // heard is stopped.
    g_Player.PlaySound("sounds\\engine_idle02.wav", &g_Player.m_pEngineLoop, true, true);
    ASSERT_NE(g_Player.m_pEngineLoop, nullptr);
    ClickItem(2);
    ClickItem(10);
    EXPECT_EQ(g_Player.m_pEngineLoop, nullptr);
    EXPECT_TRUE(g_Player.m_bRaceOver);
    EXPECT_TRUE(g_ProfileMgr.IsProfileChosen());
    ASSERT_EQ(g_Menu.m_iScreen, MENU_SCREEN_DIFFICULTY);
    ClickItem(4);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_BUY);
    abc.Int(ProfileBytes::RECORD + 1064, 2);
    const std::string sSaved = ReadFile("save\\0.prf");
    EXPECT_EQ(FirstDifference(sSaved.substr(0, 1068), abc.m_sBytes.substr(0, 1068)),
              std::string::npos);
}

TEST_F(MenuTest, EscapeCancelsTheNameAndThenLeavesTheGame) {
    StartMenu();
    ClickItem(1);
    TapKey(plat::SCAN_A);
    TapKey(plat::SCAN_ESCAPE);
    EXPECT_EQ(g_Menu.m_iNewProfileSlot, -1);
    EXPECT_FALSE(g_ProfileMgr.GetProfile(0).m_bUsed);
    EXPECT_FALSE(g_Engine.m_bQuit);
    TapKey(plat::SCAN_ESCAPE);
    EXPECT_TRUE(g_Engine.m_bQuit);
}

TEST_F(MenuTest, AllEightSlotsUsedMakeNoNewFarmer) {
    StartMenu();
    for (int i = 0; i < MAX_PROFILES; ++i) {
        g_ProfileMgr.GetProfile(i).m_bUsed = true;
    }
    ClickItem(1);
    EXPECT_EQ(g_Menu.m_iNewProfileSlot, -1);
}

TEST_F(MenuTest, PauseAndResultLeadBackToTheRaceTheMenuOrTheSameTrackWithoutAFee) {
    StartWithFarmer();
    g_TrackList.m_iCurrent = 0;
    const int iMoney = g_ProfileMgr.GetCurrentProfile().m_iMoney;
    const struct {
        int iScreen;
        int iItem;
        bool bActiveAfter;
        int iScreenAfter;
        bool bRestarted;
    } choices[] = {
        {MENU_SCREEN_PAUSE, 1, false, MENU_SCREEN_PAUSE, false},
        {MENU_SCREEN_PAUSE, 2, true, MENU_SCREEN_MAIN, false},
        {MENU_SCREEN_PAUSE, 3, false, MENU_SCREEN_PAUSE, true},
        {MENU_SCREEN_RESULT, 4, true, MENU_SCREEN_MAIN, false},
        {MENU_SCREEN_RESULT, 5, false, MENU_SCREEN_RESULT, true},
    };
    for (const auto &choice : choices) {
        g_Menu.Close();
        g_MainGame.m_dwFrame = 1000; // a new world starts it again
        g_Menu.Open(choice.iScreen, false);
        RunGameFrames(2);
        ClickItem(choice.iItem);
        EXPECT_EQ(g_Menu.m_bActive, choice.bActiveAfter) << choice.iScreen << " " << choice.iItem;
        if (choice.bActiveAfter) {
            EXPECT_EQ(g_Menu.m_iScreen, choice.iScreenAfter);
            EXPECT_TRUE(g_Menu.m_bFullMode);
        }
        EXPECT_EQ(g_MainGame.m_dwFrame < 1000, choice.bRestarted);
        if (choice.bRestarted) {
            EXPECT_STREQ(g_Engine.GetLoadedWorld(), g_TrackList.FindByRow(0)->szWorld);
        }
    }
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney, iMoney);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Restart"));

    // Out of a race, Escape goes back to it.
    g_Menu.Close();
    g_Menu.Open(MENU_SCREEN_PAUSE, false);
    RunGameFrames(1);
    TapKey(plat::SCAN_ESCAPE);
    EXPECT_FALSE(g_Menu.m_bActive);
}

// Races on the demo's plain run, ended as won in the first and in the second time and as lost:
// the result screen holds the player's four lines over the picture of the result, with the tyre on
// the podium's step of the place.
TEST_F(MenuTest, TheResultScreenShowsTheRacesLinesOverItsPictureAndTheTyreOfItsPlace) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("OstatniaTrasa 1\nScreenWidth 640\nScreenHeight 480\n");
    g_ProfileMgr.SetDefaults(0);
    strProfile &profile = g_ProfileMgr.GetProfile(0);
    profile.m_bUsed = true;
    profile.m_bOwned[0] = true;
    profile.m_iCurrentTractor = 0;
    g_ProfileMgr.SelectProfile(0);
    RunGameFrames(230);
    ASSERT_TRUE(IsLive(g_Player.m_hVehicle)) << ConsoleLog();
    // The menu opens once the look at the track is over.
    for (int i = 0; i < 60 * 60 && g_Engine.IsForcedLookActive(); ++i) {
        RunGameFrames(1);
    }
    ASSERT_FALSE(g_Engine.IsForcedLookActive());
    const strTrack &track = *g_TrackList.GetCurrent();
    ASSERT_GT(track.fPlaceTimes[0], 2.0f);
    ASSERT_GT(track.fPlaceTimes[1], track.fPlaceTimes[0] + 2.0f);
    char szSecond[RACE_TIME_TEXT];
    FormatRaceTime(track.fPlaceTimes[0] + 1.0f, szSecond);

    constexpr uint32_t WON = 0x2f6b3a, LOST = 0x6b2f2f, TYRE = 0x303030;
    const struct {
        const char *szName;
        float fClock; // below 0: the race is lost
        std::vector<std::string> lines;
        uint32_t uPicture;
        int iTyreX, iTyreY; // the middle of the tyre's place in the layout; 0 for none
    } races[] = {
        {"first",
         1.0f,
         {"Won in 00:01.00", "First place!", "Prize: " + std::to_string(track.iPrizes[0]), " "},
         WON,
         512,
         330},
        {"second",
         track.fPlaceTimes[0] + 1.0f,
         {std::string("Second in ") + szSecond, "Second place, well driven.", "Prize: " + std::to_string(track.iPrizes[1]), " "},
         WON,
         710,
         470},
        {"lost", -1.0f, {"Too slow.", "No place this time.", "No prize.", " "}, LOST, 0, 0},
    };
    for (const auto &race : races) {
        SCOPED_TRACE(race.szName);
        g_Menu.Close();
        g_Player.m_bRaceOver = false;
        g_Player.m_bRacing = true;
        if (race.fClock >= 0.0f) {
            g_Player.m_fRaceClock = race.fClock;
            g_Player.FinishRace();
        } else {
            g_Player.LoseRace();
        }
        RunGameFrames(3);
        ASSERT_TRUE(g_Menu.m_bActive && g_Menu.m_iScreen == MENU_SCREEN_RESULT);
        const std::vector<std::string> texts = ItemTexts();
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_THAT(std::vector(texts.begin(), texts.begin() + 4), ElementsAreArray(race.lines));

        const strScreen screen = ReadScreen(std::string("result_") + race.szName);
        const auto at = [&](float fX, float fY) {
            return screen.RgbAt(int(fX * g_Config.sx), int(fY * g_Config.sy));
        };
        EXPECT_EQ(at(900, 300), race.uPicture); // beside the console's lines
        EXPECT_EQ(at(100, 740), race.uPicture);
        EXPECT_EQ(at(512, 330), race.iTyreX == 512 ? TYRE : race.uPicture);
        if (race.iTyreX != 0) {
            EXPECT_EQ(at(float(race.iTyreX), float(race.iTyreY)), TYRE);
        }
    }
}

TEST_F(MenuTest, TheAchievementsCountOnlyThoseHeld) {
    StartWithFarmer();
    g_ProfileMgr.GetCurrentProfile().m_bAc02 = true;
    g_ProfileMgr.GetCurrentProfile().m_bAc31 = true;
    g_Menu.ShowScreen(MENU_SCREEN_ACHIEVEMENTS);
    EXPECT_THAT(ItemTexts(),
                ElementsAreArray({"ACHIEVEMENTS", "First race won", "Chased 5, 000 hens",
                                  "Achievements held: 2 of 12."}));
}

TEST_F(MenuTest, TheFarmersLooksCycleAndAreSaved) {
    StartWithFarmer();
    g_ProfileMgr.GetCurrentProfile().m_bLooksChosen = false;
    g_Menu.ShowScreen(MENU_SCREEN_MAIN); // a farmer with a tractor chooses his looks first
    ASSERT_EQ(g_Menu.m_iScreen, MENU_SCREEN_LOOKS);
    for (int i = 0; i < 5; ++i) {
        ClickItem(1); // the hat: 0..3
    }
    g_ProfileMgr.GetCurrentProfile().m_iBody = -6; // out of range: starts again
    ClickItem(3);
    // The menu's farmer shows the new face at once.
    ClickItem(2);
    ASSERT_TRUE(IsLive(g_Menu.m_hFarmer));
    EXPECT_EQ(g_Menu.m_hFarmer->m_TextureSwaps[1].m_To,
              g_Renderer.GetTextureID("farmer01_glowa_1.tga"));
    EXPECT_EQ(g_Menu.m_hFarmer->m_TextureSwaps[0].m_To, g_Renderer.GetTextureID("farmer01.tga"));
    ClickItem(4);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_MAIN);
    const std::string sSaved = ReadFile("save\\0.prf");
    ASSERT_EQ(sSaved.size(), 12256u);
    int32_t iHat = 0, iBody = 0;
    std::memcpy(&iHat, &sSaved[ProfileBytes::RECORD + 12168], 4);
    std::memcpy(&iBody, &sSaved[ProfileBytes::RECORD + 12172], 4);
    EXPECT_EQ(iHat, 1);
    EXPECT_EQ(iBody, 0);
}

TEST_F(MenuTest, SlidersFollowTheDraggedKnob) {
    StartWithFarmer();
    g_Menu.ShowScreen(MENU_SCREEN_PICTURE_SOUND);
    RunGameFrames(2);
    MoveTo(384 + 64, 288 + 32 + 18); // a quarter along the effects slider
    RunGameFrames(2);
    SetButton(true);
    RunGameFrames(2);
    SetButton(false);
    EXPECT_NEAR(g_CommandMgr.m_SoundOptions.fEffectsVolume, 0.25f, 0.01f);
    RunGameFrames(2);
    EXPECT_NEAR(g_Menu.m_fMenuGamma, 1.0f / 3.0f, 1e-4f); // the other sliders stayed

    // No effects are heard in the menu; closing it brings the option's volume back.
    EXPECT_EQ(g_SoundMgr.m_fEffectsVolume, 0.0f);
    g_Menu.Close();
    EXPECT_NEAR(g_SoundMgr.m_fEffectsVolume, 0.5f, 0.01f); // the square root of the option
}

class MenuKeysTest : public MenuTest {
protected:
    MenuKeysTest() {
        StartWithFarmer();
        g_Menu.ShowScreen(MENU_SCREEN_KEYS);
        RunGameFrames(2);
    }

    static void CellMiddle(int iRow, int iColumn, float *pfX, float *pfY) {
        *pfX = (iColumn == 0 ? 480.0f : 760.0f) + 100.0f;
        *pfY = 184.0f + 30.0f * float(iRow) + 15.0f;
    }

    void ClickCell(int iRow, int iColumn) {
        float fX = 0.0f, fY = 0.0f;
        CellMiddle(iRow, iColumn, &fX, &fY);
        Click(fX, fY);
    }

    void HoldKey(plat::ScanCode scanCode) {
        PressKey(scanCode);
        PollInput();
        RunGameFrames(2);
        ReleaseKey(scanCode);
        PollInput();
        RunGameFrames(2);
    }

    static int32_t Binding(const std::string &sFile, int iCommand, int iColumn) {
        int32_t iCode = 0;
        std::memcpy(&iCode, &sFile[size_t(iCommand * 8 + iColumn * 4)], 4);
        return iCode;
    }
};

TEST_F(MenuKeysTest, ACellTakesTheNextKeyFromEveryOtherCommandAndOkSavesTheFile) {
    ClickCell(0, 1); // accelerate, second key; the click itself binds nothing
    EXPECT_TRUE(g_Menu.m_bCapturing);
    EXPECT_EQ(g_CommandMgr.m_Bindings[3][1], plat::SCAN_W);

    HoldKey(plat::SCAN_H); // the horn's key until now
    EXPECT_FALSE(g_Menu.m_bCapturing);
    EXPECT_EQ(g_CommandMgr.m_Bindings[3][1], plat::SCAN_H);
    EXPECT_EQ(g_CommandMgr.m_Bindings[38][0], INPUT_NONE);
    std::vector<std::string> drawn;
    g_Font.m_pDrawnTexts = &drawn;
    RunGameFrames(1);
    g_Font.m_pDrawnTexts = nullptr;
    // Row by row, two cells each after the OK, behind the scene's own texts: the horn's first
    // cell lost its key.
    const size_t uOk =
        size_t(std::find(drawn.begin(), drawn.end(), "Up Arrow") - drawn.begin()) - 1;
    ASSERT_GE(drawn.size(), uOk + 1u + 2u * MENU_KEY_ROWS);
    EXPECT_EQ(drawn[uOk + 1], "Up Arrow");
    EXPECT_EQ(drawn[uOk + 2], "H");
    EXPECT_EQ(drawn[uOk + 1 + 2 * 6], "-----");

    ClickCell(1, 0); // brake, first key
    HoldKey(plat::SCAN_K);
    EXPECT_EQ(g_CommandMgr.m_Bindings[4][0], plat::SCAN_K);

    // Escape and the digits have no name and cannot be bound.
    ClickCell(2, 0);
    HoldKey(plat::SCAN_5);
    EXPECT_TRUE(g_Menu.m_bCapturing);
    EXPECT_EQ(g_CommandMgr.m_Bindings[20][0], plat::SCAN_LEFT);
    g_Menu.m_bCapturing = false;

    plat::RemoveFile(KEYS_FILE);
    Click(360, 614); // OK
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_OPTIONS);
    const std::string sFile = ReadFile(KEYS_FILE);
    ASSERT_EQ(sFile.size(), 3148u);
    EXPECT_EQ(Binding(sFile, 3, 0), plat::SCAN_UP);
    EXPECT_EQ(Binding(sFile, 3, 1), plat::SCAN_H);
    EXPECT_EQ(Binding(sFile, 38, 0), INPUT_NONE);
    EXPECT_EQ(Binding(sFile, 4, 0), plat::SCAN_K);
}

// The keyboard's poll never reports Escape as held, so Escape reaches the screen as a key
// message, which keeps the changes as the back button does.
TEST_F(MenuKeysTest, EscapeLeavesTheScreenAndKeepsItsChanges) {
    ClickCell(0, 0);
    HoldKey(plat::SCAN_H);
    ASSERT_EQ(g_CommandMgr.m_Bindings[3][0], plat::SCAN_H);
    plat::RemoveFile(KEYS_FILE);

    TapKey(plat::SCAN_ESCAPE);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_OPTIONS);
    EXPECT_EQ(Binding(ReadFile(KEYS_FILE), 3, 0), plat::SCAN_H);
}

TEST_F(MenuKeysTest, TheBackButtonLeavesTheScreenAndSavesItsChanges) {
    ClickCell(0, 0);
    HoldKey(plat::SCAN_H);
    ASSERT_EQ(g_CommandMgr.m_Bindings[3][0], plat::SCAN_H);
    plat::RemoveFile(KEYS_FILE);

    Click(900, 700); // the back button
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_OPTIONS);
    const std::string sFile = ReadFile(KEYS_FILE);
    ASSERT_EQ(sFile.size(), 3148u);
    EXPECT_EQ(Binding(sFile, 3, 0), plat::SCAN_H);
    EXPECT_EQ(Binding(sFile, 38, 0), INPUT_NONE);
}

TEST_F(MenuTest, APictureThatIsMissingIsSaidAndTheMenuStillWorks) {
    CopyDemoData();
    plat::RemoveFile("textures\\menu\\hud_kursor.tga");
    WriteFile(TEXT_KEYS_FILE, ReadFile(TEXT_KEYS_FILE) + TRACTOR_NAMES);
    g_TextMgr.Init();
    Start("StartMenu 1\n");
    RunGameFrames(2);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Nie ma tekstury hud_kursor.tga"));
    EXPECT_FALSE(g_Engine.m_bQuit);
    ClickItem(1);
    EXPECT_EQ(g_Menu.m_iNewProfileSlot, 0);
}

TEST_F(MenuTest, TheMainMenuDrawsItsCarouselBackButtonTextsAndCursor) {
    StartWithFarmer();
    MoveTo(200, 300);
    RunGameFrames(3);
    const strScreen screen = ReadScreen("menu");
    const auto at = [&](int iX, int iY) { return screen.RgbAt(iX, iY); };
    EXPECT_EQ(at(524, 722), 0x40a040u); // the race icon, current, in the middle
    // The garage icon beside it, dimmed by its colour.
    const uint32_t uSide = at(620, 695);
    EXPECT_GT(uSide >> 16, 0x30u);
    EXPECT_LT(uSide >> 16, 0xa0u * 0xa0u / 0xffu);
    EXPECT_EQ(at(919, 709), 0xc04040u); // the exit icon of the back button
    EXPECT_EQ(at(202, 312), 0xffffffu); // the cursor, below its tip
    EXPECT_EQ(at(10, 700), 0x000000u);  // nothing where nothing is drawn

    // Some of the title's pixels, centred on x 864 from y 16, take its colour.
    int iTitle = 0;
    for (int iY = 16; iY < 40; ++iY) {
        for (int iX = 800; iX < 930; ++iX) {
            iTitle += at(iX, iY) == (MENU_TITLE_COLOR & 0xffffff);
        }
    }
    EXPECT_GT(iTitle, 20);
}

} // namespace
