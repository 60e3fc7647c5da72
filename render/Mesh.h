// render/Mesh.h: the render object of a static mesh: its placement and its own parameters
#pragma once

#include <string>

#include "platform/os/NoCopy.h"
#include "world/Object.h"
#include "world/PathGenerationParams.h"
#include "world/RigidBodyParams.h"

class EMesh : plat::NoCopy {
public:
    void Create(const char *szFileName); // m_hObject must be set; success shows in IsCreated
    void Release();
    bool IsCreated() const { return m_bCreated; }
    const char *GetFileName() const { return m_sFileName.c_str(); }
    // The number in the levels of detail of a subset of the full mesh.
    int GetLodSubset(int iSubset) const {
        return iSubset >= 0 && iSubset < 256 ? m_LodSubsetMap[iSubset] : iSubset;
    }

    void UpdateTransform(); // takes the position from the owner
    void SetOrientation(const EOrientation *pOrientation);
    void GetOrientation(EOrientation *pOrientation) const { *pOrientation = m_Orientation; }
    void SetScale(const DV *pvScale); // scales the owner's range with it
    void GetScale(DV *pvScale) const { *pvScale = m_vScale; }

    float GetRange() const;
    float GetHeight() const { return m_vBoundsMax.y - m_vBoundsMin.y; }

    void SetRigidBodyParams(const strRigidBodyParams *pParams);
    void GetRigidBodyParams(strRigidBodyParams *pParams) const;
    void SetPathGenerationParams(const strPathGenerationParams *pParams);
    void GetPathGenerationParams(strPathGenerationParams *pParams) const;

    HOBJECT m_hObject = nullptr;
    strRigidBodyParams m_RigidBodyParams;
    strPathGenerationParams m_PathGenerationParams;

private:
    bool m_bCreated = false;
    std::string m_sFileName;

    // Of the geometry, before scaling.
    DV m_vBoundsMin;
    DV m_vBoundsMax;
    float m_fRadius = DEFAULT_OBJECT_RANGE;

    uint8_t m_LodSubsetMap[256] = {};

    EOrientation m_Orientation;
    DV m_vScale{1.0f, 1.0f, 1.0f};
};
