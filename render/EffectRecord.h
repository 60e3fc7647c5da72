// render/EffectRecord.h: a loaded effect with the handles that the passes use every frame
#pragma once

#include <memory>

#include "platform/fx/Effect.h"

// Counts the terminating zero, so a name has room for 255 characters.
constexpr int MAX_EFFECT_NAME = 256;
constexpr int MAX_EFFECT_FILE = 512;

// A member with the name of a parameter or technique, holding its handle.
#define EFFECT_PARAMETER(name) const fx::ParameterHandle name = pEffect->GetParameterByName(#name)
// The # operator turns the member's name into the string that is looked up:
// EFFECT_TECHNIQUE(RenderScene) declares RenderScene and asks for "RenderScene". Renaming a member
// therefore changes the lookup, and the compiler cannot notice that the effect has no such name.
#define EFFECT_TECHNIQUE(name) const fx::TechniqueHandle name = pEffect->GetTechniqueByName(#name)

// A handle is null when the effect does not declare the name.
struct strEffect {
    // Takes over the effect, after which the default initialisers below query it. The unique_ptr
    // and the const handles rule out copying and assigning a record, so the list builds it in
    // place.
    explicit strEffect(std::unique_ptr<fx::Effect> pLoaded) : pEffect(std::move(pLoaded)) {}

    // The key that EEffectMgr::Find compares, filled by Load after construction.
    char szName[MAX_EFFECT_NAME] = "";
    char szFile[MAX_EFFECT_FILE] = "";
    // Must stay declared above the handles. Members are initialised in the order of declaration,
    // so a handle placed before this one would read a pointer that is not set yet. Being const, it
    // also cannot be exchanged for an effect that the handles do not belong to.
    const std::unique_ptr<fx::Effect> pEffect; // never null; the handles below read it
    // Not const, because Load sets it once the record is in the list.
    fx::TechniqueHandle hTechnique = nullptr;  // the first valid one

    // Filled by EEffectMgr::AddEffectParam.
    fx::ParameterHandle g_SkyLightDir = nullptr;
    // This handle and the one above start as null and are looked up by Load, not by the macro.
    fx::ParameterHandle g_fFarClip = nullptr;

