// render/TextureDescription.h: the material settings that description files give a texture
#pragma once

#include <cstdint>

// What a surface is made of, for the sounds and marks of what touches it.
enum ESurfaceKind : int32_t {
    SURFACE_CEMENT = 0,
    SURFACE_METAL = 1,
    SURFACE_WOOD = 2,
    SURFACE_SAND = 3,
    SURFACE_SNOW = 4,
    SURFACE_WATER = 5,
    SURFACE_COAL = 6,
    SURFACE_GLASS = 7,
    SURFACE_PLASTIC = 8,
};

// Members are spelt as the keys of the description files (`2sided` as two_sided). Everything is
// zero here: a texture that no file describes has no defaults. DefaultTextureDescription gives
// what a described texture starts from.
struct strTextureDescription {
    float animation_speed = 0.0f; // seconds per frame
    float appear_distance = 0.0f;
    float Multitexture_Density_R = 0.0f;
    float Multitexture_Density_G = 0.0f;
    float Multitexture_Density_B = 0.0f;
    float detail_density = 0.0f;
    float normal_density = 0.0f;
    float texture_density = 0.0f;
    float bump_height = 0.0f;
    float lava_map_coef = 0.0f;
    float lava_speed_down = 0.0f;
    float lava_speed_up = 0.0f;
    float water_height = 0.0f;
    float water_transparent = 0.0f;
    float water_color[3] = {}; // red, green, blue, 0..1
    float add_water_height = 0.0f;
    float add_water_density = 0.0f;
    float water_fog_far = 0.0f;
    float water_fog_near = 0.0f;
    float specular_values[2] = {};

    bool ray_of_light = false;
    bool priority = false; // never reduced by the quality settings
    bool no_intersect = false;
    bool detail_as_normal = false;
    bool fully_bright_in_normal_mask = false;
    bool water = false;
    bool transparent = false;
    bool translucent = false;
    bool additive = false;
    bool stain = false;
    bool two_sided = false;
    bool specular = false;
    bool Specular_In_Detail_Mask = false;
    bool no_fog = false;
    bool no_light = false;
    bool do_not_render = false;
    bool do_not_cast_shadow = false;
    bool grass_texture = false;

    int32_t surface = SURFACE_CEMENT;
};

strTextureDescription DefaultTextureDescription();
