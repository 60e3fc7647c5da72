// The demo world run headless, frame by frame, against a trace of where its objects went.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/MainGame.h"
#include "render/FocusMgr.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/RunningEngine.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/VisBlockers.h"

namespace {

// 800 frames of 0.02 s cover 16 s. Sampling each 50th frame gives 16 samples of six names, or 96
// lines; changing any of these constants changes the text compared with demo_trace.txt.
constexpr double FRAME_TIME = 0.02;
constexpr int FRAMES = 800;
constexpr int FRAMES_PER_LINE = 50;
constexpr const char *TRACED[] = {"lift", "gate", "cart", "crate", "crate_broken", "barrel"};

class DemoTraceTest : private NullGraphics, public RunningEngineTest {
protected:
    // One line a name: where it is and which way it faces, or that it is gone or dead.
    static std::string Positions(int iFrame) {
        std::string sLines;
        char szLine[160];
        for (const char *szName : TRACED) {
            // Looked up afresh at each sample, since an object may be absent at one and present at
            // another; absence is recorded as a line of its own.
            const HOBJECT hObject = g_Engine.FindObject(szName, true);
            if (!hObject) {
                snprintf(szLine, sizeof(szLine), "%d %s none\n", iFrame, szName);
            } else {
                // Plus 0 turns -0 into 0, which is the same place.
                const DV p = hObject->m_vPosition + DV();
                const DV f = hObject->m_Orientation.m_vForward + DV();
                // Three decimals set how fine the comparison is: movement that rounds to the same
                // thousandth does not show.
                snprintf(szLine, sizeof(szLine), "%d %s %.3f %.3f %.3f facing %.3f %.3f %.3f%s\n",
                         iFrame, szName, p.x, p.y, p.z, f.x, f.y, f.z,
                         hObject->m_pParams->m_bDead ? " dead" : "");
            }
            sLines += szLine;
        }
        return sLines;
    }

    // Plays the whole world once and returns its trace. It is called twice within one test, so it
    // must end the world itself for the second call to start anew.
    std::string Run() {
        g_TextMgr.Init();
        g_GameAI.Load();
        EXPECT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
        EXPECT_EQ(g_VisBlockers.GetCount(), 1) << "the barn's wall";
        g_MainGame.m_bRunning = true;
        g_MainGame.SetStarted();

        std::string sTrace;
        // Counting from 1 puts the first sample after 50 updates and the last after all 800.
        for (int iFrame = 1; iFrame <= FRAMES; iFrame++) {
            UpdateEngine(FRAME_TIME);
            g_MainGame.Update();
            if (iFrame % FRAMES_PER_LINE == 0) {
                sTrace += Positions(iFrame);
            }
        }
        g_Engine.EndWorld();
        return sTrace;
    }
};

TEST_F(DemoTraceTest, TheDemoWorldMovesTheSameWayOnEveryRun) {
    CopyDemoData();
    const std::string sTrace = Run();
    // The first trace is complete before this second run begins, so a difference here means that
    // something carried over or varied between runs.
    EXPECT_EQ(sTrace, Run()) << "a second run went another way";
    std::ifstream expected(SourcePath("tests/game/demo_trace.txt"));
    std::stringstream sExpected;
    // If the file cannot be opened the stream stays empty, and the comparison fails because the
    // trace never is.
    sExpected << expected.rdbuf();
    EXPECT_EQ(sTrace, sExpected.str());
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Welcome to the farm."));
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("The barrel went up."));
}

} // namespace
