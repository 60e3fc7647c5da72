#include "game/ProfileMgr.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/ProfileFile.h"
#include "game/TrackList.h"
#include "platform/os/Clock.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "tests/game/support/ProfileBytes.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "tests/support/WriteFaults.h"
#include "world/Engine.h"

namespace {

using testing::HasSubstr;

class ProfileMgrTest : public SandboxTest {
protected:
    ProfileMgrTest() {
        WriteFile(TEXT_KEYS_FILE, ">S0 Tractor 0\n>S1 Tractor 1\n>S2 Tractor 2\n>S3 Tractor 3\n"
                                  ">S4 Tractor 4\n>Ac01 New:\n>Ac03 Rich\n>At03 Lots of money\n"
                                  ">Ac21 Beans\n>Ac22 eaten\n>At21 Full of beans\n"
                                  ">Ac17 Fast\n>At17 Quick lap\n>Ac10 Champion\n>At10 All\n");
        g_TextMgr.Init();
    }

    // A used profile in slot 0, chosen, as the menu leaves it.
    strProfile &ChooseNewProfile() {
        m_pMgr->Init();
        m_pMgr->SetDefaults(0);
        strProfile &profile = m_pMgr->GetProfile(0);
        profile.m_bUsed = true;
        std::strcpy(profile.m_szName, "ABC");
        m_pMgr->SaveProfile(0);
        m_pMgr->SelectProfile(0);
        return profile;
    }

