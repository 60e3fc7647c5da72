// The table of loaded textures, their device textures and the meshes that draw with them.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/SkinMesh.h"
#include "platform/d3dx/Image.h"
#include "platform/d3dx/device/DeviceTexture.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/D3DMain.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// Each texture is a record in a slot of m_Textures, and its slot number is its ID; m_TextureList
// and the other lists only point at these records. LoadTexture finds a record by its bare file
// name or else makes one, fills it from the catalogue, checks the file and creates the device
// texture. Meshes and skinned meshes register as users of a texture, and the first user brings in
// its normal, detail and other maps as further records. Removing a mesh only takes away its users:
// the textures stay until FreeAllTextures, which must drop the pointers in the lists together with
// the records.
constexpr int EXTENSION_LENGTH = 4;
constexpr int SKIPPED_MIP_LEVELS = 2; // of a ".dds" file, for lower quality
constexpr const char *TEXTURE_REPORT = "!textures.txt";
constexpr const char *EXTRACTED_TEXTURES = "!textures";

// The size test comes first because the subtraction would wrap round for a text shorter than the
// ending.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           CompareNoCase(text.substr(text.size() - end.size()), end) == 0;
}

// ContainsNoCase is handed writable pointers, so it works on copies and the caller's text stays as
// it was.
bool ContainsCopyNoCase(const char *szText, const char *szPart) {
    std::string sText = szText;
    std::string sPart = szPart;
    return ContainsNoCase(sText.data(), sPart.data());
}

// The name with szInsert before its last four characters: "grass.tga" and "_normal" make
// "grass_normal.tga".
std::string InsertBeforeExtension(std::string_view name, const char *szInsert) {
    // The last four characters count as the extension whether or not they begin with a dot:
    // "a.jpeg" is cut at 2 and gives "a._highjpeg". A name of fewer than four characters comes
    // back unchanged.
    if (name.size() < EXTENSION_LENGTH) {
        return std::string(name);
    }
    const size_t uAt = name.size() - EXTENSION_LENGTH;
    return std::string(name.substr(0, uAt)) + szInsert + std::string(name.substr(uAt));
}

// A texture that the game asks for must exist: without it nothing would be right to draw.
void QuitForTexture(const char *szPath, const char *szReason) {
    AppendLineToFile(szPath);
    AppendLineToFile(szReason);
    std::fprintf(stderr, "%s %s\n", szPath, szReason);
    g_Engine.Quit();
}

// Brings a configured quality into range. Lower numbers are better: the callers ask for the
// "_high" files at 0 and for reduced textures at other values.
int ClampQuality(int iQuality) {
    return std::clamp(iQuality, BEST_QUALITY, LOWEST_QUALITY);
}

} // namespace

// Makes the key under which a texture is stored and found: the folder goes, and an ending other
// than tga or dds becomes dds, so "walls\brick.bmp" gives "brick.dds". Two files of the same name
// in different folders therefore share one record.
std::string ERenderer::GetTextureFileName(const char *szFileName) {
    const std::string_view full = ViewOf(szFileName);
    const size_t uSlash = full.rfind('\\');
    std::string sName(uSlash == std::string_view::npos ? full : full.substr(uSlash + 1));
    // Only the last three characters are replaced, so the dot stays. Names of three characters or
    // fewer have no room for an extension and are kept.
    if (sName.size() > 3 && !EndsWithNoCase(sName, "tga") && !EndsWithNoCase(sName, "dds")) {
        sName.replace(sName.size() - 3, 3, "dds");
    }
    // The cut leaves room for the terminating zero in the record's name. Since lookups pass
    // through the same cut, an overlong name still matches its record.
    sName.resize(std::min<size_t>(sName.size(), MAX_TEXTURE_RECORD_NAME - 1));
    return sName;
}

// A linear search that ignores case. LoadTexture uses the result as a condition, so NO_TEXTURE has
// to be zero; that works because slots are given out from 1.
TextureID ERenderer::FindLoaded(const std::string &sName) const {
    for (const strtexture *pTexture : m_TextureList) {
        if (CompareNoCase(pTexture->name, sName) == 0) {
            return pTexture->textureID;
        }
    }
    return NO_TEXTURE;
}

