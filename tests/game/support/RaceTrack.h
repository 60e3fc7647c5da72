// tests/game/support/RaceTrack.h: the demo data with a long straight road of its own, raced
// through the game's level-start sequence
#pragma once

#include <string>

#include "tests/support/Application.h"

// Rows of the track list written by the fixture: the demo's lap race, a long straight run, the
// same as a milk-can run, and the long road as an arena without the gulls' markers.
enum ERaceTrackRow : int { ROW_DEMO_LAPS = 0, ROW_LONG_RUN, ROW_LONG_MILK_CANS, ROW_LONG_ARENA };

constexpr float LONG_ROAD_LENGTH = 1000.0f;
constexpr const char *LONG_ROAD_PATH = "long_road";

// Profile 0, never saved, owns tractor 0 and drives it, and is the current one.
void ChooseTractor0Profile();

class RaceTrackTest : public ApplicationTest {
protected:
    RaceTrackTest();

    // Starts the row with a profile that drives tractor 0, and runs the level start up to
    // the given level frame.
    void StartRow(int iRow, const std::string &sConfig = "", unsigned uUpToFrame = 100);
    void RunUntilFrame(unsigned uFrame);
};
