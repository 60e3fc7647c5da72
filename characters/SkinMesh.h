// characters/SkinMesh.h: the render object of a character: its placement and its animation
#pragma once

#include <string>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

class ESkinMesh : plat::NoCopy {
public:
    void Create(const char *szFileName); // success shows in IsCreated
    void Release();
    bool IsCreated() const { return m_bCreated; }
    const char *GetFileName() const { return m_sFileName.c_str(); }
    float GetRange() const { return m_fRadius; }

    void SetPosition(const DV *pvPos);
    void SetOrientation(const EOrientation *pOrientation);
    void SetScale(const DV *pvScale);
    void GetPosition(DV *pvPos) const { *pvPos = m_vPosition; }
    void GetOrientation(EOrientation *pOrientation) const { *pOrientation = m_Orientation; }
    void GetScale(DV *pvScale) const { *pvScale = m_vScale; }

    void SetAnimation(const char *szName, bool bLoop, float fBlendTime);
    bool IsAnimationFinished() const;
    void UpdateMatrices();

    bool GetSocket(const char *szName, DV *pvPos, EOrientation *pOrientation) const;

    HOBJECT m_hObject = nullptr;
    bool m_bAdvance = true; // while clear the animation stands at m_dHeldTime
    double m_dHeldTime = 0.0;

private:
    void UpdateWorldMatrix();

    bool m_bCreated = false;
    std::string m_sFileName;
    float m_fRadius = 64.0f;

    DV m_vPosition;
    EOrientation m_Orientation;
    DV m_vScale{1.0f, 1.0f, 1.0f};
};
