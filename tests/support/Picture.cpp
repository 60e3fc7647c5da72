/*
 * Copies a surface of the device into plain 32-bit pixels and gives tests ways to look at them.
 * ReadPicture makes the copy, AtWorld projects a world point through g_Camera and hands the
 * fractions to At, and the colour helpers turn pixels into numbers that can be compared with a
 * tolerance.
 */
#include "tests/support/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/d3dx/PngWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "tests/support/Sandbox.h"

strRgb RgbOf(uint32_t uPixel) {
    return {static_cast<int>((uPixel >> 16) & 0xff), static_cast<int>((uPixel >> 8) & 0xff),
            static_cast<int>(uPixel & 0xff)};
}

int Brightness(uint32_t uPixel) {
    const strRgb c = RgbOf(uPixel);
    return c.r + c.g + c.b;
}

// Runs from 0 to 765; pure red against pure green gives 255 + 255 + 0 = 510. Alpha does not count.
int ColorDistance(uint32_t uA, uint32_t uB) {
    const strRgb a = RgbOf(uA), b = RgbOf(uB);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

std::pair<float, float> ProjectToScreen(const DV &vWorld) {
    const plat::Vec4 vClip =
        plat::Vec4(vWorld, 1.0f) * g_Camera.GetView() * g_Camera.GetProjection();
    // Clip y grows upwards but rows count downwards, so y is flipped: y/w = 1 gives 0, the top
    // edge, and y/w = 0 gives 0.5.
    return {(vClip.x / vClip.w) * 0.5f + 0.5f, 0.5f - (vClip.y / vClip.w) * 0.5f};
}

uint32_t strPicture::At(float fX, float fY) const {
    // With a width of 640, 0.5 gives column 320; 1.0 would give 640, one past the row, and is
    // clamped to 639.
    const int iX = std::clamp(static_cast<int>(fX * iWidth), 0, iWidth - 1);
    const int iY = std::clamp(static_cast<int>(fY * iHeight), 0, iHeight - 1);
    return pixels[static_cast<size_t>(iY * iWidth + iX)];
}

uint32_t strPicture::AtWorld(const DV &vWorld) const {
    const auto [fX, fY] = ProjectToScreen(vWorld);
    // The expectation does not stop the test, so a pixel is still returned, clamped to the nearest
    // edge.
    EXPECT_TRUE(fX > 0.0f && fX < 1.0f && fY > 0.0f && fY < 1.0f)
        << vWorld.x << " " << vWorld.y << " " << vWorld.z << " is off the picture";
    return At(fX, fY);
}

void strPicture::Save(const char *szName) const {
    const std::string sPng = plat::EncodePng(
        iWidth, iHeight, {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
    const std::string sPath = SourcePath("build") + "/" + szName;
    if (FILE *pFile = std::fopen(sPath.c_str(), "wb")) {
        std::fwrite(sPng.data(), 1, sPng.size(), pFile);
        std::fclose(pFile);
        std::printf("The picture is in %s\n", sPath.c_str());
    }
}

strPicture ReadPicture(gfx::Surface *pTarget) {
    gfx::Device &device = *g_pD3DInterface;
    gfx::Ref<gfx::Surface> pBack;
    if (!pTarget) {
        pBack = device.GetBackBuffer();
    }
    gfx::Surface &source = pTarget ? *pTarget : *pBack;
    strPicture picture;
    picture.iWidth = source.GetWidth();
    picture.iHeight = source.GetHeight();
    // The target's data is fetched into a system-memory surface of the same size and format, whose
    // pixels can then be read.
    const gfx::Ref<gfx::Surface> pCopy =
        device.CreateSystemSurface("Picture", picture.iWidth, picture.iHeight, source.GetFormat());
    EXPECT_EQ(device.GetRenderTargetData(&source, pCopy.Get()), gfx::Result::Ok);
    picture.pixels = PixelsOf(*pCopy);
    return picture;
}

std::vector<uint32_t> PixelsOf(const gfx::Surface &copy) {
    std::vector<uint32_t> pixels(copy.GetPixels().size() / 4);
    std::memcpy(pixels.data(), copy.GetPixels().data(), pixels.size() * 4);
    return pixels;
}
