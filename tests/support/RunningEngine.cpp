#include "tests/support/RunningEngine.h"

#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/Config.h"
#include "shell/Text.h"

RunningEngineTest::RunningEngineTest() {
    g_Config.SystemDebug = 1;
    g_Engine.Init(plat::WindowHandle::None);
    g_FocusMgr.m_bOnFocus = true;

    const DV vOrigin;
    g_Camera.SetPosition(&vOrigin);
}

RunningEngineTest::~RunningEngineTest() {
    g_Engine.EndWorld();
    g_Engine.Shutdown();

    g_FocusMgr.m_bOnFocus = false;
    g_MainGame.m_dwFrame = 0;
    g_Menu.m_bActive = false;
    g_LoadingScreen.m_bShown = false;
    g_Camera.SetFOV(DEFAULT_FOV);
    std::destroy_at(&g_Engine);
    std::construct_at(&g_Engine);
}

HOBJECT RunningEngineTest::Add(ObjectType type, const char *szName, const DV &vPos) {
    const HOBJECT hObject =
        g_Engine.CreateObject(type, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
    if (hObject) {
        CopyCut(hObject->m_pParams->m_szName, szName);
    }
    return hObject;
}

void RunningEngineTest::UpdateEngine(double dSeconds) {
    m_Clock.Advance(dSeconds);
    ASSERT_TRUE(g_Engine.UpdateFrameTime());
    ASSERT_TRUE(g_Engine.Update());
}
