// characters/SkinMesh_Render.cpp: an instance's textures and its drawing
//
// Instances of a model step in turn through the substitutes of each texture that has some, from
// a random start kept in the base; one instance gives a texture name the same variant on all
// its meshes.
#include <algorithm>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshBase.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "shell/Text.h"
#include "world/Object.h"

void ESkinMesh::RenderSubsets(TextureID textureID, uint32_t uAttribId, strEffect *pEffect) {
    if (!m_bCreated || !g_Config.DrawModels || !m_pBase || m_Meshes.empty()) {
        return;
    }
    if (m_hObject && m_hObject->m_dwKind == KIND_NEVER_ANIMATED) {
        return;
    }
    // The containers are shared by all instances: the pointers hold for this draw only.
    for (strSkinMeshMeshEntry &entry : m_Meshes) {
        auto *pContainer = const_cast<strSkinMeshContainer *>(entry.pMeshContainer);
        pContainer->pBoneMatrices = &entry.pBoneMatrices;
        pContainer->pTextureIDs = &m_Nodes[entry.iNode].pTextureIDs;
        pContainer->pWorldMatrix = &m_mWorld;
    }
    for (strSkinMeshMeshEntry &entry : m_Meshes) {
        auto *pContainer = const_cast<strSkinMeshContainer *>(entry.pMeshContainer);
        m_pBase->DrawMeshContainer(pContainer, textureID, uAttribId, pEffect);
        pContainer->pBoneMatrices = nullptr;
        pContainer->pTextureIDs = nullptr;
        pContainer->pWorldMatrix = nullptr;
    }
}

const char *ESkinMesh::ChooseTextureVariant(const char *szName, int *piPick) {
    for (int i = 0; i < m_iNumTexturePairs; i++) {
        if (CompareNoCase(m_szTextureNames[i], szName) == 0) {
            return m_szTextureVariants[i];
        }
    }
    const strtexturesubstitutes *pSubstitutes = g_Renderer.FindTextureSubstitutes(szName);
    if (!pSubstitutes || pSubstitutes->count == 0) {
        return szName;
    }
    const uint32_t uCount = pSubstitutes->count;
    uint32_t uPick = 0;
    if (m_pBase) {
        const int iCounter = *piPick % MAX_SKINMESH_VARIANTS;
        uint32_t &uCounter = m_pBase->EditVariantCounter(iCounter);
        uCounter %= uCount;
        uPick = uCounter;
        uCounter = (uCounter + 1) % uCount;
        *piPick = iCounter + 1;
    }
    uPick = std::min(uPick, uCount - 1);
    // Pairs past the last slot overwrite it and are never found again.
    const int iPair = std::min(m_iNumTexturePairs, MAX_TEXTURE_PAIRS - 1);
    CopyCut(m_szTextureNames[iPair], szName);
    CopyCut(m_szTextureVariants[iPair], pSubstitutes->substitutes[uPick]);
    if (m_iNumTexturePairs < MAX_TEXTURE_PAIRS - 1) {
        m_iNumTexturePairs++;
    }
    return m_szTextureVariants[iPair];
}

void ESkinMesh::LoadTextures() {
    int iPick = 0;
    for (strSkinMeshNode &node : m_Nodes) {
        const strSkinMeshContainer *pContainer = node.pMeshContainer;
        if (!pContainer) {
            continue;
        }
        node.pTextureIDs.assign(pContainer->textureNames.size(), NO_TEXTURE);
        g_Debug.AddAllocation("pTextureIDs");
        for (size_t j = 0; j < pContainer->textureNames.size(); j++) {
            const char *szFileName = pContainer->textureNames[j].data();
            // A material without a texture file has nothing for the renderer to load.
            if (!szFileName[0]) {
                continue;
            }
            const char *szName = ChooseTextureVariant(szFileName, &iPick);
            node.pTextureIDs[j] = g_Renderer.AddSkinMeshTexture(szName, this, static_cast<int>(j));
        }
    }
}
