/*
 * Turns a script's text into a flat table of events, to be read back with GetCount and GetEvent.
 * Load reads the file and hands it to Parse, which feeds ParseLine one line at a time; ParseLine
 * checks the words and stores events through Add, the one place that fills the table. Short forms
 * such as click, type and key press are unrolled here into plain mouse, button, key and frame
 * events. The first fault in the text stops the parse, empties the table and leaves its reason in
 * m_sError.
 */
#include "game/GameScript.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

constexpr int CLICK_STEP_FRAMES = 2; // hover needs a frame with the cursor still, and so on
// An hour at 60 frames a second, 216000 frames; bounds both the counts and the time-outs.
constexpr int MAX_WAIT_FRAMES = 60 * 60 * 60;

struct strKeyName {
    const char *szName;
    plat::ScanCode scanCode;
};

constexpr strKeyName KEY_NAMES[] = {
    {"Escape", plat::SCAN_ESCAPE},
    {"Enter", plat::SCAN_ENTER},
    {"Space", plat::SCAN_SPACE},
    {"Backspace", plat::SCAN_BACKSPACE},
    {"Tab", plat::SCAN_TAB},
    {"Up", plat::SCAN_UP},
    {"Down", plat::SCAN_DOWN},
    {"Left", plat::SCAN_LEFT},
    {"Right", plat::SCAN_RIGHT},
    {"LeftShift", plat::SCAN_LEFT_SHIFT},
    {"LeftControl", plat::SCAN_LEFT_CONTROL},
    {"F1", plat::SCAN_F1},
};

// The letters and digits in the order of their keys' rows.
constexpr std::string_view LETTER_ROWS[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Runs parallel to LETTER_ROWS. A letter's place in its row is added to the row's first code,
// which works because scan codes run on without a gap along a row of keys.
constexpr plat::ScanCode LETTER_ROW_STARTS[] = {plat::SCAN_Q, plat::SCAN_A, plat::SCAN_Z};

// Upper and lower case give the same key: 's' is found at place 1 of the second row, so its code
// is SCAN_A + 1. A character with no key here gives SCAN_NONE.
plat::ScanCode FindCharacterKey(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t iRow = 0; iRow < std::size(LETTER_ROWS); ++iRow) {
        const size_t iAt = LETTER_ROWS[iRow].find(upper);
        if (iAt != std::string_view::npos) {
            return static_cast<plat::ScanCode>(LETTER_ROW_STARTS[iRow] + iAt);
        }
    }
    if (c >= '1' && c <= '9') {
        return static_cast<plat::ScanCode>(plat::SCAN_1 + (c - '1'));
    }
    // Zero has a case of its own because its key comes after 9, not before 1.
    if (c == '0') {
        return plat::SCAN_0;
    }
    return c == ' ' ? plat::SCAN_SPACE : plat::SCAN_NONE;
}

std::vector<std::string> SplitWords(const std::string &sLine) {
    std::vector<std::string> words;
    std::istringstream stream(sLine);
    for (std::string sWord; stream >> sWord;) {
        words.push_back(sWord);
    }
    return words;
}

// Takes the word only if from_chars uses it up to the end, so "12a", "+5" and numbers too big for
// an int are refused. *piValue changes only on success.
bool ReadInt(const std::string &sWord, int iMin, int iMax, int *piValue) {
    int iValue = 0;
    const auto [pEnd, error] = std::from_chars(sWord.data(), sWord.data() + sWord.size(), iValue);
    if (error != std::errc() || pEnd != sWord.data() + sWord.size() || iValue < iMin ||
        iValue > iMax) {
        return false;
    }
    *piValue = iValue;
    return true;
}

// "down" or "up" (or "on" or "off"); false for anything else.
bool ReadSwitch(const std::string &sWord, const char *szOn, const char *szOff, bool *pbOn) {
    if (sWord == szOn || sWord == szOff) {
        *pbOn = sWord == szOn;
        return true;
    }
    return false;
}

} // namespace

