// The pickups on a long straight road: laid in lanes from the seed, taken by the player's
// tractor and by opponents with what each kind gives, and growing back.
#include "game/ItemMgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/MainGame.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/Random.h"
#include "render/D3DMain.h"
#include "platform/window/Window.h"
#include "tests/game/support/RaceTrack.h"
#include "tests/support/Managers.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// Pickups are followed from their laying out along a path, through being taken, to growing back or
// vanishing. The layout tests copy the used slots of the manager's table and compare them across
// seeds and restarts. The other tests place single pickups by hand, on the tractor or beside cars
// written straight into the car table, and then read the timers, counters and flags that the
// pickup changed.
constexpr float OIL_SPIN = 4.0f * std::numbers::pi_v<float>;

// The defaulted comparison is exact, floats included, so two layouts are equal only if each kind
// and coordinate matches to the bit.
struct strLaid {
    int iKind;
    DV vPosition;
    bool operator==(const strLaid &) const = default;
};

// Entries keep the order of the table's slots, so comparing two results also compares the order in
// which the pickups were stored.
std::vector<strLaid> LaidItems() {
    std::vector<strLaid> laid;
    for (const strItem &item : g_ItemMgr.m_Items) {
        if (item.bUsed) {
            laid.push_back({item.iKind, item.vPosition});
        }
    }
    return laid;
}

// The generator is seeded right before the placing, with the table already empty. A random number
// drawn in between, or a pickup left over, would make equal seeds give different lists.
std::vector<strLaid> LayOutWithSeed(uint32_t uSeed) {
    g_ItemMgr.RemoveAll();
    plat::SeedRandom(uSeed);
    g_ItemMgr.PlaceItems();
    return LaidItems();
}

class ItemMgrTest : public RaceTrackTest {
protected:
    // A pickup of that kind in the middle of the player's tractor, far from every other one.
    strItem *PutOnTractor(int iKind) {
        // The emptied table hands out its first slot again, so a pointer from an earlier call then
        // refers to the new pickup. The result can be null.
        g_ItemMgr.RemoveAll();
        const EOrientation level;
        return g_ItemMgr.AddItem(iKind, &g_Player.m_vPosition, &level);
    }
};

TEST_F(ItemMgrTest, TheLayoutFollowsTheRoadInThreeLanesAndRepeatsWithTheSeed) {
    StartRow(ROW_LONG_RUN, "RandomSeed 4242\n", 101);
    const std::vector<strLaid> atStart = LaidItems();
    ASSERT_GT(atStart.size(), 5u) << "a station every 90 to 180 units of 1000";

    for (const strLaid &item : atStart) {
        EXPECT_NEAR(item.vPosition.y, 1.5f, 0.01f) << "1.5 above the road";
        // The road runs straight along z, so x is the offset from its middle. Taking the absolute
        // value folds the side lanes together: -7 and 7 both give 7.
        const float fLane = std::abs(item.vPosition.x);
        EXPECT_TRUE(std::abs(fLane) < 0.01f || std::abs(fLane - 7.0f) < 0.01f) << fLane;
        EXPECT_GT(item.vPosition.z, 90.0f) << "the first station is 90 to 180 ahead";
        // ITEM_RANDOM lies inside the range but is only a request for some kind, so no stored
        // pickup may still carry it.
        EXPECT_TRUE(item.iKind >= ITEM_BARREL && item.iKind <= ITEM_QUEST_MARK &&
                    item.iKind != ITEM_RANDOM);
    }
    EXPECT_EQ(LayOutWithSeed(7), LayOutWithSeed(7));
    EXPECT_NE(LayOutWithSeed(7), LayOutWithSeed(8));
}

