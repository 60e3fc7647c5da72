# What the scene effects share: the transforms, the fog, the ambient light, a texture's material,
# and the vertex and fragment code built on them. Included by ambient, skylight, light, SimpleMesh
# and strobo; each declares its own sky-light parameters, which differ in shape.

param float4x4 g_mWorld
param float4x4 g_mView
param float4x4 g_mViewInv
param float4x4 g_mProj
param float4x4 g_mWorldView
param float4x4 g_mWorldViewProjection
param float4 g_CameraPosition
param float4 g_CameraModel

param float4 g_AmbientLightDiffuse = 0.3 0.3 0.3 0
param float4 g_FogColor
param float g_FogFar = 80008
param float g_FogNear = 80000
param bool g_bUseFog = true

param texture g_Texture
param float g_fTextureDensity = 1
param float g_fNormalDensity = 1
param float g_SpecularPower = 1
param float g_SpecularCone = 16
param bool g_bDrawSpecular
param bool g_bDrawTransparent
param bool g_bDrawTranslucent
param bool g_bFullyBrightINM

# Sway of grass blades and tree leaves, set per frame.
param float g_fGrassX0
param float g_fGrassZ0
param float g_fGrassX1
param float g_fGrassZ1
param bool g_bTrawa
param bool g_bDrzewo
param bool g_bDrzewoLiscie
param float g_fDrzewoLiscie

# Unit 0 holds the texture's current image, bound by the engine.
sampler sBase 2d unit 0

glsl scene_varyings
    px_varying vec2 v_TexCoord;
    px_varying vec3 v_WorldPos;
    px_varying vec3 v_Normal;
    px_varying vec3 v_ViewPos;
    px_varying vec3 v_ViewNormal;
    px_varying vec4 v_Diffuse;
end

# The object-space position after the sway; blades bend more towards their tips, which the
# texture's top row (v = 0) is.
glsl scene_sway
    vec3 SwayedPosition(vec3 vPosition) {
    #if SWAY
        if (g_bTrawa) {
            float fBend = clamp(1.0 - in_TexCoord.y, 0.0, 1.0);
            vPosition.xz += vec2(g_fGrassX0 + g_fGrassX1, g_fGrassZ0 + g_fGrassZ1) * 0.02 * fBend;
        }
        if (g_bDrzewoLiscie) {
            vPosition.xz += vPosition.yy * g_fDrzewoLiscie * vec2(1.0, 0.7);
        }
    #endif
        return vPosition;
    }
end

glsl vs_scene uses scene_varyings scene_sway
    void px_main() {
        vec3 vPosition = SwayedPosition(in_Position);
        gl_Position = vec4(vPosition, 1.0) * g_mWorldViewProjection;
        v_TexCoord = in_TexCoord * g_fTextureDensity;
        v_WorldPos = px_TransformPoint(vPosition, g_mWorld).xyz;
        v_Normal = normalize(px_TransformNormal(in_Normal, g_mWorld) + vec3(0.0, 1e-6, 0.0));
        v_ViewPos = px_TransformPoint(vPosition, g_mWorldView).xyz;
        v_ViewNormal = px_TransformNormal(in_Normal, g_mWorldView);
        v_Diffuse = in_Diffuse;
    }
end

# Fog by the distance from the eye; far 80008 and near 80000 stand for none.
glsl scene_fog uses scene_varyings
    vec3 ApplyFog(vec3 vColor) {
        if (!g_bUseFog || g_FogFar <= g_FogNear) {
            return vColor;
        }
        float fDistance = length(v_ViewPos);
        float fFog = clamp((fDistance - g_FogNear) / (g_FogFar - g_FogNear), 0.0, 1.0);
        return mix(vColor, g_FogColor.rgb, fFog);
    }
end

