/*
 * Checks the line readers, the log writer and the binary field functions against exact text and
 * bytes. The readers go through ReadAll, which writes a file, opens it and calls the given
 * function until it returns false. The binary test writes its fields in one order and reads them
 * back in the same order, since the file holds no names or lengths.
 */
#include "shell/FileIO.h"

#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/TextMgr.h"
#include "tests/support/Sandbox.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class FileIOTest : public SandboxTest {
protected:
    static std::vector<std::string> ReadAll(bool (*pfnReadLine)(FILE *, char *, int),
                                            std::string_view bytes, int iMax) {
        WriteFile("text.txt", bytes);
        const plat::FilePtr pFile = plat::OpenFile("text.txt", "rt");
        std::vector<std::string> lines;
        // iMax counts characters without the terminator, hence the extra byte.
        for (std::vector<char> line(iMax + 1); pfnReadLine(pFile.get(), line.data(), iMax);) {
            lines.emplace_back(line.data());
        }
        return lines;
    }
};

TEST_F(FileIOTest, ATextLineAtTheLimitIsWholeAndALongerOneLosesACharacter) {
    EXPECT_THAT(ReadAll(ReadTextLine, "abc\r\n\rd\te", 3), ElementsAre("abc", "", "d\te"));
    EXPECT_EQ(ErrorLog(), "");

    // When d arrives the line is already full, so it is lost and the next line starts at e.
    EXPECT_THAT(ReadAll(ReadTextLine, "abcdef\n", 3), ElementsAre("abc", "ef"));
    EXPECT_THAT(ErrorLog(), testing::HasSubstr("Line too long"));
}

TEST_F(FileIOTest, AScriptLineHasItsKeysReplacedAndNoTail) {
    // The keys file has to exist before Init loads it.
    WriteFile(TEXT_KEYS_FILE, ">K text");
    g_TextMgr.Init();
    // The tab becomes a space and >K its text. Beyond eight characters the rest of the line is
    // skipped, so the next call starts at b.
    EXPECT_THAT(ReadAll(ReadScriptLine, "a\t>K\n123456789 tail\nb", 8),
                ElementsAre("a text", "12345678", "b"));
}

TEST_F(FileIOTest, LogLinesAreCutAndLandInTheStartDirectory) {
    ASSERT_TRUE(plat::MakeDirectory("sub") && plat::ChangeDirectory("sub"));
    AppendLineToFile(std::string(300, 'x').c_str());
    // The percent sign must come out unchanged: the line is text, not a format.
    AppendLineToFile("100%s");
    // The folder does not exist; the line is dropped without an error.
    AppendLineToFile("skipped", "no folder\\log.txt");

    EXPECT_FALSE(FileExists(ERROR_LOG));
    ASSERT_TRUE(plat::ChangeDirectory(".."));
    EXPECT_THAT(ReadLines(ERROR_LOG), ElementsAre(std::string(256, 'x'), "100%s"));
}

TEST_F(FileIOTest, BinaryFieldsAreLittleEndianAndUnpadded) {
    const DV vWritten = {1.0f, -2.0f, 0.0f};
    ASSERT_TRUE(plat::SaveFile("fields.bin", [&](FILE *pFile) {
        WriteBool(pFile, true);
        WriteInt(pFile, 0x01020304);
        WriteVector(pFile, &vWritten);
        WriteBytes(pFile, "\x7f\x55\x55", 3);
    }));
    // One byte for the bool, four for the int, twelve for the vector and three loose ones. The s
    // suffix keeps the zero bytes in the string.
    EXPECT_EQ(ReadFile("fields.bin"),
              "\x01\x04\x03\x02\x01\0\0\x80\x3f\0\0\0\xc0\0\0\0\0\x7f\x55\x55"s);

    const plat::FilePtr pFile = plat::OpenFile("fields.bin", "rb");
    bool bFirst = false;
    bool bSecond = false;
    int32_t iValue = 0;
    DV vRead;
    // The second bool reads 0x7f, which counts as true. That leaves two bytes, too few for the
    // float below.
    EXPECT_TRUE(ReadBool(pFile.get(), &bFirst) && ReadInt(pFile.get(), &iValue) &&
                ReadVector(pFile.get(), &vRead) && ReadBool(pFile.get(), &bSecond));
    EXPECT_TRUE(bFirst && bSecond);
    EXPECT_EQ(iValue, 0x01020304);
    EXPECT_EQ(vRead, vWritten);

    float fDefault = 0.3f;
    EXPECT_FALSE(ReadFloat(pFile.get(), &fDefault));
    EXPECT_EQ(fDefault, 0.3f) << "half a field must not reach the value";
}

} // namespace