// Gives null for an ID past the table and for an empty slot. Slot 0 is never filled, so NO_TEXTURE
// gives null as well.
strtexture *ERenderer::GetTexture(TextureID textureID) const {
    return textureID < MAX_TEXTURES ? m_Textures[textureID].Get() : nullptr;
}

// An unknown ID leaves the stage's present binding alone, while a known record without a plane
// texture, such as a cube map, binds none.
void ERenderer::SetTexture(int iStage, TextureID textureID) const {
    const strtexture *pTexture = GetTexture(textureID);
    if (pTexture && g_pD3DInterface) {
        g_pD3DInterface->SetTexture(iStage, pTexture->pTexture);
    }
}

TextureID ERenderer::GetTextureID(const char *szFileName, bool bReduce, bool, bool bHigh, bool) {
    if (!szFileName || !*szFileName) {
        return NO_TEXTURE;
    }
    // Textures drawn by 2D code and effects are asked for every frame, by the name they were
    // loaded with.
    for (const strtexture *pTexture : m_pNoUserTextures) {
        // This compares the name exactly as passed in, folder included. A name with a folder
        // misses here and is found by LoadTexture, which strips the folder first.
        if (CompareNoCase(pTexture->name, szFileName) == 0) {
            return pTexture->textureID;
        }
    }
    const strtexture *pTexture = LoadTexture(szFileName, bReduce, false, bHigh, false, false);
    return pTexture ? pTexture->textureID : NO_TEXTURE;
}

strtexture *ERenderer::LoadTexture(const char *szFileName, bool bReduce, bool, bool bHigh,
                                   bool bCube, bool) {
    const std::string sName = GetTextureFileName(szFileName);
    // The first load decides: a later request with other reduce, high or cube values gets the
    // existing record unchanged.
    if (const TextureID existing = FindLoaded(sName)) {
        return GetTexture(existing);
    }
    strtexture *pTexture = CreateTextureRecord(sName);
    if (!pTexture) {
        return nullptr;
    }
    if (const strtexturepaths *pEntry = FindTexturePath(sName.c_str())) {
        CopyCut(pTexture->path, pEntry->path);
        // If the image's header can't be read, the size and format are left as they were in the
        // new record, and loading goes on to the file check.
        if (const auto info =
                plat::GetImageInfoFromFile(plat::InStartDirectory(pEntry->path).c_str())) {
            pTexture->width = static_cast<uint32_t>(info->iWidth);
            pTexture->height = static_cast<uint32_t>(info->iHeight);
            pTexture->format = static_cast<uint32_t>(info->format);
        }
        ApplyDescription(pTexture, pEntry);
        pTexture->described = true;
    } else {
        // Without a catalogue entry the bare name serves as the path, so the file is looked for
        // directly in the start directory.
        CopyCut(pTexture->path, sName);
    }
    // The record stays in the table even when the check fails, so the next request for the name
    // finds it and does not report the file again.
    if (!CheckTextureFile(*pTexture)) {
        return pTexture;
    }
    // These four flags must be set before CreateD3DTexture, because GetTextureSource reads them to
    // choose the file and the mip levels to skip.
    pTexture->cube = bCube;
    // Judged by the name asked for, not by the catalogue's path: asking for "brick.tga" sets this
    // even if the entry points to a .dds file.
    pTexture->tga = ContainsCopyNoCase(ViewOf(szFileName).data(), ".tga");
    pTexture->reduce = bReduce;
    pTexture->high = bHigh;
    CreateD3DTexture(pTexture);
    ExtractUsedTexture(*pTexture);
    return pTexture;
}

