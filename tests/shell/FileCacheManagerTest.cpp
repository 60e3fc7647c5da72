/*
 * Checks the cache that reads a text file once and hands out handles, each with its own reading
 * position. Most tests write a file into the sandbox, open it through m_Cache and collect the
 * lines with ReadRest. Changing the file on disk between two opens shows whether the text came
 * from the cache or was read again.
 */
#include "shell/FileCacheManager.h"

#include "shell/Config.h"
#include "shell/Debug.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;

class FileCacheTest : public SandboxTest {
protected:
    // Reads from the handle's current position to the end. iMax is the buffer size with the
    // terminator, so 4 leaves room for three characters.
    std::vector<std::string> ReadRest(strCacheHandle *pHandle, int iMax = 64) {
        std::vector<std::string> lines;
        for (std::vector<char> line(iMax); !m_Cache.IsEndOfFile(pHandle);) {
            m_Cache.ReadLine(pHandle, line.data(), iMax);
            lines.emplace_back(line.data());
        }
        return lines;
    }

    FileCacheManager m_Cache;
};

TEST_F(FileCacheTest, EveryLineEndGivesTheSameLines) {
    // CR LF is one line end, but LF CR is two, hence the empty line in the last case. A line end
    // at the very end adds no extra line.
    for (const char *szBytes : {"a\r\n\r\nbc\r\n", "a\n\nbc\n", "a\r\rbc\r", "a\n\rbc"}) {
        WriteFile("a.txt", szBytes);
        EXPECT_THAT(ReadRest(m_Cache.OpenFile("a.txt")), ElementsAre("a", "", "bc"));
        // Without this the next round would get the text of the previous one.
        m_Cache.RemoveFromCache("a.txt");
    }
    WriteFile("a.txt", "");
    EXPECT_TRUE(m_Cache.IsEndOfFile(m_Cache.OpenFile("a.txt")));
}

TEST_F(FileCacheTest, ALongLineContinuesInTheNextCall) {
    WriteFile("a.txt", "abcde\nfgh\r\ni");
    // The line end after fgh is consumed with it although the buffer is full, so no empty line
    // follows.
    EXPECT_THAT(ReadRest(m_Cache.OpenFile("a.txt"), 4), ElementsAre("abc", "de", "fgh", "i"));
    // Room for the terminator alone gives one empty string and ends the reading, so the loop
    // stops.
    EXPECT_THAT(ReadRest(m_Cache.OpenFile("a.txt"), 1), ElementsAre(""));
}

TEST_F(FileCacheTest, AFileIsReadOnceAndItsReadersOutliveItsEntry) {
    g_Config.SystemDebug = 1;
    WriteFile("models\\a.txt", "old 1\nold 2");
    strCacheHandle *pFirst = m_Cache.OpenFile("models\\a.txt");
    char szLine[16];
    m_Cache.ReadLine(pFirst, szLine, sizeof(szLine));

    WriteFile("models\\a.txt", "new");
    EXPECT_THAT(ReadRest(m_Cache.OpenFile("MODELS\\A.TXT")), ElementsAre("old 1", "old 2"));
    EXPECT_EQ(g_Debug.GetAllocationCount("m_Cache[i].pData"), 1);

    // Drops the entry and its counted allocation, yet pFirst can still read its second line below.
    m_Cache.RemoveFromCache("Models\\a.txt");
    EXPECT_EQ(g_Debug.GetTotalAllocationCount(), 0);
    EXPECT_THAT(ReadRest(m_Cache.OpenFile("models\\a.txt")), ElementsAre("new"));
    EXPECT_THAT(ReadRest(pFirst), ElementsAre("old 2"));
}

TEST_F(FileCacheTest, FullTablesAreReported) {
    WriteFile("a.txt", "a");
    EXPECT_EQ(m_Cache.OpenFile("missing.txt"), nullptr);
    strCacheHandle *pLast = nullptr;
    for (int i = 0; i < 500; i++) {
        // AddToCache does not look for an existing entry, so the same name fills all 500 places.
        ASSERT_EQ(m_Cache.AddToCache("a.txt"), i);
        pLast = m_Cache.OpenFile("a.txt");
        ASSERT_NE(pLast, nullptr);
    }

    EXPECT_EQ(m_Cache.AddToCache("a.txt"), -1);
    EXPECT_EQ(m_Cache.OpenFile("a.txt"), nullptr);
    EXPECT_EQ(ConsoleLog(), "ERROR in FileCacheManager: no more free space in cache! file: a.txt\n"
                            "ERROR in FileCacheManager: no more free file handles! file: a.txt\n");
    m_Cache.CloseFile(pLast);
    EXPECT_EQ(m_Cache.OpenFile("a.txt"), pLast);
}

} // namespace
