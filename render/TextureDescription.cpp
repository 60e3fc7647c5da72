/*
 * Builds the settings from which a described texture starts, as opposed to the all-zero ones of a
 * texture without a description.
 */
#include "render/TextureDescription.h"

strTextureDescription DefaultTextureDescription() {
    // Starts from the zeros of the member initialisers. What is not set below keeps them:
    // appear_distance, texture_density and water_fog_near stay 0, the flags stay false and the
    // surface stays cement.
    strTextureDescription description;
    description.animation_speed = 1.0f;
    description.Multitexture_Density_R = 1.0f;
    description.Multitexture_Density_G = 1.0f;
    description.Multitexture_Density_B = 1.0f;
    description.detail_density = 16.0f;
    description.normal_density = 1.0f;
    description.bump_height = 1.0f;
    description.lava_map_coef = 1.0f;
    description.lava_speed_down = 1.0f;
    description.lava_speed_up = 1.0f;
    description.water_height = 16.0f;
    description.water_transparent = 1.0f;
    description.water_color[0] = 1.0f;
    description.water_color[1] = 1.0f;
    description.water_color[2] = 1.0f;
    description.add_water_height = 1.0f;
    description.add_water_density = 1.0f;
    description.water_fog_far = 20000.0f;
    description.specular_values[0] = 1.05f;
    description.specular_values[1] = 24.0f;
    return description;
}
