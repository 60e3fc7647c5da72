// render/FXMgr.h: particle and visual effects: their templates, the live table and its update
#pragma once

#include <cstdint>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/FXTemplate.h"
#include "render/SpriteMgr.h"
#include "render/TextureID.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/Object.h"

namespace gfx {
class Texture;
} // namespace gfx

constexpr int MAX_FXCACHE = 1024;
constexpr int MAX_FX = 2048; // slot 0 is the placeholder that refused starts return
constexpr int MAX_FREE_FX_SLOTS = 32;
constexpr int MAX_BLOOD_DROPS = 32;
constexpr int MAX_BLOOD_DROP_NAME = 64;

constexpr int MAX_DISTORTION_NORMALS = 16;
constexpr int MAX_FX_BUCKET_ITEMS = 639;   // sprites of one texture drawn in a frame
constexpr int MAX_FX_BUCKET_QUADS = 633;   // and the quads written for them
constexpr int FX_BUCKET_VERTICES = 3840;   // in a bucket's or a distortion record's buffer
constexpr int MAX_FX_SPARKS = 128;         // drawn in a frame
constexpr int FX_SPARK_VERTICES = 18;      // a streak and a tip of three triangles each
constexpr uint32_t FX_SPARK_FVF = 0x42;    // a position and a colour
constexpr uint32_t FX_BLEND_MODE_NONE = 3; // of a bucket not written yet

constexpr uint32_t FX_RENDER_OWN_AXES = 0x2;
constexpr uint32_t FX_RENDER_GLOW = 0x800;
constexpr uint32_t FX_BLEND_ADDITIVE = 0x1;
constexpr uint32_t FX_BLEND_MULTIPLY = 0x2;

struct strFX;

// The quads of the sprites that distort the picture with one normal texture.
struct strFXDistortion {
    char name[MAX_FX_NAME] = "";
    TextureID texture = NO_TEXTURE;
    gfx::Ref<gfx::VertexBuffer> pVB;
    uint32_t dwTriangles = 0;
    bool bLocked = false;
    strSpriteVertex *pData = nullptr;
};

// The sprites of one texture in a frame, with the blend mode the last of them asked for.
struct strFXBucket {
    uint32_t dwItems = 0;
    uint32_t dwQuads = 0;
    strFX *items[MAX_FX_BUCKET_ITEMS + 1] = {};
    gfx::Ref<gfx::VertexBuffer> pVB;
    uint32_t dwBlendMode = FX_BLEND_MODE_NONE; // 0 additive, 1 multiply, 2 normal
};

struct strSparkVertex {
    float fX, fY, fZ;
    uint32_t dwColor; // ARGB
};

// A live effect. Holders keep the pointer and end it with EFXMgr::KillEffect(m_uSlot); once it
// has ended its slot reads 0, until a new effect takes the record.
struct strFX {
    // Every member 0, the orientation too.
    void Clear();

    char name[MAX_FX_NAME];
    bool m_bUsed;
    HOBJECT m_hMesh;      // a mesh effect's engine object
    strObjectId m_MeshId; // m_hMesh is this effect's only while its slot still holds this id
    unsigned m_uSlot;
    strFXDistortion *m_pDistortion;
    uint32_t m_dwUpdates;
    int32_t m_iType;
    DV m_vPosition;
    DV m_vVelocity;
    DV m_vScale;
    DV m_vForward, m_vUp, m_vRight;
    DV m_vPrevious[3]; // one, two and three movement steps ago
    DV Color[MAX_FX_KEYS];
    float Alpha[MAX_FX_KEYS];
    float Color_Time[MAX_FX_KEYS];
    float Alpha_Time[MAX_FX_KEYS];
    uint32_t dwColor;
    uint32_t dwAlpha;
    EOrientation m_Orientation;
    bool Use_Rotation;
    bool m_bReplaceable;
    float m_fLifeFraction; // remaining over total life
    bool Spinning_Sprite;
    float m_fSpinSpeed; // radians per second
    float m_fSpinAngle;
    float m_fTotalLife; // negative is endless
    float m_fLife;
    float Gravity;
    float Grow;
    float Disappear_Distance;
    bool Move;
    bool Additive;
    bool Multiply;
    bool Light_Sprite;
    bool Flat_Rotation;
    bool Apply_Physics_To_Mesh;
    bool Animated_Sprite_Texture;
    float m_fFrameDuration;
    float m_fCycle;
    float m_fAnimationTime;
    bool m_bShown;
    bool m_bGlowVisible;
    float Explosion_Power;
    float Accelerate_After;
    float Accelerate_Coef;
    float Accelerate_For;
    float m_fGlowTestTimer;
    TextureID m_Texture;
    uint32_t m_dwRenderFlags;
    uint32_t m_dwBlendFlags;
    uint32_t m_dwColor; // ARGB
    DV m_vDrawScale;
    DV m_vDrawPosition;
    float m_fCameraDistance;
    float m_fFarDistance;
    bool m_bBomb;
    float m_fEveryPeriod[MAX_FX_CHILDREN];
    float m_fEverySpread[MAX_FX_CHILDREN];
    const strFXTemplate *m_pEvery[MAX_FX_CHILDREN];
    float m_fEveryTimer[MAX_FX_CHILDREN];
    uint32_t dwEvery;
    float m_fAfterDelay[MAX_FX_CHILDREN];
    const strFXTemplate *m_pAfter[MAX_FX_CHILDREN]; // cleared once the child has started
    uint32_t dwAfter;
};

class EFXMgr : plat::NoCopy {
public:
    EFXMgr();

    // Effects and their templates live as long as a world.
    void Init();
    void Release();

