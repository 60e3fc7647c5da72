/*
 * Drives a profile manager against real save files in a sandbox directory and compares three views
 * of the result: the bytes on disk, the fields in memory and the console log. Expected files are
 * built from numeric offsets rather than from the profile struct, so a field that moves is caught
 * both when reading and when writing. Tests work on the fixture's own manager and replace it to
 * start again from what is on disk; the console command test uses the global one instead. The
 * achievement tests add a hand-driven clock and a record of drawn texts, and step through frames
 * in a fixed order: time, check, drawing.
 */
#include "game/ProfileMgr.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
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
    // The texts must be on disk before g_TextMgr.Init() runs, because the popup tests compare
    // whole lines made from them. An Ac key gives the start of a title and the At key of the same
    // number the line announcing it: Ac03 and At03 end up as "Rich $100, 000." and "New: Lots of
    // money".
    ProfileMgrTest() {
        WriteFile(TEXT_KEYS_FILE, ">S0 Tractor 0\n>S1 Tractor 1\n>S2 Tractor 2\n>S3 Tractor 3\n"
                                  ">S4 Tractor 4\n>Ac01 New:\n>Ac03 Rich\n>At03 Lots of money\n"
                                  ">Ac21 Beans\n>Ac22 eaten\n>At21 Full of beans\n"
                                  ">Ac17 Fast\n>At17 Quick lap\n>Ac10 Champion\n>At10 All\n");
        g_TextMgr.Init();
    }

    // A used profile in slot 0, chosen, as the menu leaves it.
    strProfile &ChooseNewProfile() {
        // The order matters. SetDefaults comes after Init, so whatever an earlier case left in
        // save\0.prf is replaced by defaults. The slot is marked used before SelectProfile, since
        // choosing an unused slot leaves no profile chosen. The returned reference points into
        // m_pMgr and dies with it when a test replaces the manager.
        m_pMgr->Init();
        m_pMgr->SetDefaults(0);
        strProfile &profile = m_pMgr->GetProfile(0);
        profile.m_bUsed = true;
        std::strcpy(profile.m_szName, "ABC");
        m_pMgr->SaveProfile(0);
        m_pMgr->SelectProfile(0);
        return profile;
    }

    // Held by pointer so that a test can swap in a new manager in mid-test, which then knows only
    // what the save files tell it, as after a restart of the game.
    std::unique_ptr<CProfileMgr> m_pMgr = std::make_unique<CProfileMgr>();
};

TEST_F(ProfileMgrTest, ANewProfileIsWrittenByteForByteAsTheLayoutSays) {
    ChooseNewProfile();

    // Defaults() describes an unused profile, so only the used flag and the name have to be set to
    // match what ChooseNewProfile saved.
    ProfileBytes expected = ProfileBytes::Defaults();
    expected.Byte(ProfileBytes::RECORD, 1);
    expected.Text(ProfileBytes::RECORD + 1, "ABC");
    const std::string sFile = ReadFile("save\\0.prf");
    ASSERT_EQ(sFile.size(), 12256u);
    // The first four bytes are the version, 33, low byte first; the used flag and the name follow.
    // The literal is split because "\x01ABC" would be read as one long hex escape, and the length
    // 8 is given because the text holds zero bytes.
    EXPECT_EQ(sFile.substr(0, 8), std::string("\x21\0\0\0\x01"
                                              "ABC",
                                              8));
    // FirstDifference gives npos when the two are equal; otherwise the failure message shows the
    // offset of the first wrong byte.
    EXPECT_EQ(FirstDifference(sFile, expected.m_sBytes), std::string::npos);
}

