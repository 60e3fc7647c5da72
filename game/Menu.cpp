#include "game/Menu.h"

#include "audio/SoundMgr.h"
#include "render/Camera.h"
#include "shell/CommandMgr.h"
#include "shell/Mouse.h"
#include "world/Engine.h"

CMenu g_Menu;

void CMenu::Open(int iScreen, bool bFullMode) {
    // TODO: build the pictures, the 3D scene and the items of the screen.
    if (m_bActive || g_Engine.IsForcedLookActive()) {
        return;
    }
    m_iScreen = iScreen;
    m_bFullMode = bFullMode;
    if (m_bFullMode) {
        g_Engine.EndWorld();
    }

    // The mouse's angles become the place of the cursor, which starts in the top left corner.
    g_Engine.ReleaseKeyboard();
    g_Mouse.SaveState();
    g_Mouse.m_State.dYaw = g_Mouse.m_State.dPitch = 0.0;
    g_Camera.SaveOrientation();

    m_bActive = true;
    g_bGameActive = false;
}

void CMenu::Close() {
    // TODO: release the items, the pictures and the 3D scene.
    if (!m_bActive) {
        return;
    }
    g_CommandMgr.SaveKeys();
    g_Mouse.RestoreState();
    g_Camera.RestoreOrientation();
    g_SoundMgr.SetEffectsVolume(g_CommandMgr.m_SoundOptions.fEffectsVolume);

    m_bActive = false;
    g_bGameActive = true;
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
