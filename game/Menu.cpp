#include "game/Menu.h"

CMenu g_Menu;

void CMenu::Open(int iScreen, bool bFullMode) {
    // TODO: build the pictures, the 3D scene and the items of the screen.
    m_iScreen = iScreen;
    m_bFullMode = bFullMode;
    m_bActive = true;
}

void CMenu::Close() {
    // TODO: release the items, the pictures and the 3D scene.
    m_bActive = false;
}

void CMenu::Update() {
    // TODO: move the cursor and the carousel, and activate items.
}

void CMenu::Render() {
    // TODO: draw the background, the items and the cursor.
}

void CMenu::OnKeyDown(int) {
    // TODO: Enter, Escape, the arrows, F8 and the profile name editor.
}

void CMenu::OnKeyUp(int) {}