TEST_F(ProfileMgrTest, AProfileOfAnotherProgramIsReadAndWrittenBackUnchanged) {
    ProfileBytes file = ProfileBytes::Defaults();
    file.Byte(ProfileBytes::RECORD, 1);
    file.Text(ProfileBytes::RECORD + 1, "Zenek");
    // Offsets count from the record, which begins at byte 4 of the file, after the version. The
    // places are 4-byte figures from offset 36, so row 1 is at 40; the times start at 548, which
    // leaves room for (548 - 36) / 4 = 128 rows.
    file.Int(ProfileBytes::RECORD + 36 + 4 * 1, 2);             // second on row 1
    file.Float(ProfileBytes::RECORD + 548 + 4 * 1, 95.5f);      // in 95.5 s
    file.Int(ProfileBytes::RECORD + 1060, 5000);                // money
    file.Int(ProfileBytes::RECORD + 1064, 1);                   // difficulty
    file.Int(ProfileBytes::RECORD + 1068, 1);                   // one tractor,
    file.Byte(ProfileBytes::RECORD + 12092 + 2, 1);             // number 2
    file.Int(ProfileBytes::RECORD + 12100, 2);                  // and drives it
    // One tractor takes 2204 bytes, so number 2 starts 4408 bytes into the table and its paint is
    // 2152 bytes further on.
    file.Int(ProfileBytes::TRACTORS + 2 * 2204 + 2152, 3);      // in paint 3
    file.Float(ProfileBytes::TRACTORS + 2 * 2204 + 2200, 0.5f); // colour z
    // No field is checked for this byte below; only the comparison after saving shows that
    // reserved bytes survive being read and written.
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
    // The current tractor is a pointer into the profile's own table, not a copy, so the addresses
    // must match.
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
    // Only the version differs from the valid file, 32 instead of 33, so the size check passes and
    // the version check has to refuse it.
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
        // Init must only read here: the refused file keeps its bytes while the slot in memory gets
        // the defaults, with 21000 in money.
        EXPECT_EQ(ReadFile("save\\5.prf"), test.sBytes);
        EXPECT_FALSE(m_pMgr->GetProfile(5).m_bUsed);
        EXPECT_EQ(m_pMgr->GetProfile(5).m_iMoney, 21000);
        EXPECT_THAT(ConsoleLog(), HasSubstr(test.szFault));
    }

    // A new profile in that slot sets the old file aside first.
    m_pMgr->GetProfile(5).m_bUsed = true;
    // The last case left the file of another version on disk, so those are the bytes expected in
    // the .bad file, next to a new file of full size.
    ASSERT_TRUE(m_pMgr->SaveProfile(5));
    EXPECT_EQ(ReadFile("save\\5.prf.bad"), older.m_sBytes);
    EXPECT_EQ(ReadFile("save\\5.prf").size(), 12256u);
}

