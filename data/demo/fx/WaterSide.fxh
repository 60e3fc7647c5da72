# Which side of the water a target keeps: the reflection what lies above the surface, the
# refraction what lies below it, so that nothing shows on the wrong side. Included by
# SimplestMesh and SimplestSkinmesh after the scene's code.
param bool g_bRefraction
param bool g_bReflection
param float g_fWaterHeight

glsl water_side uses scene_varyings
    void ClipToWaterSide() {
        if ((g_bRefraction && v_WorldPos.y > g_fWaterHeight) ||
            (g_bReflection && v_WorldPos.y < g_fWaterHeight)) {
            discard;
        }
    }
end
