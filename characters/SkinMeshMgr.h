// characters/SkinMeshMgr.h: the models that skinned meshes share, and the common animations
//
// Instances of one model path (ignoring case) share one base by reference count; the last
// instance to go unloads it. Animations of "models\common" are loaded once and offered to every
// model, those loaded later included.
#pragma once

#include "characters/SkinMeshBase.h"
#include "platform/os/NoCopy.h"

class ESkinMesh;

constexpr int MAX_SKINMESH_BASES = 1000;
constexpr const char *COMMON_ANIMATIONS_FOLDER = ".\\models\\common";

class ESkinMeshMgr : plat::NoCopy {
public:
    void Init();
    void ReleaseAll();

    // Gives the instance its base; false with a console line when the model does not load.
    bool LoadSkinMesh(const char *szPath, ESkinMesh *pSkinMesh);
    void ReleaseSkinMesh(ESkinMeshBase *pBase);

    void LoadModelAnimation(ESkinMesh *pSkinMesh, const char *szName);
    void LoadAnimationToCommonCache(const char *szName);

    // Set only while LoadSkinMesh runs; the hierarchy allocator reads them.
    ESkinMeshBase *GetCreationBase() const { return m_pCreationBase; }
    ESkinMesh *GetCreationInstance() const { return m_pCreationInstance; }

    const strAnimationSlots &GetCommonAnimations() const { return m_CommonAnimations; }
    const strAnimationNames &GetCommonNames() const { return m_CommonNames; }
    int CountBases() const;

private:
    void ReadCommonParams(strSkinMeshAnimation *pAnimation);
    void RefreshAllLinkFields(ESkinMesh *pSkinMesh);

    ESkinMeshBase *m_pBases[MAX_SKINMESH_BASES] = {};
    ESkinMeshBase *m_pCreationBase = nullptr;
    ESkinMesh *m_pCreationInstance = nullptr;
    strAnimationSlots m_CommonAnimations;
    strAnimationNames m_CommonNames;
};

extern ESkinMeshMgr g_SkinMeshMgr;