    std::unique_ptr<CProfileMgr> m_pMgr = std::make_unique<CProfileMgr>();
};

TEST_F(ProfileMgrTest, ANewProfileIsWrittenByteForByteAsTheLayoutSays) {
    ChooseNewProfile();

    ProfileBytes expected = ProfileBytes::Defaults();
    expected.Byte(ProfileBytes::RECORD, 1);
    expected.Text(ProfileBytes::RECORD + 1, "ABC");
    const std::string sFile = ReadFile("save\\0.prf");
    ASSERT_EQ(sFile.size(), 12256u);
    EXPECT_EQ(sFile.substr(0, 8), std::string("\x21\0\0\0\x01"
                                              "ABC",
                                              8));
    EXPECT_EQ(FirstDifference(sFile, expected.m_sBytes), std::string::npos);
}

TEST_F(ProfileMgrTest, AProfileOfAnotherProgramIsReadAndWrittenBackUnchanged) {
    ProfileBytes file = ProfileBytes::Defaults();
    file.Byte(ProfileBytes::RECORD, 1);
    file.Text(ProfileBytes::RECORD + 1, "Zenek");
    file.Int(ProfileBytes::RECORD + 36 + 4 * 1, 2);             // second on row 1
    file.Float(ProfileBytes::RECORD + 548 + 4 * 1, 95.5f);      // in 95.5 s
    file.Int(ProfileBytes::RECORD + 1060, 5000);                // money
    file.Int(ProfileBytes::RECORD + 1064, 1);                   // difficulty
    file.Int(ProfileBytes::RECORD + 1068, 1);                   // one tractor,
    file.Byte(ProfileBytes::RECORD + 12092 + 2, 1);             // number 2
    file.Int(ProfileBytes::RECORD + 12100, 2);                  // and drives it
    file.Int(ProfileBytes::TRACTORS + 2 * 2204 + 2152, 3);      // in paint 3
    file.Float(ProfileBytes::TRACTORS + 2 * 2204 + 2200, 0.5f); // colour z
    file.Byte(ProfileBytes::RECORD + 12181, 7);                 // a reserved byte
    file.Int(ProfileBytes::RECORD + 12212, 42);                 // beans
    file.Byte(ProfileBytes::RECORD + 12248, 1);                 // the hens' achievement
    WriteFile("save\\3.prf", file.m_sBytes);

    m_pMgr->Init();
    m_pMgr->SelectProfile(3);
    ASSERT_TRUE(m_pMgr->IsProfileChosen());
    const strProfile &p = m_pMgr->GetCurrentProfile();
    EXPECT_STREQ(p.m_szName, "Zenek");
    EXPECT_EQ(p.m_iBestPlace[1], 2);
    EXPECT_EQ(p.m_fBestTime[1], 95.5f);
    EXPECT_EQ(p.m_iMoney, 5000);
    EXPECT_EQ(p.m_iOwnedCount, 1);
    EXPECT_EQ(m_pMgr->GetCurrentTractor(), &p.m_Tractors[2]);
    EXPECT_EQ(m_pMgr->GetCurrentTractor()->m_iPaint, 3);
    EXPECT_EQ(p.m_Tractors[2].m_vColor.z, 0.5f);
    EXPECT_EQ(p.m_dwBeans, 42u);
    EXPECT_TRUE(p.m_bAc31);

    ASSERT_TRUE(m_pMgr->SaveProfile(3));
    EXPECT_EQ(FirstDifference(ReadFile("save\\3.prf"), file.m_sBytes), std::string::npos);
}

TEST_F(ProfileMgrTest, AFileThatCannotBeReadStaysOnDiskAndItsSlotStartsEmpty) {
    ProfileBytes valid = ProfileBytes::Defaults();
    valid.Byte(ProfileBytes::RECORD, 1);
    ProfileBytes older = valid;
    older.Int(0, 32);
    const struct {
        const char *szName;
        std::string sBytes;
        const char *szFault;
    } cases[] = {
        {"short", valid.m_sBytes.substr(0, 12255), "not 12256 bytes"},
        {"long", valid.m_sBytes + '\0', "not 12256 bytes"},
        {"empty", "", "not 12256 bytes"},
        {"another version", older.m_sBytes, "another version"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        WriteFile("save\\5.prf", test.sBytes);
        m_pMgr = std::make_unique<CProfileMgr>();
        m_pMgr->Init();
        EXPECT_EQ(ReadFile("save\\5.prf"), test.sBytes);
        EXPECT_FALSE(m_pMgr->GetProfile(5).m_bUsed);
        EXPECT_EQ(m_pMgr->GetProfile(5).m_iMoney, 21000);
        EXPECT_THAT(ConsoleLog(), HasSubstr(test.szFault));
    }

    // A new profile in that slot sets the old file aside first.
    m_pMgr->GetProfile(5).m_bUsed = true;
    ASSERT_TRUE(m_pMgr->SaveProfile(5));
    EXPECT_EQ(ReadFile("save\\5.prf.bad"), older.m_sBytes);
    EXPECT_EQ(ReadFile("save\\5.prf").size(), 12256u);
}

TEST_F(ProfileMgrTest, AReadProfileIsMendedAndKeepsTheRest) {
    const size_t R = ProfileBytes::RECORD, T2 = ProfileBytes::TRACTORS + 2 * 2204;
    ProfileBytes file = ProfileBytes::Defaults();
    file.Byte(R, 1);
    file.Text(R + 1, std::string(35, 'N'));        // no terminator
    file.Int(R + 1060, 777);                       // money, to keep
    file.Int(R + 1064, 9);                         // difficulty
    file.Int(R + 12100, 5);                        // current tractor
    file.Int(R + 12168, -4);                       // hat
    file.Int(R + 12172, 8);                        // body
    file.Int(T2, 17);                              // model index
    file.Text(T2 + 68, std::string(256, 'm'));     // model path without terminator
    file.Text(T2 + 1348, "..\\..\\outside.wav\0"); // a way out of the start directory
    file.Int(T2 + 2140, 3);                        // engine level
    file.Int(T2 + 2148, 99);                       // brake level
    WriteFile("save\\1.prf", file.m_sBytes);

    m_pMgr->Init();
    const strProfile &p = m_pMgr->GetProfile(1);
    EXPECT_EQ(std::string(p.m_szName), std::string(34, 'N'));
    EXPECT_EQ(p.m_iMoney, 777);
    EXPECT_EQ(p.m_iDifficulty, 2);
    EXPECT_EQ(p.m_iCurrentTractor, 4);
    EXPECT_EQ(p.m_iHat, 0);
    EXPECT_EQ(p.m_iBody, 7);
    const strTractor &t = p.m_Tractors[2];
    EXPECT_EQ(t.m_iModel, 4);
    EXPECT_EQ(std::string(t.m_szModel), std::string(255, 'm'));
    EXPECT_STREQ(t.m_szHorn, "sounds\\horn3.wav");
    EXPECT_EQ(t.m_dwEngineLevel, 2u);
    EXPECT_EQ(t.m_dwBrakeLevel, 1u);
    EXPECT_THAT(ConsoleLog(), HasSubstr("save\\1.prf: the name was not terminated"));
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("save\\1.prf: the tractor's horn left the start directory"));
}

TEST_F(ProfileMgrTest, ASaveThatFailsAtAnyByteLeavesTheOldFileWhole) {
    strProfile &profile = ChooseNewProfile();
    const std::string sOld = ReadFile("save\\0.prf");
    profile.m_iMoney = 123;
    for (size_t uByte = 0; uByte < sOld.size(); ++uByte) {
        const WriteFaults faults(uByte);
        ASSERT_FALSE(m_pMgr->SaveProfile(0)) << "failing at byte " << uByte;
        ASSERT_TRUE(faults.m_bFaulted);
        ASSERT_EQ(ReadFile("save\\0.prf"), sOld) << "failing at byte " << uByte;
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Can't write file save\\0.prf"));
    EXPECT_EQ(m_pMgr->GetCurrentProfile().m_iMoney, 123);

    // The memory is newer than the file, so a reload keeps it.
    m_pMgr->ReloadCurrent();
    EXPECT_EQ(m_pMgr->GetCurrentProfile().m_iMoney, 123);
    ASSERT_TRUE(m_pMgr->SaveProfile(0));
    m_pMgr->ReloadCurrent();
    EXPECT_EQ(m_pMgr->GetCurrentProfile().m_iMoney, 123);
}

TEST_F(ProfileMgrTest, EmptySlotsHaveNoFileAndIndexesOutsideTheSlotsDoNothing) {
    WriteFile("save\\2.prf", ProfileBytes::Defaults().m_sBytes); // the right form, but unused
    strProfile &profile = ChooseNewProfile();
    EXPECT_EQ(ReadFile("save\\2.prf"), "");
    EXPECT_FALSE(m_pMgr->SaveProfile(-1));
    EXPECT_FALSE(m_pMgr->SaveProfile(MAX_PROFILES));
    EXPECT_FALSE(m_pMgr->LoadProfile(MAX_PROFILES));

    m_pMgr->SelectProfile(2);
    EXPECT_FALSE(m_pMgr->IsProfileChosen());
    EXPECT_EQ(m_pMgr->GetCurrentIndex(), NO_PROFILE);
    EXPECT_EQ(m_pMgr->GetCurrentTractor(), nullptr);

    m_pMgr->SelectProfile(0);
    EXPECT_EQ(&m_pMgr->GetCurrentProfile(), &profile);
    m_pMgr->ResetProfile(0);
    EXPECT_EQ(ReadFile("save\\0.prf"), "");
}

TEST_F(ProfileMgrTest, GimmeAddsToTheCurrentProfileUpToTheLargestSum) {
    g_Console.ExecCommand("gimme 500");
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney, 21500);

    g_Console.ExecCommand("gimme 99999999999");
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney, INT_MAX);
    ResetManagers();
}

