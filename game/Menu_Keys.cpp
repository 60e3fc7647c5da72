// The key-binding screen: two input codes for each of twelve driving commands. A click chooses
// a cell and starts a capture; the capture takes the lowest named input that is down once the
// click has been let go, and takes it away from every other command.
#include "game/Menu.h"

#include "platform/window/Keys.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Commands.h"
#include "shell/Config.h"
#include "world/Engine.h"

namespace {

// Draws the screen and handles its input in one pass. DrawKeyBindings decides first whether the
// player leaves, then lets a waiting capture read the inputs, then looks for a new click, and
// DrawKeyRows finds the cell under that click while it draws. m_bClickLatch ties the steps
// together: it stays set until the mouse button is seen up, so one press counts once. Changes go
// straight into g_CommandMgr.m_Bindings, so leaving must either save or reload them.
constexpr int MENU_FONT = 0;
constexpr float TEXT_SIZE = 20.0f;

struct strKeyRow {
    const char *szLabelKey;
    int iCommand;
};

// m_iKeyRow is an index into this table and iCommand an index into g_CommandMgr.m_Bindings; the
// order here sets only the order on the screen.
constexpr strKeyRow KEY_ROWS[MENU_KEY_ROWS] = {
    {">K01", 3},  {">K03", 4},  {">K09", 20}, {">K11", 21}, {">K13", 8},  {">K19", 35},
    {">K21", 38}, {">K23", 33}, {">K25", 34}, {">K33", 39}, {">K34", 41}, {">K35", 40},
};

constexpr float ROW_LABEL_X = 140.0f;
constexpr float FIRST_ROW_Y = 184.0f, ROW_STEP = 30.0f;
constexpr float CELL_X[MENU_KEY_COLUMNS] = {480.0f, 760.0f};
constexpr float CELL_WIDTH = 200.0f, CELL_HEIGHT = 30.0f;
constexpr float OK_X = 350.0f, OK_Y = 604.0f, OK_WIDTH = 100.0f, OK_HEIGHT = 30.0f;

constexpr uint32_t KEY_COLOR = 0xffb0b070;
constexpr uint32_t CAPTURE_COLOR = 0xff00ff00;
constexpr const char *UNBOUND_TEXT = "-----";

// The box's fields run left, right, top, bottom. With sx at 1.5 the OK button reaches from 525 to
// 675.
strMenuBox LayoutBox(float fX, float fY, float fWidth, float fHeight) {
    const float sx = g_Config.sx, sy = g_Config.sy;
    return {fX * sx, (fX + fWidth) * sx, fY * sy, (fY + fHeight) * sy};
}

float RowY(int iRow) {
    return FIRST_ROW_Y + ROW_STEP * static_cast<float>(iRow);
}

// Inclusive of the edges, unlike the items' boxes.
bool Inside(const strMenuBox &box, float fX, float fY) {
    return fX >= box.fLeft && fX <= box.fRight && fY >= box.fTop && fY <= box.fBottom;
}

} // namespace

void CMenu::BuildKeysScreen() {
    for (int iRow = 0; iRow < MENU_KEY_ROWS; ++iRow) {
        AddItem(MENU_ITEM_LABEL, g_TextMgr.GetText(KEY_ROWS[iRow].szLabelKey),
                ROW_LABEL_X * g_Config.sx, RowY(iRow) * g_Config.sy, false, true, false);
    }
    m_bCapturing = false;
    m_bClickLatch = true; // the click that opened the screen starts nothing
    g_Engine.AcquireKeyboard();
}

