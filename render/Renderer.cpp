#include "render/Renderer.h"

#include "shell/Config.h"
#include "world/EngineObject.h"

ERenderer g_Renderer;

void ERenderer::ReleaseWorld() {
    // TODO: deactivate the sky shadow maps.
}

void ERenderer::Update() {
    // TODO: advance the animated textures and the autofocus.
    if (g_Config.RaportUndefinedTextures) {
        WriteUndefinedTextures();
    }
    if (g_Config.RaportDoubleTextures) {
        WriteDoubleTextures();
    }
}

void ERenderer::PrepareFrame() {
    g_EngineObject.PrepareShaderData();
    BuildTextureLists();
    // TODO: collect the other frame lists and draw the off-screen passes.
}

void ERenderer::Render() {
    // TODO: draw the scene passes.
}
