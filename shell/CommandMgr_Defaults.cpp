/*
 * Holds the built-in key table and the text keys of the input names, and copies both into the
 * command manager. SetDefaults installs names and bindings together, while MakeDefaultBindings
 * only builds a table, which lets the loader of the keys file use it as the base it overwrites.
 * The names are looked up in g_TextMgr when SetDefaults runs, so the texts have to be there by
 * then.
 */
#include "shell/CommandMgr.h"

#include "platform/os/Number.h"
#include "render/TextMgr.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"

namespace {

using enum plat::ScanCode;

constexpr int DEFAULT_CAMERA_MODE = 3;

struct strDefaultBinding {
    int iCommand;
    KeyBinding inputs;
};

// The order of the rows does not matter, because each is stored under its command number; of two
// rows for one command the later would win. One input may serve several commands: SCAN_A gives
// both COMMAND_LEFT, which is 20, and command 24. A command without a row keeps two zero codes.
constexpr strDefaultBinding DEFAULT_BINDINGS[] = {
    {COMMAND_FORWARD, {SCAN_UP, SCAN_W}},
    {COMMAND_BACK, {SCAN_DOWN, SCAN_S}},
    {COMMAND_CAMERA, {INPUT_MOUSE_BUTTON_0 + 1, SCAN_C}},
    {COMMAND_MENU, {SCAN_ESCAPE, INPUT_NONE}},
    {COMMAND_LEFT, {SCAN_LEFT, SCAN_A}},
    {COMMAND_RIGHT, {SCAN_RIGHT, SCAN_D}},
    {COMMAND_MINIMAP, {SCAN_M, INPUT_NONE}},
    {COMMAND_LOOK_BACK, {SCAN_B, INPUT_NONE}},
    {COMMAND_RESET, {SCAN_R, INPUT_NONE}},
    {COMMAND_ENTER, {SCAN_ENTER, INPUT_NONE}},
    {COMMAND_HORN, {SCAN_H, INPUT_NONE}},
    {COMMAND_HANDBRAKE, {SCAN_SPACE, INPUT_NONE}},
    {COMMAND_NEXT_TRACK, {SCAN_RIGHT_BRACKET, INPUT_NONE}},
    {COMMAND_PREVIOUS_TRACK, {SCAN_LEFT_BRACKET, INPUT_NONE}},

    // Commands that nothing asks for.
    {10, {SCAN_GRAVE, INPUT_NONE}},
    {12, {SCAN_F10, INPUT_NONE}},
    {13, {SCAN_F8, INPUT_NONE}},
    {15, {SCAN_PAGE_DOWN, INPUT_NONE}},
    {16, {SCAN_PAGE_UP, INPUT_NONE}},
    {19, {INPUT_MOUSE_BUTTON_0, SCAN_ENTER}},
    {22, {SCAN_HOME, INPUT_NONE}},
    {23, {SCAN_END, INPUT_NONE}},
    {24, {SCAN_A, INPUT_NONE}},
    {25, {INPUT_NONE, SCAN_Z}},
    {36, {SCAN_F4, SCAN_N}},
};

struct strInputName {
    int iInput;
    const char *szTextKey;
};

// An input without a row, such as SCAN_ESCAPE, keeps an empty name, which marks it as one that may
// not be bound even though a default binding can use it. Joystick buttons get their names in
// SetInputNames instead.
constexpr strInputName INPUT_NAMES[] = {
    {SCAN_MINUS, ">CMDMinus"},
    {SCAN_EQUALS, ">CMDEquals"},
    {SCAN_BACKSPACE, ">CMDBackSpace"},
    {SCAN_Q, ">CMDQ"},
    {SCAN_W, ">CMDW"},
    {SCAN_E, ">CMDE"},
    {SCAN_R, ">CMDR"},
    {SCAN_T, ">CMDT"},
    {SCAN_Y, ">CMDY"},
    {SCAN_U, ">CMDU"},
    {SCAN_I, ">CMDI"},
    {SCAN_O, ">CMDO"},
    {SCAN_P, ">CMDP"},
    {SCAN_LEFT_BRACKET, ">CMDSqBracketLeft"},
    {SCAN_RIGHT_BRACKET, ">CMDSqBracketRight"},
    {SCAN_ENTER, ">CMDEnter"},
    {SCAN_LEFT_CONTROL, ">CMDLeftControl"},
    {SCAN_A, ">CMDA"},
    {SCAN_S, ">CMDS"},
    {SCAN_D, ">CMDD"},
    {SCAN_F, ">CMDF"},
    {SCAN_G, ">CMDG"},
    {SCAN_H, ">CMDH"},
    {SCAN_J, ">CMDJ"},
    {SCAN_K, ">CMDK"},
    {SCAN_L, ">CMDL"},
    {SCAN_SEMICOLON, ">CMDSemicolon"},
    {SCAN_APOSTROPHE, ">CMDApostrophe"},
    {SCAN_LEFT_SHIFT, ">CMDLeftShift"},
    {SCAN_BACKSLASH, ">CMDBackSlash"},
    {SCAN_Z, ">CMDZ"},
    {SCAN_X, ">CMDX"},
    {SCAN_C, ">CMDC"},
    {SCAN_V, ">CMDV"},
    {SCAN_B, ">CMDB"},
    {SCAN_N, ">CMDN"},
    {SCAN_M, ">CMDM"},
    {SCAN_COMMA, ">CMDComma"},
    {SCAN_PERIOD, ">CMDDot"},
    {SCAN_SLASH, ">CMDSlash"},
    {SCAN_RIGHT_SHIFT, ">CMDRightShift"},
    {SCAN_LEFT_ALT, ">CMDAlt"},
    {SCAN_SPACE, ">CMDSpace"},
    {SCAN_NUM_7, ">CMDNum7"},
    {SCAN_NUM_8, ">CMDNum8"},
    {SCAN_NUM_9, ">CMDNum9"},
    {SCAN_NUM_MINUS, ">CMDNumMinus"},
    {SCAN_NUM_4, ">CMDNum4"},
    {SCAN_NUM_5, ">CMDNum5"},
    {SCAN_NUM_6, ">CMDNum6"},
    {SCAN_NUM_PLUS, ">CMDNumPlus"},
    {SCAN_NUM_1, ">CMDNum1"},
    {SCAN_NUM_2, ">CMDNum2"},
    {SCAN_NUM_3, ">CMDNum3"},
    {SCAN_NUM_0, ">CMDNum0"},
    {SCAN_NUM_PERIOD, ">CMDNumDel"},
    {SCAN_NUM_ENTER, ">CMDNumEnter"},
    {SCAN_RIGHT_CONTROL, ">CMDRightControl"},
    {SCAN_UP, ">CMDUpArrow"},
    {SCAN_LEFT, ">CMDLeftArrow"},
    {SCAN_RIGHT, ">CMDRightArrow"},
    {SCAN_DOWN, ">CMDDownArrow"},
    {SCAN_INSERT, ">CMDInsert"},
    {SCAN_DELETE, ">CMDDelete"},
    {INPUT_MOUSE_BUTTON_0, ">CMDMButton0"},
    {INPUT_MOUSE_BUTTON_0 + 1, ">CMDMButton1"},
    {INPUT_MOUSE_BUTTON_0 + 2, ">CMDMButton2"},
};

} // namespace

