/*
 * Checks how g_D3DMain reads and writes the file of video settings, whose fields end up in both
 * g_Config and g_VideoOptions. The tests build the file as raw bytes, load it, and compare either
 * the fields or the bytes that a save or a reset leaves on disk. A file that is missing, cut short
 * or of another version is replaced as a whole by the defaults, while a quality out of range is
 * only clamped.
 */
#include <climits>
#include <optional>

#include "render/D3DMain.h"
#include "shell/Config.h"
#include "tests/support/Sandbox.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// Gives the four bytes of a number, lowest first, so 5 becomes 05 00 00 00. The shift works on the
// unsigned value, which turns -1 into four bytes of 0xff.
std::string Int32(int32_t iValue) {
    std::string sBytes;
    for (int iShift = 0; iShift < 32; iShift += 8) {
        sBytes += static_cast<char>(static_cast<uint32_t>(iValue) >> iShift);
    }
    return sBytes;
}

// Appends the bytes one by one, because a string made from a plain literal would end at its first
// zero.
std::string Bytes(std::initializer_list<int> values) {
    std::string sBytes;
    for (const int iValue : values) {
        sBytes += static_cast<char>(iValue);
    }
    return sBytes;
}

// Every field off its default, at the offsets of the layout: the version at 0, ten switches at
// 4 to 13, four qualities at 14 to 29 and five switches at 30 to 34.
const std::string CHANGED_FILE = Int32(5) + Bytes({0, 0, 1, 0, 1, 0, 1, 0, 1, 0}) + Int32(1) +
                                 Int32(2) + Int32(1) + Int32(2) + Bytes({0, 0, 1, 0, 0});

// What a reset writes when the switches that it leaves alone are still at their start values.
const std::string DEFAULT_FILE = Int32(5) + Bytes({1, 1, 1, 1, 0, 1, 0, 1, 1, 1}) + Int32(0) +
                                 Int32(0) + Int32(0) + Int32(0) + Bytes({1, 1, 0, 1, 1});

// The start of each console line about the file; a test adds the reason and the outcome.
const std::string FILE_LINE = "save\\video.cfg: ";

class VideoConfigTest : public SandboxTest {};

