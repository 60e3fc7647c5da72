/*
 * Writes small .afx templates to disk, has g_FXMgr.Init load them, then spawns, steps and kills
 * effects and reads the results straight from the manager's table. The files must be there before
 * Init, because lookups by name and the links between templates work on what Init has loaded. The
 * pointers that Spawn returns point at slots of the table, so a test can still read m_bUsed after
 * an effect has ended. Time passes in Step alone, which makes ages and start times exact. Several
 * tests also check the console log or a report file that Init leaves behind.
 */
#include "render/FXMgr.h"

#include <functional>
#include <string>

#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "tests/support/EngineData.h"
#include "tests/support/Effects.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/ActionParams.h"
#include "world/EngineObject.h"

using testing::HasSubstr;
using testing::Not;

namespace {

class FXMgrTest : public RunningEngineTest {
protected:
    // g_FXMgr is a global shared by the tests. This body runs before m_Game and the base class are
    // destroyed, so the manager is released while the engine fixture still stands.
    ~FXMgrTest() override { g_FXMgr.Release(); }

    // The name goes in without folder or extension, which is also the form FindTemplate and
    // SpawnByName take. A test that rewrites a template calls Init again to load the new text.
    static void WriteAfx(const std::string &sName, std::string_view text) {
        WriteFile(("afx\\" + sName + ".afx").c_str(), text);
    }

    // A missing texture would end the program.
    static void WriteTexture(const char *szName) {
        // One opaque white pixel will do, as the tests need the file to load and do not look at
        // the picture.
        WriteFile(szName, EncodeTga(SolidPicture(1, 1, 0xffffffff)));
    }

    // One frame of the effects with a fixed frame time.
    void Step(double dSeconds = 0.1) {
        // The order counts: the clock moves first, the engine then takes its frame time from it,
        // and the effects are updated with that time. A failed ASSERT here leaves Step but not the
        // test that called it.
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_FXMgr.Update();
    }

    static int CountLive(const char *szName) { return CountLiveEffects(szName); }

    // There are three outcomes to tell apart: a used slot, the placeholder when a known template
    // is refused, and null when no template has that name.
    static strFX *Spawn(const char *szName, const DV &vAt = DV()) {
        return g_FXMgr.SpawnByName(szName, &vAt, nullptr);
    }

