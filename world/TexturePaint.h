// world/TexturePaint.h: the textures painted over a mesh
#pragma once

#include <cstdint>

#include "shell/DV.h"

constexpr int MAX_PAINT_SLOTS = 3;
constexpr int MAX_PAINT_SUBSETS = 256;

// The fields have the names of the world-file keys that fill them.
struct strTexturePaint {
    bool texture_paint_slot_used[MAX_PAINT_SLOTS] = {};
    char texture_paint_texture_name[MAX_PAINT_SLOTS][256] = {};
    bool texture_paint_subset_used[MAX_PAINT_SUBSETS] = {}; // the mesh's subsets that are painted
    DV texture_paint_texture_additional_color[MAX_PAINT_SLOTS] = {
        {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    float texture_paint_texture_add_color_saturation[MAX_PAINT_SLOTS] = {};
    float texture_paint_texture_brightness[MAX_PAINT_SLOTS] = {1.0f, 1.0f, 1.0f};
    // The renderer's texture of each slot, looked up by name on its first draw (0 until then).
    // Setting a paint record clears them, since its names may have changed.
    uint32_t m_SlotTextureID[MAX_PAINT_SLOTS] = {};
    float texture_paint_texture_density[MAX_PAINT_SLOTS] = {1.0f, 1.0f, 1.0f};
    float texture_paint_texture_sharpness[MAX_PAINT_SLOTS] = {1.0f, 1.0f, 1.0f};
};