// At the head of the list, in the first free slot from 1.
strtexture *ERenderer::CreateTextureRecord(const std::string &sName) {
    TextureID slot = 1;
    // Slots emptied by FreeAllTextures are used again, so an ID is valid only until the textures
    // are freed.
    while (slot < MAX_TEXTURES && m_Textures[slot]) {
        ++slot;
    }
    if (slot == MAX_TEXTURES) {
        g_Console.Print("MAX_TEXTURES hit!");
        return nullptr;
    }
    if (g_Config.raporttextures) {
        AppendLineToFile(("texture " + sName).c_str(), TEXTURE_REPORT);
    }
    strtexture &texture = m_Textures[slot].Ensure();
    texture.textureID = slot;
    CopyCut(texture.name, sName);
    m_TextureList.insert(m_TextureList.begin(), &texture);
    return &texture;
}

// The map names, their densities and the frame names wait for the first mesh that draws with
// the texture.
void ERenderer::ApplyDescription(strtexture *pTexture, const strtexturepaths *pEntry) {
    pTexture->description = pEntry->description;
    // The densities copied with the description are cleared here; LoadMeshMaps puts each one back
    // when it loads the map that belongs to it.
    pTexture->description.Multitexture_Density_R = 0.0f;
    pTexture->description.Multitexture_Density_G = 0.0f;
    pTexture->description.Multitexture_Density_B = 0.0f;
    pTexture->animated = !pEntry->animation_frames.empty();
    pTexture->frame_count = static_cast<uint32_t>(pEntry->animation_frames.size());
}

bool ERenderer::CheckTextureFile(const strtexture &texture) {
    if (!FileExists(plat::InStartDirectory(texture.path).c_str())) {
        QuitForTexture(texture.path, "Texture does not exist!");
        return false;
    }
    // The path is tested, not the record's name, since a catalogue entry may name a file of any
    // kind.
    if (!EndsWithNoCase(texture.path, ".tga") && !EndsWithNoCase(texture.path, ".dds")) {
        QuitForTexture(texture.path, "Bad Format!");
        return false;
    }
    return true;
}

// Chooses the file and how many of its largest mip levels to leave out. With two skipped, a 1024
// pixel wide texture starts at 256. A description with priority set is spared the reduction.
strTextureSource ERenderer::GetTextureSource(const strtexture &texture) {
    const bool bReduced = texture.reduce && !texture.description.priority;
    const std::string sHigh = InsertBeforeExtension(texture.path, "_high");
    const std::string sHighOrPath =
        FileExists(plat::InStartDirectory(sHigh.c_str()).c_str()) ? sHigh : texture.path;
    const int iSkip = bReduced ? SKIPPED_MIP_LEVELS : 0;
    if (texture.cube) {
        // Cube maps are read from their own path; no "_high" file is used for them.
        return {texture.path, !texture.tga && !texture.reduce ? 0 : iSkip, true};
    }
    if (texture.tga) {
        // For a .tga request high wins over reduce, and the whole image is loaded. For the others
        // below, reduction wins over high.
        return texture.high ? strTextureSource{sHighOrPath, 0, false}
                            : strTextureSource{texture.path, iSkip, false};
    }
    return bReduced ? strTextureSource{texture.path, iSkip, false}
                    : strTextureSource{texture.high ? sHighOrPath : texture.path, 0, false};
}

// A texture that the device cannot make stays without one; binding it binds none.
void ERenderer::CreateD3DTexture(strtexture *pTexture) {
    if (!g_pD3DInterface) {
        return;
    }
    const strTextureSource source = GetTextureSource(*pTexture);
    plat::ImageLoadOptions options;
    options.shape = source.bCube ? plat::ImageShape::Cube : plat::ImageShape::Plane;
    options.iSkipMipLevels = source.iSkipMipLevels;
    gfx::Ref<gfx::Texture> pCreated = plat::CreateTextureFromFile(
        *g_pD3DInterface, plat::InStartDirectory(source.sPath.c_str()).c_str(), options);
    if (!pCreated) {
        return;
    }
    // Counted only after a successful creation, one count for each device texture, to match the
    // removals in FreeAllTextures.
    g_Debug.AddAllocation("Texture");
    (source.bCube ? pTexture->pCubeTexture : pTexture->pTexture) = pCreated;
}

