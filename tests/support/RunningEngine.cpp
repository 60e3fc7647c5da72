/*
 * Starts the engine inside a sandbox before each test and takes it down afterwards. The base class
 * is built first and destroyed last, so the start directory is there throughout.
 */
#include "tests/support/RunningEngine.h"

#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/Config.h"
#include "shell/Text.h"
#include "tests/support/EngineData.h"
#include "tests/support/Managers.h"

RunningEngineTest::RunningEngineTest() {
    g_Config.SystemDebug = 1;
    WriteEngineTextures();
    WriteEngineModels();
    g_Engine.Init(plat::WindowHandle::None);
    g_FocusMgr.m_bOnFocus = true;

    const DV vOrigin;
    g_Camera.SetPosition(&vOrigin);
}

RunningEngineTest::~RunningEngineTest() {
    // The order matters: ResetManagers requires managers that are already shut down.
    g_Engine.EndWorld();
    g_Engine.Shutdown();
    ResetManagers();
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
    // The clock must move first, as the frame time is taken from it.
    m_Clock.Advance(dSeconds);
    ASSERT_TRUE(g_Engine.UpdateFrameTime());
    ASSERT_TRUE(g_Engine.Update());
}
