// render/TextureID.h: index into the renderer's texture table
#pragma once

#include <cstdint>

using TextureID = uint32_t;

constexpr TextureID NO_TEXTURE = 0;