void ERenderer::ExtractUsedTexture(const strtexture &texture) const {
    if (!g_Config.extractusedtextures || ContainsCopyNoCase(texture.path, "misc")) {
        return;
    }
    const std::string_view name = texture.name;
    const std::string_view path = texture.path;
    if (name.size() < EXTENSION_LENGTH || path.size() < EXTENSION_LENGTH) {
        return;
    }
    // The copy takes its stem from the record's name and its extension from the real file: name
    // "brick.tga" with path "walls\brick.dds" becomes "!textures\brick.dds".
    const std::string sCopy = std::string(EXTRACTED_TEXTURES) + "\\" +
                              std::string(name.substr(0, name.size() - EXTENSION_LENGTH)) +
                              std::string(path.substr(path.size() - EXTENSION_LENGTH));
    plat::MakeDirectory(plat::InStartDirectory(EXTRACTED_TEXTURES).c_str());
    plat::CopyFileTo(plat::InStartDirectory(texture.path).c_str(),
                     plat::InStartDirectory(sCopy.c_str()).c_str());
}

// Loads a texture that serves another one and marks it as not to be rendered itself. The mark is
// on the shared record, so it holds for everyone who uses that name. A map does not load maps of
// its own, as only LoadTexture is called.
strtexture *ERenderer::LoadMap(const std::string &sName, bool bReduce, bool bHigh, bool bCube) {
    strtexture *pMap = LoadTexture(sName.c_str(), bReduce, false, bHigh, bCube, false);
    if (pMap) {
        pMap->description.do_not_render = true;
    }
    return pMap;
}

// The description's normal map, or else one named after the texture with "_normal".
void ERenderer::LoadNormalMap(strtexture *pTexture, const strtexturepaths &entry, int iQuality) {
    const std::string sLinkedNormal = InsertBeforeExtension(pTexture->name, "_normal");
    if (!entry.normal.empty()) {
        pTexture->normal = LoadMap(entry.normal, iQuality == 2, iQuality == 0, false);
    } else if (!pTexture->normal && FindTexturePath(sLinkedNormal.c_str())) {
        pTexture->normal = LoadMap(sLinkedNormal, iQuality == 2, iQuality == 0, false);
    }
}

void ERenderer::LoadMeshMaps(strtexture *pTexture, int iQuality) {
    const strtexturepaths *pEntry = FindTexturePath(pTexture->name);
    if (!pEntry) {
        return;
    }
    LoadNormalMap(pTexture, *pEntry, iQuality);

    // Ties each channel's map name to the fields of the texture it fills. The references let the
    // loop below write straight into the record.
    struct strMultitexture {
        const std::string &sName;
        strtexture *&pMap;
        float &fDensity;
        float fEntryDensity;
    };
    strTextureDescription &description = pTexture->description;
    const strMultitexture multitextures[] = {
        {pEntry->Multitexture_R, pTexture->Multitexture_R, description.Multitexture_Density_R,
         pEntry->description.Multitexture_Density_R},
        {pEntry->Multitexture_G, pTexture->Multitexture_G, description.Multitexture_Density_G,
         pEntry->description.Multitexture_Density_G},
        {pEntry->Multitexture_B, pTexture->Multitexture_B, description.Multitexture_Density_B,
         pEntry->description.Multitexture_Density_B},
    };
    for (const strMultitexture &multitexture : multitextures) {
        if (!multitexture.sName.empty() && !multitexture.pMap) {
            multitexture.pMap = LoadMap(multitexture.sName, false, false, false);
            pTexture->multitexture = true;
            multitexture.fDensity = multitexture.fEntryDensity;
        }
    }

    if (!pEntry->detail.empty() && !pTexture->detail) {
        pTexture->detail = LoadMap(pEntry->detail, false, false, false);
    }
    if (!pEntry->lava.empty()) {
        pTexture->lava = LoadMap(pEntry->lava, false, false, false);
    }
    if (!pEntry->environmental.empty() && !pTexture->environmental) {
        pTexture->environmental = LoadMap(pEntry->environmental, iQuality != 0, false, true);
    }
    if (!pEntry->add_water.empty() && !pTexture->add_water) {
        pTexture->add_water = LoadMap(pEntry->add_water, false, false, false);
    }
    if (pTexture->animated) {
        // The entry may list more frames than the record's array holds, so only the first
        // MAX_ANIMATION_FRAMES are loaded.
        const size_t uFrames =
            std::min<size_t>(pEntry->animation_frames.size(), MAX_ANIMATION_FRAMES);
        for (size_t i = 0; i < uFrames; ++i) {
            pTexture->animation_frame[i] =
                LoadMap(pEntry->animation_frames[i], iQuality != 0, false, false);
        }
        pTexture->described = true;
        pTexture->animated = true;
    }
}

