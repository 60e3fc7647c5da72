// render/Texture.h: one loaded texture, its linked maps and the meshes that draw with it
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "render/TextureDescription.h"
#include "render/TextureID.h"
#include "world/ObjectHandle.h"

class EMesh;
class ESkinMesh;

constexpr int MAX_TEXTURE_RECORD_NAME = 512;
constexpr int MAX_TEXTURE_FRAME_SLOTS = 128; // one more than a description may list

// One subset of a static mesh that is drawn with the texture.
struct strlistameshy {
    HOBJECT hObject = nullptr;
    EMesh *pMesh = nullptr;
    int32_t iDrawnSubset = 0; // the registered one, or its number in the level of detail shown
    int32_t iSubset = 0;      // as registered
};

struct strlistaskinmeshy {
    HOBJECT hObject = nullptr;
    ESkinMesh *pSkinMesh = nullptr;
    int32_t iSubset = 0;
};

// Fields that hold description values keep the names of their keys. Records are never copied:
// the maps and frames point at other records of the same table.
struct strtexture {
    TextureID textureID = NO_TEXTURE;
    char name[MAX_TEXTURE_RECORD_NAME] = {}; // normalised, the lookup key
    bool listed = false;                     // in this frame's list of textures drawn on meshes
    uint32_t width = 0;                      // of the file, when it is described
    uint32_t height = 0;
    uint32_t format = 0;
    char path[MAX_TEXTURE_RECORD_NAME] = {}; // the file loaded
    bool cube = false;
    bool tga = false; // the name asked for contains ".tga"
    bool reduce = false;
    bool high = false;
    bool animated = false;
    uint32_t current_frame = 0; // 0 is the texture itself
    uint32_t frame_count = 0;
    float frame_timer = 0.0f;
    bool described = false;

    // Every description value, zero when no description was found.
    strTextureDescription description;
    bool multitexture = false; // one of the three multitexture maps is loaded

    gfx::Ref<gfx::Texture> pTexture;     // 2D; null for a cube or a failed load
    gfx::Ref<gfx::Texture> pCubeTexture; // cube

    strtexture *animation_frame[MAX_TEXTURE_FRAME_SLOTS] = {};
    strtexture *lava = nullptr;
    strtexture *normal = nullptr;
    strtexture *detail = nullptr;
    strtexture *environmental = nullptr;
    strtexture *add_water = nullptr;
    strtexture *Multitexture_R = nullptr;
    strtexture *Multitexture_G = nullptr;
    strtexture *Multitexture_B = nullptr;

    std::vector<strlistameshy> meshUsers;         // newest first
    std::vector<strlistaskinmeshy> skinMeshUsers; // newest first

    bool HasUsers() const { return !meshUsers.empty() || !skinMeshUsers.empty(); }
};
