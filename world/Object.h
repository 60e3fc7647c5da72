// world/Object.h: the records of an engine object and the description it is created from
#pragma once

#include <cstdint>
#include <string>

#include "render/TextureID.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "shell/Tracked.h"
#include "world/ObjectFlags.h"
#include "world/ObjectHandle.h"

class EMesh;
class ESkinMesh;
struct strActionParams;
struct strBezierMover;
struct strBezierMoving;
struct strBlinking;
struct strDeathParams;
struct strFenceList;
struct strFX;
struct strLightControl;
struct strRigidBodySlot;
struct strSingleSprite;
struct strSound;
struct strTexturePaint;

enum ObjectType : uint8_t {
    OT_MESH = 0,
    OT_LIGHT = 2,
    OT_SPRITE = 5,
    OT_SKINMESH = 6,
};

// Sizes of text fields, terminator included.
constexpr int MAX_OBJECT_NAME = 32;
constexpr int MAX_OBJECT_FILE_NAME = 128;
constexpr int MAX_ANIMATION_NAME = 64;
constexpr int MAX_TIE_NAME = 64;
constexpr int MAX_SET_FX_NAME = 64;
constexpr int MAX_SOUND_FILE_NAME = 256;
constexpr int MAX_SOUND_VARIABLE_NAME = 64;

constexpr int MAX_OBJECT_LIGHTS = 10; // room; the lists hold at most MAX_LISTED_LIGHTS
constexpr int MAX_LISTED_LIGHTS = 9;
constexpr int32_t NO_SHADOW_SLOT = 3;
constexpr int MAX_TEXTURE_SWAPS = 2;

constexpr float DEFAULT_OBJECT_RANGE = 320.0f;

// Faults of an object that the frame pass reports once in its life, not every frame.
enum : uint8_t {
    REPORTED_TIE_TARGET = 0x1,
    REPORTED_TIE_SOCKET = 0x2,
    REPORTED_EFFECT = 0x4,
    REPORTED_BAD_PLACE = 0x8,
};
constexpr float DEFAULT_LIGHT_RANGE = 2.0f;
constexpr uint8_t NO_LASER_SLOT = 255;

struct strObjectDesc {
    void Reset() { *this = strObjectDesc(); }

    ObjectType m_Type = OT_MESH;
    uint32_t m_dwFlags = DEFAULT_OBJECT_FLAGS;
    uint32_t m_dwFlags2 = 0;
    uint32_t m_dwKind = 0;
    char m_szFileName[MAX_OBJECT_FILE_NAME] = {};
    DV m_vPosition{};
    DV m_vScale{1.0f, 1.0f, 1.0f};
    EOrientation m_Orientation;
    float m_fRange = DEFAULT_OBJECT_RANGE; // lights only; the other types know their own
    float m_fLightRange = DEFAULT_LIGHT_RANGE;
    float m_fDisappearRange = 0.0f;
};

// How files name an object from one load to the next. Unique in practice, not by construction.
struct strObjectId {
    bool operator==(const strObjectId &) const = default;

    uint32_t m_dwCreationTime = 0;
    int32_t m_iRandom = 0;
    int32_t m_iSlot = 0;
};

// The state of an object that the per-frame walks of the table seldom touch.
struct strObjectParams {
    strObjectId m_Id;
    char m_szName[MAX_OBJECT_NAME] = {};
    char m_szFileName[MAX_OBJECT_FILE_NAME] = {};
    int32_t m_iDisappearRange = 0;

    char m_szAnimation[MAX_ANIMATION_NAME] = {};
    bool m_bAnimationLoop = false;

    // Placement
    DV m_vHomePos{};
    EOrientation m_HomeOrientation;
    bool m_bOwnOrientation = false; // m_HomeOrientation was given by the world file
    DV m_vScale{1.0f, 1.0f, 1.0f};
    DV m_vPosCopy{}; // as the last object pass saw them
    bool m_bVisibleCopy = false;
    uint32_t m_dwFrames = 0;

    // Tie to a socket of another object
    bool m_bTied = false;
    char m_szTieSocket[MAX_TIE_NAME] = {};
    char m_szTieObject[MAX_TIE_NAME] = {};

    // Action
    bool m_bInAction = false; // its effects are being carried out right now
    bool m_bActionDone = false;
    bool m_bActionRunning = false;
    float m_fTimeSinceAction = 0.0f;

