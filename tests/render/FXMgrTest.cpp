#include "render/FXMgr.h"

#include <functional>
#include <string>

#include "game/MainGame.h"
#include "render/Camera.h"
#include "platform/os/File.h"
#include "shell/Config.h"
#include "shell/FileIO.h"
#include "tests/support/RunningEngine.h"

using testing::HasSubstr;
using testing::Not;

namespace {

class FXMgrTest : public RunningEngineTest {
protected:
    ~FXMgrTest() override { g_FXMgr.Release(); }

    static void WriteAfx(const std::string &sName, std::string_view text) {
        WriteFile(("afx\\" + sName + ".afx").c_str(), text);
    }

    // One frame of the effects with a fixed frame time.
    void Step(double dSeconds = 0.1) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_FXMgr.Update();
    }

    static int CountLive(const char *szName) {
        int iCount = 0;
        for (unsigned uSlot = 0; uSlot < MAX_FX; uSlot++) {
            const strFX &fx = g_FXMgr.GetEffect(uSlot);
            iCount += fx.m_bUsed && std::string_view(fx.name) == szName;
        }
        return iCount;
    }

    static strFX *Spawn(const char *szName, const DV &vAt = DV()) {
        return g_FXMgr.SpawnByName(szName, &vAt, nullptr);
    }
};

TEST_F(FXMgrTest, AfxLinesSetTheirFields) {
    const struct {
        const char *szName;
        const char *szText;
        std::function<void(const strFXTemplate &)> check;
    } CASES[] = {
        {"spark1", "Type Spark\n",
         [](const strFXTemplate &t) {
             // Fields a file does not name are zero, orientation included.
             EXPECT_EQ(t.Type, FX_SPARK);
             EXPECT_EQ(t.Life_Time, 0.0f);
             EXPECT_EQ(t.Scale, DV());
             EXPECT_EQ(t.Vel, DV());
             EXPECT_EQ(t.Animated_Sprite_FPS, 0.0f);
             EXPECT_EQ(t.m_Orientation.m_Quaternion.w, 0.0f);
         }},
        {"colour", "Color 0 255 0 0\ndwColor 2\nColor 1 255 0 0\nColor 2 9 9 9\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.Color[0], DV()); // before the count: ignored
             EXPECT_EQ(t.Color[1], DV(255, 0, 0));
             EXPECT_EQ(t.Color[2], DV());
         }},
        {"bigcount", "dwAlpha 20\nAlpha 7 100\nAlpha 8 50\nAlpha -1 50\nAlpha_Time 7 0.5\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.dwAlpha, 20u);
             EXPECT_EQ(t.Alpha[7], 100.0f); // 8 and above have no room and are dropped
             EXPECT_EQ(t.Alpha_Time[7], 0.5f);
         }},
        {"lower", "Type sprite\nType Sprites\n",
         [](const strFXTemplate &t) { EXPECT_EQ(t.Type, FX_SPRITE); }},
        {"files",
         "Filename a\nFilename b\nFilename c\nFilename d\nFilename e\nFilename f\nFilename g\n"
         "Filename h\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.dwFiles, 7u);
             EXPECT_STREQ(t.Filename[6], "g");
             EXPECT_STREQ(t.Filename[7], "");
         }},
        {"children",
         "After 0.5 smoke 0.25\nAfter 2 smoke\nAfter 1 a\nAfter 1 a\nAfter 1 a\nAfter 1 a\n"
         "After 1 a\nAfter 1 a\nAfter 1 ninth\nEvery 0.1 missing 1\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.dwAfter, 8u);
             EXPECT_EQ(t.After[0].fTime, 0.5f);
             EXPECT_STREQ(t.After[0].szName, "smoke");
             EXPECT_EQ(t.After[0].fSpread, 0.25f);
             EXPECT_EQ(t.After[1].fSpread, 0.0f);
             EXPECT_EQ(t.After[0].pLink, g_FXMgr.FindTemplate("SMOKE"));
             EXPECT_EQ(t.dwEvery, 1u);
             EXPECT_EQ(t.Every[0].pLink, nullptr); // no such template
         }},
        {"bools", "Move TRUE\nAdditive 1\nLight_Sprite true please\nFlat_Rotation true\n",
         [](const strFXTemplate &t) {
             EXPECT_TRUE(t.Move);
             EXPECT_FALSE(t.Additive);
             EXPECT_FALSE(t.Light_Sprite);
             EXPECT_TRUE(t.Flat_Rotation);
         }},
        {"numbers",
         "Life_Time nan\nScale 64 x 2\nVel 1 2\nLife_Time_Rand 2\nLife_Time_Rand 3\n"
         "Grow 0.5 cm\nSome comment line\n\tGravity 5\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.Life_Time, 0.0f);
             EXPECT_EQ(t.Gravity, 0.0f); // an indented line is no key
             EXPECT_EQ(t.Scale, DV(64, 0, 2));
             EXPECT_EQ(t.Vel, DV(1, 2, 0));
             EXPECT_EQ(t.Life_Time_Rand, 3.0f);
             EXPECT_EQ(t.Grow, 0.5f);
         }},
        {"negative", "Hurt_Player -1\nExplosion_Power -2\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.Hurt_Player, -1.0f);
             EXPECT_EQ(t.Explosion_Power, -2.0f);
         }},
    };
    WriteAfx("smoke", "Type Sprite\n");
    for (const auto &c : CASES) {
        WriteAfx(c.szName, c.szText);
    }
    g_FXMgr.Init();
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        const strFXTemplate *t = g_FXMgr.FindTemplate(c.szName);
        ASSERT_TRUE(t);
        c.check(*t);
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Ujemny hurt_player dla negative"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Ujemny explosion_power dla negative"));
}

