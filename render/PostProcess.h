// render/PostProcess.h: turns the drawn scene into the final image
#pragma once

#include "platform/os/NoCopy.h"

class EPostProcess : plat::NoCopy {
public:
    void Create();
    void ReleaseTargets();
    void Destroy();
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    void BindClearTargets();
    void UnbindClearTargets();
    void BeginSceneCapture();
    void EndSceneCapture();
    void Render();
    void StopMotionBlur();

    void SetMaxCoC(float fMaxCoC) { m_fMaxCoC = fMaxCoC; }
    void SetAODepth(float fDepth) { m_fAOSampleRadius = fDepth; }
    void SetAOIntensity(float fIntensity) { m_fAODistanceScale = fIntensity * 1000.0f; }

    float m_fMaxCoC = 1.0f; // the largest circle of confusion of the depth of field
    float m_fAOSampleRadius = 48.0f;
    float m_fAODistanceScale = 1500.0f;
    float m_fBloomCone = 5.0f;
    float m_fBloomPower = 0.3f;
};

extern EPostProcess g_PostProcess;