// Skinned meshes take fewer maps, and their water map is a cube.
void ERenderer::LoadSkinMeshMaps(strtexture *pTexture, int iQuality) {
    const strtexturepaths *pEntry = FindTexturePath(pTexture->name);
    if (!pEntry) {
        return;
    }
    LoadNormalMap(pTexture, *pEntry, iQuality);
    if (!pEntry->detail.empty() && !pTexture->detail) {
        pTexture->detail = LoadMap(pEntry->detail, false, false, false);
    }
    if (!pEntry->environmental.empty() && !pTexture->environmental) {
        pTexture->environmental =
            LoadMap(pEntry->environmental, ClampQuality(g_VideoOptions.WorldTextureQuality) != 0,
                    false, true);
    }
    if (!pEntry->add_water.empty() && !pTexture->add_water) {
        pTexture->add_water = LoadMap(pEntry->add_water, false, false, true);
    }
}

TextureID ERenderer::AddMeshTexture(const char *szFileName, EMesh *pMesh, int iSubset) {
    const std::string sName =
        g_Config.LoadOneLevelTextureOnly ? EDITOR_TEXTURE : GetTextureFileName(szFileName);
    const int iQuality = ClampQuality(g_VideoOptions.WorldTextureQuality);
    strtexture *pTexture =
        LoadTexture(sName.c_str(), iQuality != 0, false, iQuality == 0, false, false);
    if (!pTexture) {
        return NO_TEXTURE;
    }
    // Must be read before the user is added below; afterwards the texture would always have users
    // and its maps would never load.
    const bool bFirstUser = !pTexture->HasUsers();
    const HOBJECT hOwner = pMesh ? pMesh->m_hObject : nullptr;
    if (!hOwner) {
        g_Console.Print2("No mesh m_hObject! ", pMesh ? pMesh->GetFileName() : "");
    }
    // The subset is stored twice: the mesh's own number, and the one to draw, which
    // SetMeshUserSubsets may change later.
    pTexture->meshUsers.insert(pTexture->meshUsers.begin(),
                               strlistameshy{hOwner, pMesh, iSubset, iSubset});
    if (bFirstUser) {
        LoadMeshMaps(pTexture, iQuality);
    }
    return pTexture->textureID;
}

TextureID ERenderer::AddSkinMeshTexture(const char *szFileName, ESkinMesh *pSkinMesh, int iSubset) {
    const int iQuality = ClampQuality(g_Config.ModelTextureQuality);
    strtexture *pTexture =
        LoadTexture(szFileName, iQuality != 0, false, iQuality == 0, false, false);
    if (!pTexture) {
        g_Console.Print("CreateTexture failed");
        return NO_TEXTURE;
    }
    // The same mesh and subset may register again; returning here keeps the pair from being listed
    // twice.
    for (const strlistaskinmeshy &user : pTexture->skinMeshUsers) {
        if (user.pSkinMesh == pSkinMesh && user.iSubset == iSubset) {
            return pTexture->textureID;
        }
    }
    const bool bFirstUser = !pTexture->HasUsers();
    const HOBJECT hOwner = pSkinMesh ? pSkinMesh->m_hObject : nullptr;
    if (!hOwner) {
        g_Console.Print("No skinmesh m_hObject!");
    }
    pTexture->skinMeshUsers.insert(pTexture->skinMeshUsers.begin(),
                                   strlistaskinmeshy{hOwner, pSkinMesh, iSubset});
    if (bFirstUser) {
        LoadSkinMeshMaps(pTexture, iQuality);
    }
    return pTexture->textureID;
}