    // Tests that bind an effect to an object set m_dwFrame to 150 first, since such effects are
    // not started at the very beginning of a level.
    GameStandIn m_Game;
};

TEST_F(FXMgrTest, AfxLinesSetTheirFields) {
    // Every case is written to disk before the single Init and checked after it, so that templates
    // can refer to one another whatever their order here.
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
             // Zero, where an identity quaternion would have w = 1: an orientation that the file
             // does not set is not a valid rotation.
             EXPECT_EQ(t.m_Orientation.m_Quaternion.w, 0.0f);
         }},
        {"colour", "Color 0 255 0 0\ndwColor 2\nColor 1 255 0 0\nColor 2 9 9 9\n",
         [](const strFXTemplate &t) {
             EXPECT_EQ(t.Color[0], DV()); // before the count: ignored
             EXPECT_EQ(t.Color[1], DV(255, 0, 0));
             // dwColor 2 admits the indexes 0 and 1, so the line for index 2 is dropped.
             EXPECT_EQ(t.Color[2], DV());
         }},
        {"bigcount", "dwAlpha 20\nAlpha 7 100\nAlpha 8 50\nAlpha -1 50\nAlpha_Time 7 0.5\n",
         [](const strFXTemplate &t) {
             // The count is kept as written although the array ends at index 7. Code that walks
             // the keys must therefore limit itself by the array as well as by dwAlpha.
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
             // Eight names are given and seven kept; "h" is dropped although the array has an
             // element for it, which stays empty.
             EXPECT_EQ(t.dwFiles, 7u);
             EXPECT_STREQ(t.Filename[6], "g");
             EXPECT_STREQ(t.Filename[7], "");
         }},
        {"children",
         "After 0.5 smoke 0.25\nAfter 2 smoke\nAfter 1 a\nAfter 1 a\nAfter 1 a\nAfter 1 a\n"
         "After 1 a\nAfter 1 a\nAfter 1 ninth\nEvery 0.1 missing 1\n",
         [](const strFXTemplate &t) {
             // The text has nine After lines: two for smoke, six for a, and "ninth", which finds
             // no room.
             EXPECT_EQ(t.dwAfter, 8u);
             EXPECT_EQ(t.After[0].fTime, 0.5f);
             EXPECT_STREQ(t.After[0].szName, "smoke");
             EXPECT_EQ(t.After[0].fSpread, 0.25f);
             EXPECT_EQ(t.After[1].fSpread, 0.0f);
             // The link is the address of the loaded template itself, and the lookup does not mind
             // upper or lower case.
             EXPECT_EQ(t.After[0].pLink, g_FXMgr.FindTemplate("SMOKE"));
             EXPECT_EQ(t.dwEvery, 1u);
             // A child with an unknown name still takes an entry and counts in dwEvery, so pLink
             // has to be checked before use.
             EXPECT_EQ(t.Every[0].pLink, nullptr); // no such template
         }},
        {"bools", "Move TRUE\nAdditive 1\nLight_Sprite true please\nFlat_Rotation true\n",
         [](const strFXTemplate &t) {
             EXPECT_TRUE(t.Move);
             // A flag is set by the word true in either case. The digit 1 does not set it, nor
             // does true with more text after it, as the next check shows.
             EXPECT_FALSE(t.Additive);
             EXPECT_FALSE(t.Light_Sprite);
             EXPECT_TRUE(t.Flat_Rotation);
         }},
        {"numbers",
         "Life_Time nan\nScale 64 x 2\nVel 1 2\nLife_Time_Rand 2\nLife_Time_Rand 3\n"
         "Grow 0.5 cm\nSome comment line\n\tGravity 5\n",
         [](const strFXTemplate &t) {
             // Text that reads as nan is stored as 0 and does not get into the effect's
             // arithmetic.
             EXPECT_EQ(t.Life_Time, 0.0f);
             EXPECT_EQ(t.Gravity, 0.0f); // an indented line is no key
             // An unreadable component becomes 0 and the ones after it are still read: "64 x 2"
             // gives 64, 0, 2. A missing one is 0 as well, as in Vel below.
             EXPECT_EQ(t.Scale, DV(64, 0, 2));
             EXPECT_EQ(t.Vel, DV(1, 2, 0));
             // When a key is repeated, the last line wins.
             EXPECT_EQ(t.Life_Time_Rand, 3.0f);
             // Text after a number is ignored, unlike text after a flag.
             EXPECT_EQ(t.Grow, 0.5f);
         }},
        {"negative", "Hurt_Player -1\nExplosion_Power -2\n",
         [](const strFXTemplate &t) {
             // Negative values are kept as they are; Init just reports them on the console, which
             // is checked at the end of the test.
             EXPECT_EQ(t.Hurt_Player, -1.0f);
             EXPECT_EQ(t.Explosion_Power, -2.0f);
         }},
    };
    // The "children" case links to this template, so it has to exist when Init runs.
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
    // One file more than the cache holds: t0000 to t1024. Four digits make the order by name the
    // same as the order by number, so t1024 is the one left out.
    for (int i = 0; i < MAX_FXCACHE + 1; i++) {
        char szName[16];
        std::snprintf(szName, sizeof(szName), "t%04d", i);
        // An empty file still makes a template, with its fields at zero.
        WriteAfx(szName, "");
    }
    // This makes a folder whose name ends in .afx. If it took a place in the cache ahead of the t
    // files, t1023 would be missing below.
    WriteFile("afx\\folder.afx\\x.afx", "");
    g_FXMgr.Init();
    EXPECT_TRUE(g_FXMgr.FindTemplate("t1023"));
    EXPECT_FALSE(g_FXMgr.FindTemplate("t1024"));
    EXPECT_FALSE(g_FXMgr.FindTemplate(""));
    EXPECT_THAT(ConsoleLog(), HasSubstr("MAX_FXCACHE exceeded!"));
}

TEST_F(FXMgrTest, TheBlendReportNamesTexturesUsedBothWays) {
    WriteAfx("a", "Type Sprite\nFilename glow.tga\nAdditive true\n");
    // The other spelling of the same texture: names are compared without regard to case, and the
    // report uses the first spelling.
    WriteAfx("b", "Type Sprite\nFilename GLOW.tga\n");
    // A spark with the same texture and no Additive line does not appear in the report.
    WriteAfx("c", "Type Spark\nFilename glow.tga\n");
    g_FXMgr.Init();
    EXPECT_EQ(ReadLines("!fx_bugs.txt"),
              (std::vector<std::string>{"*** tekstura glow.tga uzyta jako Additive i Normal!",
                                        "Jako additive w a", "Jako normal w b"}));

    // Now both sprites use the texture the same way. The report written by the first Init must be
    // gone after the second, or it would describe templates that no longer exist.
    WriteAfx("a", "Type Sprite\nFilename glow.tga\n");
    g_FXMgr.Init();
    EXPECT_FALSE(FileExists("!fx_bugs.txt"));
}