// Every field of a file holding what the game never writes is a reason to refuse the whole file:
// a negative price pays the buyer, an index past the table drives a tractor that is not there, a
// NaN time can never be beaten.
TEST_F(ProfileMgrTest, AProfileHoldingWhatTheGameNeverWritesIsRefusedAndKeptAsItIs) {
    // The messages count bytes from the start of the file, the damage from the record or the
    // tractor, so the two differ by a fixed amount. R + 56 is byte 60, the best place of row (56 -
    // 36) / 4 = 5; T2 is 4 + 1072 + 2 * 2204 = byte 5484, so T2 + 2116 is byte 7600.
    constexpr size_t R = ProfileBytes::RECORD, T2 = ProfileBytes::TRACTORS + 2 * 2204;
    // A NaN fails every ordered comparison, so a check written only as "less than 0" would let it
    // through.
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    constexpr float INFINITE = std::numeric_limits<float>::infinity();
    struct strCase {
        const char *szLine; // after "save\5.prf cannot be read: "
        void (*pfnDamage)(ProfileBytes *pFile);
    };
    // clang-format off
    const strCase cases[] = {
        {"the used flag at byte 4 is 2, not 0 or 1", [](ProfileBytes *f) { f->Byte(R, 2); }},
        {"the name at byte 5 is longer than 31 characters",
         [](ProfileBytes *f) { f->Text(R + 1, std::string(32, 'N')); }},
        {"the best place at byte 60 is 4, not 0 to 3", [](ProfileBytes *f) { f->Int(R + 56, 4); }},
        {"the best time at byte 556 is nan, not a number of at least 0",
         [](ProfileBytes *f) { f->Float(R + 552, NOT_A_NUMBER); }},
        {"the best time at byte 552 is -1,", [](ProfileBytes *f) { f->Float(R + 548, -1.0f); }},
        {"the best time at byte 1060 is inf,", [](ProfileBytes *f) { f->Float(R + 1056, INFINITE); }},
        {"the money at byte 1064 is -5000, not 0 to 2147483647",
         [](ProfileBytes *f) { f->Int(R + 1060, -5000); }},
        {"the difficulty at byte 1068 is 3, not -1 to 2", [](ProfileBytes *f) { f->Int(R + 1064, 3); }},
        {"the owned count at byte 1072 is 6, not 0 to 5", [](ProfileBytes *f) { f->Int(R + 1068, 6); }},
        {"the tractor's model at byte 5484 is 5, not 0 to 4", [](ProfileBytes *f) { f->Int(T2, 5); }},
        {"the tractor's name at byte 5488 is longer than 63 characters",
         [](ProfileBytes *f) { f->Text(T2 + 4, std::string(64, 'n')); }},
        {"the tractor's model file at byte 5552 is longer than 255 characters",
         [](ProfileBytes *f) { f->Text(T2 + 68, std::string(256, 'm')); }},
        {"the tractor's HUD icon at byte 6768 is longer",
         [](ProfileBytes *f) { f->Text(T2 + 580 + 11 * 64, std::string(64, 'i')); }},
        {"the tractor's price at byte 7600 is -100000, not 0 to",
         [](ProfileBytes *f) { f->Int(T2 + 2116, -100000); }},
        {"the tractor's lock at byte 7604 is 255,", [](ProfileBytes *f) { f->Byte(T2 + 2120, 255); }},
        {"the tractor's first reserved figure at byte 7608 is nan",
         [](ProfileBytes *f) { f->Float(T2 + 2124, NOT_A_NUMBER); }},
        {"the tractor's drive factor at byte 7612 is 2, not a number from 0 to 1",
         [](ProfileBytes *f) { f->Float(T2 + 2128, 2.0f); }},
        {"the tractor's engine level at byte 7624 is 3, not 0 to 2",
         [](ProfileBytes *f) { f->Int(T2 + 2140, 3); }},
        {"the tractor's chassis level at byte 7628 is -2147483648, not 0 to 3",
         [](ProfileBytes *f) { f->Int(T2 + 2144, INT_MIN); }},
        {"the tractor's brake level at byte 7632 is 4294967295, not 0 to 1",
         [](ProfileBytes *f) { f->Int(T2 + 2148, -1); }},
        {"the tractor's paint at byte 7636 is 13, not 0 to 12",
         [](ProfileBytes *f) { f->Int(T2 + 2152, 13); }},
        {"the tractor's damage at byte 7668 is -0.5,",
         [](ProfileBytes *f) { f->Float(T2 + 2184, -0.5f); }},
        {"the tractor's boost torque at byte 7672 is inf,",
         [](ProfileBytes *f) { f->Float(T2 + 2188, INFINITE); }},
        {"the tractor's colour at byte 7684 is 1.5, not a number from 0 to 1",
         [](ProfileBytes *f) { f->Float(T2 + 2200, 1.5f); }},
        {"the owned flag at byte 12097 is 7,", [](ProfileBytes *f) { f->Byte(R + 12093, 7); }},
        {"the current tractor at byte 12104 is 9, not -1 to 4",
         [](ProfileBytes *f) { f->Int(R + 12100, 9); }},
        {"the current tractor 2 is not owned", [](ProfileBytes *f) { f->Int(R + 12100, 2); }},
        {"the upgrade price at byte 12164 is -1,", [](ProfileBytes *f) { f->Int(R + 12160, -1); }},
        {"the looks-chosen flag at byte 12168 is 9,", [](ProfileBytes *f) { f->Byte(R + 12164, 9); }},
        {"the hat at byte 12172 is 4, not 0 to 3", [](ProfileBytes *f) { f->Int(R + 12168, 4); }},
        {"the farmer's body at byte 12176 is 8, not 0 to 7", [](ProfileBytes *f) { f->Int(R + 12172, 8); }},
        {"the farmer's head at byte 12180 is -1, not 0 to 4", [](ProfileBytes *f) { f->Int(R + 12176, -1); }},
        {"the playing time at byte 12188 is nan,",
         [](ProfileBytes *f) { f->Float(R + 12184, NOT_A_NUMBER); }},
        {"the achievement flag at byte 12192 is 3,", [](ProfileBytes *f) { f->Byte(R + 12188, 3); }},
        {"the skidding time at byte 12196 is -inf,",
         [](ProfileBytes *f) { f->Float(R + 12192, -INFINITE); }},
        {"the bought-once flag at byte 12204 is 2,", [](ProfileBytes *f) { f->Byte(R + 12200, 2); }},
        {"the money from knocks at byte 12212 is -10,",
         [](ProfileBytes *f) { f->Float(R + 12208, -10.0f); }},
        {"the achievement flag at byte 12252 is 16,", [](ProfileBytes *f) { f->Byte(R + 12248, 16); }},
        {"the tractor's horn \"..\\..\\outside.wav\" leaves the start directory",
         [](ProfileBytes *f) { f->Text(T2 + 1348, std::string("..\\..\\outside.wav\0", 19)); }},
        // Whichever field the bytes first fail, it is named.
        {"the ",
         [](ProfileBytes *f) {
             // The fixed seed gives the same bytes on each run. Filling starts at the record,
             // leaving size and version right, so the refusal must come from the checks on the
             // fields.
             std::mt19937 random(33);
             for (size_t i = R; i < f->m_sBytes.size(); ++i) {
                 f->Byte(i, static_cast<uint8_t>(random()));
             }
         }},
    };
    // clang-format on
    for (const strCase &test : cases) {
        SCOPED_TRACE(test.szLine);
        ProfileBytes file = ProfileBytes::Defaults();
        // The file is a valid used profile until the case damages it, so the damage alone can be
        // the reason for the refusal.
        file.Byte(R, 1);
        file.Text(R + 1, "Zenek");
        test.pfnDamage(&file);
        WriteFile("save\\5.prf", file.m_sBytes);
        // The log keeps growing through the loop. Searching only what is added after this point
        // stops a message from an earlier case from satisfying this one.
        const size_t uLogBefore = ConsoleLog().size();

        m_pMgr = std::make_unique<CProfileMgr>();
        m_pMgr->Init();
        EXPECT_EQ(ReadFile("save\\5.prf"), file.m_sBytes);
        EXPECT_FALSE(m_pMgr->GetProfile(5).m_bUsed);
        EXPECT_EQ(m_pMgr->GetProfile(5).m_iMoney, 21000);
        EXPECT_THAT(ConsoleLog().substr(uLogBefore),
                    HasSubstr(std::string("save\\5.prf cannot be read: ") + test.szLine));
    }
}