// The demo's own first race, its track list's row 0: rows of pickups round its loop, each in a
// lane on the path or 7 units to a side of it (as near as the path's nearest point is found),
// 1.5 above the road.
TEST_F(ItemMgrTest, TheDemoLoopsLayRowsOfPickupsAlongTheirPaths) {
    struct strCase {
        int iRow;
        const char *szStartPath;
    };
    const strCase cases[] = {
        {0, "race_loop_a"}, // the laps against the opponents
        {8, "farm_loop"},   // the long field loop
    };
    // The demo's files have to be in place before the first row starts, since the start paths
    // checked below come from them.
    CopyDemoData();
    for (const strCase &c : cases) {
        SCOPED_TRACE(c.szStartPath);
        StartRow(c.iRow, "RandomSeed 4242\n", 101);
        ASSERT_STREQ(g_Player.m_szStartPath, c.szStartPath);
        const std::vector<strLaid> laid = LaidItems();
        EXPECT_GE(laid.size(), 3u);
        for (const strLaid &item : laid) {
            EXPECT_NEAR(item.vPosition.y, 1.5f, 0.01f);
            DV vNearest;
            double dAlong = 0.0;
            g_BezierMgr.FindNearestPoint(g_Player.m_szStartPath, &item.vPosition, &vNearest, &dAlong);
            // Height is left out because the pickup floats 1.5 above the path. With it, a pickup
            // in the middle lane would measure 1.5 and fail the limit of 1.
            const float fAside = plat::Length(DV(item.vPosition.x - vNearest.x, 0.0f,
                                                 item.vPosition.z - vNearest.z));
            // The nearest point is searched on samples of the curve, within a unit on the long loop.
            EXPECT_TRUE(fAside < 1.0f || std::abs(fAside - 7.0f) < 1.0f) << fAside;
            EXPECT_GT(dAlong, 80.0f) << "the first station is 90 to 180 ahead";
        }
        // Each case starts the game anew, so the running one is finished, its windows are shut and
        // the managers are reset first. The next StartRow relies on that clean slate.
        Finish();
        plat::ShutdownWindows();
        ResetManagers();
    }
}

TEST_F(ItemMgrTest, TheSeedInPxCfgLaysTheSameRaceTwice) {
    StartRow(ROW_LONG_RUN, "RandomSeed 4242\n", 101);
    const std::vector<strLaid> first = LaidItems();
    ASSERT_FALSE(first.empty());
    // A complete restart lies between the two layouts, so only the seed in the configuration can
    // make them agree, not state left over from the first race.
    Finish();
    plat::ShutdownWindows();
    ResetManagers();
    StartRow(ROW_LONG_RUN, "RandomSeed 4242\n", 101);
    EXPECT_EQ(LaidItems(), first);
}

TEST_F(ItemMgrTest, AMilkCanRunAlternatesMilkCansWithRowsOfPickups) {
    StartRow(ROW_LONG_MILK_CANS, "RandomSeed 99\n", 101);
    // The conditional in the loop yields one of these two variables itself, not a copy, so the
    // increment lands on the counter that was chosen.
    int iMilkCans = 0, iOthers = 0;
    for (const strLaid &item : LaidItems()) {
        (item.iKind == ITEM_MILK_CAN ? iMilkCans : iOthers)++;
        if (item.iKind == ITEM_MILK_CAN) {
            EXPECT_NEAR(item.vPosition.x, 0.0f, 0.01f) << "on the path, not in a lane";
        }
    }
    EXPECT_GE(iMilkCans, 5);
    EXPECT_GT(iOthers, 0);
}

