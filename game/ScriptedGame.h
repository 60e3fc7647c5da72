// game/ScriptedGame.h: the whole game driven by a script of input, headless and reproducible
//
// The game runs at a fixed step of 1/60 s on a clock of its own, so a run gives the same frames
// however fast the machine is. Each frame the due events of the script are given to the window
// as a player's would be, then the frame runs, then the hooks look at the game without changing
// it: every menu screen, level-start frame and race event becomes a line of "!trace.txt" in the
// start directory (the frame, the sound's sample index, the event), and, when a folder for
// pictures is given, a picture of the screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/GameScript.h"
#include "platform/os/Clock.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"

constexpr const char *TRACE_FILE = "!trace.txt";
constexpr double SCRIPT_FRAME_SECONDS = 1.0 / 60.0;

enum : int {
    SCRIPT_EXIT_REFUSED = 2,   // the script cannot be read
    SCRIPT_EXIT_TIMED_OUT = 3, // a wait did not end in its time
    SCRIPT_EXIT_NOT_RUN = 4,   // the game did not start: another copy runs, or the launcher quit
};

struct strScriptOptions {
    const char *szScript = nullptr;
    const char *szPictures = nullptr; // a folder of this machine, or null for none
    unsigned uSeed = 1;
};

// What the hooks saw in the last frame.
struct strGameSighting {
    int iScreen = -1; // of the menu, or -1 while it is closed
    uint32_t dwLevelFrame = 0;
    int iCountdown = -1;
    bool bRacing = false;
    bool bRaceOver = false;
    int iResult = 0;          // the place, or LOST_RACE, once the race is over
    int iMoney = 0;           // of the current profile
    float fKnockMoney = 0.0f; // the profile's money from knocked objects
    int iTrafficKnocks = 0;   // rewarded frames of ramming traffic
};

class CScriptedGame : plat::NoCopy {
public:
    // The exit code: the program's own (EXIT_CODE_NO_DEVICE when it cannot start), or one of
    // SCRIPT_EXIT_....
    int Run(const strScriptOptions &options);

    // Reads the game's state; changes nothing.
    static strGameSighting LookAtGame();

private:
    int RunLoop();
    bool RunOneFrame();
    void ApplyDueEvents();
    bool IsWaitOver(const strScriptEvent &event) const;
    void Apply(const strScriptEvent &event);
    void Steer();
    float ChooseLane(const DV &vAside);
    void PressSteeringKey(int iDirection);
    void Observe();
    void TraceKnocks(const strGameSighting &seen);
    void Trace(const std::string &sEvent);
    void SavePicture(const std::string &sEvent);
    void ReportTimeout(const strScriptEvent &event);

    // What one run changes, set afresh by Run.
    struct strRunState {
        plat::FakeClock *pClock = nullptr;
        FILE *pTrace = nullptr;
        strGameSighting seen;
        bool bLoopStarted = false;
        bool bRunning = false;
        bool bTimedOut = false;
        int iNextEvent = 0;
        int iFrame = 0;
        int iWaitStart = -1;  // the frame at which the current event began to wait
        int iFramesLeft = -1; // of a Frames event under way
        bool bSteering = false;
        int iSteeringKey = 0; // -1 left held, 1 right held
        float fLane = 0.0f;   // metres beside the path that the bot drives on
        int iLaneFrames = 0;  // since the passing lane was last needed
        int iSlowFrames = 0;  // in a row below the speed of a tractor held up
        int iPicture = 0;
    };

    CGameScript m_Script;
    strScriptOptions m_Options;
    strRunState m_Run;
};