TEST_F(FXMgrTest, BloodDropListsSkipCommentsAndStopAtTheirLimit) {
    // The line "//stored" has no blank after the slashes and counts as a name. Trailing blanks are
    // cut, and the line of 100 letters is cut to 63.
    std::string sList = "// a comment\n\n//stored\nblood1.tga   \n" + std::string(100, 'x') + "\n";
    // With the three names above, these make 43 candidates, more than the limit lets in.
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
    // Three names come before b0, which therefore sits at index 3, and index 31 holds b28.
    EXPECT_STREQ(g_FXMgr.GetBloodDrop(31), "b28.tga");

    // Without the first list the second is not read either.
    plat::RemoveFile("scripts\\BloodDrops.txt");
    g_FXMgr.Init();
    // Zero also shows that Init does not keep the names of the load before.
    EXPECT_EQ(g_FXMgr.GetBloodDropCount(), 0);
}

// Children start at their times, effects end by age only from their fourth update, and an
// endless emitter keeps going.
TEST_F(FXMgrTest, AnEmitterStartsItsChildrenOnItsTimeline) {
    // The child "missing" has no template. It is due every 0.1 s and must neither start anything
    // nor disturb the other two.
    WriteAfx("emitter", "Life_Time -1\nEvery 0.5 puff\nAfter 1 burst\nEvery 0.1 missing\n");
    WriteAfx("puff", "Life_Time 0\n");
    WriteAfx("burst", "Life_Time 0.25\n");
    g_FXMgr.Init();
    const strFX *pEmitter = Spawn("emitter");
    ASSERT_TRUE(pEmitter->m_bUsed);

    // The first puff starts in frame 2 (0.5 s) and is gone in frame 5, its fourth update, although
    // its life is 0. The second lives from frame 4 to frame 6, the third from frame 6. The burst
    // starts in frame 4 (1 s) and lasts until frame 6, longer than its life of 0.25 s.
    const struct {
        int iPuffs, iBursts;
    } FRAMES[] = {{0, 0}, {1, 0}, {1, 0}, {2, 1}, {1, 1}, {2, 1}, {1, 0}, {2, 0}};
    for (size_t i = 0; i < std::size(FRAMES); i++) {
        SCOPED_TRACE(i + 1);
        // A quarter second is exact in binary, so the sums meet 0.5 and 1 without a rounding error
        // that could move a start by a frame.
        Step(0.25);
        EXPECT_EQ(CountLive("puff"), FRAMES[i].iPuffs);
        EXPECT_EQ(CountLive("burst"), FRAMES[i].iBursts);
    }
    EXPECT_TRUE(pEmitter->m_bUsed);
    EXPECT_FALSE(pEmitter->m_bReplaceable);
}

TEST_F(FXMgrTest, FarEffectsEndWhenReplaceableAndTheirChildrenWait) {
    WriteAfx("waiting", "Life_Time 10\nAfter 0.5 burst\n");
    WriteAfx("burst", "Life_Time 5\n");
    WriteAfx("endless", "Life_Time -1\n");
    WriteAfx("near500", "Life_Time 10\nDisappear_Distance 500\n");
    // At 600 units this effect would be gone if its distance of 1 were applied as near500's is,
    // yet it is expected to live.
    WriteAfx("ignored", "Life_Time 10\nDisappear_Distance 1\n");
    g_FXMgr.Init();
    const DV vFar(0, 0, 20000);
    const strFX *pWaiting = Spawn("waiting", vFar);
    const strFX *pEndless = Spawn("endless", vFar);
    const strFX *pNear = Spawn("near500", DV(0, 0, 600));
    const strFX *pIgnored = Spawn("ignored", DV(0, 0, 600));
    // One second passes, twice the time after which the burst is due, so that distance alone holds
    // the child back.
    for (int i = 0; i < 4; i++) {
        Step(0.25);
    }
    EXPECT_TRUE(pWaiting->m_bUsed); // its child still waits
    EXPECT_EQ(CountLive("burst"), 0);
    EXPECT_TRUE(pEndless->m_bUsed);
    // The slot can still be read here because nothing has been spawned since that could have taken
    // it.
    EXPECT_FALSE(pNear->m_bUsed);
    EXPECT_TRUE(pIgnored->m_bUsed);

    g_Camera.SetPosition(&vFar);
    // Back in range, the overdue child does not start in the first frame but in the second.
    Step(0.25);
    EXPECT_EQ(CountLive("burst"), 0);
    Step(0.25);
    EXPECT_EQ(CountLive("burst"), 1);

    // With nothing left waiting it is replaceable, and goes as soon as it is out of range.
    const DV vOrigin;
    g_Camera.SetPosition(&vOrigin);
    Step(0.25);
    EXPECT_FALSE(pWaiting->m_bUsed);
}

