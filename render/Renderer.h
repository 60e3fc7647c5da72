// render/Renderer.h: draws the scene and keeps the textures
#pragma once

#include "platform/os/NoCopy.h"
#include "render/TextureID.h"

// What the visibility pass found in view, so that a scene pass with nothing to draw is skipped.
struct strScenePresence {
    bool bSkyLitMeshes = false;
    bool bSkyLitSkinMeshes = false;
    bool bPlainMeshes = false;
    bool bPlainSkinMeshes = false;
    bool bSkyShadowMeshes = false;
    bool bSkyShadowSkinMeshes = false;
};

class ERenderer : plat::NoCopy {
public:
    void ScanTextures();
    void Shutdown();

    void Init(); // at every world start
    void ReleaseWorld();
    void FreeAllTextures();

    void Update();
    void PrepareFrame();
    void Render();

    TextureID GetTextureID(const char *szFileName); // NO_TEXTURE when it cannot be loaded

    strScenePresence m_Presence;
};

extern ERenderer g_Renderer;
