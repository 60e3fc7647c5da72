/*
 * Builds wave files from bytes to test how they are read, refused and cached. The small helpers
 * nest: a format body goes into a chunk, chunks go into a RIFF wrapper, and the result is passed
 * to the reader directly or written to disk for the sound manager. The reader judges the chunk
 * structure, while formats that cannot be played are turned down later, when a buffer is made. The
 * last test drives the cache with a clock of its own to decide which entry is replaced.
 */
#include "audio/SoundWave.h"

#include <cstring>

#include <gmock/gmock.h>

#include "audio/SoundCache.h"
#include "shell/Console.h"
#include "tests/audio/SoundFixture.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Lowest byte first, as RIFF sizes are stored: 1000 becomes E8 03 00 00.
std::string U32(uint32_t u) {
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24)};
}

// The size field counts the body without its pad byte. A body of 3 bytes says 3 but takes up 8 + 3
// + 1 = 12 bytes.
std::string Chunk(const char *szId, const std::string &body, bool bPad = true) {
    std::string s = std::string(szId, 4) + U32(static_cast<uint32_t>(body.size())) + body;
    if (bPad && body.size() % 2) {
        s.push_back('\0');
    }
    return s;
}

// PCM, mono, 22050 Hz, 16 bits, then iExtra bytes that the reader must skip.
std::string FormatBody(size_t uBytes, uint16_t uChannels = 1, uint16_t uBits = 16) {
    // Bytes per frame of all channels together: 1 channel x 16 bits / 8 = 2.
    const uint16_t uAlign = static_cast<uint16_t>(uChannels * uBits / 8);
    std::string s = {1, 0, static_cast<char>(uChannels), 0};
    s += U32(22050) + U32(22050 * uAlign);
    s += {static_cast<char>(uAlign), 0, static_cast<char>(uBits), 0};
    // The fields above make 16 bytes. Asking for 14 cuts off the bits per sample, and asking for
    // 18 or 40 adds filler. The filler reaches where cbSize would be, so the expected 0 shows that
    // it is not taken over.
    s.resize(uBytes, '\x7f');
    return s;
}

std::string Riff(const std::string &chunks, const char *szTag = "RIFF") {
    // The outer size covers the WAVE tag as well, hence the 4 added to the chunks.
    return std::string(szTag, 4) + U32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

const std::string SAMPLES = "\x01\x02\x03\x04";

struct WaveCase {
    const char *szName;
    std::string bytes;
    bool bLoads;
    const char *szLog;          // what the console ends with
    std::string data = SAMPLES; // when it loads
};

class SoundWaveTest : public SandboxTest {};

TEST_F(SoundWaveTest, ChunksAreWalkedAndDamageIsRefused) {
    const std::string fmt = Chunk("fmt ", FormatBody(16));
    const std::string data = Chunk("data", SAMPLES);
    // The size 0xFFFFFF00 would wrap round if added to a 32-bit position, so it also tests the
    // bounds check. Both overlong chunks end the walk with their own message alone, even where a
    // good data chunk follows.
    const WaveCase cases[] = {
        {"plain", Riff(fmt + data), true, ""},
        {"any tag in place of RIFF", Riff(fmt + data, "JUNK"), true, ""},
        {"not a wave at all", "hello, world\n", false,
         "ERR #2: format chunk wrong\nERR #3: data chunk wrong\n"},
        {"shorter than its header", "RIFF", false,
         "ERR #2: format chunk wrong\nERR #3: data chunk wrong\n"},
        {"fmt of 14 bytes", Riff(Chunk("fmt ", FormatBody(14)) + data), false,
         "ERR #2: format chunk wrong\n"},
        {"fmt of 18 bytes", Riff(Chunk("fmt ", FormatBody(18)) + data), true, ""},
        {"fmt of 40 bytes", Riff(Chunk("fmt ", FormatBody(40)) + data), true, ""},
        {"data before fmt, a LIST between", Riff(data + Chunk("LIST", "INFOabcd") + fmt), true, ""},
        {"an odd chunk and its pad byte", Riff(fmt + Chunk("junk", "abc") + data), true, ""},
        {"two data chunks: the later", Riff(data + fmt + Chunk("data", "\x05\x06")), true, "",
         "\x05\x06"},
        {"data without fmt", Riff(data), false, "ERR #2: format chunk wrong\n"},
        {"fmt without data", Riff(fmt), false, "ERR #3: data chunk wrong\n"},
        {"a chunk size past the file", Riff(fmt + "LIST" + U32(0xFFFFFF00) + "abcd" + data), false,
         "ERROR: t.wav: chunk \"LIST\" of 4294967040 bytes runs past the end of the file\n"},
        {"a truncated body", Riff(fmt + "data" + U32(1000) + SAMPLES), false,
         "ERROR: t.wav: chunk \"data\" of 1000 bytes runs past the end of the file\n"},
        {"an odd last chunk without its pad", Riff(fmt + Chunk("data", "\x01\x02\x03", false)),
         true, "", "\x01\x02\x03"},
    };
    for (const WaveCase &c : cases) {
        SCOPED_TRACE(c.szName);
        const size_t uLogBefore = ConsoleLog().size();
        CSoundWave wave;
        EXPECT_EQ(wave.LoadWaveFromBytes("t.wav", c.bytes), c.bLoads);
        // The new text has to match exactly, so a wave that loads must print nothing.
        EXPECT_EQ(ConsoleLog().substr(uLogBefore), c.szLog);
        if (c.bLoads) {
            EXPECT_EQ(wave.GetFormat().nChannels, 1);
            EXPECT_EQ(wave.GetFormat().nSamplesPerSec, 22050u);
            EXPECT_EQ(wave.GetFormat().cbSize, 0);
            ASSERT_EQ(wave.GetDataSize(), c.data.size());
            EXPECT_EQ(std::memcmp(wave.GetData(), c.data.data(), c.data.size()), 0);
        } else {
            // After a failure nothing is kept, not even when one of the two chunks was good.
            EXPECT_EQ(wave.GetDataSize(), 0u);
            EXPECT_EQ(wave.GetData(), nullptr);
        }
    }
}

} // namespace