TEST_F(FXMgrTest, AFullTableReplacesTheEffectNearestItsEnd) {
    WriteAfx("endless", "Life_Time -1\n");
    WriteAfx("long", "Life_Time 8\n");
    WriteAfx("short", "Life_Time 2\n");
    WriteAfx("mid", "Life_Time 4\n");
    WriteAfx("new", "Life_Time 1\n");
    g_FXMgr.Init();
    // One slot is not given out, so these and the three effects below fill the table exactly.
    for (int i = 0; i < MAX_FX - 4; i++) {
        ASSERT_NE(Spawn("endless"), g_FXMgr.GetPlaceholder());
    }
    for (const char *szName : {"long", "short", "mid"}) {
        Spawn(szName);
    }
    // A life fraction is taken before the frame's time is counted off.
    Step(0.25);
    // After the first step all three still have the fraction 1. The second step gives short 1.75/2
    // = 0.875, mid 3.75/4 = 0.9375 and long 7.75/8 = 0.96875, so short is nearest its end.
    Step(0.25);
    const strFX *pNew = Spawn("new");
    ASSERT_NE(pNew, g_FXMgr.GetPlaceholder());
    EXPECT_EQ(CountLive("short"), 0);
    // The sum shows that one effect made room and no other was lost.
    EXPECT_EQ(CountLive("long") + CountLive("mid") + CountLive("new"), 3);
    // KillEffect takes a slot number, so m_uSlot must match the place in the table even for a slot
    // that has just been reused.
    EXPECT_EQ(pNew->m_uSlot, static_cast<unsigned>(pNew - &g_FXMgr.GetEffect(0)));

    // Endless effects are never replaced.
    g_FXMgr.KillEffect(pNew->m_uSlot);
    for (const char *szName : {"long", "mid"}) {
        for (unsigned uSlot = 1; uSlot < MAX_FX; uSlot++) {
            // The name is an array inside the effect; the string_view makes this a comparison of
            // the text and not of addresses.
            if (std::string_view(g_FXMgr.GetEffect(uSlot).name) == szName) {
                g_FXMgr.KillEffect(uSlot);
            }
        }
    }
    Step(0.25);
    for (int i = 0; i < 3; i++) {
        Spawn("endless");
    }
    EXPECT_EQ(Spawn("new"), g_FXMgr.GetPlaceholder());
    EXPECT_EQ(CountLive("endless"), MAX_FX - 1);
}

TEST_F(FXMgrTest, StartsSpreadWithinTheirBounds) {
    // A range is the full width around the middle, so 10 gives x offsets within 5 either way and a
    // velocity range of 4 stays within 2. The life differs: its range is added on top, giving 2 up
    // to but not including 3.
    WriteAfx("spread", "Pos_Rand 10 0 -10\nLife_Time 2\nLife_Time_Rand 1\nVel 1 2 3\n"
                       "Vel_Rand 4 4 4\nScale 1 1 1\n");
    g_FXMgr.Init();
    const DV vAt(100, 0, 0);
    float fMinX = 1e9f, fMaxX = -1e9f;
    // With an even spread, one draw in ten falls below -4. That none of 500 does has a chance of
    // about 0.9 to the power of 500, so the checks after the loop do not fail by luck.
    for (int i = 0; i < 500; i++) {
        strFX *pFX = Spawn("spread", vAt);
        ASSERT_TRUE(pFX->m_bUsed);
        const float fX = pFX->m_vPosition.x - 100.0f;
        EXPECT_GT(fX, -5.0f);
        EXPECT_LT(fX, 5.0f);
        EXPECT_EQ(pFX->m_vPosition.y, 0.0f); // no spread for 0 and for a negative range
        EXPECT_EQ(pFX->m_vPosition.z, 0.0f);
        // The earlier positions begin at the start point, spread included, and not at the origin.
        EXPECT_EQ(pFX->m_vPrevious[2], pFX->m_vPosition);
        EXPECT_GE(pFX->m_fTotalLife, 2.0f);
        EXPECT_LT(pFX->m_fTotalLife, 3.0f);
        EXPECT_EQ(pFX->m_fLife, pFX->m_fTotalLife);
        EXPECT_LT(std::abs(pFX->m_vVelocity.y - 2.0f), 2.0f);
        EXPECT_EQ(pFX->m_vScale, DV(1, 1, 1));
        fMinX = std::min(fMinX, fX);
        fMaxX = std::max(fMaxX, fX);
        // No time passes in this loop, so nothing would end by itself; killing each effect keeps
        // the 500 starts from filling the table.
        g_FXMgr.KillEffect(pFX->m_uSlot);
    }
    EXPECT_LT(fMinX, -4.0f);
    EXPECT_GT(fMaxX, 4.0f);
}

