// The garage's screens driven item by item as the menu activates them, with the profile read
// back from its file after every change.
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "game/Menu.h"
#include "game/ProfileMgr.h"
#include "platform/os/File.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "tests/support/EngineData.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Object.h"

namespace {

using testing::HasSubstr;

// Screen numbers as ShowScreen takes them and m_iScreen gives them back. The items passed to Click
// are numbered per screen: 2 buys in BUY, sells in SELL and asks for the second level in ENGINE.
constexpr int GARAGE = 40, CHANGE = 41, BUY = 42, SELL = 43, LOOKS = 44, TUNING = 52;
constexpr int ENGINE = 520, BRAKES = 521, PAINT = 524;

// In the order of the tractor numbers, like PAINTS below: index 1 is the same tractor in both, in
// the profile and in the menu's previews.
const char *const PREVIEWS[] = {
    "prefabs\\traktory\\artus_nocenter.X", "prefabs\\traktory\\lens_nocenter.X",
    "prefabs\\traktory\\metz_nocenter.X", "prefabs\\traktory\\jim_nocenter.X",
    "prefabs\\traktory\\fort_nocenter.X"};
// iPaints counts the numbered pictures beside the base one: three paints for lanz are lanz0.tga to
// lanz2.tga, and lanz.tga is the texture they stand in for.
const struct {
    const char *szBase;
    int iPaints;
} PAINTS[] = {{"ursus", 7}, {"lanz", 3}, {"mtz", 7}, {"john", 7}, {"ford", 13}};

// Gives each test the texts, preview meshes and paint pictures the garage needs, and a default
// profile in slot 0 that is saved and selected but owns no tractor. Tests change the live profile
// through Profile(), act through Show() and Click(), and use Saved() to see what reached the disk.
class MenuGarageTest : public RunningEngineTest {
protected:
    MenuGarageTest() {
        WriteFile(TEXT_KEYS_FILE, ">S0 Artus\n>S1 Lens\n>S2 Metz\n>S3 Jim\n>S4 Fort\n");
        g_TextMgr.Init();
        for (const char *szPreview : PREVIEWS) {
            WriteTestMesh(szPreview);
        }
        for (const auto &paint : PAINTS) {
            WritePicture(std::string(paint.szBase) + ".tga");
            for (int i = 0; i < paint.iPaints; ++i) {
                WritePicture(paint.szBase + std::to_string(i) + ".tga");
            }
        }
        g_ProfileMgr.Init();
        g_ProfileMgr.SetDefaults(0);
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        profile.m_bUsed = true;
        profile.m_bLooksChosen = true;
        profile.m_iDifficulty = 0;
        g_ProfileMgr.SaveProfile(0);
        g_ProfileMgr.SelectProfile(0);
    }

    // Four grey pixels a side are enough, since the tests compare texture ids and never the look
    // of a paint.
    static void WritePicture(const std::string &sName) {
        WriteFile(sName.c_str(), EncodeTga(SolidPicture(4, 4, 0xff808080)));
    }

    // A reference to the live profile: writing through it changes what the menu sees at once, but
    // not the file.
    static strProfile &Profile() { return g_ProfileMgr.GetCurrentProfile(); }

    // Only adds tractors and never takes one away, so a second call in the same test extends the
    // first. The pointer to the current tractor and the owned count are derived from the fields
    // set here and must be refreshed after them. Nothing is saved.
    static void Own(std::initializer_list<int> tractors, int iCurrent) {
        for (const int i : tractors) {
            Profile().m_bOwned[i] = true;
        }
        Profile().m_iCurrentTractor = iCurrent;
        g_ProfileMgr.SetCurrentTractor();
        g_ProfileMgr.RecountOwned();
    }

    // What the file on disk holds now, read by a manager of its own.
    static strProfile Saved() {
        // With g_ProfileMgr itself, a change that was never saved could pass for a saved one. The
        // profile is returned by value because the reader is gone when the function returns.
        const auto pReader = std::make_unique<CProfileMgr>();
        EXPECT_TRUE(pReader->LoadProfile(0));
        return pReader->GetProfile(0);
    }

