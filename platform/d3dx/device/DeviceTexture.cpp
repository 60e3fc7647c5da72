/*
 * Turns decoded or block-compressed images into device textures. CreateTextureFromFile first fits
 * the load options to the device, then hands the loaded image to CreateTextureFromImage, which
 * decodes it if the device lacks its format, drops levels that are too large and copies the
 * remaining ones face by face.
 */
#include "platform/d3dx/device/DeviceTexture.h"

#include <algorithm>
#include <cstring>

#include "platform/os/Log.h"

namespace plat {

namespace {

gfx::Format ToDeviceFormat(ImageFormat format) {
    switch (format) {
    case ImageFormat::X8R8G8B8:
        return gfx::Format::X8R8G8B8;
    case ImageFormat::DXT1:
        return gfx::Format::DXT1;
    case ImageFormat::DXT3:
        return gfx::Format::DXT3;
    case ImageFormat::DXT5:
        return gfx::Format::DXT5;
    // Pixels are later copied without conversion, so an image that lands here must already be laid
    // out as A8R8G8B8.
    default:
        return gfx::Format::A8R8G8B8;
    }
}

} // namespace

// Asks for all three formats because the answer is needed before a file is loaded, when its own
// format is not yet known.
bool CanKeepCompressed(const gfx::Device &device) {
    const gfx::Caps &caps = device.GetCaps();
    return caps.Supports(gfx::Format::DXT1) && caps.Supports(gfx::Format::DXT3) &&
           caps.Supports(gfx::Format::DXT5);
}

gfx::Ref<gfx::Texture> CreateTextureFromImage(gfx::Device &device, const char *szName,
                                              const Image &source) {
    const Image *pImage = &source;
    Image decoded;
    if (IsBlockCompressed(source.format) &&
        !device.GetCaps().Supports(ToDeviceFormat(source.format))) {
        // The source is const and belongs to the caller, so a copy is decoded.
        decoded = source;
        DecompressImage(&decoded);
        pImage = &decoded;
    }
    const int iMaxSide = device.GetCaps().iMaxTextureSize;
    int iFirstLevel = 0;
    // Skips levels from the top until one fits. With a limit of 2048, a 4096 by 1024 image starts
    // at level 1, which is 2048 by 512. Face 0 decides for all faces.
    while (iFirstLevel < pImage->iLevelCount &&
           std::max(pImage->GetLevel(0, iFirstLevel).iWidth,
                    pImage->GetLevel(0, iFirstLevel).iHeight) > iMaxSide) {
        iFirstLevel++;
    }
    if (iFirstLevel == pImage->iLevelCount) {
        Log("%s: larger than the %d pixels the card takes", szName, iMaxSide);
        return nullptr;
    }
    const ImageLevel &top = pImage->GetLevel(0, iFirstLevel);
    gfx::TextureDesc desc;
    desc.iWidth = top.iWidth;
    desc.iHeight = top.iHeight;
    desc.format = ToDeviceFormat(pImage->format);
    // Only the levels that are left: 13 levels with one skipped give 12.
    desc.iLevels = pImage->iLevelCount - iFirstLevel;
    desc.bCube = pImage->bCube;
    gfx::Ref<gfx::Texture> pTexture = device.CreateTexture(szName, desc);
    if (!pTexture) {
        return nullptr;
    }
    for (int iFace = 0; iFace < pImage->GetFaceCount(); iFace++) {
        for (int iLevel = 0; iLevel < desc.iLevels; iLevel++) {
            const ImageLevel &level = pImage->GetLevel(iFace, iFirstLevel + iLevel);
            gfx::Surface *pSurface = pTexture->GetCubeSurface(iFace, iLevel);
            const std::span<std::byte> pixels = pSurface->Lock();
            std::memcpy(pixels.data(), level.pixels.data(),
                        std::min(pixels.size(), level.pixels.size()));
            pSurface->Unlock();
        }
    }
    return pTexture;
}

gfx::Ref<gfx::Texture> CreateTextureFromFile(gfx::Device &device, const char *szPath,
                                             ImageLoadOptions options) {
    // The options are a private copy and are only tightened: a caller can refuse compression or
    // ask for a smaller side, but cannot exceed what the device offers.
    options.bKeepCompressed = options.bKeepCompressed && CanKeepCompressed(device);
    options.iMaxSide = std::min(options.iMaxSide, device.GetCaps().iMaxTextureSize);
    const std::optional<Image> image = LoadImageFromFile(szPath, options);
    return image ? CreateTextureFromImage(device, szPath, *image) : nullptr;
}

} // namespace plat