TEST_F(FXMgrTest, SpeedChangesWaitThenLastTheirTime) {
    WriteAfx("slows", "Move true\nLife_Time -1\nVel 0 0 200\nAccelerate_Coef 100\n"
                      "Accelerate_After 0.5\nAccelerate_For 1\n");
    WriteAfx("stops", "Move true\nLife_Time -1\nVel 0 0 30\nAccelerate_Coef 100\n"
                      "Accelerate_For 1\n");
    g_FXMgr.Init();
    const strFX *pSlows = Spawn("slows");
    const strFX *pStops = Spawn("stops");
    // A positive coefficient slows down: 100 per second takes 25 in each frame. The loss falls in
    // the frames at 0.5, 0.75 and 1 s. From 1.25 s on the speed stays at 125, so Accelerate_For
    // has run out one second after the start, wait included.
    const float SLOWS[] = {200, 175, 150, 125, 125, 125};
    // 30 - 25 leaves 5. The next 25 stop the effect at 0 and do not send it backwards.
    const float STOPS[] = {5, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < std::size(SLOWS); i++) {
        SCOPED_TRACE(i + 1);
        Step(0.25);
        EXPECT_NEAR(pSlows->m_vVelocity.z, SLOWS[i], 1e-3);
        EXPECT_NEAR(pStops->m_vVelocity.z, STOPS[i], 1e-3);
    }
    EXPECT_NEAR(pSlows->m_vForward.z, 1.0f, 1e-5);
}