namespace {

TEST_F(SoundFixture, UnplayableFormatsAreRefusedWhenTheBufferIsMade) {
    struct Case {
        const char *szName;
        std::string format;
    };
    const Case cases[] = {
        {"0 channels", FormatBody(16, 0)},
        {"24 bits", FormatBody(16, 1, 24)},
        {"not PCM", "\x55" + FormatBody(16).substr(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.szName);
        WriteFile("bad.wav", Riff(Chunk("fmt ", c.format) + Chunk("data", SAMPLES)));
        EXPECT_EQ(g_SoundMgr.CreateSound("bad.wav", false), nullptr);
        EXPECT_THAT(ConsoleLog(), EndsWith("CreateSoundBuffer() failed...\nDSERR_BADFORMAT\n \n"));
    }
}

TEST_F(SoundFixture, TheCacheKeepsWavesByNameAndGivesUpTheOldest) {
    WriteFile("a.wav", ToneWaveFile({.iFrames = 10}));
    // The lambda below has to convert to a plain function pointer, so it cannot capture; a static
    // variable is reachable without that.
    static double s_dNow = 0.0;
    g_SoundCache.m_pfnLevelTime = [] { return s_dNow; };
    EXPECT_TRUE(g_SoundMgr.PreloadSound("a.wav"));
    EXPECT_TRUE(g_SoundCache.IsCached("A.WAV"));
    EXPECT_FALSE(g_SoundMgr.PreloadSound(nullptr));
    EXPECT_FALSE(g_SoundMgr.PreloadSound("none.wav"));
    EXPECT_THAT(ConsoleLog(), EndsWith("ERROR in CSoundCache::LoadToCache(): LoadWaveFromFile() "
                                       "failed...\nnone.wav\n"));

    // Fill the rest at later times; entry 0 ("a.wav") and entry 7 share the earliest time.
    for (int i = 1; i < MAX_CACHED_SOUNDS; ++i) {
        // Entry 7 gets the same time as entry 0, which sets up a tie for the oldest.
        s_dNow = i == 7 ? 0.0 : i;
        const std::string sName = "w" + std::to_string(i) + ".wav";
        WriteFile(sName.c_str(), ToneWaveFile({.iFrames = 10}));
        ASSERT_TRUE(g_SoundMgr.PreloadSound(sName.c_str()));
    }
    strSoundCacheEntry *pEntry = nullptr;
    ASSERT_TRUE(g_SoundCache.Find("a.wav", &pEntry)); // found again: its time is not renewed
    WriteFile("new.wav", ToneWaveFile({.iFrames = 10}));
    s_dNow = 1000.0;
    EXPECT_TRUE(g_SoundMgr.PreloadSound("new.wav"));
    // Of the two oldest entries the one with the lower index goes, and w7.wav stays.
    EXPECT_FALSE(g_SoundCache.IsCached("a.wav"));
    EXPECT_TRUE(g_SoundCache.IsCached("w7.wav"));
    // The comma makes Find fill pEntry before it is compared. The new wave sits in entry 0, the
    // place that a.wav gave up.
    EXPECT_EQ(&g_SoundCache.m_Entries[0], (g_SoundCache.Find("new.wav", &pEntry), pEntry));

    g_SoundMgr.ClearSoundCache();
    EXPECT_FALSE(g_SoundCache.IsCached("new.wav"));
    // The cache is global, so the test's clock is taken out again before other tests use it.
    g_SoundCache.m_pfnLevelTime = nullptr;
}

} // namespace
