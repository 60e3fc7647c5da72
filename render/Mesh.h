// render/Mesh.h: the render object of a static mesh: its placement, subsets and own parameters
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx/Matrix.h"
#include "platform/os/NoCopy.h"
#include "render/MeshMaterial.h"
#include "render/TextureID.h"
#include "shell/Geometry.h"
#include "world/Object.h"
#include "world/PathGenerationParams.h"
#include "world/RigidBodyParams.h"

class EMeshBody;
struct strmesh;

// Per subset, what the passes and the segment queries ask of its texture.
enum ESubsetFlag {
    SUBSET_TRANSPARENT,
    SUBSET_DRAWN_APART, // additive, stain, translucent, a ray of light, water, or not drawn
    SUBSET_NO_INTERSECT,
    SUBSET_NO_SHADOW,
    NUM_SUBSET_FLAGS,
};

class EMesh : plat::NoCopy {
public:
    // m_hObject must be set; success shows in IsCreated.
    void Create(const char *szFileName);
    void Release();
    bool IsCreated() const { return m_bCreated; }
    const char *GetFileName() const { return m_sFileName.c_str(); }

    void UpdateTransform(); // takes the position from the owner
    void SetOrientation(const EOrientation *pOrientation); // the base, before an action's turns
    void GetOrientation(EOrientation *pOrientation) const { *pOrientation = m_Orientation; }
    void SetScale(const DV *pvScale); // scales the owner's range with it
    void GetScale(DV *pvScale) const { *pvScale = m_vScale; }
    void GetWorldMatrix(plat::Mat4 *pMatrix) const { *pMatrix = m_WorldMatrix; }
    const plat::Mat4 &GetInverseWorldMatrix() const { return m_InverseWorldMatrix; }

    float GetRange() const;
    float GetHeight() const { return m_vBoundsMax.y - m_vBoundsMin.y; }
    const DV &GetBoundsMin() const { return m_vBoundsMin; }
    const DV &GetBoundsMax() const { return m_vBoundsMax; }
    const DV *GetWorldCorners() const { return m_vWorldCorners; }
    float GetVertexReach() const { return m_fVertexReach; }

    // True when the segment meets the placed bounds box; false for a null point.
    bool IntersectsSegment(const DV *pvA, const DV *pvB) const;

    void SetRigidBodyParams(const strRigidBodyParams *pParams);
    void GetRigidBodyParams(strRigidBodyParams *pParams) const;
    void SetPathGenerationParams(const strPathGenerationParams *pParams);
    void GetPathGenerationParams(strPathGenerationParams *pParams) const;
    void SetDisappear(bool bDisappears, float fTimeToDisappear);

    // ---- Subsets, as the mesh file's materials number them
    int GetMeshIndex() const { return m_iMeshIndex; }
    strmesh *GetMeshRecord() const { return m_pMeshRecord; }
    uint32_t GetMaterialCount() const { return m_uMaterialCount; }
    bool IsSubsetUsed(int iSubset) const;
    bool GetSubsetFlag(int iSubset, ESubsetFlag flag) const;
    TextureID GetSubsetTexture(int iSubset) const;
    const strMeshMaterial *GetSubsetMaterial(int iSubset) const;

    // ---- Levels of detail
    // What the passes draw: the full mesh or one of its levels.
    EMeshBody *GetVideoMesh() const { return m_pVideoMesh; }
    int GetLevelShown() const { return m_iLevelShown; } // 0 the full mesh, 1..3 levels 0..2
    void ShowMesh(EMeshBody *pMesh, int iLevelShown);
    // The number in the levels of detail of a subset of the full mesh.
    int GetLodSubset(int iSubset) const;
    void SetLodSubsetMap(const uint8_t (&map)[MAX_MESH_MATERIALS]);

    HOBJECT m_hObject = nullptr;
    strRigidBodyParams m_RigidBodyParams;
    strPathGenerationParams m_PathGenerationParams;
    bool m_bDisappears = false;
    float m_fTimeToDisappear = 0.0f;

private:
    bool TakeGeometry();
    void BuildSubsets();
    void BuildSubset(int iSubset);
    void ComputeVertexReach();
    EOrientation TurnedByAction() const;

    bool m_bCreated = false;
    std::string m_sFileName;
    int m_iMeshIndex = -1;
    strmesh *m_pMeshRecord = nullptr;
    EMeshBody *m_pVideoMesh = nullptr;
    int m_iLevelShown = 0;
    uint8_t m_LodSubsetMap[MAX_MESH_MATERIALS] = {};

    uint32_t m_uMaterialCount = 0;
    strMeshMaterial m_Materials[MAX_MESH_MATERIALS];
    TextureID m_TextureIDs[MAX_MESH_MATERIALS] = {};
    bool m_bSubsetUsed[MAX_MESH_MATERIALS] = {};
    bool m_bSubsetFlags[NUM_SUBSET_FLAGS][MAX_MESH_MATERIALS] = {};

    // Of the geometry, before scaling.
    DV m_vBoundsMin;
    DV m_vBoundsMax;
    DV m_vCentre;
    float m_fRadius = DEFAULT_OBJECT_RANGE;
    float m_fExtentSum = 0.0f;
    float m_fVertexReachSq = 0.0f;
    float m_fVertexReach = 0.0f;
    float m_fScaledReachSq = 0.0f;

    plat::Mat4 m_WorldMatrix;
    plat::Mat4 m_InverseWorldMatrix;
    DV m_vWorldCorners[BOX_CORNERS];
    DV m_vWorldMin;
    DV m_vWorldMax;

    EOrientation m_Orientation;
    DV m_vScale{1.0f, 1.0f, 1.0f};
};