void ERenderer::RemoveMesh(const EMesh *pMesh) {
    // Users can be registered with a null mesh, so without this test a null argument would remove
    // all of those.
    if (!pMesh) {
        return;
    }
    for (strtexture *pTexture : m_TextureList) {
        std::erase_if(pTexture->meshUsers,
                      [pMesh](const strlistameshy &user) { return user.pMesh == pMesh; });
    }
}

void ERenderer::RemoveSkinMesh(const ESkinMesh *pSkinMesh) {
    if (!pSkinMesh) {
        return;
    }
    for (strtexture *pTexture : m_TextureList) {
        std::erase_if(pTexture->skinMeshUsers, [pSkinMesh](const strlistaskinmeshy &user) {
            return user.pSkinMesh == pSkinMesh;
        });
    }
}

// Switches an object between its own subsets and its LOD ones. iSubset is never changed, so
// calling again with bUseLodMap false restores the full set: a user with subset 3 mapped to 1 goes
// back to 3. Only textures now in m_pMeshTextures are reached.
void ERenderer::SetMeshUserSubsets(HOBJECT hObject, bool bUseLodMap) {
    for (strtexture *pTexture : m_pMeshTextures) {
        for (strlistameshy &user : pTexture->meshUsers) {
            if (user.hObject != hObject) {
                continue;
            }
            user.iDrawnSubset =
                bUseLodMap && user.pMesh ? user.pMesh->GetLodSubset(user.iSubset) : user.iSubset;
        }
    }
}

void ERenderer::Init() {
    m_pMeshTextures.clear();
    m_pSkinMeshTextures.clear();
    m_pFrameTextures.clear();
    m_pNoUserTextures.clear();
    m_pMeshTextures.reserve(MAX_TEXTURES);
    m_pSkinMeshTextures.reserve(MAX_TEXTURES);
    m_pFrameTextures.reserve(MAX_FRAME_TEXTURES);
    m_bPolygonsCounted.assign(FIRST_SKINMESH_SLOT, false);
    const strtexture *pWhite = LoadTexture(WHITE_TEXTURE, false, false, false, false, false);
    // The same device texture as the record's, kept for direct use; FreeAllTextures must clear it
    // too.
    m_pWhiteTexture = pWhite ? pWhite->pTexture : nullptr;
    for (int i = 0; i < NUM_GRASS_PHASES; ++i) {
        m_fGrassPhase[i] = 0.0f;
        // The random part on top of the base speed of 1 keeps the grass phases from moving in
        // step.
        m_fGrassSpeed[i] = 1.0f + RandomFloat(1.0f);
    }
    g_SkyShadowMaps.Activate();
}

void ERenderer::FreeAllTextures() {
    // These lists hold plain pointers to the records, so they are emptied before the records go.
    m_pMeshTextures.clear();
    m_pSkinMeshTextures.clear();
    m_pFrameTextures.clear();
    m_pNoUserTextures.clear();
    m_pWhiteTexture = nullptr;
    for (strtexture *pTexture : m_TextureList) {
        for (const gfx::Texture *pDevice :
             {pTexture->pTexture.Get(), pTexture->pCubeTexture.Get()}) {
            if (pDevice) {
                g_Debug.RemoveAllocation("Texture");
            }
        }
        // This ends the record that pTexture points to, so its device textures are counted off
        // first and nothing may read it afterwards. Maps are records in the same list and are
        // freed by their own turn of the loop, not through the textures that use them.
        m_Textures[pTexture->textureID].Reset();
    }
    // Cleared last because the loop walks it; until then it holds pointers to records that are
    // gone.
    m_TextureList.clear();
}

void ERenderer::Shutdown() {
    FreeAllTextures();
    FreeCatalogue();
}
