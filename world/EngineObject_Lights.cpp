// Which lights light each object: the nearest lights in view, the few of them that cast cube
// shadows, each object's list of lights, and the shader values that the renderer draws with.
#include "world/EngineObject.h"

#include <algorithm>
#include <span>

#include "physics/IntersectSegment.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Geometry.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/LightControl.h"

namespace {

// UpdateApprovedLights picks again once the camera is more than this far from where it last
// picked.
constexpr float APPROVED_LIGHTS_MOVE = 64.0f;
// Length of the difference between the old and new forward vectors, not an angle; for unit vectors
// 0.1 is a turn of about 5.7 degrees.
constexpr float APPROVED_LIGHTS_TURN = 0.1f;
constexpr uint32_t APPROVED_LIGHTS_UNTIL_FRAME = 250; // every frame of the level's start
constexpr uint32_t APPROVED_LIGHTS_FIRST_UPDATES = 5;

// The light-control record has one name more than the passes read.
constexpr int NUM_CONTROLLED_LIGHTS_READ = MAX_CONTROLLED_LIGHTS - 1;

constexpr uint32_t FIRST_FRAME_OF_PROBES = 220;
// The probe starts this far above the object's position and runs PROBE_DEPTH down from there, so
// it reaches 1024 - 32 = 992 units below the object.
constexpr float PROBE_HEIGHT = 32.0f;
constexpr float PROBE_DEPTH = 1024.0f;
constexpr float PROBE_MOVE = 32.0f;
// Two limits on one timer: past this one a moved object is probed, and past PROBE_POSITION_PERIOD
// the probe also resets the timer and the position that movement is measured from.
constexpr float PROBE_PERIOD = 0.3f;
constexpr float PROBE_POSITION_PERIOD = 1.0f;

// The fixed light of the menu's scene.
constexpr DV MENU_AMBIENT{50.0f, 60.0f, 65.0f};
// Given on a 0 to 255 scale and divided by 255 where used, so 80 becomes about 0.31.
constexpr DV MENU_LIGHT_COLOR{80.0f, 95.0f, 85.0f};
constexpr float MENU_LIGHT_RANGE = 80.0f;

// Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top byte is ignored and alpha is
// always 1. For example 0x00FF8000 gives (1, 0.502, 0, 1).
plat::Vec4 ColorOf(uint32_t dwColor) {
    return {static_cast<float>((dwColor >> 16) & 0xff) / 255.0f,
            static_cast<float>((dwColor >> 8) & 0xff) / 255.0f,
            static_cast<float>(dwColor & 0xff) / 255.0f, 1.0f};
}

plat::Vec4 AmbientOf(int iSlot) {
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    g_Environment.GetAmbientR(&fR, iSlot);
    g_Environment.GetAmbientG(&fG, iSlot);
    g_Environment.GetAmbientB(&fB, iSlot);
    return {fR / 255.0f, fG / 255.0f, fB / 255.0f, 1.0f};
}

// Vectors multiply from the left here, so the product reads in order of use: scale, then turn,
// then move. Another order would scale or turn the object's position as well.
plat::Mat4 WorldMatrixOf(const strObject &object) {
    return plat::MatrixScaling(object.m_pParams->m_vScale) * object.m_Orientation.m_Matrix *
           plat::MatrixTranslation(object.m_vPosition);
}

void FillCameraBlock(strCameraBlock *pBlock) {
    pBlock->m_mView = g_Camera.GetView();
    pBlock->m_mProjection = g_Camera.GetProjection();
    // A view matrix that has no inverse leaves a default matrix here instead of failing.
    pBlock->m_mInverseView = plat::MatrixInverse(pBlock->m_mView).value_or(plat::Mat4());
    // The w of 1 lets the translation act when FillMatrices multiplies this position by an inverse
    // world matrix.
    pBlock->m_vPosition = plat::Vec4(g_Camera.GetPosition(), 1.0f);
}

// The camera and the matrices of one mesh.
void FillMatrices(const strObject &object, const strCameraBlock &camera, strShaderBlock *pBlock) {
    pBlock->m_mWorld = WorldMatrixOf(object);
    pBlock->m_mWorldView = pBlock->m_mWorld * camera.m_mView;
    pBlock->m_mWorldViewProj = pBlock->m_mWorldView * camera.m_mProjection;
    const std::optional<plat::Mat4> inverse = plat::MatrixInverse(pBlock->m_mWorld);
    // The camera as seen from the object's own space. A world matrix with no inverse, such as one
    // with a zero scale, falls back to the camera's world position.
    pBlock->m_vEyeInObject = inverse ? camera.m_vPosition * *inverse : camera.m_vPosition;
}

// What lies under the object: the first mesh hit on the way down from just above it that does not
// let one see through it.
HOBJECT FindGroundBelow(HOBJECT hObject) {
    const DV vStart = hObject->m_vPosition + plat::AXIS_Y * PROBE_HEIGHT;
    const DV vEnd = vStart - plat::AXIS_Y * PROBE_DEPTH;
    const strSegmentQuery query{&vStart, &vEnd, HitFilterVisibleWorld, hObject, true, false,
                                0.0f,    false};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit) ? hit.hObject : nullptr;
}

} // namespace