    static void Show(int iScreen) { g_Menu.ShowScreen(iScreen); }
    // True means that the item was handled, not that it was granted: a refused purchase returns
    // true as well, so tests must check the profile or the screen.
    static void Click(int iItem) { EXPECT_TRUE(g_Menu.ActivateGarageItem(iItem)); }
};

TEST_F(MenuGarageTest, BuyingTakesThePriceOnlyWhenItIsThereAndTheTractorIsNotLocked) {
    // Both open tractors cost 20000, so the cases lie above, at and one below the price: 21000
    // leaves 1000, 20000 leaves 0 and 19999 is refused. The locked one is tried with far more
    // money than it could need, so that only the lock can refuse it.
    const struct {
        const char *szCase;
        int iTractor;
        int iMoney;
        bool bBought;
    } cases[] = {
        {"the starting money", 0, 21000, true},
        {"exactly the price", 1, 20000, true},
        {"a dollar short", 0, 19999, false},
        {"locked, however rich", 2, 1000000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szCase);
        // Starts each case without the tractor bought in the one before. The defaults also reset
        // m_bUsed, which is why it is set again.
        g_ProfileMgr.SetDefaults(0);
        Profile().m_bUsed = true;
        Profile().m_iMoney = c.iMoney;
        g_ProfileMgr.SaveProfile(0);
        g_ProfileMgr.SelectProfile(0);

        // Set before the screen is shown, so the shop opens on this tractor without stepping to
        // it.
        g_Menu.m_iShopTractor = c.iTractor;
        Show(BUY);
        Click(2);
        const strProfile saved = Saved();
        const int iPrice = Profile().m_Tractors[c.iTractor].m_iPrice;
        EXPECT_EQ(saved.m_iMoney, c.bBought ? c.iMoney - iPrice : c.iMoney);
        EXPECT_EQ(saved.m_bOwned[c.iTractor], c.bBought);
        EXPECT_EQ(saved.m_bBoughtOnce[c.iTractor], c.bBought);
        EXPECT_EQ(saved.m_iCurrentTractor, c.bBought ? c.iTractor : NO_TRACTOR);
        EXPECT_GE(Profile().m_iMoney, 0);
        // A first tractor leads on to the farmer's looks; a refusal stays in the shop.
        EXPECT_EQ(g_Menu.m_iScreen, c.bBought ? LOOKS : BUY);
        EXPECT_EQ(g_Menu.m_iShownTractor, c.iTractor);
        if (c.bBought) {
            EXPECT_EQ(g_ProfileMgr.GetCurrentTractor(), &Profile().m_Tractors[c.iTractor]);
            // The choice is cleared after a purchase, as the shop must not go on offering a
            // tractor that is now owned.
            EXPECT_EQ(g_Menu.m_iShopTractor, -1);
        }
    }
}

TEST_F(MenuGarageTest, TheShopSkipsOwnedTractorsAndIsClosedWithAllFive) {
    Own({0, 1}, 0);
    Show(GARAGE);
    Click(3);
    EXPECT_EQ(g_Menu.m_iScreen, BUY);
    EXPECT_EQ(g_Menu.m_iShopTractor, 2) << "the first one not owned";
    Click(4);
    EXPECT_EQ(g_Menu.m_iShopTractor, 3);
    // The first click goes back from 3 to 2, the second from 2 past 1 and 0 round to 4.
    Click(3);
    Click(3);
    EXPECT_EQ(g_Menu.m_iShopTractor, 4) << "round past the owned 1 and 0";

    Own({0, 1, 2, 3, 4}, 0);
    Show(GARAGE);
    Click(3);
    EXPECT_EQ(g_Menu.m_iScreen, GARAGE);
}

TEST_F(MenuGarageTest, ChangingSteppsRoundTheOwnedTractorsAndSavesOnOK) {
    Own({0, 2}, 0);
    Show(CHANGE);
    // Item 4 steps forward and item 3 back. With 0 and 2 owned, forward goes 0, 2 and then past 3
    // and 4 round to 0; back from 0 goes round the other way to 2.
    for (const auto &[iItem, iExpected] : {std::pair{4, 2}, {4, 0}, {3, 2}}) {
        Click(iItem);
        EXPECT_EQ(g_Menu.m_iScreen, CHANGE);
        EXPECT_EQ(Profile().m_iCurrentTractor, iExpected);
        EXPECT_EQ(g_Menu.m_iShownTractor, iExpected);
        EXPECT_EQ(g_ProfileMgr.GetCurrentTractor(), &Profile().m_Tractors[iExpected]);
    }
    Click(2);
    EXPECT_EQ(g_Menu.m_iScreen, GARAGE);
    EXPECT_EQ(Saved().m_iCurrentTractor, 2);
}

TEST_F(MenuGarageTest, SellingPaysHalfThePriceAndNeverTheLastTractor) {
    // An uneven sum, so that the checks below can tell money added to it from money that replaced
    // it.
    Profile().m_iMoney = 1001;
    Own({0, 1, 3}, 1);
    Show(SELL);
    Click(2);
    strProfile saved = Saved();
    EXPECT_EQ(saved.m_iMoney, 1001 + 10000);
    EXPECT_FALSE(saved.m_bOwned[1]);
    EXPECT_EQ(saved.m_iCurrentTractor, 3) << "on to the next one owned";
    EXPECT_EQ(g_Menu.m_iShownTractor, 3);
    EXPECT_EQ(g_Menu.m_iScreen, GARAGE);

    Show(SELL);
    Click(2);
    saved = Saved();
    // Half of 30000 for tractor 3, on top of half of 20000 for tractor 1.
    EXPECT_EQ(saved.m_iMoney, 1001 + 10000 + 15000);
    EXPECT_EQ(saved.m_iCurrentTractor, 0) << "round to the first";
    EXPECT_EQ(Profile().m_iOwnedCount, 1);

    Show(SELL);
    Click(2);
    // Neither item does anything with one tractor left: the money, the owned flag and the screen
    // all stay.
    Click(4);
    EXPECT_TRUE(Saved().m_bOwned[0]) << "the last tractor stays";
    EXPECT_EQ(Profile().m_iMoney, 26001);
    EXPECT_EQ(g_Menu.m_iScreen, SELL);
}

TEST_F(MenuGarageTest, TheGarageLeadsNowhereWithoutATractor) {
    // Item 3 is left out because it leads to the shop, which is where a first tractor comes from.
    for (const int iItem : {1, 2, 4}) {
        Show(GARAGE);
        Click(iItem);
        EXPECT_EQ(g_Menu.m_iScreen, GARAGE) << iItem;
    }
    Own({0}, 0);
    const std::pair<int, int> leads[] = {{1, CHANGE}, {2, TUNING}, {4, SELL}};
    for (const auto &[iItem, iScreen] : leads) {
        Show(GARAGE);
        Click(iItem);
        EXPECT_EQ(g_Menu.m_iScreen, iScreen) << iItem;
    }
}

TEST_F(MenuGarageTest, UpgradesAreBoughtInTurnAndOnlyWithTheMoney) {
    Own({1}, 1);
    Profile().m_iMoney = 4499; // level 1 (1500), brakes (1000), then 1999 for level 2 (2000)
    Show(ENGINE);
    // The money would cover level 2 here, so the refusal can only come from the order of the
    // levels.
    Click(2);
    EXPECT_EQ(Profile().m_Tractors[1].m_dwEngineLevel, 0u) << "level 2 waits for level 1";
    EXPECT_EQ(g_Menu.m_iScreen, ENGINE);

    Click(1);
    EXPECT_EQ(g_Menu.m_iScreen, TUNING);
    strProfile saved = Saved();
    EXPECT_EQ(saved.m_Tractors[1].m_dwEngineLevel, 1u);
    EXPECT_EQ(saved.m_iMoney, 2999);

    Show(BRAKES);
    Click(1);
    saved = Saved();
    EXPECT_EQ(saved.m_Tractors[1].m_dwBrakeLevel, 1u);
    EXPECT_EQ(saved.m_iMoney, 1999);
    Show(BRAKES);
    Click(1);
    EXPECT_EQ(Saved().m_iMoney, 1999) << "the brakes are bought once";

    Show(ENGINE);
    Click(2);
    EXPECT_EQ(Profile().m_Tractors[1].m_dwEngineLevel, 1u) << "a dollar short";
    // Exactly the price is enough and leaves 0.
    Profile().m_iMoney = 2000;
    Click(2);
    saved = Saved();
    EXPECT_EQ(saved.m_Tractors[1].m_dwEngineLevel, 2u);
    EXPECT_EQ(saved.m_iMoney, 0);
    Show(ENGINE);
    // Asking for the lower level again must not take the tractor back from 2 to 1.
    Click(1);
    Click(2);
    EXPECT_EQ(Saved().m_Tractors[1].m_dwEngineLevel, 2u);
    EXPECT_EQ(Profile().m_iMoney, 0);
}

TEST_F(MenuGarageTest, PaintCyclesThroughTheModelsPaintsOnThePreview) {
    g_Menu.CreatePreviewTractors();
    for (const int iTractor : {0, 1, 4}) {
        SCOPED_TRACE(PAINTS[iTractor].szBase);
        Own({iTractor}, iTractor);
        // The garage screen comes first because it makes the profile's tractor the shown one, and
        // the paint screen works on that one.
        Show(GARAGE);
        Show(PAINT);
        EXPECT_TRUE(g_Menu.m_bWaitForRelease);
        const HOBJECT hPreview = g_Menu.m_hPreviewTractors[iTractor];
        ASSERT_TRUE(IsLive(hPreview));
        const int iPaints = PAINTS[iTractor].iPaints;
        // One full round: from paint 0, three paints give 1, 2 and back to 0.
        for (int i = 1; i <= iPaints; ++i) {
            Click(1);
            const int iExpected = i % iPaints;
            const std::string sPaint = PAINTS[iTractor].szBase + std::to_string(iExpected);
            EXPECT_EQ(Profile().m_Tractors[iTractor].m_iPaint, iExpected);
            // The mesh keeps its own texture. Swap 0 goes from the base picture to the paint's, so
            // m_From must stay the same while m_To follows each click.
            EXPECT_EQ(hPreview->m_TextureSwaps[0].m_To,
                      g_Renderer.GetTextureID((sPaint + ".tga").c_str()));
            EXPECT_EQ(
                hPreview->m_TextureSwaps[0].m_From,
                g_Renderer.GetTextureID((PAINTS[iTractor].szBase + std::string(".tga")).c_str()));
        }
        // The round ended on paint 0, so one more click gives 1, a value that differs from the
        // default when it is read back from the file.
        Click(1);
        Click(2);
        EXPECT_EQ(g_Menu.m_iScreen, TUNING);
        EXPECT_EQ(Saved().m_Tractors[iTractor].m_iPaint, 1);
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Ustawiam skin ford12.tga dla tekstury bazowej ford.tga"));
    g_Menu.DeletePreviewTractors();
}

// SetSkin returns the paint it has set and 0 when it refuses: no object, a mesh that is none of
// the tractors, or a number outside the model's paints.
TEST_F(MenuGarageTest, SetSkinRefusesWhatItDoesNotKnow) {
    g_Menu.CreatePreviewTractors();
    EXPECT_EQ(g_Menu.SetSkin(nullptr, 3), 0);
    const HOBJECT hBox = Add(OT_MESH, "box");
    EXPECT_EQ(g_Menu.SetSkin(hBox, 3), 0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("SetSkin() nie zidentyfikowala samochodu prefabs\\box.x"));
    // This tractor has three paints, so 2 is the last valid number and 3 the first one past the
    // end.
    const HOBJECT hLens = g_Menu.m_hPreviewTractors[1];
    EXPECT_EQ(g_Menu.SetSkin(hLens, 3), 0) << "past the last paint";
    EXPECT_EQ(g_Menu.SetSkin(hLens, -1), 0);
    EXPECT_EQ(g_Menu.SetSkin(hLens, 2), 2);
    EXPECT_TRUE(hLens->m_bHasSubstitution);

    // A paint whose picture is missing is kept, and the program goes on.
    plat::RemoveFile("lanz1.tga");
    EXPECT_EQ(g_Menu.SetSkin(hLens, 1), 1);
    EXPECT_FALSE(g_Engine.m_bQuit);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Nie ma tekstury lanz1.tga"));
    g_Menu.DeletePreviewTractors();
    for (const HOBJECT hPreview : g_Menu.m_hPreviewTractors) {
        EXPECT_EQ(hPreview, nullptr);
    }
}

} // namespace
