#include "render/Renderer.h"

// The skinned meshes draw through ESkinMesh::RenderSubsets, which the characters' skinning brings.

void ERenderer::RenderSkinMeshSkyLight(bool) {
    // TODO: the sky-lit skinned meshes.
}

void ERenderer::RenderSkinMeshSkyLight20(bool) {
    // TODO: the sky-lit skinned meshes under pixel shader 2.0.
}

void ERenderer::RenderSkinMeshPointLit(bool) {
    // TODO: the point-lit skinned meshes.
}

void ERenderer::RenderSkinMeshPointLit20(bool) {
    // TODO: the point-lit skinned meshes under pixel shader 2.0.
}

void ERenderer::RenderSkinMeshSimple() {
    // TODO: the skinned meshes of SimpleRender.
}

void ERenderer::RenderSkinMeshAdditive() {
    // TODO: "skinnedmesh", technique "Additive".
}

void ERenderer::RenderSkinMeshStain() {
    // TODO: "skinnedmesh", technique "Stain".
}

void ERenderer::RenderSkinMeshFlashes() {
    // TODO: "strobo", technique "TechSkinmesh", with a flash range of 400.
}

void ERenderer::RenderSkinMeshBlackAndWhite() {
    // TODO: "ambient", technique "RenderSkinmeshesBW".
}

void ERenderer::RenderSkinMeshDepth() {
    // TODO: "skinnedmesh", technique "RenderDepth".
}