// Marks the nearest used lights in view as approved, which FillShaderLights demands of a light
// before it passes it on. Between two picks the marks stay as they were, so the cost is paid only
// when the camera has moved or turned enough, or early in the level.
void EEngineObject::UpdateApprovedLights() {
    const DV &vCamera = g_Camera.GetPosition();
    const DV &vForward = g_Camera.GetForward();
    const bool bDue = plat::Distance(vCamera, m_vLightPos) > APPROVED_LIGHTS_MOVE ||
                      plat::Length(vForward - m_vLightForward) > APPROVED_LIGHTS_TURN ||
                      g_pGame->GetLevelFrame() < APPROVED_LIGHTS_UNTIL_FRAME ||
                      m_dwUpdateCounter <= APPROVED_LIGHTS_FIRST_UPDATES;
    if (!bDue) {
        return;
    }
    m_vLightPos = vCamera;
    m_vLightForward = vForward;
    // The limit is written back to the settings, since the arrays below hold MAX_APPROVED_LIGHTS
    // entries. A negative setting is left as it is and counts as zero.
    if (g_Config.NumApprovedLights > MAX_APPROVED_LIGHTS) {
        g_Config.NumApprovedLights = MAX_APPROVED_LIGHTS;
    }
    const int iMax = std::max(0, g_Config.NumApprovedLights);

    // Nearest first; a light goes before the first one that is not nearer than it.
    HOBJECT hApproved[MAX_APPROVED_LIGHTS];
    float fDistances[MAX_APPROVED_LIGHTS];
    int iCount = 0;
    for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
        // Cleared for unused and unseen slots too, so a light that drops out of view loses its
        // approval. ChooseShadowCasters relies on the cleared m_bKeepShadow.
        light.m_pParams->m_bKeepShadow = false;
        light.m_pParams->m_bApproved = false;
        if (!light.m_bUsed || !light.m_bInView) {
            continue;
        }
        const float fDistance = plat::Distance(vCamera, light.m_vPosition);
        const int iAt =
            static_cast<int>(std::find_if(fDistances, fDistances + iCount,
                                          [fDistance](float f) { return !(f < fDistance); }) -
                             fDistances);
        // The list is full of nearer lights; with a limit of zero every light ends here.
        if (iAt >= iMax) {
            continue;
        }
        // How many entries shift by one to make room; when the list is full the farthest falls
        // off. With a limit of 3 and distances 10, 30, 40, a light at 20 goes to index 1: min(3,
        // 2) - 1 = 1 entry moves, giving 10, 20, 30.
        const int iMoved = std::min(iCount, iMax - 1) - iAt;
        std::copy_backward(hApproved + iAt, hApproved + iAt + iMoved, hApproved + iAt + iMoved + 1);
        std::copy_backward(fDistances + iAt, fDistances + iAt + iMoved,
                           fDistances + iAt + iMoved + 1);
        hApproved[iAt] = &light;
        fDistances[iAt] = fDistance;
        iCount = std::min(iCount + 1, iMax);
    }

    for (const HOBJECT hLight : std::span(hApproved, iCount)) {
        hLight->m_pParams->m_bApproved = true;
    }
    if (g_Config.DrawShadows && g_VideoOptions.DrawLightShadows) {
        ChooseShadowCasters(hApproved, iCount);
    }
}

