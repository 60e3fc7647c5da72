/*
 * Checks the byte layout of effect files and what reading them gives. One handwritten image of a
 * file with a single effect is the expected output of a write. With a few bytes replaced or cut
 * off, the same image supplies the damaged inputs, which must give an empty list and a log line.
 */
#include "platform/input/EffectFile.h"

#include "platform/os/File.h"
#include "tests/support/Sandbox.h"

namespace plat {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using EffectFileTest = SandboxTest;

constexpr EffectDesc WAVE{ForceType::Sine, 0x0102, 3, -4, 5, 6, 7, 8};

// Eight little-endian 32-bit fields, 32 bytes (0x20) in all; the s suffix keeps the zero bytes
// that would end a plain literal.
const std::string WAVE_BODY = "\3\0\0\0\2\1\0\0\3\0\0\0\xFC\xFF\xFF\xFF"
                              "\5\0\0\0\6\0\0\0\7\0\0\0\x08\0\0\0"s;
// 0x2C is 44: FORC takes 4 bytes, the chunk header 8 and the body 32. The first field is therefore
// at offset 20.
const std::string WAVE_FILE = "RIFF\x2C\0\0\0FORCefct\x20\0\0\0"s + WAVE_BODY;

std::string Patched(size_t uOffset, const std::string &sBytes) {
    return std::string(WAVE_FILE).replace(uOffset, sBytes.size(), sBytes);
}

TEST_F(EffectFileTest, WritesTheDocumentedLayoutAndReadsItBack) {
    ASSERT_TRUE(WriteEffectFile("one.ffe", std::array{WAVE}));
    EXPECT_EQ(ReadFile("one.ffe"), WAVE_FILE);

    ASSERT_TRUE(WriteEffectFile("two.ffe", std::array{EffectDesc{}, WAVE}));
    EXPECT_THAT(ReadEffectFile("two.ffe"), ElementsAre(EffectDesc{}, WAVE));
}

TEST_F(EffectFileTest, SkipsOtherChunksAndFieldsItDoesNotKnow) {
    // 0x3A is 58: FORC 4, the name chunk 10 including a pad byte after its odd length, and the
    // effect 8 + 36, its last four bytes unknown.
    WriteFile("a.ffe", "RIFF\x3A\0\0\0FORCname\1\0\0\0x\0efct\x24\0\0\0"s + WAVE_BODY + "more");
    EXPECT_THAT(ReadEffectFile("a.ffe"), ElementsAre(WAVE));
}

TEST_F(EffectFileTest, ADamagedFileIsLoggedAndGivesNoEffect) {
    std::vector<std::string> files = {
        Patched(0, "RIFX"),
        Patched(4, "\x04"),             // the form claims to be empty
        Patched(4, "\xFF\xFF\xFF\xFF"), // or endless
        Patched(8, "WAVE"),
        Patched(16, "\x1C"),             // the effect is too short
        Patched(16, "\xFF\xFF\xFF\xFF"), // or too long
        Patched(20, "\x0B"),             // type
        Patched(28, "\xA0\x8C"),         // direction 36000
        Patched(32, "\0\0\0\x80"s),      // magnitude
        Patched(40, "\0"s),              // a wave without a period
        Patched(4, "\x30") + "junk",     // after a good effect
    };
    // Each shorter prefix, down to the empty file, must fail too.
    for (size_t uSize = 0; uSize < WAVE_FILE.size(); ++uSize) {
        files.push_back(WAVE_FILE.substr(0, uSize));
    }

    for (const std::string &sBytes : files) {
        SCOPED_TRACE(testing::PrintToString(sBytes));
        // Without this, a line logged by an earlier case would satisfy the check below.
        RemoveFile("!error.txt");
        WriteFile("bad.ffe", sBytes);
        EXPECT_THAT(ReadEffectFile("bad.ffe"), IsEmpty());
        EXPECT_THAT(ErrorLog(), HasSubstr("bad.ffe"));
    }
}

} // namespace
} // namespace plat
