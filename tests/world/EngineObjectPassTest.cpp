/*
 * Steps the engine's per-object pass, g_EngineObject.Update(), one simulated frame at a time and
 * checks what it does to hand-made objects. Frame() moves the clock, takes the new frame time and
 * then runs the pass, so a test decides exactly how many seconds have gone by. Small factory
 * functions build the objects, and STAGE_CASES pairs a stage of the pass with an object to work on
 * and a predicate that tells whether it did. The engine, camera, sound and game state are shared
 * globals, so the table-driven tests delete their objects before the next case.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "audio/SoundMgr.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/CollisionBox.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/WaveWriter.h"
#include "world/ActionParams.h"
#include "world/Blinking.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"
#include "world/LightControl.h"
#include "world/ObjectFlags.h"

namespace {

using testing::HasSubstr;

class EngineObjectPassTest : public RunningEngineTest {
protected:
    EngineObjectPassTest() {
        g_Engine.m_bWorldRunning = true;
        g_Engine.m_bWorldRendering = true;
        // Frame number 300 lies past the early frames in which object sounds (199 is too early)
        // and proximity actions (150 is too early) hold back. A test that wants those early frames
        // lowers the number itself.
        m_Game.m_dwFrame = 300;
        WriteFile("sounds\\hum.wav", EncodeToneWave({}));
        WriteFile("sounds\\wind.wav", EncodeToneWave({}));
    }

    // The default step of 0.125 s is an exact binary fraction, so repeated steps add up without
    // rounding and six seconds is met on exactly the 48th frame. The clock has to move before
    // UpdateFrameTime(), which measures the step that the pass then uses. A failed ASSERT leaves
    // only this helper, not the calling test.
    void Frame(double dSeconds = 0.125) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_EngineObject.Update();
    }

    void Frames(int iCount, double dSeconds = 0.125) {
        for (int i = 0; i < iCount; i++) {
            Frame(dSeconds);
        }
    }

    // Counts occurrences rather than lines, since the search resumes one character after the last
    // hit. Tests use it to show that a fault met in every frame is logged once.
    static size_t CountLines(const std::string &sText) {
        const std::string sLog = ConsoleLog();
        size_t uCount = 0;
        for (size_t at = sLog.find(sText); at != std::string::npos; at = sLog.find(sText, at + 1)) {
            ++uCount;
        }
        return uCount;
    }

    // Free functions and the stage table cannot reach this member, so they go through
    // GameStandIn::Current().
    GameStandIn m_Game;
};

// CreateObject takes no name, so it is written into the params afterwards. The light control in
// the stage table finds its light by that name.
HOBJECT Make(ObjectType type, const char *szName, const DV &vPos = DV()) {
    const HOBJECT hObject =
        g_Engine.CreateObject(type, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
    CopyCut(hObject->m_pParams->m_szName, szName);
    return hObject;
}

// What each stage does to an object made for it, with the stage on and with Disable naming it.
struct strStageCase {
    const char *szName;
    // Value for g_Config.Disable that switches this stage off; 0 switches off none.
    int iStage;
    // Builds a new object for each run and returns the one the predicate looks at, which need not
    // be the one the stage is configured on.
    std::function<HOBJECT()> make;
    std::function<bool(HOBJECT)> worked; // after two seconds of frames
};

// Phase 0 is dark and phase 1 has power 2, each lasting half a second. No random part is set, so
// tests can compare intensities with exact values.
HOBJECT MakeBlinking() {
    const HOBJECT hLamp = Make(OT_LIGHT, "lamp", DV(0.0f, 0.0f, 50.0f));
    strBlinking blinking;
    blinking.bOn = true;
    blinking.Power[0].fBase = 0.0f;
    blinking.Power[1].fBase = 2.0f;
    blinking.PhaseLength.fBase = 0.5f;
    g_Engine.SetBlinking(hLamp, &blinking);
    return hLamp;
}

// The cube of half-size 10 around z = 40 spans 30 to 50, and the player starts outside it at 100.
// The action fires when the player's step from the previous position to the current one meets that
// box, so both are set equal here. Otherwise a position left by an earlier run, such as -100,
// would turn the first frame into a crossing.
HOBJECT MakeProximityTrigger() {
    const HOBJECT hTrigger = Make(OT_MESH, "trigger", DV(0.0f, 0.0f, 40.0f));
    hTrigger->m_fRange = 10.0f;
    GiveCubeRecord(hTrigger, 10.0f);
    strActionParams &action = hTrigger->m_pAction.Ensure();
    action.action_general_opt = {true, true};
    action.action_general_2 = {true, true};
    GameStandIn::Current().m_vPlayerPosition = DV(0.0f, 0.0f, 100.0f);
    g_EngineObject.m_vPrevPlayerPos = GameStandIn::Current().m_vPlayerPosition;
    return hTrigger;
}

const strStageCase STAGE_CASES[] = {
    {"animated shadows", STAGE_ANIMATED_SHADOWS,
     [] {
         // The farmer's light control refers to the light by name, but the light is returned,
         // because its shadow flag is what the stage clears. Setting the flag by hand first makes
         // a later false mean that the stage wanted a redraw.
         const HOBJECT hLight = Make(OT_LIGHT, "light", DV(0.0f, 50.0f, 0.0f));
         const HOBJECT hFarmer = Make(OT_SKINMESH, "farmer", DV(0.0f, 0.0f, 100.0f));
         strLightControl control;
         control.object_light_control_params.bOn = true;
         CopyCut(control.object_light_control2_light[0], "light");
         g_Engine.SetLightControl(hFarmer, &control);
         hLight->m_pParams->m_bShadowValid = true;
         return hLight;
     },
     [](HOBJECT hLight) {
         const bool bRedrawn = !hLight->m_pParams->m_bShadowValid;
         // Set again after each look, so the next frame has to clear it anew.
         hLight->m_pParams->m_bShadowValid = true;
         return bRedrawn;
     }},
    {"object sound", STAGE_OBJECT_SOUND,
     [] {
         const HOBJECT hCart = Make(OT_MESH, "cart", DV(0.0f, 0.0f, 100.0f));
         // The cart is 100 units off, inside the range of 600, and with a null variable name
         // nothing has to be set before the sound may start.
         g_Engine.SetObjectSound(hCart, "sounds\\hum.wav", 600.0f, nullptr);
         return hCart;
     },
     [](HOBJECT hCart) { return hCart->m_pSound->m_pHandle != nullptr; }},
    {"bush sound", STAGE_BUSH_SOUND,
     [] {
         const HOBJECT hBush = Make(OT_MESH, "bush");
         g_Engine.SetBushSound(hBush, "sounds\\hum.wav", 1.0f);
         return hBush;
     },
     [](HOBJECT hBush) { return hBush->m_pParams->m_fBushElapsed > 0.0f; }},
    {"blinking", STAGE_BLINKING, MakeBlinking,
     [](HOBJECT hLamp) { return hLamp->m_pParams->m_fLightIntensity != 2.0f; }},
    {"lit by the ground", STAGE_LIT_OBJECT,
     [] {
         const HOBJECT hBarrel = Make(OT_MESH, "barrel");
         g_Engine.SetObjectFlags2(hBarrel, FLAG2_LIT_BY_GROUND, FLAG2_LIT_BY_GROUND);
         return hBarrel;
     },
     [](HOBJECT hBarrel) { return hBarrel->m_pParams->m_bProbeDone; }},
    {"proximity action", STAGE_ACTION, MakeProximityTrigger,
     [](HOBJECT hTrigger) {
         // The move is seen by the next frame's pass, so the first call still returns false.
         GameStandIn::Current().m_vPlayerPosition = DV(0.0f, 0.0f, -100.0f); // across its box
         return hTrigger->m_pParams->m_bActionDone;
     }},
    {"waiting to die", STAGE_WAITING_TO_DIE,
     [] {
         const HOBJECT hCrate = Make(OT_MESH, "crate");
         hCrate->m_pAction.Ensure().action_general_opt.bOn = true;
         hCrate->m_pParams->m_fDeathCountdown = 10.0f;
         return hCrate;
     },
     [](HOBJECT hCrate) { return hCrate->m_pParams->m_fDeathCountdown < 10.0f; }},
};

TEST_F(EngineObjectPassTest, EachStageWorksUnlessDisableNamesIt) {
    for (const strStageCase &stage : STAGE_CASES) {
        for (const bool bDisabled : {false, true}) {
            SCOPED_TRACE(testing::Message() << stage.szName << (bDisabled ? ", disabled" : ""));
            g_Config.Disable = bDisabled ? stage.iStage : 0;
            const HOBJECT hObject = stage.make();
            ASSERT_TRUE(hObject);
            Frame();
            bool bWorked = false;
            for (int i = 0; i < 16; i++) {
                Frame();
                // The predicate stands on the left so that it runs in every frame, even once
                // bWorked is true, since some predicates prepare the next frame. Results are
                // gathered with an or because an effect can come and go: the lamp is back at 2 in
                // every second phase.
                bWorked = stage.worked(hObject) || bWorked;
            }
            EXPECT_EQ(bWorked, !bDisabled);
            // Walks the whole table, because a case can own objects that hObject does not name,
            // such as the farmer.
            for (strObject &object : g_Engine.m_hObjects) {
                g_Engine.DeleteObject(&object);
            }
            g_Engine.Update();
        }
    }
}

TEST_F(EngineObjectPassTest, StagesThatSkipNothingLeaveEveryStageOn) {
    const HOBJECT hLamp = MakeBlinking();
    // Blinking serves as the sample stage. With steps of 0.125 s the phase flips on frames 1, 5
    // and 9, so each group of four frames holds exactly one flip.
    for (const int iDisable : {1, 7, 11}) {
        g_Config.Disable = iDisable;
        const bool bBefore = hLamp->m_pParams->m_bBlinkPhase;
        Frames(4); // half a second: one phase
        EXPECT_NE(hLamp->m_pParams->m_bBlinkPhase, bBefore) << iDisable;
    }
}

TEST_F(EngineObjectPassTest, FarUnimportantObjectsAreHiddenAndSkippedObjectsLeaveTheRestAlone) {
    const HOBJECT hNear = Add(OT_MESH, "near", DV(0.0f, 0.0f, 2300.0f));
    const HOBJECT hFar = Add(OT_MESH, "far", DV(0.0f, 0.0f, 2500.0f));
    const HOBJECT hSkipped = Add(OT_MESH, "skipped", DV(0.0f, 0.0f, 10.0f));
    // Made after the skipped object and so in a later slot, which shows that the pass carries on
    // beyond an object it skips.
    const HOBJECT hAfter = Add(OT_MESH, "after", DV(0.0f, 0.0f, 20.0f));
    // Both get the flag, so distance alone decides: 2300 stays and 2500 is hidden.
    for (const HOBJECT h : {hNear, hFar}) {
        g_Engine.SetObjectFlags(h, FLAG_NOT_IMPORTANT, FLAG_NOT_IMPORTANT);
    }
    g_Engine.SetObjectFlags(hSkipped, FLAG_NO_UPDATE, FLAG_NO_UPDATE);
    // Set by hand, so the false checked below must come from the pass.
    hFar->m_bInView = true;

    Frames(2);
    EXPECT_FALSE(hNear->m_bFarHidden);
    EXPECT_TRUE(hFar->m_bFarHidden);
    EXPECT_FALSE(hFar->m_bInView);
    EXPECT_EQ(hSkipped->m_pParams->m_dwFrames, 0u);
    EXPECT_EQ(hAfter->m_pParams->m_dwFrames, 2u);
    EXPECT_FLOAT_EQ(hAfter->m_fCameraDistance, 20.0f);
}

TEST_F(EngineObjectPassTest, BlinkingTogglesAtItsPhaseLength) {
    const HOBJECT hLamp = MakeBlinking();
    std::vector<float> powers;
    for (int i = 0; i < 8; i++) {
        Frame(0.25);
        powers.push_back(hLamp->m_pParams->m_fLightIntensity);
    }
    // The first frame starts a phase; after that each lasts two frames of a quarter second.
    EXPECT_THAT(powers, testing::ElementsAre(2.0f, 2.0f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f));
}

TEST_F(EngineObjectPassTest, ALightsEffectGlowsWithItsBlinkingAndHidesWithTheLight) {
    WriteFile("afx\\glow.afx", "Life_Time -1\n");
    g_FXMgr.Init();
    const HOBJECT hLamp = MakeBlinking();
    hLamp->m_pBlinking->Power[0].fBase = 1.0f;
    hLamp->m_pBlinking->Power[1].fBase = 3.0f;
    hLamp->m_pBlinking->Power[1].fRandomPart = 1.0f; // the brightest it can draw is 4
    g_Engine.SetObjectEffect(hLamp, "glow");
    ASSERT_TRUE(HasLiveEffect(*hLamp));
    const strFX &glow = *hLamp->m_pFX;

    std::vector<uint32_t> colours;
    for (int i = 0; i < 4; i++) {
        // A step of 0.5 s is one whole phase, so entries 0 and 2 are bright and entries 1 and 3
        // dim.
        Frame(0.5);
        colours.push_back(glow.m_dwColor);
    }
    // Phase 0 draws 1 of the brightest 4; phase 1 somewhere from 3 to 4.
    EXPECT_EQ(colours[1], 0x3f3f3f3fu);
    // A quarter of 255 is 63.75, cut to 63 or 0x3f and repeated in all four bytes. The bright
    // phase draws at least 3 of 4, which is 191.25 and gives the lower bound of 191 below.
    EXPECT_EQ(colours[3], 0x3f3f3f3fu);
    for (const uint32_t dwBright : {colours[0], colours[2]}) {
        EXPECT_GE(dwBright & 0xff, 191u);
        // Multiplying the low byte by 0x01010101 copies it into every byte, so this checks that
        // all four channels are equal.
        EXPECT_EQ(dwBright, (dwBright & 0xff) * 0x01010101u);
    }

    strActionParams &action = hLamp->m_pAction.Ensure();
    action.action_general_opt.bOn = true;
    // This toggles the light instead of setting it: the first run turns it off and the second
    // turns it on again.
    action.action_switch_light = true;
    g_EngineObject.RunAction(hLamp, false);
    EXPECT_FALSE(hLamp->m_bLightOn);
    EXPECT_FALSE(glow.m_bShown);

    // Switched again the light and its glow come back, and the blinking's end leaves it white.
    action.action_switch_blinking = true;
    g_EngineObject.UpdateMotion(hLamp); // the first run's motion ends
    g_EngineObject.RunAction(hLamp, false);
    EXPECT_TRUE(hLamp->m_bLightOn);
    EXPECT_TRUE(glow.m_bShown);
    EXPECT_FALSE(hLamp->m_pBlinking->bOn);
    EXPECT_EQ(glow.m_dwColor, 0xffffffffu);
    g_FXMgr.Release();
}

TEST_F(EngineObjectPassTest, ABlinkingThatCannotBrightenLeavesItsEffectsColourAlone) {
    WriteFile("afx\\glow.afx", "Life_Time -1\n");
    g_FXMgr.Init();
    const HOBJECT hLamp = MakeBlinking();
    // With both phases at 0 the brightest possible draw is 0 too, which leaves no ratio to scale a
    // colour by.
    hLamp->m_pBlinking->Power[1].fBase = 0.0f;
    g_Engine.SetObjectEffect(hLamp, "glow");
    ASSERT_TRUE(HasLiveEffect(*hLamp));
    // The bytes all differ, so a grey from the blinking or a reset to white would both show.
    hLamp->m_pFX->m_dwColor = 0xff102030u;
    Frames(3, 0.5);
    EXPECT_EQ(hLamp->m_pFX->m_dwColor, 0xff102030u);
    g_FXMgr.Release();
}

// A knockable crate with the player 50 units off before the start, and one race car.
TEST_F(EngineObjectPassTest, AKnockableObjectWakesForTheNearestOfThePlayerAndTheRaceCars) {
    const struct {
        const char *szName;
        float fCarAt;     // from the crate, along x
        float fPlayerAt;  // from the crate, along z
        bool bInSlot;     // the car is in the game's table
        // bDynamic means the crate was woken, bKnocked that it was also hit; the last case has the
        // first without the second.
        bool bDynamic, bKnocked;
    } CASES[] = {
        {"a car touching it knocks it", 2.0f, 50.0f, true, true, true},
        {"a car out of the table does not count", 2.0f, 50.0f, false, false, false},
        {"a car beyond five units leaves it still", 8.0f, 50.0f, true, false, false},
        {"a car behind the nearer player wakes it but does not knock it", 3.0f, 1.0f, true, true,
         false},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        const HOBJECT hCrate = Add(OT_MESH, "crate");
        g_Engine.SetObjectFlags(hCrate, FLAG_KNOCKABLE, FLAG_KNOCKABLE);
        // Both cubes have a half-size of 1, so a car at x = 2 meets the crate's face at x = 1,
        // while one at x = 3 leaves a gap of one unit.
        ASSERT_TRUE(GiveCubeRecord(hCrate, 1.0f));
        const HOBJECT hCar = Add(OT_MESH, "car", DV(c.fCarAt, 0.0f, 0.0f));
        ASSERT_TRUE(GiveCubeRecord(hCar, 1.0f));
        m_Game.m_iCountdown = 3;
        m_Game.m_vPlayerPosition = DV(0.0f, 0.0f, c.fPlayerAt);
        m_Game.m_hRaceCars[5] = c.bInSlot ? hCar : nullptr;

        Frame();
        EXPECT_EQ(hCrate->m_pParams->m_bKnockDynamic, c.bDynamic);
        EXPECT_EQ(hCrate->m_pParams->m_bKnocked, c.bKnocked);
        // Cleared before the deletions, so the game's table does not name a deleted car.
        m_Game.m_hRaceCars[5] = nullptr;
        g_Engine.DeleteObject(hCrate);
        g_Engine.DeleteObject(hCar);
    }
}

TEST_F(EngineObjectPassTest, ABushSoundPlaysAtMostEverySixSeconds) {
    const HOBJECT hBush = Add(OT_MESH, "bush");
    g_Engine.SetBushSound(hBush, "sounds\\hum.wav", 2.0f);
    Frames(47); // 5.875 s
    EXPECT_FLOAT_EQ(hBush->m_pParams->m_fBushElapsed, 5.875f);
    // The 48th frame brings the count to 6.0 s, and it starts again from 0.
    Frame();
    EXPECT_FLOAT_EQ(hBush->m_pParams->m_fBushElapsed, 0.0f);
}

TEST_F(EngineObjectPassTest, AProximityActionFiresWithinThreeHundredTwentyUnits) {
    const HOBJECT hTrigger = MakeProximityTrigger();
    hTrigger->m_fRange = 100.0f; // its box still reaches from 30 to 50
    // This is 360 units from the trigger at z = 40, so distance rules it out before its box is
    // tested, as the counter shows.
    m_Game.m_vPlayerPosition = DV(0.0f, 0.0f, 400.0f);
    Frame();
    EXPECT_EQ(g_EngineObject.m_dwFrameStats[EEngineObject::STAT_PROXIMITY_TESTS], 0u);

    // Near, but not crossing it.
    m_Game.m_vPlayerPosition = DV(0.0f, 0.0f, 300.0f);
    // At 300 the player is 260 units away, so the box is tested, but the step from 400 to 300
    // stays clear of it.
    Frame();
    EXPECT_FALSE(hTrigger->m_pParams->m_bActionDone);
    EXPECT_EQ(g_EngineObject.m_dwFrameStats[EEngineObject::STAT_PROXIMITY_TESTS], 1u);

    // The end of this step is 290 units from the trigger and so still within 320.
    m_Game.m_vPlayerPosition = DV(0.0f, 0.0f, -250.0f); // from 300 to -250 meets its box
    Frame();
    EXPECT_TRUE(hTrigger->m_pParams->m_bActionDone);

    // Before the player takes part nothing fires.
    const HOBJECT hEarly = MakeProximityTrigger();
    // The frames below make the same move, from 100 to -100, that fires in the stage table, so the
    // frame number alone holds the action back.
    m_Game.m_dwFrame = 150;
    Frame();
    m_Game.m_vPlayerPosition = DV(0.0f, 0.0f, -100.0f);
    Frame();
    EXPECT_FALSE(hEarly->m_pParams->m_bActionDone);
}

TEST_F(EngineObjectPassTest, AnObjectSoundFollowsItsRangeAndItsVariable) {
    const HOBJECT hCart = Add(OT_MESH, "cart", DV(0.0f, 0.0f, 500.0f));
    g_Engine.SetObjectSound(hCart, "sounds\\hum.wav", 600.0f, "started");
    m_Game.m_dwFrame = 199; // too early
    Frame();
    EXPECT_FALSE(hCart->m_pSound->m_pHandle);

    m_Game.m_dwFrame = 250;
    Frame();
    EXPECT_FALSE(hCart->m_pSound->m_pHandle) << "the variable is not set";
    g_GameAI.NewVariable("started", VARIABLE_BOOL);
    // A null value is enough to set a bool variable, as the sound starting in the next frame
    // shows.
    g_GameAI.SetVariable("started", nullptr);
    Frame();
    ASSERT_TRUE(hCart->m_pSound->m_pHandle);
    EXPECT_TRUE(g_SoundMgr.IsSoundPlaying(hCart->m_pSound->m_pHandle));

    const DV vAway(0.0f, 0.0f, 2000.0f);
    g_Camera.SetPosition(&vAway); // 1500 away, beyond 600
    // Out of range the handle itself is given up, not merely silenced.
    Frame();
    EXPECT_FALSE(hCart->m_pSound->m_pHandle);
}

TEST_F(EngineObjectPassTest, TheAmbientSoundFadesOutBeforeTheNextFadesIn) {
    g_EngineObject.SetAmbientSound("sounds\\hum.wav", 1.0f);
    Frame();
    EXPECT_STREQ(g_EngineObject.m_szAmbientPlaying, "sounds\\hum.wav");
    std::vector<float> volumes;
    // The volume moves by 0.5 per second, so by 0.25 in each of these frames, and stops at the
    // requested 1.
    for (int i = 0; i < 5; i++) {
        Frame(0.5);
        volumes.push_back(g_EngineObject.m_fAmbientVolume);
    }
    EXPECT_THAT(volumes, testing::ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f));

    g_EngineObject.SetAmbientSound("sounds\\wind.wav", 0.5f);
    volumes.clear();
    // The request is emptied when the new wave takes over. Four frames bring the old one from 1
    // down to 0 and the fifth makes the change at volume 0, so five volumes are recorded.
    for (int i = 0; i < 5 && g_EngineObject.m_szAmbientRequest[0]; i++) {
        Frame(0.5);
        volumes.push_back(g_EngineObject.m_fAmbientVolume);
    }
    EXPECT_THAT(volumes, testing::ElementsAre(0.75f, 0.5f, 0.25f, 0.0f, 0.0f));
    EXPECT_STREQ(g_EngineObject.m_szAmbientPlaying, "sounds\\wind.wav");
    Frames(3, 0.5);
    EXPECT_FLOAT_EQ(g_EngineObject.m_fAmbientVolume, 0.5f);

    // A wave that does not exist is dropped, and silence follows.
    g_EngineObject.SetAmbientSound("sounds\\none.wav", 1.0f);
    // Two frames fade 0.5 down to 0; the other two leave time to drop the missing wave and stay
    // silent.
    Frames(4, 0.5);
    EXPECT_STREQ(g_EngineObject.m_szAmbientPlaying, "");
    EXPECT_STREQ(g_EngineObject.m_szAmbientRequest, "");
    EXPECT_FLOAT_EQ(g_EngineObject.m_fAmbientVolume, 0.0f);
}

TEST_F(EngineObjectPassTest, BadObjectsAreSkippedWithOneLine) {
    // A position that is not a number and an infinite range lead to the same message, and such an
    // object is skipped before its frame is counted.
    const HOBJECT hLost = Add(OT_MESH, "lost", DV(std::nanf(""), 0.0f, 0.0f));
    const HOBJECT hHuge = Add(OT_MESH, "huge");
    hHuge->m_fRange = std::numeric_limits<float>::infinity();
    const HOBJECT hTied = Add(OT_MESH, "tied", DV(1.0f, 2.0f, 3.0f));
    g_Engine.Tie(hTied, true, "nobody", "top");
    hTied->m_bInView = true;

    Frames(10);
    EXPECT_EQ(CountLines("lost - pozycja"), 1u);
    EXPECT_EQ(CountLines("huge - pozycja"), 1u);
    EXPECT_EQ(hLost->m_pParams->m_dwFrames, 0u);
    EXPECT_EQ(CountLines("tied - niby przywiazany, ale nie ma obiektu do przywiazania!"), 1u);
    EXPECT_EQ(hTied->m_vPosition, DV(1.0f, 2.0f, 3.0f));

    // The target may come later; the tie then finds it, but it has no such socket.
    Add(OT_MESH, "nobody");
    // Two frames with the socket missing still give one line, and the tie keeps the target it
    // found.
    Frames(2);
    EXPECT_TRUE(hTied->m_hTieTarget);
    EXPECT_EQ(CountLines("No socket to tie object: top"), 1u);
}

} // namespace