    // From here on the lookup by string happens once, when the record is built; a pass then sets
    // the parameter through the stored handle.
    EFFECT_PARAMETER(g_SkyLightDiffuse);
    EFFECT_PARAMETER(g_AmbientLightDiffuse);
    EFFECT_PARAMETER(g_LightPos);
    EFFECT_PARAMETER(g_LightDiffuse);
    EFFECT_PARAMETER(g_LightRange);
    EFFECT_PARAMETER(g_LightPower);
    EFFECT_PARAMETER(g_LightView);
    EFFECT_PARAMETER(g_Texture);
    EFFECT_PARAMETER(g_Normal);
    EFFECT_PARAMETER(g_Normal2);
    EFFECT_PARAMETER(g_Normal3);
    EFFECT_PARAMETER(g_NormalMask);
    EFFECT_PARAMETER(g_Environmental);
    EFFECT_PARAMETER(g_Detail);
    EFFECT_PARAMETER(g_AddWaterNormal);
    // The sky pass writes this together with g_mWorldView and g_mWorldViewProjection; the three
    // have to describe the same transform.
    EFFECT_PARAMETER(g_mWorld);
    EFFECT_PARAMETER(g_mView);
    EFFECT_PARAMETER(g_mViewInv);
    EFFECT_PARAMETER(g_mProj);
    EFFECT_PARAMETER(g_mWorldView);
    EFFECT_PARAMETER(g_mWorldViewProjection);
    EFFECT_PARAMETER(g_CameraPosition);
    // The sky pass puts the eye here in the mesh's own units, with the world scale divided out.
    EFFECT_PARAMETER(g_CameraModel);
    EFFECT_PARAMETER(g_fDetailDensity);
    EFFECT_PARAMETER(g_fNormalDensity);
    EFFECT_PARAMETER(g_fDebugLights);
    EFFECT_PARAMETER(g_WaterColor);
    EFFECT_PARAMETER(g_SpecularPower);
    EFFECT_PARAMETER(g_SpecularCone);
    EFFECT_PARAMETER(g_bSpecularInDetailMask);
    EFFECT_PARAMETER(g_FogColor);
    EFFECT_PARAMETER(g_FogFar);
    EFFECT_PARAMETER(g_FogNear);
    EFFECT_PARAMETER(g_UseSkyLight);
    EFFECT_PARAMETER(g_bItemDropped);
    EFFECT_PARAMETER(g_vItemDropped);
    EFFECT_PARAMETER(g_vTintColor);
    EFFECT_PARAMETER(g_vPaintColor);
    EFFECT_PARAMETER(g_vLightDir);
    EFFECT_PARAMETER(g_vLightPos);
    EFFECT_PARAMETER(g_fCosTheta);
    // The missing prefix is part of the lookup, as the string is the member's name letter for
    // letter.
    EFFECT_PARAMETER(SHADOW_EPSILON);
    EFFECT_PARAMETER(SMAP_SIZE);
    EFFECT_PARAMETER(SMAP_SIZE1);
    EFFECT_PARAMETER(g_txLight);
    EFFECT_PARAMETER(g_txShadow);
    EFFECT_PARAMETER(g_mViewToLightProj);
    EFFECT_PARAMETER(mWorldMatrixArray);
    EFFECT_PARAMETER(CurNumBones);
    EFFECT_PARAMETER(g_bDrawSpecular);
    EFFECT_PARAMETER(g_fTextureDensity);
    EFFECT_PARAMETER(g_bDrawTransparent);
    EFFECT_PARAMETER(g_bDrawTranslucent);
    // A different parameter from g_UseSkyLight above; the sky pass sets this one.
    EFFECT_PARAMETER(g_bUseSkyLight);
    EFFECT_PARAMETER(g_bBoss1);
    EFFECT_PARAMETER(g_bAddWater);
    EFFECT_PARAMETER(g_bFullyBrightINM);
    EFFECT_PARAMETER(g_bDrawDetail);
    EFFECT_PARAMETER(g_bDetailAsNormal);
    EFFECT_PARAMETER(g_fBumpHeight);
    EFFECT_PARAMETER(g_fFresnelCoef);
    EFFECT_PARAMETER(g_bUseFog);
    EFFECT_PARAMETER(g_bUseLight);
    // Separate from g_LightRange: the two strings differ, so an effect may declare one and leave
    // the other null.
    EFFECT_PARAMETER(g_fLightRange);
    EFFECT_PARAMETER(g_vLightDiffuse);
    EFFECT_PARAMETER(g_fLightPower);
    EFFECT_PARAMETER(g_bCastShadows);
    EFFECT_PARAMETER(g_bUseMinusLight);
    EFFECT_PARAMETER(g_vMinusLightPos);
    EFFECT_PARAMETER(g_fMinusLightRange);
    EFFECT_PARAMETER(g_fMinusLightPower);
    EFFECT_PARAMETER(g_bLinearScatter);
    EFFECT_PARAMETER(cShadowResolution);
    EFFECT_PARAMETER(cWorld);
    EFFECT_PARAMETER(cWorldIT);
    EFFECT_PARAMETER(g_fTextureDensityX);
    EFFECT_PARAMETER(g_fTextureDensityY);
    EFFECT_PARAMETER(g_bUseTexture);
    EFFECT_PARAMETER(g_LightDir);
    EFFECT_PARAMETER(bCastShadow);
    EFFECT_PARAMETER(g_tMultitextureR);
    EFFECT_PARAMETER(g_tMultitextureRNormal);
    EFFECT_PARAMETER(g_fMultitextureDensityR);
    EFFECT_PARAMETER(g_tMultitextureG);
    EFFECT_PARAMETER(g_tMultitextureGNormal);
    EFFECT_PARAMETER(g_fMultitextureDensityG);
    EFFECT_PARAMETER(g_tMultitextureB);
    EFFECT_PARAMETER(g_tMultitextureBNormal);
    EFFECT_PARAMETER(g_fMultitextureDensityB);
    EFFECT_PARAMETER(g_bTextureColor);
    EFFECT_PARAMETER(g_bTextureSlot);
    EFFECT_PARAMETER(g_fTextureColorDensity);
    EFFECT_PARAMETER(g_fTextureColorSharpness);
    EFFECT_PARAMETER(g_fTextureColorBrightness);
    EFFECT_PARAMETER(g_vAdditionalColor0);
    EFFECT_PARAMETER(g_vAdditionalColor1);
    EFFECT_PARAMETER(g_vAdditionalColor2);
    EFFECT_PARAMETER(g_fAdditionalColorSaturation);
    EFFECT_PARAMETER(g_fOcclusionData);
    EFFECT_PARAMETER(g_fVertIncrease);

    // Technique handles follow the same rule as parameters. They are independent of hTechnique,
    // which is found by validation and not by name.
    EFFECT_TECHNIQUE(RenderSkinMesh20);
    EFFECT_TECHNIQUE(RenderSkinMesh);
    EFFECT_TECHNIQUE(RenderSkinMeshSpecular);
    EFFECT_TECHNIQUE(RenderSkinMeshT20);
    EFFECT_TECHNIQUE(RenderSkinMeshT);
    EFFECT_TECHNIQUE(RenderSkinMeshSpecularT);
    EFFECT_TECHNIQUE(RenderScene);
    EFFECT_TECHNIQUE(RenderScene20);
    EFFECT_TECHNIQUE(RenderSceneBase);
    EFFECT_TECHNIQUE(RenderSceneBaseT);
    EFFECT_TECHNIQUE(RenderSceneAmbientWater);
    EFFECT_TECHNIQUE(RenderSceneAmbientWater20);
};

#undef EFFECT_PARAMETER
#undef EFFECT_TECHNIQUE

using HEFFECT = strEffect *;
