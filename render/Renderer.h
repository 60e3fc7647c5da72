// render/Renderer.h: draws the scene and keeps the textures
#pragma once

#include <string>
#include <vector>

#include "platform/os/NoCopy.h"
#include "render/Texture.h"
#include "render/TextureCatalogue.h"
#include "render/TextureID.h"
#include "shell/Tracked.h"
#include "world/ObjectHandle.h"

class EMesh;
class ESkinMesh;

constexpr int MAX_TEXTURES = 1024; // slot 0 is never used, so 1023 textures fit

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

    void Update();
    void PrepareFrame();
    void Render();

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
    void BuildTextureLists();
    const std::vector<strtexture *> &GetMeshTextures() const { return m_pMeshTextures; }
    const std::vector<strtexture *> &GetNoUserTextures() const { return m_pNoUserTextures; }
    gfx::Texture *GetWhiteTexture() const { return m_pWhiteTexture; }

    // ---- The catalogue of files on disk
    strtexturepaths *FindTexturePath(const char *szName) const;
    const strtexturesubstitutes *FindTextureSubstitutes(const char *szName) const;
    void LoadTextureSubstitutes();
    void ReadTextureDescriptions(const char *szFile);
    void WriteUndefinedTextures();
    void WriteDoubleTextures();
    int GetCatalogueSize() const { return static_cast<int>(m_TexturePaths.size()); }

    strScenePresence m_Presence;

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
    std::vector<strtexture *> m_pNoUserTextures;
    gfx::Ref<gfx::Texture> m_pWhiteTexture;

    float m_fGrassWavePhase[4] = {};
    float m_fGrassWaveSpeed[4] = {};
};

extern ERenderer g_Renderer;