plat::ScanCode CGameScript::FindKey(const std::string &sName) {
    for (const strKeyName &key : KEY_NAMES) {
        if (sName == key.szName) {
            return key.scanCode;
        }
    }
    // The listed names have to match exactly, capitals included; a single character goes by its
    // key, and a space has to be written as "Space".
    return sName.size() == 1 && sName[0] != ' ' ? FindCharacterKey(sName[0]) : plat::SCAN_NONE;
}

bool CGameScript::Load(const char *szPath) {
    // Binary mode keeps the line ends as they are in the file; Parse strips the '\r' of a CRLF
    // line itself.
    std::ifstream file(szPath, std::ios::binary);
    if (!file) {
        m_sError = std::string("Cannot read the script ") + szPath;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

bool CGameScript::Parse(const std::string &sText) {
    m_iCount = 0;
    m_sError.clear();
    std::istringstream stream(sText);
    int iLine = 0;
    for (std::string sLine; std::getline(stream, sLine);) {
        ++iLine;
        if (!sLine.empty() && sLine.back() == '\r') {
            sLine.pop_back();
        }
        if (!ParseLine(iLine, sLine)) {
            // Events from the lines before the fault are dropped, so half a script can't be
            // played.
            m_iCount = 0;
            return false;
        }
    }
    return true;
}

bool CGameScript::Refuse(int iLine, const std::string &sLine, const char *szWhy) {
    m_sError =
        "Script line " + std::to_string(iLine) + " \"" + QuotableLineStart(sLine) + "\": " + szWhy;
    return false;
}

bool CGameScript::Add(const strScriptEvent &event) {
    if (m_iCount >= MAX_SCRIPT_EVENTS) {
        m_sError = "Script line " + std::to_string(event.iLine) + ": more than " +
                   std::to_string(MAX_SCRIPT_EVENTS) + " events";
        return false;
    }
    m_Events[m_iCount++] = event;
    return true;
}

// Works on a copy of the given event, so the frames keep the line number and text of the script
// line they came from.
bool CGameScript::AddFrames(const strScriptEvent &from, int iFrames) {
    strScriptEvent event = from;
    event.kind = EScriptEvent::Frames;
    event.iValue = iFrames;
    return Add(event);
}

// Adds four events: down, a frame, up, a frame. The last frame separates the release from the next
// press; without it the two L's of "type HELLO" would have no frame between them with the key up.
bool CGameScript::AddKeyPress(const strScriptEvent &from, plat::ScanCode scanCode) {
    strScriptEvent event = from;
    event.kind = EScriptEvent::Key;
    event.scanCode = scanCode;
    event.bOn = true;
    if (!Add(event) || !AddFrames(from, 1)) {
        return false;
    }
    event.bOn = false;
    return Add(event) && AddFrames(from, 1);
}

bool CGameScript::ParseLine(int iLine, const std::string &sLine) {
    // The comment is cut off before the verb is known, so a '#' can't be part of a typed text.
    const std::string sCode = sLine.substr(0, sLine.find('#'));
    const std::vector<std::string> words = SplitWords(sCode);
    if (words.empty()) {
        return true;
    }
    strScriptEvent event;
    event.iLine = iLine;
    CopyCut(event.szText, sCode.c_str() + sCode.find_first_not_of(" \t"));

    const std::string &sVerb = words[0];
    const size_t iArgs = words.size() - 1;
    if (sVerb == "mouse" || sVerb == "click") {
        if (iArgs != 2 || !ReadInt(words[1], 0, 1024, &event.iX) ||
            !ReadInt(words[2], 0, 768, &event.iY)) {
            return Refuse(iLine, sLine, "needs X from 0 to 1024 and Y from 0 to 768");
        }
        event.kind = EScriptEvent::Mouse;
        if (!Add(event)) {
            return false;
        }
        if (sVerb == "mouse") {
            return true;
        }
        event.kind = EScriptEvent::Button;
        // AddFrames sets the kind and count on its own copy, so the Button kind set above survives
        // both passes.
        for (const bool bDown : {true, false}) {
            event.bOn = bDown;
            if (!AddFrames(event, CLICK_STEP_FRAMES) || !Add(event)) {
                return false;
            }
        }
        return AddFrames(event, CLICK_STEP_FRAMES);
    }
    if (sVerb == "button") {
        if (iArgs != 1 || !ReadSwitch(words[1], "down", "up", &event.bOn)) {
            return Refuse(iLine, sLine, "needs down or up");
        }
        event.kind = EScriptEvent::Button;
        return Add(event);
    }
    if (sVerb == "key") {
        // The count is tested first, which keeps words[1] and words[2] in range; a wrong count and
        // an unknown name share one refusal.
        event.scanCode = iArgs == 2 ? FindKey(words[1]) : plat::SCAN_NONE;
        if (event.scanCode == plat::SCAN_NONE) {
            return Refuse(iLine, sLine, "needs a key's name and down, up or press");
        }
        if (words[2] == "press") {
            return AddKeyPress(event, event.scanCode);
        }
        if (!ReadSwitch(words[2], "down", "up", &event.bOn)) {
            return Refuse(iLine, sLine, "needs down, up or press after the key's name");
        }
        event.kind = EScriptEvent::Key;
        return Add(event);
    }
    if (sVerb == "type") {
        // The text is taken from sCode, not from words, so runs of spaces inside it are kept while
        // blanks at both ends go. The first "type" in the line is the verb itself.
        const size_t iText = sCode.find("type") + 4;
        const size_t iStart = sCode.find_first_not_of(" \t", iText);
        const size_t iEnd = sCode.find_last_not_of(" \t");
        if (iStart == std::string::npos) {
            return Refuse(iLine, sLine, "needs a text");
        }
        // A character takes four events, so an empty table has room for 1024 of them.
        for (size_t i = iStart; i <= iEnd; ++i) {
            const plat::ScanCode scanCode = FindCharacterKey(sCode[i]);
            if (scanCode == plat::SCAN_NONE) {
                return Refuse(iLine, sLine, "can type only letters, digits and spaces");
            }
            if (!AddKeyPress(event, scanCode)) {
                return false;
            }
        }
        return true;
    }
    if (sVerb == "frames") {
        if (iArgs != 1 || !ReadInt(words[1], 0, MAX_WAIT_FRAMES, &event.iValue)) {
            return Refuse(iLine, sLine, "needs a count of frames");
        }
        return AddFrames(event, event.iValue);
    }
    if (sVerb == "wait") {
        const bool bRace = iArgs >= 1 && words[1] == "race_over";
        // Where the optional time-out stands, and so also the largest count of arguments: "wait
        // race_over 600" has it at words[2], "wait screen 5 600" at words[3].
        const size_t iTimeoutAt = bRace ? 2 : 3;
        event.iTimeout = bRace ? DEFAULT_RACE_WAIT_FRAMES : DEFAULT_WAIT_FRAMES;
        bool bValid = iArgs >= 1 && iArgs <= iTimeoutAt;
        if (bValid && !bRace) {
            bValid = iArgs >= 2 && (words[1] == "screen" || words[1] == "levelframe") &&
                     ReadInt(words[2], 0, 1 << 30, &event.iValue);
        }
        if (bValid && iArgs == iTimeoutAt) {
            bValid = ReadInt(words[iTimeoutAt], 1, MAX_WAIT_FRAMES, &event.iTimeout);
        }
        if (!bValid) {
            return Refuse(iLine, sLine,
                          "needs screen N, levelframe N or race_over, then a time-out in frames");
        }
        event.kind = bRace                  ? EScriptEvent::WaitRaceOver
                     : words[1] == "screen" ? EScriptEvent::WaitScreen
                                            : EScriptEvent::WaitLevelFrame;
        return Add(event);
    }
    if (sVerb == "steer") {
        if (iArgs != 1 || !ReadSwitch(words[1], "on", "off", &event.bOn)) {
            return Refuse(iLine, sLine, "needs on or off");
        }
        event.kind = EScriptEvent::Steer;
        return Add(event);
    }
    // With words after it, quit falls through to the refusal below.
    if (sVerb == "quit" && iArgs == 0) {
        event.kind = EScriptEvent::Quit;
        return Add(event);
    }
    return Refuse(iLine, sLine, "is not an event of a script");
}