TEST_F(ItemMgrTest, ThePlayerTakesAPickupAndGetsWhatItsKindGives) {
    StartRow(ROW_LONG_RUN, "", 216);
    ASSERT_TRUE(IsLive(g_Player.m_hVehicle));
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    // The float columns are what the player should hold after the pickup, in the order rocket,
    // beans, bottle and oil spin. The last three are the profile's counters. A barrel has no
    // counter here, so its row expects three zeros.
    struct {
        int iKind;
        float fRocket, fBeans, fBottle, fSpin;
        uint32_t dwBeans, dwBottles, dwOil;
    } const cases[] = {
        {ITEM_BARREL, 10.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
        {ITEM_BEAN, 0.0f, 5.0f, 0.0f, 0.0f, 1, 0, 0},
        {ITEM_BOTTLE, 0.0f, 0.0f, 10.0f, 0.0f, 0, 1, 0},
        {ITEM_OIL, 0.0f, 0.0f, 0.0f, OIL_SPIN, 0, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iKind);
        // Effects and counters are cleared before each case, because the expected values are
        // totals: the barrel's 10 seconds of rocket would otherwise still show in the bean's case.
        g_Player.m_fRocket = g_Player.m_fBeansTime = g_Player.m_fBottle = 0.0f;
        g_Player.m_fOilSpin = 0.0f;
        profile.m_dwBeans = profile.m_dwBottles = profile.m_dwOil = 0;
        strItem *pItem = PutOnTractor(c.iKind);
        ASSERT_NE(pItem, nullptr);
        ASSERT_TRUE(IsLive(pItem->hObject));
        // At 60 frames a second two frames take about 0.033 s, which the tolerance of 0.05 on the
        // timers allows for.
        RunGameFrames(2);
        EXPECT_TRUE(pItem->bTaken);
        EXPECT_NEAR(pItem->fTimer, 5.0f, 0.05f);
        EXPECT_NEAR(g_Player.m_fRocket, c.fRocket, 0.05f);
        EXPECT_NEAR(g_Player.m_fBeansTime, c.fBeans, 0.05f);
        EXPECT_NEAR(g_Player.m_fBottle, c.fBottle, 0.05f);
        // The spin left, which the player turns off frame by frame and may overshoot below 0.
        EXPECT_NEAR(std::max(g_Player.m_fOilSpin, 0.0f), c.fSpin, 0.1f);
        EXPECT_EQ(profile.m_dwBeans, c.dwBeans);
        EXPECT_EQ(profile.m_dwBottles, c.dwBottles);
        EXPECT_EQ(profile.m_dwOil, c.dwOil);
    }

    // A bottle ends the rocket, and a barrel the bottle.
    g_Player.m_fRocket = 3.0f;
    PutOnTractor(ITEM_BOTTLE);
    RunGameFrames(1);
    EXPECT_EQ(g_Player.m_fRocket, 0.0f);
    // The bottle's effect is still running from the pickup just taken, which is what gives the
    // barrel something to end. The two checks depend on this order.
    PutOnTractor(ITEM_BARREL);
    RunGameFrames(1);
    EXPECT_EQ(g_Player.m_fBottle, 0.0f);
}

TEST_F(ItemMgrTest, ATakenPickupHidesAndGrowsBackInItsLastSecond) {
    StartRow(ROW_LONG_RUN, "", 216);
    strItem *pItem = PutOnTractor(ITEM_BOTTLE);
    ASSERT_NE(pItem, nullptr);
    RunGameFrames(1);
    ASSERT_TRUE(pItem->bTaken);
    // The pickup keeps its object while taken. The handle saved here is the one that is hidden and
    // later shown again.
    const HOBJECT hObject = pItem->hObject;
    pItem->vPosition.z += 100.0f; // away from the tractor, so that it is not taken again
    // The timer starts at 5. After three of these seconds about 2 are left and the pickup is
    // hidden; after another one and a half about 0.5 is left and it is growing; one more ends the
    // wait. The products with 3 / 2 multiply first, so 60 frames give 90 and not 60.
    const int iSecond = static_cast<int>(1.0f / g_Engine.GetFrameTime());
    RunGameFrames(iSecond * 3);
    EXPECT_FALSE(hObject->m_dwFlags & FLAG_VISIBLE) << "hidden while more than 1 s is left";

    RunGameFrames(iSecond * 3 / 2);
    EXPECT_TRUE(hObject->m_dwFlags & FLAG_VISIBLE);
    DV vScale;
    g_Engine.GetObjectScale(hObject, &vScale);
    // The growing size lies between a tenth of the full scale of 1.2, which is 0.12, and the full
    // scale itself.
    EXPECT_GT(vScale.x, 0.1f * 1.2f);
    EXPECT_LT(vScale.x, 1.2f) << "growing back";
    RunGameFrames(iSecond);
    EXPECT_FALSE(pItem->bTaken);
    g_Engine.GetObjectScale(hObject, &vScale);
    EXPECT_NEAR(vScale.x, 1.2f, 0.01f);
}

TEST_F(ItemMgrTest, AMilkCanAddsTimeUpToTheDifficultysCapAndIsGoneForGood) {
    StartRow(ROW_LONG_MILK_CANS, "", 216);
    // A can adds 18 at difficulty 0 and 15 at difficulty 1. The third case shows the cap: 50 + 15
    // would be 65 but stops at 60.99. At difficulty 2 the cap is 30.99.
    struct {
        int iDifficulty;
        float fBefore, fAfter;
    } const cases[] = {{0, 30.0f, 48.0f}, {1, 30.0f, 45.0f}, {1, 50.0f, 60.99f}, {2, 25.0f, 30.99f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iDifficulty);
        g_ProfileMgr.GetCurrentProfile().m_iDifficulty = c.iDifficulty;
        strItem *pItem = PutOnTractor(ITEM_MILK_CAN);
        ASSERT_NE(pItem, nullptr);
        // The handle is copied first because taking a milk can frees its slot, unlike other
        // pickups, which only wait to grow back.
        const HOBJECT hObject = pItem->hObject;
        g_Player.m_fTimeLeft = c.fBefore;
        RunGameFrames(1);
        EXPECT_NEAR(g_Player.m_fTimeLeft, c.fAfter, 0.05f);
        EXPECT_FALSE(pItem->bUsed);
        EXPECT_FALSE(IsLive(hObject));
    }
}

TEST_F(ItemMgrTest, OpponentsWithinReachEachTakeThePickupOnceASecond) {
    StartRow(ROW_LONG_RUN, "", 216);
    const DV vAt(0.0f, 1.5f, 300.0f);
    const EOrientation level;
    // All four cars below share this one object, so its spinning flag tells whether anyone spun,
    // not which car did.
    const HOBJECT hVehicle = g_Engine.CreateObject(OT_MESH, "prefabs\\demo\\box.x", 0x81, 0,
                                                   &vAt, &level);
    // The columns are the effects expected on each opponent that takes the pickup. A barrel gives
    // it 8 seconds of rocket, where the player gets 10, and a bottle gives it nothing.
    struct {
        int iKind;
        float fFart, fRocket, fTarget;
        bool bSpinning;
    } const cases[] = {
        {ITEM_BEAN, 5.0f, 0.0f, 0.0f, false},
        {ITEM_BARREL, 0.0f, 8.0f, -0.1f, false},
        {ITEM_OIL, 0.0f, 0.0f, 0.0f, true},
        {ITEM_BOTTLE, 0.0f, 0.0f, 0.0f, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iKind);
        g_ItemMgr.RemoveAll();
        strItem *pItem = g_ItemMgr.AddItem(c.iKind, &vAt, &level);
        ASSERT_NE(pItem, nullptr);
        hVehicle->m_bSpinning = false;
        strRaceCar *pCars = g_RaceCarMgr.m_Cars;
        // Two opponents within 3 (the second just at it), one too soon after its last pickup,
        // and traffic, which never takes one.
        const DV vOffsets[] = {{0, 0, 0}, {3, 0, 0}, {0, 0, 1}, {0, 0, 0}};
        // The first car has waited exactly 1 second and must still qualify, so the limit is
        // inclusive. The third has waited only 0.5 and is refused although it stands within reach.
        const float fSince[] = {1.0f, 5.0f, 0.5f, 5.0f};
        for (int i = 0; i < 4; i++) {
            // Each case starts from blank cars. Timers left by the bean's case would otherwise
            // break the zeros expected in the barrel's.
            pCars[i] = strRaceCar{};
            pCars[i].m_bUsed = true;
            pCars[i].m_iKind = i == 3 ? RACE_CAR_TRAFFIC : RACE_CAR_OPPONENT;
            pCars[i].m_vPosition = vAt + vOffsets[i];
            pCars[i].m_fTimeSincePickup = fSince[i];
            pCars[i].m_hVehicle = hVehicle;
        }
        // OpponentPickup is called on its own here, outside a game frame, and no time may pass, so
        // the timers are compared with their full values.
        g_ItemMgr.m_fFrameTime = 0.0f;
        g_ItemMgr.OpponentPickup(pItem);
        EXPECT_TRUE(pItem->bTaken);
        EXPECT_FLOAT_EQ(pItem->fTimer, 3.0f);
        // Both qualifying cars get the effect from a single call: the pickup being taken by the
        // first must not stop the loop over the others.
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(pCars[i].m_fTimeSincePickup, 0.0f) << i;
            EXPECT_EQ(pCars[i].m_fFartTime, c.fFart) << i;
            EXPECT_EQ(pCars[i].m_fRocketTime, c.fRocket) << i;
            EXPECT_FLOAT_EQ(pCars[i].m_fTargetSpeedTimer, c.fTarget) << i;
        }
        // A refused car keeps its waiting time. If it were set to zero on refusal, a car staying
        // near pickups might never qualify.
        EXPECT_EQ(pCars[2].m_fTimeSincePickup, 0.5f);
        EXPECT_EQ(pCars[3].m_fTimeSincePickup, 5.0f);
        EXPECT_EQ(hVehicle->m_bSpinning, c.bSpinning);
    }
    // The cars were written straight into the manager's table, so they are released here, before
    // the fixture takes the game down.
    g_RaceCarMgr.Release();
}

