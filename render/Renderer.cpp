#include "render/Renderer.h"

ERenderer g_Renderer;

void ERenderer::ScanTextures() {
    // TODO: build the texture catalogue from the disk.
}

void ERenderer::Shutdown() {
    // TODO: free the textures and the catalogue.
}

void ERenderer::Init() {
    // TODO: load the textures that the passes need.
}

void ERenderer::ReleaseWorld() {
    // TODO: deactivate the sky shadow maps.
}

void ERenderer::FreeAllTextures() {
    // TODO: free every loaded texture.
}

void ERenderer::Update() {
    // TODO: advance the animated textures and the autofocus.
}

void ERenderer::PrepareFrame() {
    // TODO: collect the frame lists and draw the off-screen passes.
}

void ERenderer::Render() {
    // TODO: draw the scene passes.
}

TextureID ERenderer::GetTextureID(const char *) {
    // TODO: find or load the texture.
    return NO_TEXTURE;
}
