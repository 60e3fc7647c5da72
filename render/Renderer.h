// render/Renderer.h: draws the scene and keeps the textures
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx/Matrix.h"
#include "shell/DV.h"

#include "platform/os/NoCopy.h"
#include "render/Texture.h"
#include "render/TextureCatalogue.h"
#include "render/TextureID.h"
#include "shell/Tracked.h"
#include "world/ObjectHandle.h"

class EMesh;
class ESkinMesh;
struct strEffect;
struct strObject;

constexpr int MAX_TEXTURES = 1024; // slot 0 is never used, so 1023 textures fit
// The mesh list and the skinned list each hold every texture at most once; together they may
// need twice as many.
constexpr int MAX_FRAME_TEXTURES = 2 * MAX_TEXTURES;
constexpr int MAX_FLASHES = 5;
constexpr int NUM_GRASS_PHASES = 4;
constexpr float FLASH_SECONDS = 0.08f;
constexpr float PARKED_FLASH_HEIGHT = -1000000000.0f; // a free slot's light reaches nothing
constexpr float RENDERER_MIP_BIAS = -1.0f;
constexpr float NO_FOG_FAR = 80008.0f; // the pair that the shaders read as no fog
constexpr float NO_FOG_NEAR = 80000.0f;
constexpr const char *CLOUDS_TEXTURE = "tc_clouds.tga";

constexpr const char *TEXTURE_DESCRIPTIONS_FILE = "scripts\\textures.txt";
constexpr const char *TEXTURE_DESCRIPTIONS_PATTERN = "scripts\\textures\\*.txt";
constexpr const char *TEXTURE_SUBSTITUTES_FILE = "scripts\\texture_substitutes.txt";
constexpr const char *WHITE_TEXTURE = "bialy.tga";
constexpr const char *EDITOR_TEXTURE = "doopa_do_edytora.tga"; // every mesh's, on request

// What the visibility pass found in view, so that a scene pass with nothing to draw is skipped.
struct strScenePresence {
    bool bSkyLitMeshes = false;
    bool bSkyLitSkinMeshes = false;
    bool bPlainMeshes = false;
    bool bPlainSkinMeshes = false;
    bool bSkyShadowMeshes = false;
    bool bSkyShadowSkinMeshes = false;
    // Set by the opaque passes when they leave a translucent texture for a later pass.
    bool bSkippedSkyLitMeshes = false;
    bool bSkippedSkyLitSkinMeshes = false;
    bool bSkippedPointLitMeshes = false;
    bool bSkippedPointLitSkinMeshes = false;
};

// Which kinds of texture the frame lists hold, so that a pass with nothing to draw is skipped.
struct strFramePresence {
    bool bWater = false;
    bool bLava = false;
    bool bAdditiveMeshes = false;
    bool bAdditiveSkinMeshes = false;
    bool bStainMeshes = false;
    bool bStainSkinMeshes = false;
    bool bWaterOnMeshes = false;
    bool bRayOfLight = false;
};

// The two reduced members of the sky-lit family: pixel shader 2.0 and the fastest look.
struct strReducedPass {
    const char *szEffect = "";
    const char *szNoRecord = "";
    const char *szNoEffect = "";
    bool bFastest = false;
    const plat::Mat4 *pView = nullptr; // null: the camera's
    const plat::Mat4 *pProjection = nullptr;
};

// The modes of the sky-lit mesh pass.
struct strSkyLightMode {
    bool bLit = false; // objects with point lights, rather than those without
    bool bAlphaTested = false;
    bool bTranslucent = false;
    bool bMenu = false;
};

// Which file a texture is made from, and how.
struct strTextureSource {
    std::string sPath;
    int iSkipMipLevels = 0; // only ".dds" files with levels skip any
    bool bCube = false;
};

class ERenderer : plat::NoCopy {
public:
    // The catalogue of texture files and the substitutes; at engine initialisation.
    void ScanTextures();
    void Shutdown(); // safe twice

    void Init(); // at every world start
    void ReleaseWorld();
    void FreeAllTextures();

    // ---- The frame (Renderer.cpp): grouping at the update, pruning before the scene, then the
    // passes in their fixed order
    void Update();
    void PrepareFrame();
    void Render();
    void AddFlash(const DV *pvPosition);
    void UpdateFlashes();
    void GroupVisibleTextures();
    void PruneVisibleTextures();
    void BuildCombinedTextureList();
    static void MoveTranslucentLast(std::vector<strtexture *> *pList);
    void RenderFull();
    void RenderScenePasses();
    void RenderSimplePasses();
    void RenderWaterTargets();
    void RenderSkyShadowMap(int iCascade);

