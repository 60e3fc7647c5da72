# What the lit skinned effects share: the scene's parameters and code, the bone palette, the
# vertex code that poses a character into the scene's varyings, its normal map and the light that
# grazes its outline. Included by SkyLightSkinmesh, LightSkinmesh, SimpleSkinmesh,
# SimplestSkinmesh and strobo.
include "scene.fxh"
include "skinning.fxh"

param float g_fFresnelCoef

# Unit 1 holds the texture's normal map, when it has one.
sampler sNormal 2d unit 1

glsl skinned_scene_varyings
    px_varying vec3 v_Tangent;
    px_varying vec3 v_Binormal;
end

# The palette holds the bones' world matrices, so the posed vertex is in world space already.
glsl vs_skinned_scene uses scene_varyings skinned_scene_varyings skinning
    void px_main() {
        vec3 vWorld, vNormal;
        px_Skin(vWorld, vNormal);
        vec4 vView = vec4(vWorld, 1.0) * g_mView;
        gl_Position = vView * g_mProj;
        v_TexCoord = in_TexCoord * g_fTextureDensity;
        v_WorldPos = vWorld;
        v_Normal = normalize(vNormal + vec3(0.0, 1e-6, 0.0));
        v_ViewPos = vView.xyz;
        v_ViewNormal = px_TransformNormal(v_Normal, g_mView);
        v_Diffuse = in_Diffuse;
        v_Tangent = px_SkinDirection(in_Tangent);
        v_Binormal = px_SkinDirection(in_Binormal);
    }
end

glsl skinned_surface uses scene_varyings skinned_scene_varyings
    // The normal bent by the map at unit 1. An empty unit reads black, and a vertex without a
    // tangent frame has nothing to bend along: the posed normal stays.
    vec3 SurfaceNormal() {
        vec3 vNormal = normalize(v_Normal);
        vec3 vMap = texture(sNormal, v_TexCoord).xyz;
        if (dot(vMap, vMap) < 0.01 || dot(v_Tangent, v_Tangent) < 1e-8 ||
            dot(v_Binormal, v_Binormal) < 1e-8) {
            return vNormal;
        }
        vec3 vBend = vMap * 2.0 - 1.0;
        vec3 vMapped = normalize(v_Tangent) * vBend.x + normalize(v_Binormal) * vBend.y + vNormal * vBend.z;
        if (dot(vMapped, vMapped) < 1e-8) {
            return vNormal;
        }
        return normalize(mix(vNormal, normalize(vMapped), clamp(g_fNormalDensity, 0.0, 1.0)));
    }
    // How much the light grazes the outline, strongest where the surface turns away from the eye.
    float Fresnel(vec3 vNormal) {
        vec3 vToEye = normalize(g_CameraPosition.xyz - v_WorldPos + vec3(0.0, 1e-6, 0.0));
        return g_fFresnelCoef * pow(1.0 - max(dot(vNormal, vToEye), 0.0), 4.0);
    }
end
