/*
 * Copies the device's front buffer into a surface the processor can read and returns its pixels,
 * taking the size and format from the back buffer.
 */
#include "tests/game/support/Screen.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/d3dx/BmpWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "render/D3DMain.h"
#include "tests/support/Picture.h"

strScreen ReadScreen(const std::string &sName) {
    gfx::Device &device = *g_pD3DInterface;
    const gfx::Ref<gfx::Surface> pBack = device.GetBackBuffer();
    strScreen screen{pBack->GetWidth(), pBack->GetHeight(), {}};
    gfx::Ref<gfx::Surface> pCopy = device.CreateSystemSurface(
        "Screen", pBack->GetWidth(), pBack->GetHeight(), pBack->GetFormat());
    EXPECT_EQ(device.GetFrontBufferData(pCopy.Get()), gfx::Result::Ok);
    screen.pixels = PixelsOf(*pCopy);
    if (const char *szSave = std::getenv("QUARLEN_SAVE_SCREENS")) {
        // The variable's value is joined to the name as it is, so a directory must end in its
        // separator.
        std::ofstream(std::string(szSave) + sName + ".bmp", std::ios::binary) << plat::EncodeBmp(
            screen.iWidth, screen.iHeight,
            {reinterpret_cast<const std::byte *>(screen.pixels.data()), screen.pixels.size() * 4});
    }
    return screen;
}