// Expects the lights nearest first, so the shadow slots go to the nearest ones that cast shadows.
// If A and B hold slots and B and C are now chosen, A gives its slot up, B keeps its own and C is
// added.
void EEngineObject::ChooseShadowCasters(const HOBJECT *phLights, int iCount) const {
    HOBJECT hChosen[MAX_SHADOW_CASTERS];
    int iChosen = 0;
    for (const HOBJECT hLight : std::span(phLights, iCount)) {
        if (iChosen < MAX_SHADOW_CASTERS && (hLight->m_dwFlags & FLAG_CASTS_SHADOW)) {
            hChosen[iChosen++] = hLight;
            // Set only for a light that already holds a slot, which spares it from being removed
            // and added again.
            hLight->m_pParams->m_bKeepShadow = hLight->m_pParams->m_bHasShadowSlot;
        }
    }
    // The slots are given up first, so that the chosen ones find them free.
    for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
        if (light.m_bUsed && light.m_pParams->m_bHasShadowSlot && !light.m_pParams->m_bKeepShadow) {
            g_CubeShadowMgr.RemoveLight(&light);
        }
    }
    for (const HOBJECT hLight : std::span(hChosen, iChosen)) {
        if (!hLight->m_pParams->m_bHasShadowSlot) {
            g_CubeShadowMgr.AddLight(hLight);
        }
    }
}

// Rebuilds the list from the names in the object's light control. With no control, or with it
// turned off, the list ends up empty but still valid. Whether a light is on, in view or approved
// is not asked here, as FillShaderLights tests that at each fill.
void EEngineObject::BuildLightList(HOBJECT hObject) {
    if (!IsLive(hObject) || hObject->m_bIsLight) {
        return;
    }
    g_Engine.SetObjectLights(hObject, {});
    if (hObject->m_dwFlags2 & FLAG2_LIT_BY_GROUND) {
        return; // its lights are those of the ground below it
    }
    if (hObject->m_pLightControl && hObject->m_pLightControl->object_light_control_params.bOn) {
        HOBJECT hLights[MAX_LISTED_LIGHTS];
        int iCount = 0;
        for (int i = 0; i < NUM_CONTROLLED_LIGHTS_READ && iCount < MAX_LISTED_LIGHTS; i++) {
            const char *szName = hObject->m_pLightControl->object_light_control2_light[i];
            // Empty, unknown and non-light names take no place in the list, so the entries stay
            // packed from index 0.
            const HOBJECT hLight = szName[0] ? g_Engine.FindObject(szName, true) : nullptr;
            if (IsLive(hLight) && hLight->m_bIsLight) {
                hLights[iCount++] = hLight;
            }
        }
        g_Engine.SetObjectLights(hObject, std::span(hLights, iCount));
    }
    // BringHere clears this after it moves an object. An object lit by its ground returns before
    // this line, so its flag is left unchanged.
    hObject->m_pParams->m_bLightsValid = true;
}

void EEngineObject::UpdateLitObjectLights(HOBJECT hObject) {
    if (!IsLive(hObject) || hObject->m_bIsLight ||
        g_pGame->GetLevelFrame() < FIRST_FRAME_OF_PROBES || !g_Engine.m_bWorldRendering) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    // Both must hold: an object that moved 40 units waits until its timer passes 0.3, and one that
    // stands still is not probed again unless forced.
    const bool bMoved = plat::Distance(hObject->m_vPosition, params.m_vLastProbePos) > PROBE_MOVE &&
                        params.m_fProbeTimer > PROBE_PERIOD;
    if (params.m_bProbeForce || bMoved) {
        ProbeGroundLights(hObject);
        params.m_bProbeDone = true;
        // Cleared only after the probe, because ProbeGroundLights reads it to decide whether to
        // reset the timer and position.
        params.m_bProbeForce = false;
    }
}

