// world/LightControl.h: the lights, by name, that light a mesh or a skinned mesh
#pragma once

constexpr int MAX_CONTROLLED_LIGHTS = 32;

// The fields have the names of the world-file keys that fill them; the keys that begin with
// "mesh_light_control" fill the same fields.
struct strLightControl {
    struct {
        bool bOn = false; // an object keeps its block only while this is set
        bool bWord2 = false;
    } object_light_control_params;
    char object_light_control2_light[MAX_CONTROLLED_LIGHTS][32] = {};
};
