// A race whose details lack their files: each detail is left out with a console line, and the
// race goes on.
#include <gmock/gmock.h>

#include <filesystem>

#include "game/Dust.h"
#include "game/HenMgr.h"
#include "game/MainGame.h"
#include "game/SkidMarks.h"
#include "platform/os/Path.h"
#include "tests/game/support/RaceTrack.h"
#include "world/Engine.h"

namespace {

using MissingDetailsTest = RaceTrackTest;

TEST_F(MissingDetailsTest, EachDetailWithoutItsFileIsLeftOutAndTheRaceGoesOn) {
    // The files must be gone before StartRow, since the race looks for them while it starts. The
    // assertion stops the test if a path no longer names a file, as the race would then not lack
    // anything.
    for (const char *szFile : {"textures\\demo\\opona_przod.tga",
                               "textures\\demo\\liscie_smieci.tga", HEN_MODEL}) {
        ASSERT_TRUE(std::filesystem::remove(plat::ResolvePath(szFile).value_or(""))) << szFile;
    }
    StartRow(ROW_LONG_RUN, "", 230);
    EXPECT_FALSE(g_Engine.m_bQuit);
    EXPECT_EQ(g_MainGame.m_dwFrame, 230u);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("No skid marks without opona_przod.tga"));
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("No floating leaves without liscie_smieci.tga"));
    EXPECT_FALSE(g_SkidMarks.m_bMarks);
    EXPECT_EQ(g_Dust.m_pDustVB, nullptr);
    for (const strHen &hen : g_HenMgr.m_Hens) {
        EXPECT_EQ(hen.hObject, nullptr);
    }
    // Called by hand while marks are off, this must return without opening a strip, so the left
    // strip keeps its NO_SKID_STRIP value.
    g_SkidMarks.AddSegments(0);
    EXPECT_EQ(g_SkidMarks.m_iLeftStrip, NO_SKID_STRIP);
}

} // namespace