TEST_F(FXMgrTest, TheCacheHoldsAThousandAndTwentyFourTemplates) {
    for (int i = 0; i < MAX_FXCACHE + 1; i++) {
        char szName[16];
        std::snprintf(szName, sizeof(szName), "t%04d", i);
        WriteAfx(szName, "");
    }
    WriteFile("afx\\folder.afx\\x.afx", "");
    g_FXMgr.Init();
    EXPECT_TRUE(g_FXMgr.FindTemplate("t1023"));
    EXPECT_FALSE(g_FXMgr.FindTemplate("t1024"));
    EXPECT_FALSE(g_FXMgr.FindTemplate(""));
    EXPECT_THAT(ConsoleLog(), HasSubstr("MAX_FXCACHE exceeded!"));
}

TEST_F(FXMgrTest, TheBlendReportNamesTexturesUsedBothWays) {
    WriteAfx("a", "Type Sprite\nFilename glow.tga\nAdditive true\n");
    WriteAfx("b", "Type Sprite\nFilename GLOW.tga\n");
    WriteAfx("c", "Type Spark\nFilename glow.tga\n");
    g_FXMgr.Init();
    EXPECT_EQ(ReadLines("!fx_bugs.txt"),
              (std::vector<std::string>{"*** tekstura glow.tga uzyta jako Additive i Normal!",
                                        "Jako additive w a", "Jako normal w b"}));

    WriteAfx("a", "Type Sprite\nFilename glow.tga\n");
    g_FXMgr.Init();
    EXPECT_FALSE(FileExists("!fx_bugs.txt"));
}

TEST_F(FXMgrTest, BloodDropListsSkipCommentsAndStopAtTheirLimit) {
    std::string sList = "// a comment\n\n//stored\nblood1.tga   \n" + std::string(100, 'x') + "\n";
    for (int i = 0; i < 40; i++) {
        sList += "b" + std::to_string(i) + ".tga\n";
    }
    WriteFile("scripts\\BloodDrops.txt", sList);
    WriteFile("scripts\\BloodDropsOF.txt", "of.tga\n");
    g_FXMgr.Init();
    ASSERT_EQ(g_FXMgr.GetBloodDropCount(), MAX_BLOOD_DROPS);
    EXPECT_STREQ(g_FXMgr.GetBloodDrop(0), "//stored");
    EXPECT_STREQ(g_FXMgr.GetBloodDrop(1), "blood1.tga");
    EXPECT_EQ(std::string_view(g_FXMgr.GetBloodDrop(2)), std::string(63, 'x'));
    EXPECT_STREQ(g_FXMgr.GetBloodDrop(31), "b28.tga");

    // Without the first list the second is not read either.
    plat::RemoveFile("scripts\\BloodDrops.txt");
    g_FXMgr.Init();
    EXPECT_EQ(g_FXMgr.GetBloodDropCount(), 0);
}

} // namespace