class AchievementTest : public ProfileMgrTest {
protected:
    AchievementTest() {
        ResetManagers(); // the engine's frame clock starts anew
        g_Font.m_pDrawnTexts = &m_Drawn;
        m_Clock.Advance(1.0);
        g_Engine.UpdateFrameTime();
    }
    ~AchievementTest() override { g_Font.m_pDrawnTexts = nullptr; }

    // One frame of play: the check, then the drawing.
    void Frame(double dSeconds) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        m_pMgr->CheckAchievements();
        m_Drawn.clear();
        m_pMgr->DrawPopup();
    }

    plat::FakeClock m_Clock;
    std::vector<std::string> m_Drawn;
};

TEST_F(AchievementTest, FrameCountersAwardOnceEachAndTheLastAwardIsShown) {
    struct strCase {
        const char *szName;
        void (*pfnSet)(strProfile *pProfile);
        bool bRich, bBeans;
        const char *szTitle;
    };
    const strCase cases[] = {
        {"99999 is not enough", [](strProfile *p) { p->m_iMoney = 99999; }, false, false, ""},
        {"100000 is", [](strProfile *p) { p->m_iMoney = 100000; }, true, false, "Rich $100, 000."},
        {"99 beans are not enough", [](strProfile *p) { p->m_dwBeans = 99; }, false, false, ""},
        {"the 100th bean is", [](strProfile *p) { p->m_dwBeans = 100; }, false, true,
         "Beans 100 eaten"},
        {"both in one frame", [](strProfile *p) { p->m_iMoney = 200000, p->m_dwBeans = 500; }, true,
         true, "Beans 100 eaten"},
    };
    for (const strCase &test : cases) {
        SCOPED_TRACE(test.szName);
        m_pMgr = std::make_unique<CProfileMgr>();
        test.pfnSet(&ChooseNewProfile());
        Frame(0.1);
        const strProfile &p = m_pMgr->GetCurrentProfile();
        EXPECT_EQ(p.m_bAc03, test.bRich);
        EXPECT_EQ(p.m_bAc21, test.bBeans);
        EXPECT_STREQ(m_pMgr->GetPopupTitle(), test.szTitle);
        // Each award is saved at once.
        const std::string sFile = ReadFile("save\\0.prf");
        ASSERT_EQ(sFile.size(), 12256u);
        EXPECT_EQ(sFile[4 + 12216], test.bBeans ? 1 : 0);
        EXPECT_EQ(sFile[4 + 12182], test.bRich ? 1 : 0);
    }

    // An achievement already awarded is not shown again.
    m_pMgr->ClearPopup();
    Frame(0.1);
    EXPECT_STREQ(m_pMgr->GetPopupTitle(), "");
}