// Copies the lights, ambient slot and fog slot of the mesh below. When nothing is hit, the object
// keeps what it had, so crossing a gap does not turn it dark.
void EEngineObject::ProbeGroundLights(HOBJECT hObject) {
    if (!IsLive(hObject)) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    if (const HOBJECT hGround = FindGroundBelow(hObject)) {
        // Copied aside: the list being written may be the one read.
        HOBJECT hLights[MAX_OBJECT_LIGHTS];
        const int iCount =
            static_cast<int>(std::min<uint32_t>(hGround->m_iNumLights, MAX_LISTED_LIGHTS));
        std::copy_n(hGround->m_hLights, iCount, hLights);
        g_Engine.SetObjectLights(hObject, std::span(hLights, iCount));
        hObject->ambient_light_idx = hGround->ambient_light_idx;
        hObject->fog_idx = hGround->fog_idx;
    }
    // The reference position moves on only past the longer period. Until then a moved object still
    // counts as moved, and each update past 0.3 probes it again.
    const bool bMoved = plat::Distance(hObject->m_vPosition, params.m_vLastProbePos) > PROBE_MOVE &&
                        params.m_fProbeTimer > PROBE_POSITION_PERIOD;
    if (bMoved || params.m_bProbeForce) {
        params.m_fProbeTimer = 0.0f;
        params.m_vLastProbePos = hObject->m_vPosition;
    }
}

// The camera block comes first because FillMatrices reads it for every mesh. Ambient and fog are
// read once into tables and then shared by all meshes.
void EEngineObject::PrepareShaderData() {
    FillCameraBlock(&m_CameraBlock);

    plat::Vec4 vAmbient[MAX_AMBIENT_SLOTS];
    for (int i = 0; i < MAX_AMBIENT_SLOTS; i++) {
        vAmbient[i] = AmbientOf(i);
    }
    struct strFog {
        plat::Vec4 vColor;
        float fFar = 0.0f;
        float fNear = 0.0f;
    } fogs[MAX_FOG_PRESETS];
    for (int i = 0; i < MAX_FOG_PRESETS; i++) {
        uint32_t dwColor = 0;
        g_Environment.GetFogColor(&dwColor, i);
        fogs[i].vColor = ColorOf(dwColor);
        g_Environment.GetFogFar(&fogs[i].fFar, i);
        g_Environment.GetFogNear(&fogs[i].fNear, i);
    }

    for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
        // Must come before any fill of the frame: FillShaderLights sets this mark, and marks set
        // earlier, by FillSkinMeshBlock for instance, would be lost.
        light.m_pParams->m_bLitThisFrame = false;
    }
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        if (!object.m_bUsed || !object.m_bInView || object.m_bFarHidden) {
            continue;
        }
        // Blocks are indexed by the object's slot, so a mesh skipped above keeps the values of its
        // last fill.
        strShaderBlock &block = m_ShaderBlocks[object.m_iSlot];
        FillMatrices(object, m_CameraBlock, &block);
        // An index outside the table falls back to preset 0; the ambient slot below is treated the
        // same way.
        const strFog &fog = fogs[object.fog_idx < MAX_FOG_PRESETS ? object.fog_idx : 0];
        block.m_vFogColor = fog.vColor;
        block.m_fFogFar = fog.fFar;
        block.m_fFogNear = fog.fNear;
        block.m_vAmbient =
            vAmbient[object.ambient_light_idx < MAX_AMBIENT_SLOTS ? object.ambient_light_idx : 0];
        FillShaderLights(object, &block);
    }
}

// Fills fog, ambient and lights but no matrices, which the caller has to supply.
void EEngineObject::FillSkinMeshBlock(const strObject &object, strShaderBlock *pBlock) const {
    FillSkinMeshAtmosphere(object, pBlock);
    FillShaderLights(object, pBlock);
}

// Reads the environment for this one object, with the same fallback to slot 0, instead of using
// the tables that PrepareShaderData builds.
void EEngineObject::FillSkinMeshAtmosphere(const strObject &object, strShaderBlock *pBlock) const {
    const int iFog = object.fog_idx < MAX_FOG_PRESETS ? object.fog_idx : 0;
    uint32_t dwColor = 0;
    g_Environment.GetFogColor(&dwColor, iFog);
    pBlock->m_vFogColor = ColorOf(dwColor);
    g_Environment.GetFogFar(&pBlock->m_fFogFar, iFog);
    g_Environment.GetFogNear(&pBlock->m_fFogNear, iFog);
    pBlock->m_vAmbient =
        AmbientOf(object.ambient_light_idx < MAX_AMBIENT_SLOTS ? object.ambient_light_idx : 0);
}

