/*
 * Checks the key file of g_CommandMgr byte by byte, and the names it gives to inputs. The file
 * holds 388 pairs of 32-bit key codes, then from offset 3104 the options, packed without padding.
 * One load spreads them over the command manager, mouse, sound, camera, configuration and the
 * options of m_Game, so the tests look in all of these. Most start from MakeDefaultFile, change a
 * few bytes, and compare the loaded values or the file that SaveKeys writes.
 */
#include "shell/CommandMgr.h"

#include <cmath>
#include <cstring>

#include "audio/SoundMgr.h"
#include "render/Camera.h"
#include "render/TextMgr.h"
#include "shell/Application.h"
#include "shell/Config.h"
#include "shell/Mouse.h"
#include "tests/support/Application.h"
#include "tests/support/GameStandIn.h"
#include "world/Engine.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// m_Game holds the player options that loading fills and saving reads back; tests of input names
// do without it and use the plain ApplicationTest.
class KeysFileTest : public ApplicationTest {
protected:
    GameStandIn m_Game;
};
using KeyboardTest = ApplicationTest;

// The last option is a float at 3144, so the file ends 4 bytes later.
constexpr size_t FILE_SIZE = 3148;

// Copies the bytes because many options lie at odd offsets such as 3105, where a cast pointer
// would be misaligned. The type of the argument sets how much is overwritten: 0.5f writes 4 bytes,
// but 0.5 would write 8 and run into the next field.
template <typename T>
void Put(std::string *psFile, size_t uOffset, T value) {
    std::memcpy(psFile->data() + uOffset, &value, sizeof value);
}

// A pair takes 8 bytes, so command 387, the last one, fills 3096 to 3103 and ends right where the
// options begin.
void PutBinding(std::string *psFile, int iCommand, int32_t iFirst, int32_t iSecond) {
    Put(psFile, iCommand * 8, iFirst);
    Put(psFile, iCommand * 8 + 4, iSecond);
}

std::string MakeDefaultFile() {
    // Each row is a command with its first and second key code, where 0 stands for an empty place.
    // Commands without a row keep the zeros of the fresh string.
    constexpr int BINDINGS[][3] = {
        {3, 200, 17},  {4, 208, 31},  {8, 257, 46}, {10, 41, 0},  {11, 1, 0},
        {12, 68, 0},   {13, 66, 0},   {15, 209, 0}, {16, 201, 0}, {19, 256, 28},
        {20, 203, 30}, {21, 205, 32}, {22, 199, 0}, {23, 207, 0}, {24, 30, 0},
        {25, 0, 44},   {33, 50, 0},   {34, 48, 0},  {35, 19, 0},  {36, 62, 49},
        {37, 28, 0},   {38, 35, 0},   {39, 57, 0},  {40, 27, 0},  {41, 26, 0}};

    std::string sFile(FILE_SIZE, '\0');
    for (const auto &[iCommand, iFirst, iSecond] : BINDINGS) {
        PutBinding(&sFile, iCommand, iFirst, iSecond);
    }
    for (const size_t uSwitch : {3109, 3110, 3111, 3124, 3134}) {
        sFile[uSwitch] = 1;
    }
    for (const size_t uSteering : {3135, 3139, 3144}) {
        Put(&sFile, uSteering, 0.5f);
    }
    Put(&sFile, 3105, 0.4f);
    Put(&sFile, 3112, 0.99f);
    Put(&sFile, 3116, 0.6f);
    Put(&sFile, 3120, 1.0f);
    Put(&sFile, 3126, 3);
    return sFile;
}

