// The full menu over its own 3D scene, drawn by the whole program on the demo's data: the shown
// tractor in the garage, its paint, the frame and the profile's panel over it.
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/Menu.h"
#include "game/ProfileMgr.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/File.h"
#include "platform/os/Random.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/MeshSocketsMgr.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Mouse.h"
#include "tests/game/support/Screen.h"
#include "tests/support/Application.h"
#include "tests/support/EngineData.h"
#include "tests/support/Picture.h"
#include "tests/support/RunningEngine.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {


class MenuSceneTest : public ApplicationTest {
protected:
    strScreen Screen() { return ReadScreen("menu" + std::to_string(m_iSaved++)); }

    // A profile that owns the second tractor, chosen, with its looks done.
    static void ChooseProfileWithLens() {
        g_ProfileMgr.SetDefaults(0);
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        profile.m_bUsed = true;
        std::strcpy(profile.m_szName, "ABC");
        profile.m_iDifficulty = 1;
        profile.m_bLooksChosen = true;
        profile.m_bOwned[1] = true;
        profile.m_iCurrentTractor = 1;
        g_ProfileMgr.SaveProfile(0);
        g_ProfileMgr.SelectProfile(0);
    }

    int m_iSaved = 0;
};

TEST_F(MenuSceneTest, TheGarageShowsThePaintedTractorInItsFrameWithTheProfilesPanel) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("StartMenu 1\nOstatniaTrasa 0\nScreenWidth 1024\nScreenHeight 768\n");
    ASSERT_TRUE(g_Menu.m_bActive && g_Menu.m_bFullMode) << ConsoleLog();
    ChooseProfileWithLens();
    g_Menu.ShowScreen(40);
    ASSERT_EQ(g_Menu.m_iShownTractor, 1);
    std::vector<std::string> drawn;
    g_Font.m_pDrawnTexts = &drawn;
    RunGameFrames(3);
    g_Font.m_pDrawnTexts = nullptr;
    const strScreen first = Screen();
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Kury rozstawione"));
    EXPECT_THAT(drawn, testing::IsSupersetOf(
                           {"ABC", "Normal", "21000", "Turn the tractor with the mouse wheel"}));

    // The profile's name, left-aligned at (60, 16) in the pressed colour.
    int iNamePixels = 0;
    for (int y = 16; y < 36; ++y) {
        for (int x = 60; x < 100; ++x) {
            const uint32_t c = first.At(x, y);
            iNamePixels += Red(c) > 0xa0 && Green(c) > 0xa0 && Blue(c) > 0x90;
        }
    }
    EXPECT_GT(iNamePixels, 20);

    // Another paint changes the tractor, and only the tractor.
    g_Menu.ShowScreen(524);
    g_Menu.ActivateGarageItem(1);
    ASSERT_EQ(g_ProfileMgr.GetCurrentTractor()->m_iPaint, 1);
    g_Menu.ShowScreen(40);
    RunGameFrames(3);
    const strScreen painted = Screen();

    int iChanged = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i) {
        iChanged += first.pixels[i] != painted.pixels[i];
    }
    EXPECT_GT(iChanged, 500) << "the tractor is drawn in its paint";
    EXPECT_LT(iChanged, first.iWidth * first.iHeight / 4);

    // The frame's black border round the scene.
    EXPECT_EQ(first.At(8, first.iHeight / 2) & 0xffffff, 0u);
    EXPECT_EQ(first.At(first.iWidth - 8, first.iHeight - 8) & 0xffffff, 0u);
}

// A screen shows its set, and its tractor, from its first frame: the second frame differs from
// the first only where the camera's bob and the hens have moved.
TEST_F(MenuSceneTest, AScreenShowsItsSetAndTractorFromItsFirstFrame) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("StartMenu 1\nOstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n");
    ASSERT_TRUE(g_Menu.m_bActive && g_Menu.m_bFullMode) << ConsoleLog();
    ChooseProfileWithLens();
    // The farmers' screen is drawn over its own picture, without the set, and the difficulty's
    // shows no tractor: as a new farmer goes from one to the next.
    const struct {
        int iFrom, iScreen;
    } moves[] = {{MENU_SCREEN_PROFILES, MENU_SCREEN_DIFFICULTY},
                 {MENU_SCREEN_DIFFICULTY, MENU_SCREEN_BUY}};
    for (const auto [iFrom, iScreen] : moves) {
        g_Menu.ShowScreen(iFrom);
        RunGameFrames(3);
        g_Menu.ShowScreen(iScreen);
        RunGameFrames(1);
        const strScreen first = Screen();
        RunGameFrames(1);
        const strScreen second = Screen();
        int iChanged = 0;
        for (size_t i = 0; i < first.pixels.size(); ++i) {
            iChanged += ColorDistance(first.pixels[i], second.pixels[i]) > 24;
        }
        EXPECT_LT(iChanged, first.iWidth * first.iHeight / 50) << "screen " << iScreen;
    }
}