TEST_F(ItemMgrTest, TheTableHoldsFiveHundredAndTwelvePickups) {
    StartRow(ROW_DEMO_LAPS, "", 101);
    g_ItemMgr.RemoveAll();
    const DV vFar(0.0f, -1000.0f, 0.0f);
    const EOrientation level;
    for (int i = 0; i < MAX_ITEMS; i++) {
        // The remainder passes kinds 0 to 6 in turn, and the last slot, 511, gets kind 0 again. A
        // null before the table is full would fail at once with its index.
        ASSERT_NE(g_ItemMgr.AddItem(i % 7, &vFar, &level), nullptr) << i;
    }
    EXPECT_EQ(g_ItemMgr.AddItem(ITEM_BEAN, &vFar, &level), nullptr);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("MAX_ITEMS exceeded!"));
    for (const strItem &item : g_ItemMgr.m_Items) {
        EXPECT_NE(item.iKind, ITEM_RANDOM) << "a random kind becomes one of the first four";
    }
    // Both indices lie just outside the valid range of 0 to MAX_ITEMS - 1 and must be ignored.
    g_ItemMgr.RemoveItem(MAX_ITEMS);
    g_ItemMgr.RemoveItem(-1);
    g_ItemMgr.RemoveAll();
    EXPECT_EQ(g_ItemMgr.AddItem(ITEM_BEAN, &vFar, &level)->iIndex, 0);
}