TEST_F(ProfileMgrTest, ASaveThatFailsAtAnyByteLeavesTheOldFileWhole) {
    strProfile &profile = ChooseNewProfile();
    const std::string sOld = ReadFile("save\\0.prf");
    profile.m_iMoney = 123;
    // One save is tried for each of the 12256 byte positions. m_bFaulted proves that the fault was
    // really reached, and the ASSERTs stop at the first bad position instead of reporting
    // thousands.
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
    // The file still holds the old sum at this point, so 123 can only come from memory. After the
    // successful save below, file and memory agree and the reload has nothing to lose.
    EXPECT_EQ(m_pMgr->GetCurrentProfile().m_iMoney, 123);
    ASSERT_TRUE(m_pMgr->SaveProfile(0));
    m_pMgr->ReloadCurrent();
    EXPECT_EQ(m_pMgr->GetCurrentProfile().m_iMoney, 123);
}

TEST_F(ProfileMgrTest, EmptySlotsHaveNoFileAndIndexesOutsideTheSlotsDoNothing) {
    WriteFile("save\\2.prf", ProfileBytes::Defaults().m_sBytes); // the right form, but unused
    strProfile &profile = ChooseNewProfile();
    // ChooseNewProfile runs Init, which clears away the file of a slot whose used flag is 0 even
    // though its form is right.
    EXPECT_EQ(ReadFile("save\\2.prf"), "");
    EXPECT_FALSE(m_pMgr->SaveProfile(-1));
    EXPECT_FALSE(m_pMgr->SaveProfile(MAX_PROFILES));
    EXPECT_FALSE(m_pMgr->LoadProfile(MAX_PROFILES));

    // Slot 0 was chosen until now. Selecting the unused slot 2 does not keep that choice but drops
    // it, and without a chosen profile there is no current tractor.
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
    // The command works on the global g_ProfileMgr, where no profile has been chosen: 21000 by
    // default plus 500 gives 21500. The second sum does not fit in an int and must stop at INT_MAX
    // rather than wrap to a negative one.
    g_Console.ExecCommand("gimme 500");
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney, 21500);

    g_Console.ExecCommand("gimme 99999999999");
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney, INT_MAX);
    // The global manager outlives this test, so the money given here is cleared away by hand.
    ResetManagers();
}