TEST_F(MenuSceneTest, TheWheelTurnsTheTractorAtARadianASecond) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("StartMenu 1\nOstatniaTrasa 0\nScreenWidth 1024\nScreenHeight 768\n");
    ChooseProfileWithLens();
    g_Menu.ShowScreen(40);
    RunGameFrames(1);
    const float fStart = g_Menu.m_fPreviewYaw;
    g_Mouse.m_State.dWheel = 720.0; // two radians
    float fTime = 0.0f;
    while (fTime < 1.0f) {
        RunGameFrames(1);
        fTime += g_Engine.GetFrameTime();
        ASSERT_NEAR(g_Menu.m_fPreviewYaw - fStart, fTime, 1e-3f);
    }
    RunGameFrames(90);
    EXPECT_NEAR(g_Menu.m_fPreviewYaw - fStart, 2.0f, 1e-4f) << "and stops at the target";
}

TEST_F(MenuSceneTest, AMissingMenuPictureIsLeftOutAndTheMenuGoesOn) {
    CopyDemoData();
    g_TextMgr.Init();
    plat::RemoveFile("textures\\demo\\menu\\hud_ico_arena.tga");
    plat::RemoveFile("textures\\demo\\paint\\lanz1.tga");
    Start("StartMenu 1\nOstatniaTrasa 0\n");
    ChooseProfileWithLens();
    g_Menu.ShowScreen(40);
    g_Menu.ShowScreen(524);
    g_Menu.ActivateGarageItem(1);
    RunGameFrames(3);
    EXPECT_FALSE(g_Engine.m_bQuit) << ConsoleLog();
    EXPECT_TRUE(g_Menu.m_bActive);
    EXPECT_FALSE(g_Menu.m_RaceKindIcons[6].IsCreated());
    EXPECT_TRUE(g_Menu.m_RaceKindIcons[5].IsCreated());
    EXPECT_EQ(g_ProfileMgr.GetCurrentTractor()->m_iPaint, 1) << "kept, though not shown";
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, testing::HasSubstr("Nie ma tekstury hud_ico_arena.tga"));
    EXPECT_THAT(sLog, testing::HasSubstr("Nie ma tekstury lanz1.tga"));
}

// The race stays behind the pause box as it was when the menu opened, with no file written.
TEST_F(MenuSceneTest, ThePauseScreenShowsTheRaceCapturedInMemoryBehindItsBox) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("OstatniaTrasa 1\nScreenWidth 1024\nScreenHeight 768\n");
    RunGameFrames(230);
    ASSERT_FALSE(g_Console.m_bLoadingActive);
    const strScreen race = Screen();

    // TODO: open the pause screen with the pause key once the opening look lets the menu open.
    g_Menu.CapturePauseBackground();
    CMenu::CreateRect(&g_Menu.m_Black, "czarne.tga", 0, 0, 1, 1, 0xa0000000);
    g_Menu.m_iScreen = 13;
    g_Menu.m_bActive = true;
    RunGameFrames(2);
    const strScreen paused = Screen();
    EXPECT_FALSE(FileExists("tmp.bmp"));

    int iSame = 0, iOutside = 0;
    long lRaceInside = 0, lPausedInside = 0;
    for (int y = 0; y < race.iHeight; y += 4) {
        for (int x = 0; x < race.iWidth; x += 4) {
            const uint32_t a = race.At(x, y), b = paused.At(x, y);
            if (x > 312 && x < 712 && y > 200 && y < 480) {
                lRaceInside += Red(a) + Green(a) + Blue(a);
                lPausedInside += Red(b) + Green(b) + Blue(b);
            } else if (x < 300 || x > 720 || y < 190 || y > 490) {
                ++iOutside;
                iSame += (a & 0xffffff) == (b & 0xffffff);
            }
        }
    }
    EXPECT_GT(lRaceInside, 0);
    EXPECT_GT(iSame, iOutside * 9 / 10) << "the race as it was";
    // As dark as the box's picture lets it be: the demo's is opaque.
    EXPECT_LT(lPausedInside, lRaceInside / 2) << "darkened by the box";
}

