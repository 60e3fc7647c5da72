/*
 * Opens a small device for each test, offers helpers that draw and read back pixels, and checks
 * the recorder at the end. OpenDevice sets the device, the recorder and g_pD3DInterface together,
 * and the helpers rely on that device being open. Pixels are handled as 32-bit values throughout,
 * so the helpers suit formats of four bytes to the pixel.
 */
#include "tests/support/Graphics.h"

#include <cmath>
#include <cstring>

#include "platform/os/Number.h"
#include "render/D3DMain.h"

namespace {

MATCHER_P(IsWithinOneOf, expected, plat::Format("is about 0x%08x", expected)) {
    *result_listener << plat::Format("which is 0x%08x", arg);
    // Compares byte by byte, so a difference cannot carry into the next channel: 0xff806040
    // matches 0xff816040 but not 0xff826040.
    for (const int iShift : {0, 8, 16, 24}) {
        const int iActual = static_cast<uint8_t>(arg >> iShift);
        if (std::abs(iActual - static_cast<uint8_t>(expected >> iShift)) > 1) {
            return false;
        }
    }
    return true;
}

} // namespace

testing::Matcher<gfx::Color> IsColor(gfx::Color expected) {
    return IsWithinOneOf(expected);
}

uint32_t GetPixel(const gfx::Surface &surface, int iX, int iY) {
    uint32_t uPixel = 0;
    // Rows are a pitch apart, which may exceed the width in bytes. With a pitch of 256, pixel (3,
    // 2) starts at byte 2 * 256 + 3 * 4 = 524.
    std::memcpy(&uPixel, &surface.GetPixels()[iY * surface.GetPitch() + iX * sizeof(uPixel)],
                sizeof(uPixel));
    return uPixel;
}

void SetPixels(gfx::Surface &surface, const std::vector<uint32_t> &pixels) {
    const std::span<std::byte> bytes = surface.Lock();
    // The pixels must fill the surface exactly, any row padding included.
    ASSERT_EQ(bytes.size(), pixels.size() * sizeof(uint32_t));
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    surface.Unlock();
}

void GraphicsTest::OpenDevice(std::unique_ptr<gfx::Adapter> pAdapter) {
    CloseDevice();
    ASSERT_TRUE(pAdapter) << ConsoleLog();
    m_pDevice = pAdapter->CreateDevice(PARAMS);
    ASSERT_TRUE(m_pDevice) << ConsoleLog();
    m_pRecorder = std::make_unique<gfx::Recorder>(*m_pDevice);
    g_pD3DInterface = m_pDevice.get();
}

void GraphicsTest::CloseDevice() {
    // Cleared first, so that the global never points to a destroyed device.
    g_pD3DInterface = nullptr;
    m_pDevice.reset();
}

void GraphicsTest::TearDown() {
    // The device ends before the faults are read, so that a resource outliving it is among them.
    // The recorder is null when no device could be opened.
    CloseDevice();
    if (m_pRecorder) {
        EXPECT_THAT(m_pRecorder->GetFaults(), testing::IsEmpty());
    }
    // Driver errors print the log even when the test passed.
    if (HasFailure() || gfx::GetDriverErrorCount() > 0) {
        std::fputs(ConsoleLog().c_str(), stderr);
    }
}

std::vector<std::string> GraphicsTest::TakeFaults() {
    // Copied before Forget, which clears the recorder's own list.
    std::vector<std::string> faults = m_pRecorder->GetFaults();
    m_pRecorder->Forget();
    return faults;
}

gfx::Ref<gfx::Texture> GraphicsTest::MakeTarget(const char *szName, int iWidth, int iHeight,
                                                gfx::Format format) {
    return m_pDevice->CreateTexture(szName, {iWidth, iHeight, format, gfx::Usage::RenderTarget});
}

gfx::Ref<gfx::Texture> GraphicsTest::MakeTexture(const char *szName, int iWidth,
                                                 const std::vector<gfx::Color> &texels) {
    // The height follows from the number of texels: 6 texels at width 3 make 2 rows. A count that
    // is no multiple of the width rounds down, and the size check in SetPixels then fails.
    const int iHeight = static_cast<int>(texels.size()) / iWidth;
    gfx::Ref<gfx::Texture> pTexture = m_pDevice->CreateTexture(szName, {iWidth, iHeight});
    SetPixels(*pTexture->GetSurface(), texels);
    return pTexture;
}

std::unique_ptr<fx::Effect> GraphicsTest::MakeEffect(std::string_view sText) {
    constexpr const char *PATH = "fx\\test.fxc";
    WriteFile(PATH, sText);
    std::unique_ptr<fx::Effect> pEffect;
    std::string sError;
    fx::Effect::CreateFromFile(m_pDevice.get(), PATH, &pEffect, &sError);
    // An expectation, not an assertion: the test goes on and the caller receives null.
    EXPECT_TRUE(pEffect) << sError;
    return pEffect;
}

gfx::Result GraphicsTest::DrawRect(const gfx::Rect &rect, gfx::Color color, float fZ) {
    // The order of the fields has to match the FVF set below: position with rhw, colour, then one
    // pair of texture coordinates.
    struct Vertex {
        float x, y, z, fRhw;
        gfx::Color color;
        float u, v;
    };
    const auto Corner = [&](int iX, int iY, float u, float v) {
        // Pixel centres lie on whole coordinates here, so half a pixel is taken off. A rectangle
        // from 0 to 64 spans -0.5 to 63.5 and covers the centres 0 to 63.
        return Vertex{iX - 0.5f, iY - 0.5f, fZ, 1.0f, color, u, v};
    };
    // Strip order: the top two corners, then the bottom two, which gives two triangles sharing a
    // diagonal.
    const Vertex vertices[] = {
        Corner(rect.iLeft, rect.iTop, 0, 0), Corner(rect.iRight, rect.iTop, 1, 0),
        Corner(rect.iLeft, rect.iBottom, 0, 1), Corner(rect.iRight, rect.iBottom, 1, 1)};
    m_pDevice->SetFvf(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
    return m_pDevice->DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, vertices, sizeof(Vertex));
}

gfx::Result GraphicsTest::FillViewport(gfx::Color color, float fZ) {
    const gfx::Viewport view = m_pDevice->GetViewport();
    return DrawRect({view.iX, view.iY, view.iX + view.iWidth, view.iY + view.iHeight}, color, fZ);
}

uint32_t GraphicsTest::ReadPixel(int iX, int iY, const gfx::Surface *pTarget) {
    if (!pTarget) {
        pTarget = m_pDevice->GetBackBuffer();
    }
    // The target is read through a copy in system memory, made with the same size and format. Each
    // call copies the whole target for one pixel.
    const gfx::Ref<gfx::Surface> pCopy = m_pDevice->CreateSystemSurface(
        "Readback", pTarget->GetWidth(), pTarget->GetHeight(), pTarget->GetFormat());
    EXPECT_EQ(m_pDevice->GetRenderTargetData(pTarget, pCopy), gfx::Result::Ok);
    return GetPixel(*pCopy, iX, iY);
}