class AchievementTest : public ProfileMgrTest {
protected:
    AchievementTest() {
        ResetManagers(); // the engine's frame clock starts anew
        g_Font.m_pDrawnTexts = &m_Drawn;
        // Gives the engine a first moment to measure from, so this second is not counted as play
        // and the next Frame(0.1) lasts exactly 0.1 s.
        m_Clock.Advance(1.0);
        g_Engine.UpdateFrameTime();
    }
    // g_Font outlives the fixture; left set, it would go on writing into a destroyed vector.
    ~AchievementTest() override { g_Font.m_pDrawnTexts = nullptr; }

    // One frame of play: the check, then the drawing.
    void Frame(double dSeconds) {
        m_Clock.Advance(dSeconds);
        // A failed ASSERT here leaves only Frame, not the test that called it.
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        m_pMgr->CheckAchievements();
        // Cleared before drawing, so m_Drawn holds the texts of this frame alone and is empty once
        // the popup has gone.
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
        // The profile is saved before pfnSet changes it in memory, so an award flag found in the
        // file below can only come from the save made by the award itself.
        test.pfnSet(&ChooseNewProfile());
        Frame(0.1);
        const strProfile &p = m_pMgr->GetCurrentProfile();
        EXPECT_EQ(p.m_bAc03, test.bRich);
        EXPECT_EQ(p.m_bAc21, test.bBeans);
        EXPECT_STREQ(m_pMgr->GetPopupTitle(), test.szTitle);
        // Each award is saved at once.
        const std::string sFile = ReadFile("save\\0.prf");
        ASSERT_EQ(sFile.size(), 12256u);
        // The 4 skips the version; 12216 and 12182 are the offsets of the two award flags in the
        // record.
        EXPECT_EQ(sFile[4 + 12216], test.bBeans ? 1 : 0);
        EXPECT_EQ(sFile[4 + 12182], test.bRich ? 1 : 0);
    }

    // An achievement already awarded is not shown again.
    m_pMgr->ClearPopup();
    // The manager of the last case still has 200000 in money and 500 beans, both over the limits,
    // so only the award flags keep the popup from coming back.
    Frame(0.1);
    EXPECT_STREQ(m_pMgr->GetPopupTitle(), "");
}

TEST_F(AchievementTest, ThePopupLastsTenSecondsOfShortFrames) {
    ChooseNewProfile().m_iMoney = 100000;
    Frame(0.25);
    EXPECT_THAT(m_Drawn, testing::ElementsAre("New: Lots of money", "Rich $100, 000."));
    Frame(0.5); // a long frame does not count
    // The frame of the award counts too: 0.25 + 38 * 0.25 = 9.75 s, and the next frame reaches 10
    // s and ends the popup. The 0.5 s frame is left out of that sum but not of the playing time:
    // 10 + 0.5 = 10.5 s.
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
    // GetCurrentProfile gives a slot even when none is chosen. This one is used and rich enough
    // for an award, so the checks must ask whether a profile was chosen, not just look at its
    // figures.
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
    // Row 1 becomes an arena, where a quick time earns nothing. That lets the cases for placed
    // rows run without the fast race award getting in.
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
        // Third place is enough for a row to count. With 39 rows filled the champion award stays
        // away, with 40 it comes; the rows beyond keep their default.
        std::fill(p.m_iBestPlace, p.m_iBestPlace + test.iPlacedRows, 3);
        tracks.m_iCurrent = test.iTrack;
        m_pMgr->CheckRaceAchievements(1, test.fTime);
        EXPECT_EQ(p.m_bAc17, test.bFast);
        EXPECT_EQ(p.m_bAc10, test.bChampion);
        // When one race earns both awards, the champion's title is the one left showing. The fast
        // title carries the limit, 160 s written as 2:40.00, not the time driven.
        EXPECT_STREQ(m_pMgr->GetPopupTitle(), test.bChampion ? "Champion"
                                              : test.bFast   ? "Fast 2:40.00"
                                                             : "");
    }
}

} // namespace