TEST_F(VideoConfigTest, AFileIsReadAndWrittenBackByteForByte) {
    // 4 bytes of version, 10 switches, 4 qualities of 4 bytes and 5 switches make 35, so a slip in
    // the table above shows up before any field is compared.
    ASSERT_EQ(CHANGED_FILE.size(), VIDEO_CFG_SIZE);
    WriteFile(VIDEO_CONFIG_FILE, CHANGED_FILE);
    ASSERT_TRUE(g_D3DMain.LoadVideoConfig());

    const strVideoOptions &options = g_VideoOptions;
    // The switches are listed in the order of the file, not grouped by the structure that holds
    // them.
    EXPECT_EQ((std::vector<bool>{g_Config.DrawAnimatedShadows, g_Config.DrawNotImportant,
                                 g_Config.DrawShadows, options.DrawLightShadows,
                                 options.DrawDepthOfField, g_Config.EnablePostprocessing,
                                 g_Config.SimpleRender, options.DrawShadowsPS30,
                                 options.VideoSpare1, options.DrawWaterReflections}),
              (std::vector<bool>{0, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{g_Config.ModelTextureQuality, options.ShadowQuality,
                                options.WorldTextureQuality, options.WaterQuality}),
              (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ((std::vector<bool>{g_Config.DrawGrass, options.VideoSpare2, options.ForcePS20,
                                 g_Config.DrawDust, options.DrawHDR}),
              (std::vector<bool>{0, 0, 1, 0, 0}));
    // The layout has no field for this value, so it does not come from the file.
    EXPECT_EQ(options.DetectedVideoMemory, 512);

    // Emptying the file first proves that the save wrote it; otherwise the bytes from before the
    // load would pass the comparison.
    WriteFile(VIDEO_CONFIG_FILE, "");
    ASSERT_TRUE(g_D3DMain.SaveVideoConfig());
    EXPECT_EQ(ReadFile(VIDEO_CONFIG_FILE), CHANGED_FILE);
    EXPECT_EQ(ConsoleLog(), "");
}

TEST_F(VideoConfigTest, AnyByteButZeroIsSetAndTheFirstSpareIsAlwaysSet) {
    std::string sFile = CHANGED_FILE;
    // Offset 4 is the first switch and 12 the ninth. A byte of 0x80 is read as set and written
    // back as a plain 1.
    sFile[4] = '\x80'; // DrawAnimatedShadows
    sFile[12] = 0;     // VideoSpare1
    WriteFile(VIDEO_CONFIG_FILE, sFile);
    ASSERT_TRUE(g_D3DMain.LoadVideoConfig());
    EXPECT_TRUE(g_Config.DrawAnimatedShadows);
    EXPECT_TRUE(g_VideoOptions.VideoSpare1);

    ASSERT_TRUE(g_D3DMain.SaveVideoConfig());
    EXPECT_EQ(ReadFile(VIDEO_CONFIG_FILE).substr(4, 1), Bytes({1}));
}

TEST_F(VideoConfigTest, AFileThatCannotBeTakenIsReplacedByTheDefaults) {
    // An absent value means no file at all, which is not the same as an empty one and logs
    // nothing. The missing case has to stand first: every failed load here leaves a default file
    // on disk, and that case writes no file to replace it.
    const struct {
        const char *szCase;
        std::optional<std::string> file;
        const char *szLine; // null: none
    } cases[] = {
        {"missing", std::nullopt, nullptr},
        {"empty", "", "it is cut short"},
        {"only the version", Int32(5), "it is cut short"},
        {"another version", Int32(4) + CHANGED_FILE.substr(4), "it is of another version"},
        {"cut inside the qualities", CHANGED_FILE.substr(0, 20), "it is cut short"},
        {"cut after the grass", CHANGED_FILE.substr(0, 32), "it is cut short"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szCase);
        // The settings are global, so each case starts from fresh ones. The two changed values
        // below are what a reset has to put back.
        g_Config = {};
        g_VideoOptions = {};
        g_Config.SimpleRender = true;
        g_VideoOptions.ShadowQuality = 2;
        if (test.file) {
            WriteFile(VIDEO_CONFIG_FILE, *test.file);
        }
        // The console log keeps growing from case to case, so only the text after this point
        // belongs to the current one.
        const size_t uLogBefore = ConsoleLog().size();

        EXPECT_FALSE(g_D3DMain.LoadVideoConfig());
        EXPECT_EQ(ReadFile(VIDEO_CONFIG_FILE), DEFAULT_FILE);
        EXPECT_FALSE(g_Config.SimpleRender);
        EXPECT_EQ(g_VideoOptions.ShadowQuality, 0);
        // The file cut to 32 bytes still holds this switch, as a 0 at offset 30, yet it stays on:
        // a short file changes nothing before it is refused.
        EXPECT_TRUE(g_Config.DrawGrass); // not reset, and not taken from the damaged file
        const std::string sLog = ConsoleLog().substr(uLogBefore);
        if (test.szLine) {
            EXPECT_EQ(sLog, FILE_LINE + test.szLine + "; the default video settings are written\n");
        } else {
            EXPECT_EQ(sLog, "");
        }
    }
}

TEST_F(VideoConfigTest, QualitiesOutOfRangeAreClampedWithALine) {
    // The limits are 0 and 2. The last pair sits on the upper limit and must pass without a
    // console line.
    const struct {
        int32_t iStored;
        int32_t iRead;
    } cases[] = {{-1, 0}, {3, 2}, {100000, 2}, {INT32_MIN, 0}, {2, 2}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.iStored);
        std::string sFile = CHANGED_FILE;
        // The qualities start at 14 with 4 bytes each, so the second one is at 18. The first one
        // is checked below to see that its neighbour's clamping leaves it alone.
        sFile.replace(18, 4, Int32(test.iStored)); // ShadowQuality
        WriteFile(VIDEO_CONFIG_FILE, sFile);
        const size_t uLogBefore = ConsoleLog().size();

        EXPECT_TRUE(g_D3DMain.LoadVideoConfig());
        EXPECT_EQ(g_VideoOptions.ShadowQuality, test.iRead);
        EXPECT_EQ(g_Config.ModelTextureQuality, 1);
        const bool bClamped = test.iStored != test.iRead;
        EXPECT_EQ(ConsoleLog().substr(uLogBefore).find("is out of 0..2") != std::string::npos,
                  bClamped);
    }
}

TEST_F(VideoConfigTest, ASaveThatCannotBeWrittenSaysSo) {
    // A plain file with the folder's name keeps the folder from being made. The load then finds no
    // settings, and its attempt to write the defaults fails as well.
    WriteFile("save", "a file where the folder should be");
    EXPECT_FALSE(g_D3DMain.SaveVideoConfig());
    EXPECT_FALSE(g_D3DMain.LoadVideoConfig());
    EXPECT_THAT(ConsoleLog(), HasSubstr("Cannot save"));
    EXPECT_EQ(ReadFile("save"), "a file where the folder should be");
}

} // namespace
