// world/Engine.h: the engine core: the object table, the frame and the life of a world
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"
#include "world/Object.h"

struct strPathGenerationParams;
struct strRigidBodyParams;

// Each type of object has its own range of slots.
constexpr int FIRST_MESH_SLOT = 0;
constexpr int FIRST_SKINMESH_SLOT = 3400;
constexpr int FIRST_LIGHT_SLOT = 3800;
constexpr int FIRST_SPRITE_SLOT = 3900;
constexpr int MAX_OBJECTS = 4000;

// One past the highest used slot of each range, or the range's first slot when it is empty.
extern int g_iMeshMark;
extern int g_iSkinMeshMark;
extern int g_iLightMark;
extern int g_iSpriteMark;

extern bool g_bWorldLoadedOnce;
extern bool g_bGameActive; // set by a world start and by closing the menu, cleared by opening it

constexpr int MAX_WORLD_NAME = 128;
constexpr int MAX_LEVEL_TEXT = 256;

// For the names of new meshes, skinned meshes, lights and sprites; byte for byte as on the disk.
using NamePrefixes = std::array<std::array<char, 4>, 4>;
constexpr NamePrefixes DEFAULT_NAME_PREFIXES = {{{"m"}, {"sm"}, {"l"}, {"spr"}}};

enum PreloadKind {
    PRELOAD_TEXTURE = 1,
    PRELOAD_SPRITE = 2,
    PRELOAD_MESH = 4,
    PRELOAD_SOUND = 8,
    PRELOAD_SKINMESH = 16,
};

// Every operation on an object ignores a handle that is null or whose slot is free; a getter then
// leaves its output alone.
class EEngine : plat::NoCopy {
public:
    // While one of these lives, a deleted object is dead at once for every reader, but its slot
    // and its memory wait for the deletion pass at the end of the frame. Hold one around code that
    // keeps using an object while running what may delete it. It holds only within the world it
    // was taken in: world end and shutdown free everything at once, wherever they are called from.
    class DeferredDeletion : plat::NoCopy {
    public:
        DeferredDeletion();
        ~DeferredDeletion();

    private:
        friend class EEngine;
        const DeferredDeletion *m_pOuter;
        uint32_t m_dwWorldSerial;
    };

    EEngine();

    // Life and frame (Engine.cpp)
    void LoadNamePrefixes();
    void Init(plat::WindowHandle hWnd);
    void Shutdown();
    void Quit() { m_bQuit = true; }
    // The engine holds no device resources of its own: the renderer's managers release and
    // rebuild theirs around this call, which stays as the hook for any the engine gains.
    void OnDeviceLostOrReset() {}

    bool UpdateFrameTime(); // true when a frame is due
    bool Update();
    void UpdateCamera();

    float GetFrameTime() const { return m_fFrameTime; }
    float GetFPS() const { return m_fFPS; }
    float GetGameClock() const { return m_fGameClock; }           // since the world started
    uint32_t GetFrameCounter() const { return m_dwFrameCounter; } // since the world started

    void OnKeyDown(int iVirtualKey);
    void OnKeyUp(int iVirtualKey);
    void AcquireKeyboard();
    void ReleaseKeyboard();
    void AcquireMouse();
    void ReleaseMouse();

    void ForceCameraToLook(HOBJECT hFrom, HOBJECT hAt); // a null hFrom lets the camera go
    bool IsForcedLookActive() const { return m_bForcedLookActive; }
    HOBJECT GetForcedLookFrom() const { return m_hForcedLookFrom; }
    HOBJECT GetForcedLookAt() const { return m_hForcedLookAt; }

    // Drawing (Engine_Render.cpp)
    void Render();
    void TakeScreenshot(); // of the back buffer as it is now

    // Worlds (Engine_World.cpp)
    void SetWorldToStart(const char *szName);
    bool StartWorld(const char *szName); // only between frames; "*" is no world
    void EndWorld();
    void DeleteWorldObjects(bool bAll);
    void WipeOut(float fDistance);

    const char *GetLoadedWorld() const { return m_szLoadedWorld; }

    // The object table (Engine_Objects.cpp)
    HOBJECT AddObject(const strObjectDesc *pDesc);
    HOBJECT CreateObject(ObjectType type, const char *szFileName, uint32_t dwFlags,
                         uint32_t dwFlags2, const DV *pvPos, const EOrientation *pOrientation);
    void DeleteObject(HOBJECT hObject);
    void Preload(const char *szFileName, PreloadKind kind);

    // Sprites are never found, whatever the flag says.
    HOBJECT FindObject(const char *szName, bool bOnlyMeshLightSkin);
    HOBJECT FindObjectById(const strObjectId *pId);

    // The one writer of light lists (at most MAX_OBJECT_LIGHTS entries, the rest ignored): each
    // light knows the lists that hold it, so deleting it visits only those.
    void SetObjectLights(HOBJECT hObject, std::span<const HOBJECT> lights);

