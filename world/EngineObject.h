// world/EngineObject.h: what objects do: their per-frame work, their actions and their sectors,
// which of them the camera sees, which lights light them, and what the renderer is told of them
#pragma once

#include <cstdint>

#include "platform/d3dx/Matrix.h"
#include "platform/os/NoCopy.h"
#include "world/ActionParams.h"
#include "world/Engine.h"
#include "world/Object.h"
#include "world/ObjectHandle.h"

struct strFinder;
struct strSound;

constexpr int MAX_SHADER_LIGHTS = 3;
constexpr int MAX_APPROVED_LIGHTS = 32;
constexpr int MAX_SHADOW_CASTERS = 3;
constexpr int MAX_FRAME_STATISTICS = 32;

// The stages of an object's frame. The console value Disable skips the one of its number.
enum ObjectStage {
    STAGE_ANIMATED_SHADOWS = 2,
    STAGE_BOUND_EFFECT = 3,
    STAGE_OBJECT_SOUND = 4,
    STAGE_BUSH_SOUND = 5,
    STAGE_BLINKING = 6,
    STAGE_LIT_OBJECT = 8,
    STAGE_ANIMATION = 9,
    STAGE_ACTION = 10,
    STAGE_WAITING_TO_DIE = 12,
};

// What the renderer draws a mesh with this frame.
struct strShaderBlock {
    plat::Vec4 m_vEyeInObject;
    plat::Mat4 m_mWorldViewProj;
    plat::Mat4 m_mWorld;
    plat::Mat4 m_mWorldView;
    plat::Vec4 m_vFogColor;
    float m_fFogFar = 0.0f;
    float m_fFogNear = 0.0f;
    plat::Vec4 m_vAmbient;
    int32_t m_iNumShaderLights = 0;
    int32_t m_bShaderLightOn[MAX_SHADER_LIGHTS] = {};
    int32_t m_bShaderLightShadow[MAX_SHADER_LIGHTS] = {};
    int32_t m_bShaderLightScatter[MAX_SHADER_LIGHTS] = {};
    plat::Vec4 m_vShaderLightPos[MAX_SHADER_LIGHTS];
    plat::Vec4 m_vShaderLightColor[MAX_SHADER_LIGHTS];
    float m_fShaderLightRange[MAX_SHADER_LIGHTS] = {};
    float m_fShaderLightPower[MAX_SHADER_LIGHTS] = {};
    int32_t m_iShaderShadowSlot[MAX_SHADER_LIGHTS] = {NO_SHADOW_SLOT, NO_SHADOW_SLOT,
                                                      NO_SHADOW_SLOT};
};

// The camera as every shader sees it.
struct strCameraBlock {
    plat::Mat4 m_mView;
    plat::Mat4 m_mProjection;
    plat::Mat4 m_mInverseView;
    plat::Vec4 m_vPosition;
};

// True while an effect runs for the object; a refused start leaves only the placeholder, whose
// slot reads 0, as does the record of an effect that has ended.
bool HasLiveEffect(const strObject &object);

class EEngineObject : plat::NoCopy {
public:
    void OnWorldStart();
    void OnWorldEnd();
    void Update();
    void OnObjectMoved(HOBJECT hObject);

    // Actions (EngineObject_Actions.cpp). A run refuses an action whose effects are being carried
    // out at the moment, so that actions handing control round in a ring end.
    void RunAction(HOBJECT hObject, bool bFromProximity);
    void RunActionOf(const char *szName); // any type of object; nothing when there is none
    void StartCameraPositioning(HOBJECT hObject);
    void UpdateCameraPositioning();
    void SetDirectionPointer(const char *szName);
    void PlayVoice(HOBJECT hObject);
    void RespawnCharacter(HOBJECT hObject);
    void ResetActionState();              // at world start
    void OnDeleteObject(HOBJECT hObject); // forgets what actions left pointing at it

    // Deaths (EngineObject_Deaths.cpp). The two numbers only go on to a chained death.
    void HandleDeath(HOBJECT hObject, int iA, int iB);
    void TeleportObjectHereOnDeath(HOBJECT hDying);
    HOBJECT CopyObject(HOBJECT hObject); // of a mesh or a skinned mesh; null for other types

    // Motion of an action (EngineObject_Motion.cpp), frame by frame until every part arrives
    void UpdateMotion(HOBJECT hObject);
    void StepRotation(HOBJECT hObject, float fTarget, float *pfAngle, bool *pbBusy) const;
    void StartDoor(HOBJECT hObject);
    void UpdateDoor(HOBJECT hObject, bool *pbBusy) const;

    // Asks for a new looping ambient wave, which the ambient step then plays; an empty name asks
    // for silence. A null name changes nothing.
    void SetAmbientSound(const char *szWave, float fVolume);

    // Sector 0 is no sector: it cannot be hidden or deleted.
    void SetSectorHidden(int iSector, bool bHidden);
    void DeleteSector(int iSector);
    // Each list has MAX_ACTION_SECTORS entries; 0 is an unused one.
    void HideSectors(const int *piSectors);
    void ShowSectors(const int *piSectors); // and has every object's visibility tested again

