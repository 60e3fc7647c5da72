// tests/support/DrawingEngine.h: the running engine with a small OpenGL device and its effects
#pragma once

#include <initializer_list>
#include <memory>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Device.h"
#include "tests/support/RunningEngine.h"

// The device is g_pD3DInterface, with the static vertex declaration, for the length of the test.
class DrawingEngineTest : public RunningEngineTest {
protected:
    // Each name is an effect of data/demo/fx, loaded under that name.
    explicit DrawingEngineTest(std::initializer_list<const char *> effects);
    ~DrawingEngineTest() override;

    // Starts the world from the text, written to szPath.
    static void StartWorld(const char *szPath, const std::string &sWorld);

    std::unique_ptr<gfx::Adapter> m_pAdapter;
    std::unique_ptr<gfx::Device> m_pDevice;
};