TEST_F(FXMgrTest, RefusedStartsGiveThePlaceholder) {
    WriteAfx("noname", "Type Sprite\nLife_Time 1\n");
    WriteAfx("physical", "Type Mesh\nFilename prefabs\\demo\\box.x\nApply_Physics_To_Mesh true\n");
    WriteAfx("plain", "Life_Time 1\n");
    g_FXMgr.Init();
    // A template that exists but cannot start, here a sprite without a file name, gives the
    // placeholder. An unknown or null template gives null, so callers have to expect both.
    EXPECT_EQ(Spawn("noname"), g_FXMgr.GetPlaceholder());
    EXPECT_EQ(Spawn("physical"), g_FXMgr.GetPlaceholder());
    EXPECT_EQ(g_FXMgr.SpawnEffect(nullptr), nullptr);
    EXPECT_EQ(Spawn("absent"), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Effect absent not found"));

    g_Config.AddFX = false;
    const strFX *pRefused = Spawn("plain");
    EXPECT_EQ(pRefused, g_FXMgr.GetPlaceholder());
    // The placeholder is not marked used, so writing to it or killing it, as the next line does,
    // must leave the real effects alone. The spawn at the end shows that the table still works.
    EXPECT_FALSE(pRefused->m_bUsed);
    g_FXMgr.KillEffect(pRefused->m_uSlot);
    g_Config.AddFX = true;
    EXPECT_NE(Spawn("plain"), g_FXMgr.GetPlaceholder());
    EXPECT_EQ(CountLive("plain"), 1);
}

TEST_F(FXMgrTest, AFileTemplateWithItsOwnRotationStartsAlongZ) {
    WriteAfx("turned", "Move true\nUse_Rotation true\nVel 30 0 40\nLife_Time 1\n");
    g_FXMgr.Init();
    const strFX *pFX = Spawn("turned");
    // The speed is kept and turned onto z: the length of (30, 0, 40) is 50.
    EXPECT_NEAR(pFX->m_vVelocity.x, 0.0f, 1e-4);
    EXPECT_NEAR(pFX->m_vVelocity.y, 0.0f, 1e-4);
    EXPECT_NEAR(pFX->m_vVelocity.z, 50.0f, 1e-4);
}

TEST_F(FXMgrTest, MovingBloodDropsEndAtOnce) {
    WriteAfx("blood", "Type BloodDrop\nMove true\nLife_Time -1\n");
    WriteAfx("stain", "Type BloodDrop\nLife_Time -1\n");
    // The drops name no file of their own. They take their texture from this list, so both the
    // list and the texture have to exist before Init.
    WriteFile("scripts\\BloodDrops.txt", "blood1.tga\n");
    WriteTexture("blood1.tga");
    g_FXMgr.Init();
    const strFX *pBlood = Spawn("blood");
    const strFX *pStain = Spawn("stain");
    EXPECT_EQ(pStain->m_dwBlendFlags, FX_BLEND_MULTIPLY);
    Step();
    // The moving drop ends in its first update even though its life is endless, while the one
    // without Move stays.
    EXPECT_FALSE(pBlood->m_bUsed);
    EXPECT_TRUE(pStain->m_bUsed);
    EXPECT_NE(pStain->m_Texture, NO_TEXTURE);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(FXMgrTest, MeshEffectsOwnTheirObjects) {
    WriteTestMesh("prefabs\\demo\\box.x");
    WriteAfx("debris", "Type Mesh\nFilename prefabs\\demo\\box.x\nScale 2 2 2\nLife_Time -1\n");
    WriteAfx("nameless", "Type Mesh\nLife_Time -1\n");
    g_FXMgr.Init();
    const uint32_t dwBefore = g_Engine.GetObjectCount();
    const strFX *pDebris = Spawn("debris", DV(5, 0, 0));
    // The handle is kept in a local because the effect's slot is no place to look for it once the
    // effect has been killed.
    const HOBJECT hMesh = pDebris->m_hMesh;
    ASSERT_TRUE(IsLive(hMesh));
    EXPECT_EQ(hMesh->m_vPosition, DV(5, 0, 0));
    EXPECT_EQ(hMesh->m_dwKind, 4u);
    EXPECT_TRUE(hMesh->m_bWorldObject);
    g_FXMgr.KillEffect(pDebris->m_uSlot);
    EXPECT_FALSE(IsLive(hMesh));
    // Back to the count before the spawn, so the effect has left no object behind.
    EXPECT_EQ(g_Engine.GetObjectCount(), dwBefore);

    // The engine makes no object of no file; the effect lives on without one.
    const strFX *pNameless = Spawn("nameless");
    EXPECT_THAT(ConsoleLog(), HasSubstr("nameless tworzy mesha bez nazwy!"));
    EXPECT_TRUE(pNameless->m_bUsed);

    // An object deleted by someone else and whose slot went to another object is not the
    // effect's to delete.
    pDebris = Spawn("debris");
    const HOBJECT hOwn = pDebris->m_hMesh;
    g_Engine.DeleteObject(hOwn);
    const HOBJECT hStranger = Add(OT_MESH, "stranger");
    // The new object has the very handle that the effect still holds. Without this the last check
    // would prove nothing, as comparing handles cannot tell the two objects apart.
    ASSERT_EQ(hStranger, hOwn);
    g_FXMgr.KillEffect(pDebris->m_uSlot);
    EXPECT_TRUE(IsLive(hStranger));
}

TEST_F(FXMgrTest, ABombFallsAlongItsDropDirection) {
    // No .afx is written for the bomb; DropBomb needs just this mesh.
    WriteTestMesh("prefabs\\special\\bomba.x");
    g_FXMgr.Init();
    const DV vStart(0, 500, 0), vDirection(1, 0, 0);
    g_FXMgr.DropBomb(&vStart, &vDirection);
    const strFX *pBomb = nullptr;
    // DropBomb returns nothing, so the bomb is found as the one effect in use.
    for (unsigned uSlot = 1; uSlot < MAX_FX; uSlot++) {
        if (g_FXMgr.GetEffect(uSlot).m_bUsed) {
            pBomb = &g_FXMgr.GetEffect(uSlot);
        }
    }
    ASSERT_TRUE(pBomb);
    // The direction is scaled by 220, and a first fall of 80 per second is there whatever the
    // direction.
    EXPECT_EQ(pBomb->m_vVelocity, DV(220, -80, 0));
    ASSERT_TRUE(IsLive(pBomb->m_hMesh));

    Step(0.1);
    // In 0.1 s the fall grows by 40, from 80 to 120, which is 400 per second each second. Sideways
    // the bomb covers 220 * 0.1 = 22.
    EXPECT_NEAR(pBomb->m_vVelocity.y, -120.0f, 1e-3);
    EXPECT_NEAR(pBomb->m_vPosition.x, 22.0f, 1e-3);
    EXPECT_EQ(pBomb->m_hMesh->m_vPosition, pBomb->m_vPosition);
    EXPECT_LT(pBomb->m_hMesh->m_Orientation.m_vForward.y, 0.0f); // it noses down
    for (int i = 0; i < 30; i++) {
        Step(0.1);
    }
    // Without a limit the fall after 3.1 s would be 80 + 400 * 3.1 = 1320; it is held at 900.
    EXPECT_EQ(pBomb->m_vVelocity.y, -900.0f);
}

TEST_F(FXMgrTest, AnObjectsEffectFollowsTheObject) {
    WriteAfx("emitter", "Life_Time -1\n");
    g_FXMgr.Init();
    m_Game.m_dwFrame = 150;
    const HOBJECT hObject = Add(OT_MESH, "chimney");
    g_Engine.SetObjectEffect(hObject, "emitter");
    const strFX *pFX = hObject->m_pFX;
    ASSERT_TRUE(pFX && pFX->m_bUsed);
    const DV vTo(7, 8, 9);
    g_Engine.SetObjectPosition(hObject, &vTo, false);
    // There is no Step in between: moving the object moves the effect's drawing position at once.
    EXPECT_EQ(pFX->m_vDrawPosition, vTo);
    g_Engine.DeleteObject(hObject);
    // An effect bound to an object ends with it, even an endless one.
    EXPECT_FALSE(pFX->m_bUsed);
}

TEST_F(FXMgrTest, AnActionBindsItsEffectByDirection) {
    WriteAfx("smoke", "Life_Time -1\n");
    WriteAfx("dust", "Life_Time -1\n");
    g_FXMgr.Init();
    m_Game.m_dwFrame = 150;
    const HOBJECT hObject = Add(OT_MESH, "chimney");
    strActionParams &action = hObject->m_pAction.Ensure();
    action.action_general_opt.bOn = true;
    CopyCut(action.action_default_set_fx, "smoke");
    CopyCut(action.action_default_unset_fx, "dust");

    g_EngineObject.RunAction(hObject, false);
    ASSERT_TRUE(hObject->m_pFX);
    EXPECT_STREQ(hObject->m_pFX->name, "smoke");
    // The test sets the state by hand, not running and on the way back, so that the second run
    // picks the effect for the return.
    hObject->m_pParams->m_bActionRunning = false;
    hObject->m_pParams->m_bActionReturn = true;
    g_EngineObject.RunAction(hObject, false);
    ASSERT_TRUE(hObject->m_pFX);
    EXPECT_STREQ(hObject->m_pFX->name, "dust");
    // The object holds one effect at a time, so the endless smoke has to end when dust takes its
    // place.
    EXPECT_EQ(CountLive("smoke"), 0);
}

TEST_F(FXMgrTest, TheDemoEffectsLoadAndStart) {
    CopyDemoData();
    g_Renderer.ScanTextures();
    g_FXMgr.Init();
    const strFXTemplate *pEmitter = g_FXMgr.FindTemplate("emitter");
    ASSERT_TRUE(pEmitter);
    for (uint32_t i = 0; i < pEmitter->dwEvery; i++) {
        // A misspelt child would load without failing and leave a null link, so each link of the
        // demo emitter is checked.
        EXPECT_TRUE(pEmitter->Every[i].pLink) << pEmitter->Every[i].szName;
    }
    EXPECT_EQ(g_FXMgr.GetBloodDropCount(), 1);
    EXPECT_FALSE(FileExists("!fx_bugs.txt"));

    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    const HOBJECT hCrate = g_Engine.FindObject("crate", true);
    ASSERT_TRUE(hCrate);
    EXPECT_FALSE(hCrate->m_pFX); // too early in the level
    m_Game.m_dwFrame = 150;
    g_Engine.m_bWorldRendering = true;
    UpdateEngine();
    ASSERT_TRUE(hCrate->m_pFX);
    EXPECT_STREQ(hCrate->m_pFX->name, "emitter");
    // A mortar shell or a bomb starts the first four of these by name, so the demo data has to
    // supply them. An absent one would give null, which is not the placeholder either; the search
    // of the log for "not found" covers that case.
    for (const char *szRecipe : {"z_wybuch_mozdzierz_piasek", "z_wybuch_mozdzierz_cement_caly",
                                 "z_wybuch_mozdzierz_powietrze", "r_e_wybuch_duzy", "blood"}) {
        EXPECT_NE(Spawn(szRecipe), g_FXMgr.GetPlaceholder()) << szRecipe;
    }
    g_FXMgr.SpawnMortarExplosion(hCrate, &hCrate->m_vPosition);
    // The chimney's first sparks come 1 to 1.5 s after it starts and last at least 0.8 s, so at
    // 1.6 s they are there whatever the random numbers drawn before.
    for (int i = 0; i < 16; i++) {
        Step(0.1);
    }
    EXPECT_GT(CountLive("smoke"), 0);
    EXPECT_GT(CountLive("sparks"), 0);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("not found")));
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(FXMgrTest, SpriteColoursFollowTheirKeysOverTheLife) {
    strFX fx;
    // This effect belongs to no table. Clear zeroes the keys and times that the cases below do not
    // set.
    fx.Clear();
    const struct {
        uint32_t dwAlpha;
        float fKeys[3], fTimes[3];
        float fAge;
        // The value before it is shifted to the top byte. In the first case an age of 0.25 is
        // halfway between the keys at 0 and 0.5, and 127.5 is cut to 127. Past the last time the
        // last key holds, and 300 is limited to 255.
        uint32_t dwExpected;
    } ALPHAS[] = {
        {3, {0, 255, 0}, {0, 0.5f, 1}, 0.25f, 127},   {3, {0, 255, 0}, {0, 0.5f, 1}, 0.5f, 255},
        {3, {0, 255, 0}, {0, 0.5f, 1}, 0.75f, 127},   {3, {0, 255, 0}, {0, 0.5f, 0.6f}, 0.9f, 0},
        {2, {0, 200, 0}, {0.9f, 0.9f, 0}, 0.5f, 100}, // two keys: their times are not read
        {1, {80, 200, 0}, {0, 1, 0}, 0.5f, 80},       {0, {80, 200, 0}, {0, 1, 0}, 0.5f, 80},
        {20, {0, 255, 0}, {0, 0.5f, 1}, 0.9f, 51}, // no key is read past the arrays
        {1, {300, 0, 0}, {0, 0, 0}, 0.0f, 255},
    };
    for (const auto &c : ALPHAS) {
        SCOPED_TRACE(c.fAge);
        fx.dwAlpha = c.dwAlpha;
        std::copy(std::begin(c.fKeys), std::end(c.fKeys), fx.Alpha);
        std::copy(std::begin(c.fTimes), std::end(c.fTimes), fx.Alpha_Time);
        // The life fraction runs down from 1 at the start to 0 at the end, so the age is its
        // complement.
        fx.m_fLifeFraction = 1.0f - c.fAge;
        EXPECT_EQ(g_FXMgr.GetAlpha(&fx), c.dwExpected << 24);
    }

    fx.dwColor = 3;
    fx.Color[0] = DV(255, 0, 0);
    fx.Color[1] = DV(0, 0, 255);
    fx.Color[2] = DV(0, 255, 0);
    // At age 0.25 the colour is halfway from red to blue, 7f007f. At 0.9 the last key, green, has
    // been reached at 0.75 and holds.
    fx.Color_Time[1] = 0.5f;
    fx.Color_Time[2] = 0.75f;
    for (const auto &[fAge, dwColor] :
         {std::pair(0.25f, 0x7f007fu), {0.9f, 0x00ff00u}, {0.0f, 0xff0000u}}) {
        fx.m_fLifeFraction = 1.0f - fAge;
        EXPECT_EQ(g_FXMgr.GetColor(&fx), dwColor) << fAge;
    }
}

TEST_F(FXMgrTest, FarSpritesStayAliveButAreNotCountedAsDrawn) {
    WriteAfx("far", "Type Sprite\nFilename smoke.tga\nLife_Time -1\nDisappear_Distance 500\n"
                    "dwAlpha 2\nAlpha 0 255\nAlpha 1 255\ndwColor 1\nColor 0 10 20 30\n");
    WriteTexture("smoke.tga");
    g_FXMgr.Init();
    const strFX *pNear = Spawn("far", DV(0, 0, 100));
    const strFX *pFar = Spawn("far", DV(0, 0, 600));
    Step();
    // Distance is judged here for drawing. The far sprite is endless and so survives, but at 600
    // it is beyond its 500 and is not counted.
    g_FXMgr.PrepareRender();
    EXPECT_TRUE(pFar->m_bUsed);
    EXPECT_EQ(g_FXMgr.GetDrawnCount(), 1);
    // Alpha 255 in the top byte, then 10, 20 and 30 as 0a, 14 and 1e.
    EXPECT_EQ(pNear->m_dwColor, 0xff0a141eu);
}

TEST_F(FXMgrTest, FarGlowsAreTestedLessOften) {
    WriteAfx("glow", "Type Sprite\nFilename glow.tga\nLight_Sprite true\nLife_Time -1\n");
    WriteTexture("glow.tga");
    g_FXMgr.Init();
    const strFX *pGlow = Spawn("glow", DV(0, 0, 6048));
    EXPECT_FALSE(pGlow->m_bGlowVisible); // until its first test
    EXPECT_EQ(pGlow->m_dwRenderFlags, FX_RENDER_GLOW);
    Step(0.25);
    EXPECT_TRUE(pGlow->m_bGlowVisible);
    // The wait until the next test is the distance divided by 6048, which is exactly one second
    // here.
    EXPECT_FLOAT_EQ(pGlow->m_fGlowTestTimer, 1.0f);
}

// A cycle of children, unknown names and damaged numbers run without growing past the table.
TEST_F(FXMgrTest, DamagedTemplatesRunWithinTheTable) {
    // The two templates start each other with a period of 0, which must not keep a single update
    // busy for ever. Speed, growth and velocity are given values that overflow or are not numbers.
    WriteAfx("a", "Life_Time 1\nEvery 0 b\nAfter nan a\nSpinning_Sprite true\n"
                  "Spinning_Speed 1e30\nGrow 1e30\nMove true\nVel nan inf -inf\n");
    WriteAfx("b", "Life_Time 1\nEvery 0 a\nAnimated_Sprite_FPS 0\nLight_Sprite true\n");
    // The length of 15 is passed because the text has a zero byte after "Type", where the string
    // would otherwise end. A line of 600 letters follows.
    WriteFile("afx\\c.afx", std::string("Type\0Sprite\n\xff\xfe\n", 15) + std::string(600, 'x'));
    g_FXMgr.Init();
    Spawn("a");
    // The 40 steps make two seconds, twice the life of either template, so whatever is alive
    // afterwards was started by the cycle and not by the one Spawn.
    for (int i = 0; i < 40; i++) {
        Step(0.05);
    }
    EXPECT_GT(CountLive("a") + CountLive("b"), 0);
    EXPECT_LE(CountLive("a") + CountLive("b"), MAX_FX - 1);
    EXPECT_TRUE(g_FXMgr.FindTemplate("c"));
}

} // namespace