void CMenu::DrawKeyBindings() {
    const bool bClick = g_CommandMgr.IsMouseButtonDown(0);

    const strMenuBox okBox = LayoutBox(OK_X, OK_Y, OK_WIDTH, OK_HEIGHT);
    // While a cell waits for its input the button neither lights up nor saves.
    const bool bOnOk = !m_bCapturing && Inside(okBox, m_fMouseX, m_fMouseY);
    g_Font.BeginRender();
    g_Font.DrawText(g_TextMgr.GetText(">MOK"), okBox.fLeft, okBox.fTop,
                    bOnOk ? MENU_PRESSED_COLOR : KEY_COLOR, TEXT_SIZE, MENU_FONT, false, false);
    g_Font.EndRender();

    // Escape held throws away what was changed here; a key message of Escape saves instead.
    if (g_CommandMgr.IsInputDown(plat::SCAN_ESCAPE)) {
        // Tested ahead of the capture, so Escape cannot be bound here; it drops a waiting capture
        // together with the changes.
        g_CommandMgr.LoadKeys();
        ShowScreen(MENU_SCREEN_OPTIONS);
        return;
    }
    if (bOnOk && bClick) {
        g_CommandMgr.SaveKeys();
        ShowScreen(MENU_SCREEN_OPTIONS);
        return;
    }
    // Runs before the latch is cleared below, so the capture starts one frame after the button is
    // seen up.
    if (m_bCapturing && !m_bClickLatch) {
        CaptureKey();
    }
    bool bNewClick = false;
    if (bClick) {
        if (!m_bClickLatch) {
            m_bCapturing = true;
            m_bClickLatch = true;
            bNewClick = true;
        }
    } else {
        m_bClickLatch = false;
    }
    DrawKeyRows(bNewClick);
}

void CMenu::CaptureKey() {
    for (int iInput = 0; iInput < MAX_INPUTS; ++iInput) {
        // An input without a name is passed over, since its cell would look unbound. With inputs
        // 30 and 44 both down, 30 is taken; with none down the capture goes on waiting.
        if (!g_CommandMgr.IsInputDown(iInput) || g_CommandMgr.GetInputName(iInput)[0] == '\0') {
            continue;
        }
        // Both columns of commands not shown here are searched too. This must come before the
        // store below, which it would otherwise undo.
        for (KeyBinding &binding : g_CommandMgr.m_Bindings) {
            for (int32_t &iBound : binding) {
                if (iBound == iInput) {
                    iBound = INPUT_NONE;
                }
            }
        }
        g_CommandMgr.m_Bindings[KEY_ROWS[m_iKeyRow].iCommand][m_iKeyColumn] = iInput;
        m_bCapturing = false;
        // If the captured input is the mouse button itself, the latch keeps the same press from
        // choosing a cell in this frame.
        m_bClickLatch = true;
        return;
    }
}

void CMenu::DrawKeyRows(bool bNewClick) {
    g_Font.BeginRender();
    for (int iRow = 0; iRow < MENU_KEY_ROWS; ++iRow) {
        const KeyBinding &binding = g_CommandMgr.m_Bindings[KEY_ROWS[iRow].iCommand];
        for (int iColumn = 0; iColumn < MENU_KEY_COLUMNS; ++iColumn) {
            const strMenuBox cell = LayoutBox(CELL_X[iColumn], RowY(iRow), CELL_WIDTH, CELL_HEIGHT);
            const bool bMouseIn = cell.Contains(m_fMouseX, m_fMouseY);
            if (bNewClick && bMouseIn) {
                m_iKeyRow = iRow;
                m_iKeyColumn = iColumn;
            }
            uint32_t dwColor = bMouseIn && !m_bCapturing ? MENU_PRESSED_COLOR : KEY_COLOR;
            if (m_bCapturing && iRow == m_iKeyRow && iColumn == m_iKeyColumn) {
                dwColor = CAPTURE_COLOR;
            }
            const char *szName = g_CommandMgr.GetInputName(binding[iColumn]);
            g_Font.DrawText(szName[0] ? szName : UNBOUND_TEXT, cell.fLeft, cell.fTop, dwColor,
                            TEXT_SIZE, MENU_FONT, false, false);
        }
    }
    g_Font.EndRender();
}