    // Templates (FXMgr_Templates.cpp)
    void LoadTemplates();
    void LoadTemplate(const char *szPath);
    strFXTemplate *FindTemplate(const char *szName);
    void LinkChildTemplates();
    void WriteBlendReport() const;
    void LoadBloodDrops();
    void PreloadBloodDropTextures();

    // Starting effects (FXMgr_Spawn.cpp). Refused starts return the placeholder, not null.
    strFX *SpawnEffect(const strFXTemplate *pTemplate);
    strFX *SpawnFromCopy(const strFXTemplate *pTemplate, const DV *pvOffset,
                         const EOrientation *pOrientation);
    // Null when there is no template of that name.
    strFX *SpawnByName(const char *szName, const DV *pvOffset, const EOrientation *pOrientation);
    void SpawnMortarExplosion(HOBJECT hIgnore, const DV *pvPoint);
    void DropBomb(const DV *pvPosition, const DV *pvDirection);
    bool UpdateBomb(strFX *pFX);

    // The live table (FXMgr.cpp)
    void KillEffect(unsigned uSlot);
    void Update();
    void UpdateEffect(unsigned uSlot);
    void UpdateSpin(strFX *pFX);
    void UpdateGlowVisibility(strFX *pFX);
    void RefreshFreeSlots();

    // Whether anything stands between the points (FXMgr_Segment.cpp): 0 for nothing, 1 for a
    // static mesh, 2 for another type, and then the points become the hit and its normal.
    int TestSegment(DV *pvFrom, DV *pvTo, HOBJECT hSkip, bool bSkipKind4, HOBJECT hSkip2,
                    bool bSkipKinds2And32, bool bSkipKind16, bool bSeeThrough);

    // Drawing (FXMgr_Render.cpp)
    void PrepareRender();
    void Render();
    void DrawDistortion(); // into the target the post-processing has set
    void BuildSparks();
    void DrawSparks();
    void DrawSprites();
    // Null for no name, and with a console line past the last record.
    strFXDistortion *GetDistortionNormal(const char *szTexture);
    void ReleaseBuckets();
    void ReleaseDistortionNormals();
    const strFXBucket &GetBucket(TextureID id) const { return m_Buckets[id]; }
    int GetDistortionCount() const { return static_cast<int>(m_dwDistortions); }
    const strFXDistortion &GetDistortion(int i) const { return m_Distortions[i]; }
    uint32_t GetSparkCount() const { return m_dwSparks; }
    uint32_t GetColor(const strFX *pFX) const; // 0x00RRGGBB from the colour keys
    uint32_t GetAlpha(const strFX *pFX) const; // in bits 24 to 31, from the alpha keys

    const strFX *GetPlaceholder() const { return &m_Effects[0]; }
    const strFX &GetEffect(unsigned uSlot) const { return m_Effects[uSlot]; }
    int GetDrawnCount() const { return m_iDrawnCount; }
    int GetBloodDropCount() const { return m_iBloodDrops; }
    const char *GetBloodDrop(int i) const { return m_szBloodDrops[i]; }

private:
    // The segment queries of effects (FXMgr_Segment.cpp).
    static bool IsGlowHidden(const DV &vCamera, const DV &vGlow);
    static bool DoesBombHit(const DV &vFrom, const DV &vTo);
    static const char *GetMortarTemplate(HOBJECT hIgnore, const DV &vPoint);
    HOBJECT GetMeshObject(const strFX &fx) const; // null once the object is gone
    void DeleteMeshObject(strFX *pFX);
    strFX *TakeSlot();
    void CopyFromTemplate(const strFXTemplate &t, strFX *pFX) const;
    void Randomise(const strFXTemplate &t, strFX *pFX) const;
    void TurnVelocityByOrientation(strFX *pFX) const;
    void Explode(const strFX &fx) const;
    void TakeTexture(const strFXTemplate &t, strFX *pFX);
    void CreateMeshObject(const strFXTemplate &t, strFX *pFX);
    void PrepareChildren(const strFXTemplate &t, strFX *pFX) const;
    void Accelerate(strFX *pFX) const;
    void GrowEffect(strFX *pFX) const;
    void StartChildren(strFX *pFX);
    void StartChild(const strFXTemplate *pChild, const strFX &parent, strFXTemplate *pWork);
    void CollectSprites();
    void WriteBucket(strFXBucket *pBucket, const DV &vCameraUp, const DV &vCameraRight);
    bool WriteDistortionQuad(strFX *pFX, const strSpriteVertex *pQuad);
    void BindTexture(TextureID id);

    strFXTemplate m_Templates[MAX_FXCACHE];
    strFX m_Effects[MAX_FX];
    unsigned m_uFreeSlots[MAX_FREE_FX_SLOTS] = {};
    float m_fTimeStep = 0.0f;
    int m_iDrawnCount = 0;
    bool m_bSparksPresent = false;

    strFXDistortion m_Distortions[MAX_DISTORTION_NORMALS];
    uint32_t m_dwDistortions = 0;
    gfx::Ref<gfx::VertexBuffer> m_pSparkVB;
    uint32_t m_dwSparks = 0;
    strFXBucket m_Buckets[MAX_SPRITE_TEXTURES]; // by TextureID
    gfx::Ref<gfx::Texture> m_pBlankTexture;     // what texture 0 draws with: one white texel

    char m_szBloodDrops[MAX_BLOOD_DROPS][MAX_BLOOD_DROP_NAME] = {};
    int m_iBloodDrops = 0;
    char m_szBloodDropsOF[MAX_BLOOD_DROPS][MAX_BLOOD_DROP_NAME] = {};
    int m_iBloodDropsOF = 0;
};

extern EFXMgr g_FXMgr;