TEST_F(AchievementTest, ThePopupLastsTenSecondsOfShortFrames) {
    ChooseNewProfile().m_iMoney = 100000;
    Frame(0.25);
    EXPECT_THAT(m_Drawn, testing::ElementsAre("New: Lots of money", "Rich $100, 000."));
    Frame(0.5); // a long frame does not count
    for (int i = 0; i < 38; ++i) {
        Frame(0.25);
    }
    EXPECT_EQ(m_Drawn.size(), 2u); // 9.75 s of short frames
    Frame(0.25);
    EXPECT_TRUE(m_Drawn.empty());
    EXPECT_NEAR(m_pMgr->GetCurrentProfile().m_fPlayingTime, 10.5f, 1e-4f);
}

TEST_F(AchievementTest, NothingHappensBeforeAProfileIsChosen) {
    m_pMgr->Init();
    strProfile &slot0 = m_pMgr->GetCurrentProfile();
    slot0.m_bUsed = true;
    slot0.m_iMoney = 500000;
    Frame(0.1);
    m_pMgr->CheckRaceAchievements(1, 10.0f);
    EXPECT_FALSE(slot0.m_bAc03 || slot0.m_bAc17);
    EXPECT_EQ(slot0.m_fPlayingTime, 0.0f);
    EXPECT_EQ(ReadFile("save\\0.prf"), "");
}

TEST_F(AchievementTest, ARaceEndAwardsTheFastRaceAndTheChampion) {
    CTrackList &tracks = g_TrackList;
    tracks.m_dwTrasy = 2;
    tracks.m_Tracks[1].bArena = true;
    struct strCase {
        const char *szName;
        int iTrack;
        float fTime;
        int iPlacedRows;
        bool bFast, bChampion;
    };
    const strCase cases[] = {
        {"160 s is not fast", 0, 160.0f, 0, false, false},
        {"under 160 s is", 0, 159.99f, 0, true, false},
        {"not on an arena", 1, 100.0f, 0, false, false},
        {"39 rows placed", 1, 500.0f, 39, false, false},
        {"40 rows placed", 1, 500.0f, 40, false, true},
        {"both", 0, 100.0f, 40, true, true},
    };
    for (const strCase &test : cases) {
        SCOPED_TRACE(test.szName);
        m_pMgr = std::make_unique<CProfileMgr>();
        strProfile &p = ChooseNewProfile();
        std::fill(p.m_iBestPlace, p.m_iBestPlace + test.iPlacedRows, 3);
        tracks.m_iCurrent = test.iTrack;
        m_pMgr->CheckRaceAchievements(1, test.fTime);
        EXPECT_EQ(p.m_bAc17, test.bFast);
        EXPECT_EQ(p.m_bAc10, test.bChampion);
        EXPECT_STREQ(m_pMgr->GetPopupTitle(), test.bChampion ? "Champion"
                                              : test.bFast   ? "Fast 2:40.00"
                                                             : "");
    }
}

} // namespace