// The farmer is one of the menu's own characters: the skinned pass draws him in the menu's light,
// in the clothes of the profile's looks.
TEST_F(MenuSceneTest, TheMenusFarmerIsDrawnInItsLightInTheClothesOfTheProfile) {
    CopyDemoData();
    g_TextMgr.Init();
    Start("StartMenu 1\nOstatniaTrasa 0\nScreenWidth 1024\nScreenHeight 768\n");
    ChooseProfileWithLens();
    g_Menu.ShowScreen(MENU_SCREEN_GARAGE); // shows the profile's tractor, and the farmer on it
    g_Menu.ShowScreen(MENU_SCREEN_LOOKS);
    RunGameFrames(2);

    // The draws of the skinned pass in the next frame.
    const auto SkinnedDraws = [&] {
        gfx::Recorder recorder(*g_pD3DInterface);
        recorder.KeepParameters(true);
        RunGameFrames(1);
        std::vector<gfx::Event> draws;
        for (const gfx::Event &event : recorder.GetEvents()) {
            if (event.type == gfx::EventType::Draw &&
                event.pass.sEffect.find("SkyLightSkinmesh") != std::string::npos) {
                draws.push_back(event);
            }
        }
        return draws;
    };
    const std::vector<gfx::Event> plain = SkinnedDraws();
    ASSERT_FALSE(plain.empty()) << "the farmer is drawn";
    EXPECT_THAT(plain[0].parameters.at("g_AmbientLightDiffuse"),
                testing::Pointwise(testing::FloatNear(1e-5f),
                                   std::vector<float>{0.470588f, 0.431373f, 0.431373f, 0.0f}))
        << "in the menu's ambient light";

    g_ProfileMgr.GetCurrentProfile().m_iBody = 7;
    const std::vector<gfx::Event> dressed = SkinnedDraws();
    ASSERT_FALSE(dressed.empty());
    EXPECT_THAT(plain[0].textures[0], testing::Not(testing::HasSubstr("farmer01_7")));
    EXPECT_THAT(dressed[0].textures[0], testing::HasSubstr("farmer01_7.tga"));
}

class MenuHensTest : public RunningEngineTest {};

TEST_F(MenuHensTest, EveryHenStandsOnTheRingAroundItsCentreAndApartFromTheOthers) {
    WriteTestMesh("prefabs\\menu\\menu_pl.x");
    WriteFile("scripts\\mesh_sockets\\menu_pl.txt",
              "mesh_filename prefabs\\menu\\menu_pl.x\nsocket kury 3 0 1\n");
    g_MeshSocketsMgr.LoadAll();
    WriteFile("models\\postacie\\kura\\kura.x", ReadFile("models\\farmer.x"));
    g_Menu.CreateScene();
    ASSERT_TRUE(IsLive(g_Menu.m_hSet));
    DV vCentre;
    ASSERT_TRUE(g_Engine.GetSocketDV(g_Menu.m_hSet, "kury", &vCentre, nullptr));

    for (uint32_t uSeed = 1; uSeed <= 60; ++uSeed) {
        plat::SeedRandom(uSeed);
        g_Menu.PlaceHens();
        DV vHens[CMenu::MENU_HENS];
        for (int i = 0; i < CMenu::MENU_HENS; ++i) {
            ASSERT_TRUE(IsLive(g_Menu.m_hHens[i]));
            g_Engine.GetObjectPosition(g_Menu.m_hHens[i], &vHens[i]);
            DV vScale;
            g_Engine.GetObjectScale(g_Menu.m_hHens[i], &vScale);
            EXPECT_FLOAT_EQ(vScale.x, 0.028f);
            const float fDistance = plat::Distance(vHens[i], vCentre);
            EXPECT_GE(fDistance, 1.2f - 1e-4f);
            EXPECT_LT(fDistance, 3.1f + 1e-4f);
            for (int j = 0; j < i; ++j) {
                EXPECT_GE(plat::Distance(vHens[i], vHens[j]), 0.3f) << uSeed;
            }
        }
    }
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Kura za blisko: "))
        << "some seed put a hen too near and placed it again";
    g_Menu.ReleaseScene();
    EXPECT_EQ(g_Menu.m_hHens[0], nullptr);
}

TEST_F(MenuHensTest, WithoutATractorOnShowNoHatIsLeftInTheGarage) {
    for (const char *szHat :
         {"prefabs\\obiekty\\beret_nocenter.x", "prefabs\\obiekty\\kapelusz_nocenter.x",
          "prefabs\\obiekty\\uszatka_nocenter.x"}) {
        WriteTestMesh(szHat);
    }
    g_Menu.CreateScene();
    g_Menu.m_iShownTractor = -1;
    g_Menu.PlaceFarmer();
    for (const HOBJECT hHat : g_Menu.m_hHats) {
        ASSERT_TRUE(IsLive(hHat));
        DV vHat;
        g_Engine.GetObjectPosition(hHat, &vHat);
        EXPECT_EQ(vHat.y, -2000.0f);
    }
    g_Menu.ReleaseScene();
}

} // namespace