    // Steps of the object pass (EngineObject.cpp)
    void CheckNeedsUpdate(HOBJECT hObject);
    void UpdateKnockable(HOBJECT hObject);
    bool IsPlayerCrossing(HOBJECT hObject, const DV *pvPos, const DV *pvPrevPos) const;
    void UpdateObjectSound(HOBJECT hObject);
    void UpdateBushSound(HOBJECT hObject);
    void UpdateBlinking(HOBJECT hObject);

    // Visibility (EngineObject_Visibility.cpp)
    void UpdateCameraRegion();
    void UpdateVisibility();
    void UpdateVisibilityByFlag();
    void TestVisibility(HOBJECT hObject);
    void TestLightVisibility(HOBJECT hObject);
    void ChooseLod(HOBJECT hObject);
    void PrepareObject(HOBJECT hObject);
    void TurnToCamera();
    // The racing game moves the stored camera region far away, so that the next frame recomputes.
    void ForgetCameraRegion();
    const strFinder *GetCameraFinder() const { return m_pCameraFinder; }

    // Lights and shader data (EngineObject_Lights.cpp)
    void UpdateApprovedLights();
    void BuildLightList(HOBJECT hObject);
    void UpdateLitObjectLights(HOBJECT hObject);
    void ProbeGroundLights(HOBJECT hObject);
    void PrepareShaderData();
    void PrepareMenuShaderData();
    const strShaderBlock &GetShaderBlock(int iMeshSlot) const { return m_ShaderBlocks[iMeshSlot]; }
    // Skinned objects have no prepared block: the skinned passes fill one as they draw, with the
    // fog and ambient of the object's presets and its lights (matrices are left alone).
    void FillSkinMeshBlock(const strObject &object, strShaderBlock *pBlock) const;
    // Only the fog and ambient of its presets, for a pass that lights no character by its lamps.
    void FillSkinMeshAtmosphere(const strObject &object, strShaderBlock *pBlock) const;
    const strCameraBlock &GetCameraBlock() const { return m_CameraBlock; }

    int m_iObjectsProcessed = 0; // had per-frame work in the last object pass
    bool m_bPlayerActive = false;
    DV m_vPlayerPos{};
    DV m_vPrevPlayerPos{};
    uint32_t m_dwFrameStats[MAX_FRAME_STATISTICS] = {};
    uint32_t m_dwUpdateCounter = 0;
    int m_iPhysicsStatistic = 0;
    bool m_bRecheckVisibility = false;
    uint32_t m_dwVisibilityTests = 0;

    strSound *m_pAmbientSound = nullptr;
    char m_szAmbientRequest[MAX_SOUND_FILE_NAME] = {};
    char m_szAmbientPlaying[MAX_SOUND_FILE_NAME] = {};
    float m_fAmbientTarget = 0.0f;
    float m_fAmbientVolume = 0.0f;

    // Frame statistics that the object pass counts.
    enum { STAT_PROXIMITY_TESTS = 0, STAT_RESPAWN_TRIGGERS = 1 };

    // What actions leave for the frame to carry on with
    HOBJECT m_hLastShaker = nullptr; // an object does not shake the screen twice in a row
    float m_fCameraRoll = 0.0f;
    bool m_bCameraPositioning = false;
    strCameraPositioning m_CameraPositioning;
    char m_szDirectionPointer[64] = {};
    HOBJECT m_hDirectionPointer = nullptr;

private:
    static bool HasUsablePlace(strObject &object);
    void UpdateAmbientSound();
    void UpdateObjects();
    void UpdateObject(strObject &object, const DV &vCameraPos);
    void RunStages(strObject &object);
    void RunProximityTrigger(strObject &object);
    void UpdateSkinMeshMatrices();
    void UpdateTies();
    void UpdateTie(strObject &object);
    void CountDownDisappearingMeshes();
    bool IsMovable(const strObject &object) const;

    void TestCandidate(strObject &object);
    void TestSkinMeshOrLight(strObject &object);
    void SetSkyFlags(strObject &object) const;
    void FillShaderLights(const strObject &object, strShaderBlock *pBlock) const;
    void ChooseShadowCasters(const HOBJECT *phLights, int iCount) const;

    void CarryOutAction(HOBJECT hObject, bool bFromProximity);
    void RestartBoundEffect(HOBJECT hObject);
    void Translate(HOBJECT hObject, bool *pbBusy) const;
    void TurnKnob(HOBJECT hObject, bool *pbBusy) const;
    void SwingDoor(HOBJECT hObject, bool *pbBusy) const;
    void PlaceKnob(HOBJECT hObject) const;

    float m_fFrameTime = 0.0f;

    // The camera region: the view volume as last recomputed, and the pose it was made for.
    strFinder *m_pCameraFinder = nullptr; // of the collision manager, from world start to end
    DV m_vRegionPos{};
    DV m_vRegionForward{};
    float m_fRegionFar = 0.0f;
    float m_fRegionFOV = 0.0f;
    float m_fRegionTimer = 0.0f;
    float m_fRecheckTimer = 0.0f;

    DV m_vLightPos{};
    DV m_vLightForward{};

    strCameraBlock m_CameraBlock;
    strShaderBlock m_ShaderBlocks[FIRST_SKINMESH_SLOT];
};

extern EEngineObject g_EngineObject;