    // Motion of the action
    bool m_bActionReturn = false; // the next run plays the motion backwards
    float m_fMoveTime = 0.0f;
    DV m_vMoveOffset{}; // from m_vHomePos
    float m_fMoveDistance = 0.0f;
    float m_fRotation[3] = {}; // degrees
    float m_fDoorTarget = 0.0f;
    float m_fDoorAngle = 0.0f;
    float m_fKnobAngle = 0.0f;
    bool m_bKnobPhase = false;
    bool m_bGiveActionPending = false;
    float m_fGiveActionTime = 0.0f;
    bool m_bCameraForced = false;

    // Death
    float m_fHitPoints = 0.0f;
    float m_fDeathCountdown = 0.0f;
    bool m_bDying = false;
    bool m_bDead = false;
    bool land_mine = false;
    uint8_t m_byLaserSlot = NO_LASER_SLOT;

    // Lights
    float power = DEFAULT_LIGHT_RANGE;
    float m_fLightIntensity = DEFAULT_LIGHT_RANGE; // the power as blinking varies it
    DV m_vDiffuse{1.0f, 1.0f, 1.0f};
    bool light_linear_scatter = false;
    bool ignore_calculating_player_visibility = false;
    bool m_bHasShadowSlot = false;
    int32_t m_iShadowSlot = NO_SHADOW_SLOT;
    bool m_bShadowValid = false;
    bool m_bApproved = false;   // among the nearest lights in view
    bool m_bKeepShadow = false; // keeps its cube shadow through this choice of casters
    bool m_bLitThisFrame = false;

    // Objects that lights shine on
    bool m_bLightsValid = false;
    bool m_bProbeDone = false;  // the lights of the ground below are current
    bool m_bProbeForce = false; // probe the ground at the next chance
    float m_fProbeTimer = 0.0f;
    DV m_vLastProbePos{};
    DV m_vLitAmbient{}; // 0..1, for objects lit by what they stand on
    bool m_bHelicopter = false;

    // Blinking
    bool m_bBlinkPhase = false;
    float m_fBlinkTimer = 0.0f;

    // Knocked over by vehicles
    float m_fKnockTimer = 0.0f;
    bool m_bKnockDynamic = false;
    bool m_bKnocked = false;

    char m_szBushSound[MAX_SOUND_FILE_NAME] = {};
    float m_fBushInterval = 0.0f;
    float m_fBushElapsed = 0.0f;

    // Switched off by a level script: the flags it had, to be given back when switched on
    bool m_bDeactivated = false;
    uint32_t m_dwSavedFlags = 0;

    uint8_t m_byReported = 0; // REPORTED_... faults already on the console, each said once

    bool m_bGreenPoint = false;
    bool m_bRedPoint = false;
    int32_t m_iRespawnCount = 0;
    bool m_bScriptedVehicle = false; // the body of a scripted vehicle
    bool m_bVehiclePart = false;     // a wheel, turret or cannon that a scripted vehicle moves
};

// The sound that loops at an object.
struct strObjectSound {
    strSound *m_pHandle = nullptr; // null while it does not play
    char m_szFileName[MAX_SOUND_FILE_NAME] = {};
    float m_fRange = 0.0f;
    char m_szIfSet[MAX_SOUND_VARIABLE_NAME] = {}; // plays only while this variable is set
};

// A tie asked for while the world was loading, when its target may not exist yet.
struct strPendingTie {
    char m_szObject[MAX_TIE_NAME] = {};
    char m_szSocket[MAX_TIE_NAME] = {};
};

struct strTextureSwap {
    TextureID m_From = NO_TEXTURE;
    TextureID m_To = NO_TEXTURE;
};

// What draws an object: the one member that matches its type, or none for a light.
struct strRenderObject {
    explicit operator bool() const { return pMesh || pSkinMesh || pSprite; }

    Tracked<EMesh, "EMesh"> pMesh;
    Tracked<ESkinMesh, "ESkinMesh"> pSkinMesh;
    strSingleSprite *pSprite = nullptr; // owned by the sprite manager
};

struct strObject {
    strObject();
    strObject &operator=(strObject &&) noexcept;
    ~strObject();

    // Null for an object of another type.
    EMesh *GetMesh() const { return Object.pMesh.Get(); }
    ESkinMesh *GetSkinMesh() const { return Object.pSkinMesh.Get(); }

