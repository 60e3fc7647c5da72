/*
 * Sets up what the engine needs to draw: a box mesh, a 64 by 48 device, the global device and
 * vertex declaration pointers, and the named effects. Effect sources are copied from the source
 * tree into the test's own files and loaded from there. StartWorld then runs a world on top, and
 * the destructor takes everything down in reverse.
 */
#include "tests/support/DrawingEngine.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/VertexLayouts.h"
#include "tests/support/EngineData.h"

DrawingEngineTest::DrawingEngineTest(std::initializer_list<const char *> effects) {
    WriteTestBox();
    m_pAdapter = gfx::Adapter::Open(nullptr);
    m_pDevice = m_pAdapter->CreateDevice({64, 48, gfx::Format::D24S8});
    g_pD3DInterface = m_pDevice.get();
    g_pVertexDeclaration = m_pDevice->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
    g_EffectMgr.Init();
    // The files that the effects include come along.
    for (const auto &entry : std::filesystem::directory_iterator(SourcePath("data/demo/fx"))) {
        // These are copied before the first Load, which would otherwise not find what an effect
        // includes.
        if (entry.path().extension() == ".fxh") {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            WriteFile(("fx\\" + entry.path().filename().string()).c_str(), text.str());
        }
    }
    for (const char *szEffect : effects) {
        std::ifstream file(SourcePath(std::string("data/demo/fx/") + szEffect + ".fxc"));
        std::stringstream text;
        text << file.rdbuf();
        const std::string sPath = std::string("fx\\") + szEffect + ".fxc";
        WriteFile(sPath.c_str(), text.str());
        g_EffectMgr.Load(szEffect, sPath.c_str());
    }
}

DrawingEngineTest::~DrawingEngineTest() {
    // The world and the effects go while the device still exists: the members are destroyed only
    // after this body, m_pDevice before m_pAdapter.
    g_Engine.EndWorld();
    g_EffectMgr.Release();
    g_pVertexDeclaration = nullptr;
    g_pD3DInterface = nullptr;
}

void DrawingEngineTest::StartWorld(const char *szPath, const std::string &sWorld) {
    WriteFile(szPath, sWorld);
    ASSERT_TRUE(g_Engine.StartWorld(szPath));
}