// Needs g_pGame to be set. Of the options in the keys file only the minimap and the camera mode
// are reset here; sound, mouse and gamma stay as they are.
void CCommandMgr::SetDefaults() {
    SetInputNames();
    m_Bindings = MakeDefaultBindings();
    g_pGame->EditPlayerOptions().bMinimap = true;
    g_pGame->EditPlayerOptions().iCameraMode = DEFAULT_CAMERA_MODE;
}

// The result points into the manager's own table, so the caller must not free it, and its text
// changes when SetInputNames runs again.
const char *CCommandMgr::GetInputName(int iInput) const {
    return IsInputCode(iInput) ? m_szInputNames[iInput] : "";
}

KeyBindings CCommandMgr::MakeDefaultBindings() {
    KeyBindings bindings{};
    for (const strDefaultBinding &binding : DEFAULT_BINDINGS) {
        // The command number is used as an index without a test, so every row must stay below
        // MAX_COMMANDS.
        bindings[binding.iCommand] = binding.inputs;
    }
    return bindings;
}

void CCommandMgr::SetInputNames() {
    for (const strInputName &name : INPUT_NAMES) {
        CopyToField(name.szTextKey, m_szInputNames[name.iInput], g_TextMgr.GetText(name.szTextKey));
    }

    // Cut first, so that a long text is reported once and leaves room for the number.
    constexpr const char *BUTTON_TEXT_KEY = ">CMDJButton";
    // std::size counts the terminator, so " 127" is 5 and the buffer has 64 - 5 + 1 = 60 bytes.
    // That is 59 characters of text, which with the 4 of " 127" and a terminator fill the 64 bytes
    // of a name exactly. A number of four digits would not fit.
    char szButton[MAX_INPUT_NAME - std::size(" 127") + 1];
    CopyToField(BUTTON_TEXT_KEY, szButton, g_TextMgr.GetText(BUTTON_TEXT_KEY));
    for (int i = 0; i < plat::NUM_JOYSTICK_BUTTONS; ++i) {
        CopyCut(m_szInputNames[INPUT_JOYSTICK_BUTTON_0 + i], plat::Format("%s %i", szButton, i));
    }
}