// The renderer draws a pickup in its kind's tint; a kind without one, and the world round it,
// keep their own colours.
TEST_F(ItemMgrTest, APickupIsDrawnInItsKindsTint) {
    StartRow(ROW_LONG_RUN, "", 216);
    g_ItemMgr.RemoveAll();
    const EOrientation level;
    for (const auto &[iKind, fSide] : {std::pair{ITEM_BOTTLE, -2.0f}, std::pair{ITEM_MILK_CAN, 2.0f}}) {
        // The pickups stand 8 units ahead and 2 to either side, so both are in front of the player
        // and apart from each other.
        const DV vAt = g_Player.m_vPosition + g_Player.m_vForward * 8.0f + g_Player.m_vRight * fSide;
        ASSERT_NE(g_ItemMgr.AddItem(iKind, &vAt, &level), nullptr);
    }
    RunGameFrames(60); // until the object pass has looked again at what is in view
    // The recorder is created after the settling frames, so the draws it holds come from the
    // single frame that follows.
    gfx::Recorder recorder(*g_pD3DInterface);
    recorder.KeepParameters(true);
    RunGameFrames(1);
    std::vector<std::vector<float>> tints;
    for (const gfx::Event &draw : recorder.GetEvents()) {
        const auto tint = draw.parameters.find("g_vTintColor");
        // Many draws share a tint, so each distinct value is kept once. The white entry stands for
        // the milk can and the world together, the reddish one for the bottle.
        if (draw.type == gfx::EventType::Draw && tint != draw.parameters.end() &&
            std::ranges::find(tints, tint->second) == tints.end()) {
            tints.push_back(tint->second);
        }
    }
    using testing::ElementsAre;
    EXPECT_THAT(tints, testing::UnorderedElementsAre(ElementsAre(1.0f, 0.2f, 0.2f, 1.0f),
                                                     ElementsAre(1.0f, 1.0f, 1.0f, 1.0f)));
}

} // namespace
