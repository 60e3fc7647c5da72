// shell/CommandMgr.h: turns keys and buttons into game commands
#pragma once

#include <array>
#include <cstdio>
#include <memory>

#include "platform/input/Keyboard.h"
#include "platform/os/NoCopy.h"
#include "shell/Commands.h"

constexpr const char *KEYS_FILE = "save\\keys.cfg";
constexpr int MAX_INPUT_NAME = 64;

using KeyBinding = std::array<int32_t, 2>; // input codes; either one gives the command
using KeyBindings = std::array<KeyBinding, MAX_COMMANDS>;

// Whether sound effects are on is the console value sound.
struct strSoundOptions {
    bool bMusic = true;
    bool bSpare = true; // read by nothing
    float fMusicVolume = 0.99f;
    float fEffectsVolume = 0.6f;
};

class CCommandMgr : plat::NoCopy {
public:
    // Bindings and names (CommandMgr_Defaults.cpp)
    void SetDefaults();
    const char *GetInputName(int iInput) const; // empty for an input that may not be bound

    // The file also holds the options of the mouse, the sound, the gamma and the player
    // (CommandMgr_File.cpp). Problems are logged.
    void LoadKeys();
    bool SaveKeys() const;

    void InitKeyboard(plat::WindowHandle hWnd);
    void ReleaseKeyboard();
    void PollKeyboard();

    // A number out of range is up, and cannot be set.
    bool IsCommandDown(int iCommand) const;
    bool IsInputDown(int iInput) const;
    bool IsMouseButtonDown(int iButton) const;
    bool IsAnyKeyDown() const;
    void SetInputDown(int iInput, bool bDown);

    KeyBindings m_Bindings{};
    strSoundOptions m_SoundOptions;

private:
    static KeyBindings MakeDefaultBindings();
    void SetInputNames();

    bool ReadBindings(FILE *pFile);
    void ApplyLoadedOptions();

    void SetKeys(const plat::KeyboardState &keys);

    std::unique_ptr<plat::Keyboard> m_pKeyboard; // null while the keyboard is released
    std::array<bool, MAX_INPUTS> m_bInputsDown{};
    char m_szInputNames[MAX_INPUTS][MAX_INPUT_NAME] = {};
};

constexpr bool IsInputCode(int iInput) {
    return iInput >= 0 && iInput < MAX_INPUTS;
}

extern CCommandMgr g_CommandMgr;
