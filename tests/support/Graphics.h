// tests/support/Graphics.h: a fixture with a small headless device, a recorder and readback
#pragma once

#include <memory>
#include <string_view>

#include "platform/fx/Effect.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "tests/support/Sandbox.h"

constexpr gfx::Color BLACK = 0xff000000;
constexpr gfx::Color WHITE = 0xffffffff;
constexpr gfx::Color RED = 0xffff0000;
constexpr gfx::Color GREEN = 0xff00ff00;
constexpr gfx::Color BLUE = 0xff0000ff;

// Within 1 in each of the four channels.
testing::Matcher<gfx::Color> IsColor(gfx::Color expected);

// The device is g_pD3DInterface for the length of the test. A test fails when the recorder holds
// a fault at its end, a resource that is still alive included.
class GraphicsTest : public SandboxTest {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;
    static constexpr gfx::PresentParams PARAMS = {WIDTH, HEIGHT, gfx::Format::D24S8};

    // Ends the device that is open, and opens one on this adapter.
    void OpenDevice(std::unique_ptr<gfx::Adapter> pAdapter);
    void CloseDevice();

    // The faults so far, which then no longer fail the test.
    std::vector<std::string> TakeFaults();

    gfx::Ref<gfx::Texture> MakeTarget(const char *szName, int iWidth = WIDTH, int iHeight = HEIGHT,
                                      gfx::Format format = gfx::Format::A8R8G8B8);
    gfx::Ref<gfx::Texture> MakeTexture(const char *szName, int iWidth,
                                       const std::vector<gfx::Color> &texels);

    // Writes the text to "fx\test.fxc" and loads that.
    std::unique_ptr<fx::Effect> MakeEffect(std::string_view sText);

    // A triangle strip over the rectangle's pixels, as FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1.
    gfx::Result DrawRect(const gfx::Rect &rect, gfx::Color color, float fZ = 0.0f);
    gfx::Result FillViewport(gfx::Color color, float fZ = 0.0f);

    // Of a target with four bytes to the pixel; null is the back buffer.
    uint32_t ReadPixel(int iX, int iY, const gfx::Surface *pTarget = nullptr);

    std::unique_ptr<gfx::Device> m_pDevice;
    std::unique_ptr<gfx::Recorder> m_pRecorder;

protected:
    // OpenGL, unless a fixture overrides it.
    virtual std::unique_ptr<gfx::Adapter> OpenAdapter() { return gfx::Adapter::Open(nullptr); }

    void SetUp() override { OpenDevice(OpenAdapter()); }
    void TearDown() override;
};

// For what needs no pixels.
class NullGraphicsTest : public GraphicsTest {
protected:
    std::unique_ptr<gfx::Adapter> OpenAdapter() override { return gfx::Adapter::OpenNull(); }
};

uint32_t GetPixel(const gfx::Surface &surface, int iX, int iY);
void SetPixels(gfx::Surface &surface, const std::vector<uint32_t> &pixels);
