// render/CubeShadowMgr.h: the shadow maps of point lights, and the water's render targets
#pragma once

#include "platform/d3dx/Matrix.h"
#include "platform/fx/Effect.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/EffectRecord.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

namespace gfx {
class Surface;
class Texture;
class VertexDeclaration;
} // namespace gfx

struct strWaterView;

void SetEffectFloat(fx::Effect *pEffect, fx::ParameterHandle hParameter, float fValue);

enum EWaterTarget {
    WATER_REFLECTION,
    WATER_REFRACTION_COLOR,
    WATER_REFRACTION_DEPTH,
    NUM_WATER_TARGETS,
};

// Up to three shadow-casting point lights each get a cube map of the distances from the light to
// what it reaches. A light keeps its slot while it is drawn, and loses it a second after it was
// last drawn.
class ECubeShadowMgr : plat::NoCopy {
public:
    static constexpr int MAX_CUBE_SHADOWS = 3;
    static constexpr float SLOT_HOLD_SECONDS = 1.0f;
    static constexpr float NEAR_PLANE = 0.1f;
    static constexpr float DEFAULT_Z_BIAS = 4.5f;
    static constexpr int MAX_SIZE_LEVEL = 7;

    void Init();
    void Release();
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    void Update(); // ages the slots
    void KeepVisibleLights();
    void RemoveLight(HOBJECT hLight);
    bool AddLight(HOBJECT hLight); // false when every slot is taken

    void RenderCubeMaps();
    // The water's reflection and refraction, before the scene.
    void RenderReflection();
    void RenderRefraction();
    // Whether the water's targets hold this frame's reflection and refraction.
    bool AreWaterTargetsDrawn() const;

    int GetSlotCount() const { return m_iSlotCount; }
    HOBJECT GetSlotLight(int iSlot) const { return m_hLights[iSlot]; }
    float GetSlotTimer(int iSlot) const { return m_fSlotTimers[iSlot]; }
    int GetCubeSize() const { return m_iCubeSize; }
    int GetRenderLevel() const { return m_iRenderLevel; }
    float GetNearPlane() const { return m_fNearPlane; }
    gfx::Texture *GetCubeMap(int iSlot) const { return m_pCubeMaps[iSlot]; }
    gfx::Texture *GetWaterTarget(EWaterTarget target) const { return m_pWaterTargets[target]; }
    int GetWaterSize() const { return m_WaterViewport.iWidth; }
    const DV &GetWaterPoint() const { return m_vWaterPoint; }

private:
    void CreateCubeMaps();
    void ReleaseCubeMaps();
    void CreateWaterTargets();
    void ReleaseWaterTargets();
    void FreeSlot(int iSlot);

    void GenShadowMap(int iSlot);
    void ClearCubeMap(int iSlot);
    bool SetShadowPass(int iFace, int iSlot);
    void RenderMeshCasters(HOBJECT hLight);
    void RenderSkinMeshCasters(HOBJECT hLight);
    void SaveTargets();
    void RestoreTargets();

    // The water's targets (CubeShadowMgr_Water.cpp)
    bool HasWaterTargets() const;
    void BeginWaterScene(HEFFECT hEffect, const strWaterView &water,
                         gfx::VertexDeclaration *pDeclaration) const;
    void BeginWaterTarget(EWaterTarget target); // bound and cleared
    void RenderWaterMeshes(const strWaterView &water);
    void RenderWaterSkinMeshes(const strWaterView &water);
    void RenderRefractionDepth(const strWaterView &water);

    HEFFECT m_hEffect = nullptr;
    fx::Effect *m_pEffect = nullptr;
    float m_fNearPlane = NEAR_PLANE;
    float m_fZBias[MAX_CUBE_SHADOWS] = {DEFAULT_Z_BIAS, DEFAULT_Z_BIAS, DEFAULT_Z_BIAS};
    DV m_vWaterPoint;
    int m_iSlotCount = 0;
    int m_iSizeLevel = MAX_SIZE_LEVEL;
    int m_iCubeSize = 1 << MAX_SIZE_LEVEL;
    int m_iMemoryEstimate = 0;
    int m_iRenderLevel = 0;
    gfx::Ref<gfx::Texture> m_pCubeMaps[MAX_CUBE_SHADOWS];
    gfx::Ref<gfx::Surface> m_pFaceSurface;
    gfx::Ref<gfx::Surface> m_pCubeDepth[MAX_CUBE_SHADOWS];
    float m_fDepthClearValue = 1.0f;
    gfx::Viewport m_Viewports[MAX_SIZE_LEVEL + 1];
    HOBJECT m_hLights[MAX_CUBE_SHADOWS] = {};
    float m_fSlotTimers[MAX_CUBE_SHADOWS] = {};
    gfx::Ref<gfx::Texture> m_pWaterTargets[NUM_WATER_TARGETS];
    gfx::Ref<gfx::Surface> m_pWaterDepth[NUM_WATER_TARGETS];
    gfx::Viewport m_WaterViewport;
    // The engine frames (counted from 1) whose reflection and refraction the targets hold.
    uint32_t m_dwReflectionFrame = 0;
    uint32_t m_dwRefractionFrame = 0;
    gfx::Ref<gfx::Surface> m_pSavedTarget;
    gfx::Ref<gfx::Surface> m_pSavedDepth;
    gfx::Viewport m_SavedViewport;
};

extern ECubeShadowMgr g_CubeShadowMgr;