# The colour of the texture, with the alpha of its blending mode, and the outputs that
# post-processing reads beside the colour: view-space position and normal.
glsl scene_output uses scene_varyings
    vec4 BaseColor() {
        return texture(sBase, v_TexCoord);
    }
    // A transparent texture is cut out: its alpha is all or nothing, so that the blending that
    // its mode keeps on mixes no edge with what the depth pre-pass left.
    float CutOut(float fAlpha) { return fAlpha > 0.5 ? 1.0 : 0.0; }
    void WriteScene(vec3 vColor, float fAlpha) {
        float fOut = g_bDrawTranslucent ? fAlpha : g_bDrawTransparent ? CutOut(fAlpha) : 1.0;
        px_Color0 = vec4(vColor, fOut);
        px_Color1 = vec4(v_ViewPos, 1.0);
        px_Color2 = vec4(normalize(v_ViewNormal + vec3(0.0, 1e-6, 0.0)), 1.0);
    }
    float Specular(vec3 vNormal, vec3 vToLight) {
        if (!g_bDrawSpecular) {
            return 0.0;
        }
        vec3 vToEye = normalize(g_CameraPosition.xyz - v_WorldPos);
        vec3 vHalf = normalize(vToLight + vToEye);
        return pow(max(dot(vNormal, vHalf), 0.0), max(g_SpecularCone, 1.0)) * g_SpecularPower;
    }
end

# Up to three point lights. The cube map of a light that casts a shadow holds, for each direction,
# how close the nearest caster lies to the light: 1 - distance / range less the caster's bias,
# 0 where there is none.
param bool g_bUseLight[3]
param float4 g_vLightPos[3]
param float4 g_vLightDiffuse[3]
param float4 g_fLightRange = 1 1 1 1
param float4 g_fLightPower
param bool g_bCastShadows[3]
param bool g_bLinearScatter[3]
param float4 cShadowResolution = 256 0.00390625 0 0

param bool g_bDrawDetail
param float g_fDetailDensity = 1
param bool g_bDetailAsNormal
param bool g_bSpecularInDetailMask
param bool g_bItemDropped
param float4 g_vItemDropped
param float g_fASDist = 5
param float g_fASLim = 0.8

glsl point_lights uses scene_varyings scene_output
    float CubeShadow(samplerCube sCube, vec3 vFromLight, float fRange) {
        float fCaster = texture(sCube, vFromLight).r;
        float fCloseness = 1.0 - length(vFromLight) / max(fRange, 1.0);
        return fCloseness < fCaster ? 0.0 : 1.0;
    }
    // The light of one point light on the surface, with its share of specular.
    vec3 PointLight(int i, vec3 vNormal, float fShadow, inout float fSpecular) {
        if (!g_bUseLight[i]) {
            return vec3(0.0);
        }
        vec3 vToLight = g_vLightPos[i].xyz - v_WorldPos;
        float fDistance = length(vToLight);
        vToLight /= max(fDistance, 0.0001);
        float fReach = clamp(1.0 - fDistance / max(g_fLightRange[i], 0.0001), 0.0, 1.0);
        float fFalloff = g_bLinearScatter[i] ? fReach : fReach * fReach;
        float fLight = max(dot(vNormal, vToLight), 0.0) * fFalloff * g_fLightPower[i] * fShadow;
        fSpecular += Specular(vNormal, vToLight) * fLight;
        return g_vLightDiffuse[i].rgb * fLight;
    }
end

# The detail map either darkens and brightens the texture around mid grey, or bends the normal.
glsl scene_detail uses scene_varyings
    vec3 ApplyDetail(sampler2D sDetail, inout vec3 vNormal, vec3 vColor, inout float fSpecularMask) {
        if (!g_bDrawDetail) {
            return vColor;
        }
        vec4 vDetail = texture(sDetail, v_TexCoord * g_fDetailDensity);
        if (g_bSpecularInDetailMask) {
            fSpecularMask = vDetail.a;
        }
        if (g_bDetailAsNormal) {
            vec3 vBend = vDetail.xyz * 2.0 - 1.0;
            vNormal = normalize(vNormal + vec3(vBend.x, 0.0, vBend.y) * g_fNormalDensity);
            return vColor;
        }
        return vColor * vDetail.rgb * 2.0;
    }
    // A dropped item glows where its surface faces the spinning direction.
    vec3 ItemHighlight(vec3 vNormal) {
        if (!g_bItemDropped) {
            return vec3(0.0);
        }
        float fFacing = dot(vNormal, normalize(g_vItemDropped.xyz + vec3(0.0, 1e-6, 0.0)));
        float fNear = clamp(g_fASDist / max(length(v_ViewPos) * 0.01, 1.0), 0.0, 1.0);
        return vec3(0.6, 0.6, 0.3) * smoothstep(g_fASLim, 1.0, fFacing) * fNear;
    }
end