    bool m_bUsed = false; // holds a live object; clear from the moment the object is deleted
    ObjectType m_Type = OT_MESH;
    bool m_bWorldObject = false;      // made by the world, not by the game or the menu
    bool m_bDeleteAtFrameEnd = false; // anyone may set it; the engine's update then deletes
    bool m_bDeleted = false;       // deleted inside a frame: only the engine's table still knows it
    uint16_t m_wNumTiedToThis = 0; // here, where it costs no room: a record of 512 bytes would
                                   // put the table's walks on a few cache sets
    int32_t m_iSlot = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_dwFlags2 = 0;
    uint32_t m_dwKind = 0;
    strObjectParams *m_pParams = nullptr;

    DV m_vPosition{};
    float m_fRange = 0.0f;

    // Visibility
    bool m_bVisible = false; // follows FLAG_VISIBLE
    bool m_bInView = false;  // drawn in the last frame
    bool m_bSeenByOccluder = false; // covered a pixel of the render occluder's last view
    bool m_bFarHidden = false;
    bool m_bInFront = false; // before the camera
    bool m_bSkyLit = false;
    bool m_bSkyShadow = false;
    bool m_bNeedsUpdate = false; // has per-frame work; known once m_bNeedsUpdateKnown is set
    bool m_bNeedsUpdateKnown = false;
    bool m_bMovable = false;
    bool m_bPrepared = false; // the visibility pass has met it
    int8_t m_iLod = -1;       // the level of detail drawn; -1 is the full mesh
    bool m_bSectorHidden = false;
    uint8_t m_bySector = 0; // 0 is no sector
    float m_fCameraDistance = 0.0f;
    float m_fPlayerDistance = 0.0f;
    float m_fVisTimer = 0.0f;

    EOrientation m_Orientation;
    strRenderObject Object;
    HOBJECT m_hTieTarget = nullptr; // written only by EEngine::SetTieTarget

    // Blocks. The two bezier blocks always exist, the others only when something set them.
    Tracked<strActionParams, "strActionParams"> m_pAction;
    Tracked<strDeathParams, "strDeathParams"> m_pDeath;
    Tracked<strLightControl, "strLightControl"> m_pLightControl;
    Tracked<strBlinking, "strBlinking"> m_pBlinking;
    Tracked<strFenceList, "strFenceList"> m_pFenceList;
    Tracked<strTexturePaint, "strTexturePaint"> m_pTexturePaint;
    Tracked<strObjectSound, "strObjectSound"> m_pSound;
    Tracked<strPendingTie, "strPendingTie"> m_pPendingTie;
    Tracked<strBezierMoving, "strBezierMoving"> m_pBezierMoving;
    Tracked<strBezierMover, "strBezierMover"> m_pBezierMover;
    Tracked<std::string, "m_szSetFX"> m_szSetFX;
    strFX *m_pFX = nullptr; // the running effect of that name

    // Lighting
    bool m_bIsLight = false;
    bool m_bLightOn = false;
    uint8_t ambient_light_idx = 0;
    uint8_t fog_idx = 0;
    uint32_t m_iNumLights = 0;
    HOBJECT m_hLights[MAX_OBJECT_LIGHTS] = {};

    // Looks
    bool is_it_tree = false;
    bool item_dropped = false;
    bool m_bHasSubstitution = false; // the renderer obeys m_TextureSwaps
    strTextureSwap m_TextureSwaps[MAX_TEXTURE_SWAPS];
    bool m_bPainted = false;
    DV m_vPaintColor{};
    bool m_bTinted = false;
    float m_fTintColor[4] = {}; // red, green, blue, alpha
    bool m_bSpinning = false;
    float m_fSpinAngle = 0.0f;
    bool m_bVisibleInMenuScene = false;

    // Physics and collision
    bool m_bPlayerTractor = false;
    uint32_t m_dwCollisionSlot = 0;  // 0 is no collision record
    uint32_t m_dwIntersectIndex = 0; // in the intersect list or the skinned-mesh list
    uint32_t m_dwSeeThroughIndex = 0;
    uint32_t m_dwMarkerIndex = 0;
    strRigidBodySlot *m_pRigidBody = nullptr;
    strRigidBodySlot *m_pConstructionBody = nullptr; // the body this object gives its shape to
};

// False for null, and for a handle whose object is gone.
inline bool IsLive(const strObject *hObject) {
    return hObject && hObject->m_bUsed;
}