    // The slots from iFirst up to, but without, iEnd; free ones too.
    std::span<strObject> GetSlots(int iFirst, int iEnd) {
        return {m_hObjects + iFirst, m_hObjects + iEnd};
    }
    uint32_t GetObjectCount() const { return m_dwObjectCount; }

    // Placement and looks (Engine_Operations.cpp)
    void SetObjectPosition(HOBJECT hObject, const DV *pvPos, bool bTemporary);
    void SetObjectOrientation(HOBJECT hObject, const EOrientation *pOrientation);
    void SetObjectPositionAndOrientation(HOBJECT hObject, const DV *pvPos,
                                         const EOrientation *pOrientation, bool bTemporary);
    void SetObjectScale(HOBJECT hObject, const DV *pvScale);
    void GetObjectPosition(HOBJECT hObject, DV *pvPos) const;
    void GetObjectOrientation(HOBJECT hObject, EOrientation *pOrientation) const;
    void GetObjectScale(HOBJECT hObject, DV *pvScale) const;

    void SetObjectFlags(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask);
    void SetObjectFlags2(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask);
    void SetObjectKind(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask);
    void GetObjectFlags(HOBJECT hObject, uint32_t *pdwFlags) const;
    void GetObjectKind(HOBJECT hObject, uint32_t *pdwKind) const;

    void SetDisappearRange(HOBJECT hObject, int iRange);
    void GetDisappearRange(HOBJECT hObject, int *piRange) const;
    void SetLightRange(HOBJECT hObject, float fRange);
    void SetLightDiffuse(HOBJECT hObject, const DV *pvColor);
    void SetSpriteColor(HOBJECT hObject, float fAlpha, float fRed, float fGreen, float fBlue);
    void SetTextureSwap(HOBJECT hObject, int iIndex, const char *szFrom, const char *szTo);

    // Animation, physics, ties and actions (Engine_Operations.cpp)
    void SetAnimation(HOBJECT hObject, const char *szName, bool bLoop, float fBlendTime);
    void SetAnimationTime(HOBJECT hObject, bool bAdvance, double dHeldTime);
    bool IsAnimationFinished(HOBJECT hObject) const;

    void CreatePhysics(HOBJECT hObject, bool bDefaults);
    void ReleasePhysics(HOBJECT hObject);

    bool GetSocketDV(HOBJECT hObject, const char *szSocket, DV *pvPos,
                     EOrientation *pOrientation) const;
    void Tie(HOBJECT hObject, bool bOn, const char *szTarget, const char *szSocket);
    void SetPendingTie(HOBJECT hObject, const char *szTarget, const char *szSocket);
    void GetTie(HOBJECT hObject, bool *pbTied, char (&szTarget)[MAX_TIE_NAME],
                char (&szSocket)[MAX_TIE_NAME]) const;
    // The one writer of m_hTieTarget: a target counts the objects tied to it, so that deleting an
    // object that nothing is tied to looks at no other object.
    void SetTieTarget(HOBJECT hObject, HOBJECT hTarget);

    void RunObjectAction(const char *szName, bool bFromProximity = false);

    // Pushes and hurts the objects around the centre (Engine_Explosion.cpp).
    void ApplyExplosion(const DV *pvCentre, float fStrength);

    // Blocks (Engine_Blocks.cpp). They are copied whole; a getter gives the defaults for a block
    // that the object does not have. Action, death and light-control blocks are kept only while
    // their own switch is on.
    void SetActionParams(HOBJECT hObject, const strActionParams *pParams);
    void GetActionParams(HOBJECT hObject, strActionParams *pParams) const;
    void SetDeathParams(HOBJECT hObject, const strDeathParams *pParams);
    void GetDeathParams(HOBJECT hObject, strDeathParams *pParams) const;
    void SetLightControl(HOBJECT hObject, const strLightControl *pControl);
    void GetLightControl(HOBJECT hObject, strLightControl *pControl) const;
    void SetBlinking(HOBJECT hObject, const strBlinking *pBlinking); // null removes
    void SetFenceList(HOBJECT hObject, const strFenceList *pList);
    void GetFenceList(HOBJECT hObject, strFenceList *pList) const;
    void SetTexturePaint(HOBJECT hObject, const strTexturePaint *pPaint); // null removes
    bool GetTexturePaint(HOBJECT hObject, strTexturePaint *pPaint) const; // true when it has one
    void SetRigidBodyParams(HOBJECT hObject, const strRigidBodyParams *pParams);
    void GetRigidBodyParams(HOBJECT hObject, strRigidBodyParams *pParams) const;
    void SetPathGenerationParams(HOBJECT hObject, const strPathGenerationParams *pParams);
    void GetPathGenerationParams(HOBJECT hObject, strPathGenerationParams *pParams) const;