TEST_F(KeysFileTest, AMissingFileGivesTheDefaultsAndLeavesTheGamma) {
    g_Camera.SetGamma(2.0f);
    g_CommandMgr.LoadKeys();
    ASSERT_TRUE(g_CommandMgr.SaveKeys());

    std::string sExpected = MakeDefaultFile();
    // Without a file the gamma stays as the camera had it, so 2.0 is saved in place of the usual
    // 1.0.
    Put(&sExpected, 3120, 2.0f);
    EXPECT_EQ(ReadFile(KEYS_FILE), sExpected);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(KeysFileTest, EveryNumberHasItsPlace) {
    std::string sFile = MakeDefaultFile();
    // 387 is both the last command and the highest key code accepted.
    PutBinding(&sFile, 387, 387, 1);
    Put(&sFile, 3105, 0.1f);
    Put(&sFile, 3112, 0.2f);
    Put(&sFile, 3116, 0.3f);
    Put(&sFile, 3120, 1.5f);
    Put(&sFile, 3126, 2);
    Put(&sFile, 3130, 9.0f);
    Put(&sFile, 3135, 0.7f);
    Put(&sFile, 3139, 0.8f);
    Put(&sFile, 3144, 0.9f);
    WriteFile(KEYS_FILE, sFile);
    g_CommandMgr.LoadKeys();

    EXPECT_THAT(g_CommandMgr.m_Bindings[387], ElementsAre(387, 1));
    EXPECT_EQ(g_Mouse.m_Options.fSensitivity, 0.1f);
    EXPECT_EQ(g_SoundMgr.m_fMusicVolume, 0.2f);
    EXPECT_EQ(g_CommandMgr.m_SoundOptions.fEffectsVolume, 0.3f);
    EXPECT_EQ(g_Camera.GetGamma(), 1.5f);
    EXPECT_EQ(m_Game.m_Options.iCameraMode, 2);
    EXPECT_EQ(m_Game.m_Options.fSteeringSpeed, 0.7f);
    EXPECT_EQ(m_Game.m_Options.fSteeringReturnSpeed, 0.8f);
    EXPECT_EQ(m_Game.m_Options.fSteeringLinearity, 0.9f);

    g_CommandMgr.SaveKeys();
    // The 9.0 put at 3130 is not kept anywhere: saving writes a zero there.
    Put(&sFile, 3130, 0.0f);
    sFile[3143] = 1; // the loaded mark
    EXPECT_EQ(ReadFile(KEYS_FILE), sFile);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(KeysFileTest, EverySwitchHasItsPlace) {
    const std::pair<size_t, const bool *> switches[] = {
        {3104, &g_Mouse.m_Options.bInvertY},
        {3109, &g_CommandMgr.m_SoundOptions.bMusic},
        {3110, &g_Config.sound},
        {3111, &g_CommandMgr.m_SoundOptions.bSpare},
        {3124, &m_Game.m_Options.bMinimap},
        {3125, &m_Game.m_Options.bLookBack},
        {3134, &m_Game.m_Options.bAutomaticGearbox},
    };
    // Sets one switch at a time and checks all seven, so a switch read from a neighbour's place
    // fails in two rounds. The byte 0x80 also shows that any bit counts as set.
    for (const auto &set : switches) {
        std::string sFile(FILE_SIZE, '\0');
        sFile[set.first] = '\x80';
        WriteFile(KEYS_FILE, sFile);
        g_CommandMgr.LoadKeys();
        for (const auto &[uOffset, pbValue] : switches) {
            EXPECT_EQ(*pbValue, uOffset == set.first) << uOffset << " with " << set.first << " set";
        }
    }
}

TEST_F(KeysFileTest, AFileThatEndsBeforeTheGammaLoadsWhatItHolds) {
    // 3120 bytes hold the bindings and the options up to the gamma, which would come next.
    std::string sFile(3120, '\0');
    PutBinding(&sFile, COMMAND_HORN, 16, 0);
    WriteFile(KEYS_FILE, sFile);
    g_Camera.SetGamma(2.0f);
    // These values differ from what the load should leave, or should leave alone: the gearbox has
    // to change, the camera mode and steering speed must not.
    m_Game.m_Options = {.iCameraMode = 2, .bAutomaticGearbox = false, .fSteeringSpeed = 0.1f};
    g_CommandMgr.LoadKeys();

    const strPlayerOptions &player = m_Game.m_Options;
    EXPECT_THAT(g_CommandMgr.m_Bindings[COMMAND_HORN], ElementsAre(16, 0));
    EXPECT_FALSE(g_CommandMgr.m_SoundOptions.bMusic);
    // Unlike with a missing file, the gamma does not stay at 2.0 but goes to 1.0.
    EXPECT_EQ(g_Camera.GetGamma(), 1.0f);
    EXPECT_TRUE(player.bMinimap && player.bLookBack && player.bAutomaticGearbox && player.bLoaded);
    EXPECT_EQ(player.iCameraMode, 2);
    EXPECT_EQ(player.fSteeringSpeed, 0.1f);
    EXPECT_THAT(ErrorLog(), HasSubstr("the last options are missing"));
}

TEST_F(KeysFileTest, AFileThatEndsInTheBindingsIsRefused) {
    // One byte short of the 3104 that the bindings need. Nothing is taken from such a file, and
    // the following save writes plain defaults.
    WriteFile(KEYS_FILE, std::string(3103, '\0'));
    g_CommandMgr.LoadKeys();
    g_CommandMgr.SaveKeys();
    EXPECT_EQ(ReadFile(KEYS_FILE), MakeDefaultFile());
    EXPECT_THAT(ErrorLog(), HasSubstr("cut short"));
}

TEST_F(KeysFileTest, BadValuesAreLoggedAndSkipped) {
    std::string sFile = MakeDefaultFile();
    // 388 is one past the highest code. Only that half of the pair is skipped, so the default 200
    // stays while the valid 16 is loaded.
    PutBinding(&sFile, COMMAND_FORWARD, 388, 16);
    // Command 100 has no default binding, so its refused second code leaves a 0.
    PutBinding(&sFile, 100, 18, -1);
    Put(&sFile, 3105, NAN);
    Put(&sFile, 3120, INFINITY);
    Put(&sFile, 3144, NAN);
    WriteFile(KEYS_FILE, sFile);
    g_CommandMgr.LoadKeys();

    EXPECT_THAT(g_CommandMgr.m_Bindings[COMMAND_FORWARD], ElementsAre(200, 16));
    EXPECT_THAT(g_CommandMgr.m_Bindings[100], ElementsAre(18, 0));
    EXPECT_EQ(g_Mouse.m_Options.fSensitivity, 0.4f);
    EXPECT_EQ(g_Camera.GetGamma(), 1.0f);
    EXPECT_EQ(m_Game.m_Options.fSteeringLinearity, 0.5f);
    const std::string sNotANumber = "save\\keys.cfg: an option is not a number; skipped";
    // Three options are unusable, infinity included. The first is logged in full and the other two
    // only as a count.
    EXPECT_THAT(ReadLines("!error.txt"),
                ElementsAre(HasSubstr("2 key codes out of range"), sNotANumber,
                            "save\\keys.cfg: 2 more: " + sNotANumber));
}

TEST_F(KeysFileTest, FractionsAreClamped) {
    // Both values are finite numbers, so they are pulled to the nearer end of 0..1, where a NaN
    // would have been skipped.
    for (const auto &[fStored, fLoaded] : {std::pair(1.7f, 1.0f), std::pair(-0.2f, 0.0f)}) {
        std::string sFile = MakeDefaultFile();
        Put(&sFile, 3112, fStored);
        Put(&sFile, 3144, fStored);
        WriteFile(KEYS_FILE, sFile);
        g_CommandMgr.LoadKeys();
        EXPECT_EQ(g_SoundMgr.m_fMusicVolume, fLoaded);
        EXPECT_EQ(m_Game.m_Options.fSteeringLinearity, fLoaded);
    }
}

TEST_F(KeysFileTest, AFailedSaveIsReported) {
    // A file in place of the folder makes the save fail.
    WriteFile("save", "a file where the folder should be");
    EXPECT_FALSE(g_CommandMgr.SaveKeys());
    EXPECT_THAT(ErrorLog(), HasSubstr("keys.cfg"));
}

TEST_F(KeyboardTest, TheDemoNamesEveryInputThatCanBeBound) {
    // The names come from the label file, so the demo data has to be in place before Init reads
    // it.
    CopyDemoData();
    g_TextMgr.Init();
    g_CommandMgr.SetDefaults();

    int iNamed = 0;
    // Starts one below the valid range and ends one above it; both must give an empty text, not
    // null, since the result is read at once.
    for (int i = -1; i <= MAX_INPUTS; ++i) {
        iNamed += *g_CommandMgr.GetInputName(i) != '\0';
    }
    // 67 keys and 128 buttons have names. Buttons count from 0, so with Button 127 at code 387
    // they begin at 260.
    EXPECT_EQ(iNamed, 67 + 128);
    EXPECT_STREQ(g_CommandMgr.GetInputName(156), "Num Enter");
    EXPECT_STREQ(g_CommandMgr.GetInputName(387), "Button 127");
    EXPECT_STREQ(g_CommandMgr.GetInputName(plat::SCAN_ESCAPE), "");
}

} // namespace
