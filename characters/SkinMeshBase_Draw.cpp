// characters/SkinMeshBase_Draw.cpp: drawing a skinned mesh container, group by group
//
// Every bone combination of a container is drawn with its own palette in the effect's
// "mWorldMatrixArray". The skinned effects declare it as float4x3, 64 of them, which is as many
// uniforms as a card must offer the vertex stage and no more.
#include <algorithm>
#include <cstring>

#include "characters/SkinMeshBase.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "render/EffectRecord.h"
#include "render/VertexLayouts.h"
#include "shell/Console.h"

namespace {

// The card's index buffers hold 16 bits.
constexpr size_t MAX_DEVICE_VERTICES = 65536;

// Gives the container its card buffers the first time it is drawn; later calls return at the first
// test. The three device members are stored together at the end, so a set pDeviceVertices also
// stands for the indices and the declaration.
bool UploadSkinnedMesh(strSkinMeshContainer *pContainer, const char *szFileName) {
    if (pContainer->pDeviceVertices) {
        return true;
    }
    // A missing device returns before a refusal is noted, so a later draw tries again. A refused
    // mesh is not tried again, which also keeps its message from repeating.
    if (pContainer->bDeviceRefused || !g_pD3DInterface) {
        return false;
    }
    const plat::SkinnedMesh &mesh = pContainer->skinnedMesh;
    // Set ahead of the work and cleared only on success, so the early returns below leave the
    // refusal standing.
    pContainer->bDeviceRefused = true;
    // Exactly 65536 vertices still pass: their highest index is 65535, the largest a uint16_t
    // holds.
    if (mesh.vertices.empty() || mesh.vertices.size() > MAX_DEVICE_VERTICES) {
        g_Console.Printf("Skinmesh %s: a mesh of %zu vertices cannot be drawn", szFileName,
                         mesh.vertices.size());
        return false;
    }
    gfx::Device &device = *g_pD3DInterface;
    gfx::Ref<gfx::VertexBuffer> pVertices = device.CreateVertexBuffer(
        "SkinMesh vertices", mesh.vertices.size() * sizeof(plat::SkinnedVertex));
    gfx::Ref<gfx::IndexBuffer> pIndices =
        device.CreateIndexBuffer("SkinMesh indices", mesh.indices.size());
    gfx::Ref<gfx::VertexDeclaration> pDeclaration =
        device.CreateVertexDeclaration("SkinVertex", SKIN_VERTEX_ELEMENTS);
    if (!pVertices || !pIndices || !pDeclaration) {
        g_Console.Printf("Skinmesh %s cannot be given to the card", szFileName);
        return false;
    }
    std::memcpy(pVertices->Lock<std::byte>().data(), mesh.vertices.data(),
                mesh.vertices.size() * sizeof(plat::SkinnedVertex));
    pVertices->Unlock();
    std::ranges::transform(mesh.indices, pIndices->Lock<uint16_t>().begin(),
                           [](uint32_t uIndex) { return static_cast<uint16_t>(uIndex); });
    pIndices->Unlock();
    pContainer->pDeviceVertices = std::move(pVertices);
    pContainer->pDeviceIndices = std::move(pIndices);
    pContainer->pDeviceDeclaration = std::move(pDeclaration);
    pContainer->bDeviceRefused = false;
    return true;
}

// Needs the buffers uploaded and this group's palette committed beforehand; it sets neither.
void DrawGroup(const strSkinMeshContainer &container, uint32_t uGroup) {
    const plat::BoneCombination &combination = container.GetBoneCombinations()[uGroup];
    if (combination.uFaceCount == 0) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    device.SetVertexDeclaration(container.pDeviceDeclaration);
    device.SetStreamSource(container.pDeviceVertices, sizeof(plat::SkinnedVertex));
    device.SetIndices(container.pDeviceIndices);
    // The start is counted in indices and the length in triangles: uFaceStart 100 begins at index
    // 300, while uFaceCount goes in unchanged.
    device.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0,
                                static_cast<int>(combination.uFaceStart * 3),
                                static_cast<int>(combination.uFaceCount));
}

} // namespace

// One call covers one attribute and one texture: groups of other attributes are passed over, and
// nothing is drawn when the attribute's own texture differs from textureID.
void ESkinMeshBase::DrawMeshContainer(strSkinMeshContainer *pContainer, TextureID textureID,
                                      uint32_t uAttribId, strEffect *pEffect) const {
    if (!pContainer || !pContainer->pSkinInfo) {
        return;
    }
    if (!pEffect) {
        g_Console.Print("Nie ma wlasciwego efektu!");
        return;
    }
    const std::vector<TextureID> *pTextureIDs = pContainer->pTextureIDs;
    const auto *pPalettes = pContainer->pBoneMatrices;
    // The order matters: the bounds test guards the lookup, and the upload stands last so that
    // only a container that matches gets buffers.
    if (!pTextureIDs || !pPalettes || uAttribId >= pTextureIDs->size() ||
        (*pTextureIDs)[uAttribId] != textureID || !UploadSkinnedMesh(pContainer, m_szFileName)) {
        return;
    }
    fx::Effect &effect = *pEffect->pEffect;
    const fx::ParameterHandle hPalette = pEffect->mWorldMatrixArray;
    // Zero when the effect lacks the parameter, so a palette with any matrices then takes the
    // fallback below.
    const size_t uLimit = hPalette ? static_cast<size_t>(std::max(hPalette->iElements, 1)) : 0;
    const auto &combinations = pContainer->GetBoneCombinations();
    // Palettes run parallel to the combinations, so index i must mean the same group in both.
    for (uint32_t i = 0; i < combinations.size() && i < pPalettes->size(); i++) {
        if (combinations[i].uAttribId != uAttribId) {
            continue;
        }
        const std::vector<plat::Mat4> &palette = (*pPalettes)[i];
        if (palette.size() <= uLimit) {
            effect.SetMatrixArray(hPalette, palette);
        } else {
            // The effect cannot hold the palette: the group stands at rest where the instance is.
            if (!pContainer->bPaletteOverLimit) {
                g_Console.Printf("Skinmesh %s: a palette of %zu matrices is more than the %zu the "
                                 "effect %s holds; it is drawn at rest",
                                 m_szFileName, palette.size(), uLimit, pEffect->szName);
                // Kept on the container, so the message is not repeated for each group and frame.
                pContainer->bPaletteOverLimit = true;
            }
            const plat::Mat4 mRest =
                pContainer->pWorldMatrix ? *pContainer->pWorldMatrix : plat::Mat4();
            // Every slot gets the same matrix, so vertices move with the instance whichever bone
            // they name.
            effect.SetMatrixArray(hPalette, std::vector<plat::Mat4>(uLimit, mRest));
        }
        effect.SetInt(pEffect->CurNumBones, static_cast<int>(pContainer->uMaxVertexInfluences) - 1);
        // Must follow the parameter changes and precede the draw, or the group could be drawn with
        // the palette of the one before.
        effect.CommitChanges();
        DrawGroup(*pContainer, i);
    }
}