    // ---- The casters of the sky light's shadow maps (Renderer_SkyShadow.cpp), each with the
    // cascade's view. The static casters answer whether they left subsets to the alpha-tested ones.
    bool RenderSkyShadowStatic(const plat::Mat4 &view);
    void RenderSkyShadowAlphaTested(const plat::Mat4 &view);
    void RenderSkyShadowSkinned(const plat::Mat4 &view);
    void RenderSkyShadowMovable(const plat::Mat4 &view);

    // ---- Sky-lit and point-lit meshes and grass (Renderer_SkyLight.cpp). The sky-lit pass
    // answers whether, without lights, it passed over objects with lights.
    bool RenderSkyLight(const strSkyLightMode &mode);
    void RenderSkyLight20(bool bTranslucent);
    void RenderSkyLightFastest(const plat::Mat4 *pView, const plat::Mat4 *pProjection);
    void RenderPointLit(bool bTranslucent);
    void RenderPointLit20(bool bTranslucent);
    void RenderGrass();
    // The texture's current image at stage 0; an animated one advances once per frame.
    void BindBaseTexture(strtexture *pTexture, int iUnused = 0);

    // ---- Passes of a flat colour, water, lava and blending textures (Renderer_Passes.cpp)
    bool RenderBasePass(); // true when it met a transparent subset
    void RenderAlphaTestedBasePass();
    void RenderBlackAndWhite();
    void RenderDepth();
    void RenderWater();
    void RenderWater20();
    void RenderLava();
    void RenderAdditive();
    void RenderRayOfLight();
    void RenderStain();
    void RenderFlashes();

    // ---- Skinned meshes (Renderer_SkinMesh.cpp)
    // The sky-lit pass also draws the menu's scene, and nothing else then.
    void RenderSkinMeshSkyLight(bool bTranslucent, bool bMenu = false);
    void RenderSkinMeshSkyLight20(bool bTranslucent);
    void RenderSkinMeshPointLit(bool bTranslucent);
    void RenderSkinMeshPointLit20(bool bTranslucent);
    // Null for the camera's view and projection.
    void RenderSkinMeshSimple(const plat::Mat4 *pView = nullptr,
                              const plat::Mat4 *pProjection = nullptr);
    void RenderSkinMeshAdditive();
    void RenderSkinMeshStain();
    void RenderSkinMeshFlashes();
    void RenderSkinMeshBlackAndWhite();
    void RenderSkinMeshDepth();
    // For the shadow maps, the water's targets and the occluder, which begin their own technique:
    // every user of this frame's skinned list whose owner is in view, drawn through its skinned
    // mesh with the effect once prepare has set the user's values. Prepare answers false to leave
    // the user out. Nothing is drawn while no technique is active.
    void DrawSkinMeshUsers(strEffect *hEffect,
                           const std::function<bool(strtexture &, strObject &)> &prepare);

    // ---- Textures by name and by id
    // Every caller passes zero options. NO_TEXTURE for a null or empty name, a full table or a
    // failed load.
    TextureID GetTextureID(const char *szFileName, bool bReduce = false, bool bIgnored = false,
                           bool bHigh = false, bool bIgnored2 = false);
    // The record of that normalised name, loaded when there is none; the options count only for
    // a new record. Null when the table is full.
    strtexture *LoadTexture(const char *szFileName, bool bReduce, bool bIgnored, bool bHigh,
                            bool bCube, bool bIgnored2);
    strtexture *GetTexture(TextureID textureID) const; // null for an empty or unknown slot
    void SetTexture(int iStage, TextureID textureID) const;

    // The name after its folder, with an extension other than ".tga" or ".dds" read as ".dds".
    static std::string GetTextureFileName(const char *szFileName);
    // By the record's shape, extension and options; the "_high" file when it exists.
    static strTextureSource GetTextureSource(const strtexture &texture);

    // ---- Meshes that draw with the textures
    TextureID AddMeshTexture(const char *szFileName, EMesh *pMesh, int iSubset);
    TextureID AddSkinMeshTexture(const char *szFileName, ESkinMesh *pSkinMesh, int iSubset);
    void RemoveMesh(const EMesh *pMesh);
    void RemoveSkinMesh(const ESkinMesh *pSkinMesh);
    // The object's mesh subsets drawn as registered, or through its level-of-detail subset map.
    void SetMeshUserSubsets(HOBJECT hObject, bool bUseLodMap);

    // Of the frame: textures drawn on meshes, and those drawn by no mesh (2D, sprites, effects).
    const std::vector<strtexture *> &GetMeshTextures() const { return m_pMeshTextures; }
    const std::vector<strtexture *> &GetSkinMeshTextures() const { return m_pSkinMeshTextures; }
    const std::vector<strtexture *> &GetFrameTextures() const { return m_pFrameTextures; }
    const std::vector<strtexture *> &GetNoUserTextures() const { return m_pNoUserTextures; }
    gfx::Texture *GetWhiteTexture() const { return m_pWhiteTexture; }

