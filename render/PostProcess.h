// render/PostProcess.h: turns the drawn scene into the final image
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3dx/Vector.h"
#include "platform/fx/Effect.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

struct strtexture;

constexpr int MAX_BW_OBJECTS = 8;
constexpr int AO_KERNEL_SIZE = 32;
constexpr int DOF_FILTER_TAPS = 12;
constexpr int POSTPROCESS_FIRST_FRAME = 151; // the level frame from which the passes run
constexpr float HDR_ADAPTATION_RATE = 0.12f; // of the luminance, per second
constexpr float MIN_LUMINANCE = 0.001f;      // the current luminance divides the target one

// Every target of the passes. What the scene passes write into them: the Depth target holds the
// view depth divided by the far distance in red; AOPosition and AONormal the view-space position
// and normal of the scene; BW has alpha 1 where a listed object keeps its colours.
enum EPostProcessTarget {
    PP_HDR,
    PP_HDR64,
    PP_HDR16,
    PP_HDR04,
    PP_HDR01,
    PP_LUMINANCE_A, // last frame's
    PP_LUMINANCE_B, // measured this frame
    PP_MAIN,
    PP_DISTORTION,
    PP_BW,
    PP_DEPTH,
    PP_AO_POSITION,
    PP_AO_NORMAL,
    PP_AO0,
    PP_AO1,
    PP_TARGET,
    PP_BLOOM0,
    PP_BLOOM1,
    PP_BLOOM2,
    PP_MOTION_BLUR,
    MAX_POSTPROCESS_TARGETS,
};
constexpr int FIRST_LDR_TARGET = PP_MAIN; // those before are made only with DrawHDR

// A pre-transformed vertex of the full-screen quad.
struct strScreenVertex {
    float x, y, z, w;
    float u, v;
};

// Exists only while EnablePostprocessing is on and the card has pixel shader 2.0.
class EPostProcess : plat::NoCopy {
public:
    void Create();
    bool CreateResources();
    void ReleaseTargets();
    void Destroy();
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    // The frame hooks do nothing until created and from the level frame POSTPROCESS_FIRST_FRAME,
    // nor with WireFrame on or DrawPostprocess off.
    void BindClearTargets();
    void UnbindClearTargets();
    void BeginSceneCapture();
    void EndSceneCapture();
    void BeginDepthCapture();
    void EndDepthCapture();
    void BeginBWCapture();
    void EndBWCapture();
    void Render();
    void StopMotionBlur();
    void UpdateAutofocus();
    // How far the camera's view runs before it meets a mesh or a character, past the user's own
    // vehicle; the distance of nothing hit when it meets none within the far plane.
    float MeasureFocus() const;

    void SetMaxCoC(float fMaxCoC) { m_fMaxCoC = fMaxCoC; }
    void SetAODepth(float fDepth) { m_fAOSampleRadius = fDepth; }
    void SetAOIntensity(float fIntensity) { m_fAODistanceScale = fIntensity * 1000.0f; }
    void SetFocusParams(fx::Effect *pEffect) const;

    // The current luminance moves toward the measured one at HDR_ADAPTATION_RATE per second.
    void AdaptLuminance(float fFrameTime);

    void TurnOnBW(bool bLock);
    void TurnOffBW(bool bForce);
    void AddBWObject(HOBJECT hObject);
    void ClearBWObjects() { m_iBWObjects = 0; }
    bool IsBWObject(HOBJECT hObject) const;
    void OnDeleteObject(HOBJECT hObject); // leaves its slot's next object out of the list

    bool IsCreated() const { return m_bCreated; }
    bool IsHDRCreated() const { return m_bHDRCreated; }
    gfx::Texture *GetTarget(EPostProcessTarget target) const { return m_pTargets[target]; }

    // Switched by object actions; no pass of this renderer draws a monochrome look.
    bool m_bMonochrome = false;
    float m_fMaxCoC = 1.0f; // the largest circle of confusion of the depth of field
    float m_fAOSampleRadius = 48.0f;
    float m_fAODistanceScale = 1500.0f;
    float m_fBloomCone = 5.0f;
    float m_fBloomPower = 0.3f;
    float m_fFocusDistance = 200.0f;
    float m_fFocusMeasured = 200.0f;
    float m_fFocalRange = 2000.0f;
    float m_fMeasuredLuminance = 0.5f; // read back from the measure, a frame or so late
    float m_fCurrentLuminance = 0.5f;
    bool m_bBW = false;
    bool m_bBWLock = false;
    bool m_bBWDim = false;
    bool m_bMotionBlur = true;
    plat::Vec4 m_vBWClearColor = {0.8f, 0.75f, 0.6f, 0.0f};

private:
    bool IsActive() const;
    bool FitsScreen(int iWidth, int iHeight) const;
    void BuildKernel();
    void FindHandles();
    void BuildScreenQuad();
    bool CreateHDRTargets();
    bool CreateTargets();
    bool CreateTarget(EPostProcessTarget target);
    void ConvertPixelsToTexels(const char *szAnnotation, int iDivisor);

    void SaveTarget();
    void RestoreTarget();
    bool DrawPass(fx::TechniqueHandle hTechnique, EPostProcessTarget target);
    void RenderAO();
    void RenderDistortion();
    void RenderHDR();
    void MeasureLuminance();
    void RenderBloom();
    void RenderDepthOfField();
    void RenderToScreen();
    void DrawAOOverlay();

    fx::Effect *m_pEffect = nullptr;
    struct {
        fx::ParameterHandle g_fBloomCone, g_fBloomPower, tSceneColor, tBW, tBloomBlur,
            fMotionBlurCoef, tBlurDepth, maxCoC, g_FocalRange, g_FocalDist, viewportScale,
            viewportBias, filterTaps, tDistortionNormal;
        fx::TechniqueHandle DownFilter, BrightPass, BloomHorizontal, BloomVertical, Combine,
            MotionBlur, ToScreen, FilterDoF, AO, HDRScaleDown, HDRToMain, HDRMeasureLuminance;
    } m_h = {};

    std::array<gfx::Ref<gfx::Texture>, MAX_POSTPROCESS_TARGETS> m_pTargets;
    gfx::Ref<gfx::Surface> m_pBWDepth;
    gfx::Ref<gfx::Surface> m_pLuminanceRead; // the CPU's end of the measure
    gfx::Ref<gfx::Surface> m_pSavedTarget;
    gfx::Ref<gfx::Surface> m_pSavedDepthTarget;
    gfx::Ref<gfx::Surface> m_pSavedDepth;
    gfx::Texture *m_pPassSource = nullptr;
    gfx::Ref<gfx::VertexDeclaration> m_pDeclaration;

    HOBJECT m_BWObjects[MAX_BW_OBJECTS] = {};
    int m_iBWObjects = 0;
    int m_iScreenWidth = 0;
    int m_iScreenHeight = 0;
    std::array<strScreenVertex, 4> m_Quad = {};
    std::array<plat::Vec4, AO_KERNEL_SIZE> m_vKernel = {};
    strtexture *m_pNoise = nullptr;

    bool m_bCreated = false;
    bool m_bHDRCreated = false;
    bool m_bDepthCleared = false;
    bool m_bFirstFrameDone = false;
    bool m_bLuminanceQueued = false;
};

extern EPostProcess g_PostProcess;
