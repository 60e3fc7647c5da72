// platform/d3dx/device/DeviceTexture.h: images from the asset layer as device textures
#pragma once

#include "platform/d3dx/Image.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

namespace plat {

// Whether DXT images can stay compressed on this device.
bool CanKeepCompressed(const gfx::Device &device);

// A managed texture with the image's levels and faces. A DXT image that the card cannot take is
// decoded; levels larger than the card allows are left out. Null, with a log line, on failure.
gfx::Ref<gfx::Texture> CreateTextureFromImage(gfx::Device &device, const char *szName,
                                              const Image &image);

// Loads and creates; the options decide shape, skipped levels and the mip chain, and DXT stays
// compressed where the card has it. A ".tga" or ".bmp" picture larger than the card takes is
// refused before it is decoded.
gfx::Ref<gfx::Texture> CreateTextureFromFile(gfx::Device &device, const char *szPath,
                                             ImageLoadOptions options);

} // namespace plat