// Packs the usable lights of the object's list into the block, in list order, until
// MAX_SHADER_LIGHTS are taken. Only the count, the on and shadow flags and the shadow slots are
// reset; positions, colours and ranges past the count keep old values, so they mean something only
// where the on flag is set.
void EEngineObject::FillShaderLights(const strObject &object, strShaderBlock *pBlock) const {
    strShaderBlock &block = *pBlock;
    block.m_iNumShaderLights = 0;
    std::fill(std::begin(block.m_bShaderLightOn), std::end(block.m_bShaderLightOn), 0);
    std::fill(std::begin(block.m_bShaderLightShadow), std::end(block.m_bShaderLightShadow), 0);
    std::fill(std::begin(block.m_iShaderShadowSlot), std::end(block.m_iShaderShadowSlot),
              NO_SHADOW_SLOT);

    for (const HOBJECT hLight : std::span(object.m_hLights, object.m_iNumLights)) {
        if (block.m_iNumShaderLights >= MAX_SHADER_LIGHTS) {
            break;
        }
        // A rejected light uses up no place, so later ones in the list can still get in. The
        // negated comparison also turns away an intensity that is not a number.
        if (!IsLive(hLight) || !hLight->m_bIsLight || !hLight->m_bLightOn || !hLight->m_bInView ||
            !hLight->m_pParams->m_bApproved || !(hLight->m_pParams->m_fLightIntensity > 0.0f)) {
            continue;
        }
        const strObjectParams &light = *hLight->m_pParams;
        const int i = block.m_iNumShaderLights++;
        block.m_bShaderLightOn[i] = 1;
        block.m_vShaderLightPos[i] = plat::Vec4(hLight->m_vPosition, 0.0f);
        block.m_bShaderLightScatter[i] = light.light_linear_scatter ? 1 : 0;
        block.m_fShaderLightRange[i] = hLight->m_fRange;
        block.m_fShaderLightPower[i] = light.m_fLightIntensity;
        block.m_vShaderLightColor[i] = plat::Vec4(light.m_vDiffuse, 0.0f);
        hLight->m_pParams->m_bLitThisFrame = true;
        // The flag alone is not enough: the light must also hold a slot from ChooseShadowCasters.
        // The setting is tested again because slots already given out are not taken back when
        // shadows are turned off.
        if ((hLight->m_dwFlags & FLAG_CASTS_SHADOW) && light.m_bHasShadowSlot &&
            g_Config.DrawShadows) {
            block.m_bShaderLightShadow[i] = 1;
            block.m_iShaderShadowSlot[i] = light.m_iShadowSlot;
            if (light.m_iShadowSlot > MAX_SHADOW_CASTERS - 1) {
                g_Console.Print("Bad depth buffer!");
            }
        }
    }
}

// Picks meshes by their menu flag, whether or not they are in view, and writes to the same camera
// block and slot-indexed blocks as PrepareShaderData. For a mesh that both handle, the later call
// decides the matrices and the ambient.
void EEngineObject::PrepareMenuShaderData() {
    FillCameraBlock(&m_CameraBlock);

    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        if (!object.m_bUsed || !(object.m_dwFlags & FLAG_MENU_SCENE)) {
            continue;
        }
        strShaderBlock &block = m_ShaderBlocks[object.m_iSlot];
        FillMatrices(object, m_CameraBlock, &block);
        block.m_vAmbient = plat::Vec4(MENU_AMBIENT / 255.0f, 1.0f);
        block.m_vShaderLightColor[0] = plat::Vec4(MENU_LIGHT_COLOR / 255.0f, 0.0f);
        block.m_fShaderLightRange[0] = MENU_LIGHT_RANGE;
        block.m_fShaderLightPower[0] = 0.0f;
    }
}
