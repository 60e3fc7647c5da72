// game/GameScript.h: a script of player input for a headless game, read from a text file
//
// One event to a line; "#" starts a comment. Positions are in the 1024 x 768 layout; counts of
// frames are the game's frames at a fixed step.
//
//     mouse X Y                  the cursor to (X, Y)
//     button down|up             the left mouse button
//     click X Y                  mouse, 2 frames, down, 2 frames, up, 2 frames
//     key NAME down|up|press     a key by name (press is down, a frame, up, a frame)
//     type TEXT                  each letter, digit or space of TEXT pressed in turn
//     frames N                   N frames pass
//     wait screen N [T]          until the menu shows screen N, at most T frames
//     wait levelframe N [T]      until the level frame reaches N
//     wait race_over [T]         until the player's race is over
//     steer on|off               a bot that keeps the tractor on its path with Left and Right
//     quit                       asks the game to close, as its window would
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/NoCopy.h"
#include "platform/window/Keys.h"

constexpr int MAX_SCRIPT_EVENTS = 4096;
constexpr int MAX_SCRIPT_TEXT = 64;
constexpr int DEFAULT_WAIT_FRAMES = 60 * 60;      // a minute of the game's time
constexpr int DEFAULT_RACE_WAIT_FRAMES = 60 * 600; // ten minutes

enum class EScriptEvent : uint8_t {
    Mouse,
    Button,
    Key,
    Frames,
    WaitScreen,
    WaitLevelFrame,
    WaitRaceOver,
    Steer,
    Quit,
};

struct strScriptEvent {
    EScriptEvent kind = EScriptEvent::Frames;
    int iLine = 0;       // in the file, from 1
    int iX = 0, iY = 0;  // Mouse
    int iValue = 0;      // Frames: the count; waits: the screen or frame
    int iTimeout = 0;    // waits, in frames
    bool bOn = false;    // Button and Key: down; Steer: on
    plat::ScanCode scanCode = plat::SCAN_NONE;
    char szText[MAX_SCRIPT_TEXT] = {}; // the line's own words, for the trace
};

class CGameScript : plat::NoCopy {
public:
    // False when the text is not a whole valid script; GetError then names the line at fault.
    bool Parse(const std::string &sText);
    bool Load(const char *szPath); // a path of this machine, as given on the command line

    const std::string &GetError() const { return m_sError; }

    int GetCount() const { return m_iCount; }
    const strScriptEvent &GetEvent(int iIndex) const { return m_Events[iIndex]; }

    // The key of a name in a script: a letter, a digit, or a word such as "Enter" or "Up".
    static plat::ScanCode FindKey(const std::string &sName);

private:
    bool ParseLine(int iLine, const std::string &sLine);
    bool Add(const strScriptEvent &event);
    bool AddKeyPress(const strScriptEvent &from, plat::ScanCode scanCode);
    bool AddFrames(const strScriptEvent &from, int iFrames);
    bool Refuse(int iLine, const std::string &sLine, const char *szWhy);

    strScriptEvent m_Events[MAX_SCRIPT_EVENTS];
    int m_iCount = 0;
    std::string m_sError;
};