    // A null or empty name removes the sound or the effect.
    void SetObjectSound(HOBJECT hObject, const char *szFileName, float fRange, const char *szIfSet);
    void GetObjectSound(HOBJECT hObject, strObjectSound *pSound) const;
    void SetBushSound(HOBJECT hObject, const char *szFileName, float fInterval);
    void SetObjectEffect(HOBJECT hObject, const char *szName);

    void SetBezierMoving(HOBJECT hObject, const strBezierMoving *pMoving);
    void GetBezierMoving(HOBJECT hObject, strBezierMoving *pMoving) const;
    void StartBezierMoving(HOBJECT hObject);
    void StopBezierMoving(HOBJECT hObject);
    bool IsBezierMoving(HOBJECT hObject) const;
    void SlowDownBezierMoving(HOBJECT hObject, float fSeconds);
    void SpeedUpBezierMoving(HOBJECT hObject, float fSeconds);
    void AllowPassingBlockers(HOBJECT hObject, bool bAllow);

    // State that the main loop and the game share with the engine
    strObject m_hObjects[MAX_OBJECTS];
    bool m_bQuit = false;
    bool m_bWorldRunning = false; // a world file has been loaded
    bool m_bWorldChangePending = false;
    bool m_bWorldRendering = false;           // off from a world request until the game turns it on
    bool m_bLevelStarted = false;             // set by the game's level-start sequence
    char m_WorldToStart[MAX_WORLD_NAME] = {}; // empty when no world is waiting
    char m_szLevelText[MAX_LEVEL_TEXT] = {};
    NamePrefixes m_NamePrefixes = DEFAULT_NAME_PREFIXES;

private:
    // A set of the slots that can hold a light list.
    class LitSlots {
    public:
        void Add(int iSlot) { m_Words[iSlot / 64] |= uint64_t{1} << (iSlot % 64); }
        void Remove(int iSlot) { m_Words[iSlot / 64] &= ~(uint64_t{1} << (iSlot % 64)); }
        template <class Visit>
        void ForEach(Visit visitSlot) const {
            for (size_t i = 0; i < m_Words.size(); i++) {
                for (uint64_t uWord = m_Words[i]; uWord; uWord &= uWord - 1) {
                    visitSlot(static_cast<int>(i * 64) + std::countr_zero(uWord));
                }
            }
        }
        void Clear() { m_Words = {}; }

    private:
        std::array<uint64_t, (FIRST_LIGHT_SLOT + 63) / 64> m_Words{};
    };

    void CountFrameForFPS(float fSeconds);
    void UpdateSubsystems();
    void DeleteMarkedObjects();
    void HoldForcedLook();

    void OnWorldLoaded();
    void ResolvePendingTies();
    void DeleteNotImportant();
    void PrintWorldSummary();

    bool IsDeletionDeferred() const;
    HOBJECT FindFreeSlot(int iRange);
    void InitSlot(HOBJECT hObject, const strObjectDesc *pDesc);
    void RetireObject(HOBJECT hObject);
    void FreeSlot(HOBJECT hObject);
    void ClearSlot(HOBJECT hObject);
    void DestroyObject(HOBJECT hObject);
    void UntieObjectsFrom(HOBJECT hTarget);
    void RemoveFromLightLists(HOBJECT hLight);
    void ForgetLightList(HOBJECT hObject);

    strObjectParams m_ObjectParams[MAX_OBJECTS];
    uint32_t m_dwObjectCount = 0;

    // Below its hint every slot of a range is taken, so the lowest free slot is found from there.
    int m_iFreeSlotHints[4] = {FIRST_MESH_SLOT, FIRST_SKINMESH_SLOT, FIRST_LIGHT_SLOT,
                               FIRST_SPRITE_SLOT};

    LitSlots m_LitByLight[FIRST_SPRITE_SLOT - FIRST_LIGHT_SLOT]; // whose lists hold each light

    const DeferredDeletion *m_pDeferral = nullptr; // the innermost one held
    uint32_t m_dwWorldSerial = 0;                  // moves on when a world ends

    plat::WindowHandle m_hWnd = plat::WindowHandle::None;
    bool m_bInitialised = false;
    bool m_bKeyboardAcquired = false;
    char m_szLoadedWorld[256] = {};

    double m_dLastFrameTime = 0.0; // absolute: a float would be too coarse after days of uptime
    float m_fFrameTime = 0.0f;
    uint32_t m_dwFrameCounter = 0;
    float m_fFPSTime = 0.0f;
    uint32_t m_dwFPSFrames = 0;
    float m_fFPS = 0.0f;
    float m_fGameClock = 0.0f;
    bool m_bGameClockRunning = false;

    HOBJECT m_hForcedLookFrom = nullptr;
    HOBJECT m_hForcedLookAt = nullptr;
    uint32_t m_dwForcedLookSavedFlags = 0;
    bool m_bForcedLookActive = false;
};

extern EEngine g_Engine;

// Pushes a mesh, giving it a rigid body first when it has none.
void PutForceToObject(HOBJECT hObject, const DV *pvForce, bool bDefaults);