    // ---- The catalogue of files on disk
    strtexturepaths *FindTexturePath(const char *szName) const;
    // Whether GetTextureID would find the file, so that what can do without a texture asks first
    // instead of ending the program.
    bool IsTextureOnDisk(const char *szFileName) const;
    const strtexturesubstitutes *FindTextureSubstitutes(const char *szName) const;
    void LoadTextureSubstitutes();
    void ReadTextureDescriptions(const char *szFile);
    void WriteUndefinedTextures();
    void WriteDoubleTextures();
    int GetCatalogueSize() const { return static_cast<int>(m_TexturePaths.size()); }

    strScenePresence m_Presence;
    strFramePresence m_Frame;
    bool m_bGrassSeen = false;
    bool m_bFlashActive = false;
    DV m_vFlashPos[MAX_FLASHES] = {};
    float m_fFlashTime[MAX_FLASHES] = {};
    float m_fGrassPhase[NUM_GRASS_PHASES] = {};
    float m_fGrassSpeed[NUM_GRASS_PHASES] = {};
    float m_fFrameTime = 0.0f;
    // Set by the object pass when a movable mesh or a skinned mesh near the camera casts into the
    // animated cascade this frame.
    bool m_bStaticCasterMoved = false;
    bool m_bSkinCasterMoved = false;

private:
    void ScanTextureFolder(const std::string &sPath, int iDepth);
    void AddTexturePath(const std::string &sPath);
    void ReadAllTextureDescriptions();
    void LinkTextureFormats();
    void FreeCatalogue();

    strtexture *CreateTextureRecord(const std::string &sName);
    static void ApplyDescription(strtexture *pTexture, const strtexturepaths *pEntry);
    static bool CheckTextureFile(const strtexture &texture);
    static void CreateD3DTexture(strtexture *pTexture);
    void ExtractUsedTexture(const strtexture &texture) const;
    strtexture *LoadMap(const std::string &sName, bool bReduce, bool bHigh, bool bCube);
    void LoadNormalMap(strtexture *pTexture, const strtexturepaths &entry, int iQuality);
    void LoadMeshMaps(strtexture *pTexture, int iQuality);
    void LoadSkinMeshMaps(strtexture *pTexture, int iQuality);
    // The first slot holding a record of that normalised name, or NO_TEXTURE.
    TextureID FindLoaded(const std::string &sName) const;

    // Oldest first: the newest entry, which lookups prefer, is last.
    std::vector<Tracked<strtexturepaths, "strtexturepaths">> m_TexturePaths;
    std::vector<Tracked<strtexturesubstitutes, "strtexturesubstitutes">> m_Substitutes;

    Tracked<strtexture, "strtexture"> m_Textures[MAX_TEXTURES];
    std::vector<strtexture *> m_TextureList; // oldest first
    std::vector<strtexture *> m_pMeshTextures;
    std::vector<strtexture *> m_pSkinMeshTextures;
    std::vector<strtexture *> m_pFrameTextures;
    std::vector<strtexture *> m_pNoUserTextures;
    gfx::Ref<gfx::Texture> m_pWhiteTexture;

    void RenderReducedSkyLight(const strReducedPass &pass);
    void RenderPointLitPass(bool bTranslucent, bool bPS20);
    // The first user's texture block: image, culling, blending mode and material.
    void BindLitTexture(strEffect *hEffect, strtexture *pTexture);
    static void SetDepthStatesForMenu();
    void RenderWaterPass(bool bReflections, bool bPS20);
    void RenderBlendedPass(const char *szTechnique, bool (*pDraws)(const strTextureDescription &));
    void SetFlashConstants(strEffect *hEffect, float fRange) const;
    // The skinned passes' shared steps (Renderer_SkinMesh.cpp).
    void BindSkinTexture(strEffect *hEffect, strtexture *pTexture, const strObject &object);
    void RenderSkinMeshPointLitPass(bool bTranslucent, bool bPS20);
    void RenderSkinMeshBlended(const char *szTechnique, const char *szMissing,
                               bool (*pDraws)(const strTextureDescription &));

    // Frame passes (Renderer.cpp)
    void AdvanceGrassPhases();
    void ResetPolygonCounts();
    void DrawTranslucentPasses();
    void CaptureDepthAndBlackAndWhite();
    void AdvanceAnimations();
    uint32_t m_dwAnimatedFrame = 0; // the frame whose animations have advanced

    // The objects whose faces a counting phase has already added; see the polygon statistics.
    std::vector<bool> m_bPolygonsCounted;

public:
    // For the passes: while PrintPolygonCount is on, a drawn subset and, once per counting
    // phase, its object's faces.
    void CountSubset(const EMesh &mesh, int iSubset) const;
    void CountObject(const strObject &object, bool bVisible);
    void ClearPolygonCounts();
};

extern ERenderer g_Renderer;
