/*
 * Writes a straight test road and a track list over the demo data, then brings the game to a
 * chosen frame of a chosen row. The constructor only puts the files in place; StartRow starts the
 * application on them, selects a profile and steps the game. The row number is an index into the
 * list below, so the list and ERaceTrackRow must keep the same order.
 */
#include "tests/game/support/RaceTrack.h"

#include "game/MainGame.h"
#include "game/ProfileMgr.h"

namespace {

// The demo's ground is all road; the path runs straight along +Z from the origin.
constexpr const char *LONG_WORLD = "mesh prefabs\\demo\\ground.x\n"
                                   "pesel 1 1 0\n"
                                   "name ground\n"
                                   "flags 67108877\n";
// All four points share x = 0 and y = 0.5, so the curve is a straight line from z = 0 to z = 1000,
// which LONG_ROAD_LENGTH repeats. Node 1 leads to node 2, and -1 ends the path.
constexpr const char *LONG_BEZIER = "bezier_node long_road\n"
                                    "nr 1\n"
                                    "pos 0 0.5 0\n"
                                    "ksztalt1 0 0.5 300\n"
                                    "ksztalt2 0 0.5 700\n"
                                    "next_in_path_nr 2\n"
                                    "\n"
                                    "bezier_node long_road_end\n"
                                    "nr 2\n"
                                    "pos 0 0.5 1000\n"
                                    "next_in_path_nr -1\n";
// The last three rows share one world and one path and differ only in the word that sets the kind
// of race.
constexpr const char *TRACKS = "trasa worlds\\demo.w\n"
                               "okrazenia\n"
                               "bezier_startowy loop_a\n"
                               "wezel_startowy loop_a\n"
                               "\n"
                               "trasa worlds\\long.w\n"
                               "bezier_startowy long_road\n"
                               "wezel_startowy long_road\n"
                               "\n"
                               "trasa worlds\\long.w\n"
                               "kanka\n"
                               "bezier_startowy long_road\n"
                               "wezel_startowy long_road\n"
                               "\n"
                               "trasa worlds\\long.w\n"
                               "arena\n"
                               "bezier_startowy long_road\n"
                               "wezel_startowy long_road\n";

} // namespace

RaceTrackTest::RaceTrackTest() {
    CopyDemoData();
    WriteFile("worlds\\long.w", LONG_WORLD);
    WriteFile("worlds\\long.bzr", LONG_BEZIER);
    WriteFile("scripts\\trasy.txt", TRACKS);
}

void RaceTrackTest::StartRow(int iRow, const std::string &sConfig, unsigned uUpToFrame) {
    Start("OstatniaTrasa " + std::to_string(iRow) + "\n" + sConfig);
    ChooseTractor0Profile();
    RunUntilFrame(uUpToFrame);
}

void ChooseTractor0Profile() {
    // The defaults come first, since they would overwrite the fields set below.
    g_ProfileMgr.SetDefaults(0);
    strProfile &profile = g_ProfileMgr.GetProfile(0);
    profile.m_bUsed = true;
    profile.m_iCurrentTractor = 0;
    profile.m_bOwned[0] = true;
    g_ProfileMgr.SelectProfile(0);
}

void RaceTrackTest::RunUntilFrame(unsigned uFrame) {
    // The 2000 steps bound the wait if the frame counter stalls. Running out is silent, and a
    // frame already reached returns at once.
    for (int i = 0; i < 2000 && g_MainGame.m_dwFrame < uFrame; ++i) {
        RunGameFrames(1);
    }
}
