/*
 * Manages the life of engine objects in one fixed table, split into a slot range per type.
 * AddObject takes a free slot, fills the record, creates the render part, places it and registers
 * it for collision. Deletion has two steps: RetireObject detaches the object from every system,
 * and FreeSlot clears the record, which waits while a DeferredDeletion scope of the current world
 * is open. DeleteMarkedObjects finishes what was put off. Per-range marks bound the scans and
 * hints bound the search for free slots. Lights and ties keep reverse records, so a deleted object
 * can be removed from the others that refer to it.
 */
#include "world/Engine.h"

#include <algorithm>
#include <cstring>

#include "audio/RadioMgr.h"
#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "physics/PhysXEngineMgr.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Clock.h"
#include "platform/os/Number.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/PVS.h"
#include "render/PostProcess.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/EngineObject.h"
#include "world/VehicleMgr.h"

// Each mark is one past the highest slot taken in its range, so scans cover [first, mark) and skip
// the empty tail. A mark equal to the first slot means an empty range.
int g_iMeshMark = FIRST_MESH_SLOT;
int g_iSkinMeshMark = FIRST_SKINMESH_SLOT;
int g_iLightMark = FIRST_LIGHT_SLOT;
int g_iSpriteMark = FIRST_SPRITE_SLOT;

namespace {

// Identities draw on a generator of their own: how many objects a world start makes depends on
// what the caches already hold, and that must not move the game's random numbers.
plat::RandomStream g_IdentityNumbers;

// Longer names only earn a warning in InitSlot; nothing is cut at this length.
constexpr size_t MAX_EXPECTED_FILE_NAME_LENGTH = 126;

// A half-open range of slots, [iFirst, iEnd), with the mark that moves inside it.
struct strSlotRange {
    ObjectType type;
    int iFirst;
    int iEnd;
    int *piMark;
};

// A row's position is also its index into m_iFreeSlotHints, and each range ends where the next
// begins. A new type needs a row here and a hint to match.
constexpr strSlotRange SLOT_RANGES[] = {
    {OT_MESH, FIRST_MESH_SLOT, FIRST_SKINMESH_SLOT, &g_iMeshMark},
    {OT_SKINMESH, FIRST_SKINMESH_SLOT, FIRST_LIGHT_SLOT, &g_iSkinMeshMark},
    {OT_LIGHT, FIRST_LIGHT_SLOT, FIRST_SPRITE_SLOT, &g_iLightMark},
    {OT_SPRITE, FIRST_SPRITE_SLOT, MAX_OBJECTS, &g_iSpriteMark},
};

// Null for a type without a range. AddObject checks for that, so FreeSlot can rely on a row for
// any object that was created.
const strSlotRange *FindSlotRange(ObjectType type) {
    const strSlotRange *pRange = std::ranges::find(SLOT_RANGES, type, &strSlotRange::type);
    return pRange != std::end(SLOT_RANGES) ? pRange : nullptr;
}

// A deleted object's slot is taken until the deletion pass has freed it.
bool IsSlotFree(const strObject &object) {
    return !object.m_bUsed && !object.m_bDeleted;
}

// Call after a slot has been cleared. With the mark at 10, slots 8 and 9 free and slot 7 taken, it
// drops to 8; freeing a slot in the middle leaves it where it is. A retired slot that is not yet
// freed stops the descent, so the deletion pass can still reach it.
void LowerMark(const strSlotRange &range) {
    int &iMark = *range.piMark;
    while (iMark > range.iFirst && IsSlotFree(g_Engine.m_hObjects[iMark - 1])) {
        --iMark;
    }
}

// The first mesh, skinned mesh or light that the test accepts.
template <class Test>
HOBJECT FindFirst(Test matches) {
    // Ranges are searched in table order and slots from low to high, so among duplicates a mesh
    // wins over a light and the lowest slot wins within a type.
    for (const strSlotRange &range : SLOT_RANGES) {
        if (range.type == OT_SPRITE) {
            continue;
        }
        for (strObject &object : g_Engine.GetSlots(range.iFirst, *range.piMark)) {
            // Free and retired slots also lie below the mark, so the used flag has to be tested
            // before the parameters mean anything.
            if (object.m_bUsed && matches(*object.m_pParams)) {
                return &object;
            }
        }
    }
    return nullptr;
}

bool CreateMesh(HOBJECT hObject, const strObjectDesc *pDesc) {
    EMesh &mesh = hObject->Object.pMesh.Ensure();
    // The mesh learns its owner before Create runs, so loading can already refer to the object.
    mesh.m_hObject = hObject;
    mesh.Create(pDesc->m_szFileName);
    if (!mesh.IsCreated()) {
        g_Console.Print(pDesc->m_szFileName);
        g_Console.Print("Mesh Nie Created!");
        return false;
    }
    // Replaces the DEFAULT_OBJECT_RANGE that InitSlot put in.
    hObject->m_fRange = mesh.GetRange();
    return true;
}

bool CreateSkinMesh(HOBJECT hObject, const strObjectDesc *pDesc) {
    ESkinMesh &skinMesh = hObject->Object.pSkinMesh.Ensure();
    skinMesh.m_hObject = hObject;
    skinMesh.Create(pDesc->m_szFileName);
    if (!skinMesh.IsCreated()) {
        skinMesh.Release();
        g_Console.Print(pDesc->m_szFileName);
        g_Console.Print("SkinMesh Nie Created!");
        return false;
    }
    hObject->m_fRange = skinMesh.GetRange();
    return true;
}

void CreateLight(HOBJECT hObject, const strObjectDesc *pDesc) {
    hObject->m_bIsLight = true;
    hObject->m_bLightOn = true;
    hObject->m_fRange = pDesc->m_fRange;
    // The description's light range goes into both power and intensity, while the object's own
    // range comes from m_fRange.
    hObject->m_pParams->power = pDesc->m_fLightRange;
    hObject->m_pParams->m_fLightIntensity = pDesc->m_fLightRange;
}

bool CreateByType(HOBJECT hObject, const strObjectDesc *pDesc) {
    switch (hObject->m_Type) {
    case OT_MESH:
        return CreateMesh(hObject, pDesc);
    case OT_SKINMESH:
        return CreateSkinMesh(hObject, pDesc);
    case OT_SPRITE:
        // AddSprite's outcome is read from the object: a sprite pointer that is still null means
        // failure.
        g_SpriteMgr.AddSprite(hObject, pDesc);
        return hObject->Object.pSprite != nullptr;
    case OT_LIGHT:
        CreateLight(hObject, pDesc);
        return true;
    }
    return false;
}

// Sprites and lights are not entered in either collision structure. Subset bounds are computed for
// plain meshes only, once the object has been added.
void AddToCollision(HOBJECT hObject) {
    if (hObject->m_Type == OT_MESH || hObject->m_Type == OT_SKINMESH) {
        g_CollisionMgr.AddObject(hObject);
        g_IntersectSegment.Add(hObject);
    }
    if (hObject->m_Type == OT_MESH) {
        g_CollisionMgr.ComputeSubsetBounds(hObject);
    }
}

// Gives up what the render part holds, not the part itself: the mesh or skinned mesh stays in the
// record until ClearSlot, because code may still be running on it.
void ReleaseByType(HOBJECT hObject) {
    switch (hObject->m_Type) {
    case OT_MESH:
        hObject->Object.pMesh->Release();
        break;
    case OT_SKINMESH:
        hObject->Object.pSkinMesh->Release();
        break;
    case OT_SPRITE:
        g_SpriteMgr.RemoveSprite(hObject);
        break;
    case OT_LIGHT:
        if (hObject->m_pParams->m_bHasShadowSlot) {
            g_CubeShadowMgr.RemoveLight(hObject);
        }
        break;
    }
}

// Meshes and skinned meshes sit below the light range, and only they keep a list of lights.
bool IsLitSlot(const strObject &object) {
    return object.m_iSlot < FIRST_LIGHT_SLOT;
}

bool IsLightSlot(const strObject &object) {
    return object.m_iSlot >= FIRST_LIGHT_SLOT && object.m_iSlot < FIRST_SPRITE_SLOT;
}

} // namespace

// Scopes nest: each remembers the one outside it and restores it when it ends, so they must end in
// the reverse order of their creation. The world serial is noted to tell whether the scope still
// concerns the current world.
EEngine::DeferredDeletion::DeferredDeletion()
    : m_pOuter(g_Engine.m_pDeferral), m_dwWorldSerial(g_Engine.m_dwWorldSerial) {
    g_Engine.m_pDeferral = this;
}

EEngine::DeferredDeletion::~DeferredDeletion() {
    g_Engine.m_pDeferral = m_pOuter;
}

// Only the innermost scope is asked. If the world serial has changed since that scope opened, it
// no longer holds back any deletion.
bool EEngine::IsDeletionDeferred() const {
    return m_pDeferral && m_pDeferral->m_dwWorldSerial == m_dwWorldSerial;
}

EEngine::EEngine() {
    for (strObject &object : m_hObjects) {
        ClearSlot(&object);
    }
    for (const strSlotRange &range : SLOT_RANGES) {
        *range.piMark = range.iFirst;
    }
}

HOBJECT EEngine::AddObject(const strObjectDesc *pDesc) {
    if (!pDesc) {
        return nullptr;
    }
    // An unknown type and a full range both end in a null object and the same console message.
    const strSlotRange *pRange = FindSlotRange(pDesc->m_Type);
    const int iRange = pRange ? static_cast<int>(pRange - SLOT_RANGES) : -1;
    const HOBJECT hObject = pRange ? FindFreeSlot(iRange) : nullptr;
    if (!hObject) {
        g_Console.Print("*** Over Objects Limit!");
        return nullptr;
    }

    InitSlot(hObject, pDesc);
    // Neither hint, mark nor object count has changed yet, so clearing the slot is all there is to
    // undo.
    if (!CreateByType(hObject, pDesc)) {
        ClearSlot(hObject);
        return nullptr;
    }
    // Every slot below the hint is taken, because the search began at the old hint and chose the
    // first free one. With the hint at 5 and slots 5 and 6 taken, slot 7 is used and the hint
    // becomes 8; freeing slot 6 later pulls it back to 6.
    m_iFreeSlotHints[iRange] = hObject->m_iSlot + 1;

    // Not temporary, so the starting position also becomes the home position.
    SetObjectPositionAndOrientation(hObject, &pDesc->m_vPosition, &pDesc->m_Orientation, false);
    if (hObject->m_Type == OT_MESH) {
        SetObjectScale(hObject, &pDesc->m_vScale);
        g_MeshMgr.PrepareLODs(hObject);
    }

    // Reusing a hole below the mark leaves the mark alone; only a slot at or above it moves it up.
    ++m_dwObjectCount;
    *pRange->piMark = std::max(*pRange->piMark, hObject->m_iSlot + 1);
    // Comes last, so collision sees the object with its final position, orientation and scale.
    AddToCollision(hObject);
    return hObject;
}

// Searches up to the end of the range, not the mark, since the slots above the mark are free as
// well.
HOBJECT EEngine::FindFreeSlot(int iRange) {
    const std::span<strObject> slots = GetSlots(m_iFreeSlotHints[iRange], SLOT_RANGES[iRange].iEnd);
    const auto itFree = std::ranges::find_if(slots, IsSlotFree);
    return itFree != slots.end() ? &*itFree : nullptr;
}

void EEngine::ClearSlot(HOBJECT hObject) {
    *hObject = strObject();
    // The fresh record must point at its parameters again. Their old contents stay until InitSlot
    // resets them for the next object.
    hObject->m_pParams = &m_ObjectParams[hObject - m_hObjects];
}

void EEngine::InitSlot(HOBJECT hObject, const strObjectDesc *pDesc) {
    const int iSlot = static_cast<int>(hObject - m_hObjects);

    strObjectParams &params = m_ObjectParams[iSlot];
    params = strObjectParams();
    // Time, a random number and the slot together tell apart objects that use the same slot one
    // after another, so an identity kept from a deleted object does not match its successor.
    params.m_Id = {plat::TickMilliseconds(), g_IdentityNumbers.Next(), iSlot};
    params.m_iDisappearRange = plat::TruncateToInt(pDesc->m_fDisappearRange);
    CopyCut(params.m_szFileName, pDesc->m_szFileName);
    if (std::strlen(params.m_szFileName) > MAX_EXPECTED_FILE_NAME_LENGTH) {
        g_Console.Print("AddObject FileName>126");
    }

    *hObject = strObject();
    hObject->m_bUsed = true;
    hObject->m_iSlot = iSlot;
    hObject->m_Type = pDesc->m_Type;
    hObject->m_dwFlags = pDesc->m_dwFlags;
    hObject->m_dwFlags2 = pDesc->m_dwFlags2;
    hObject->m_dwKind = pDesc->m_dwKind;
    // A copy of FLAG_VISIBLE; SetObjectFlags derives it again on each change.
    hObject->m_bVisible = (pDesc->m_dwFlags & FLAG_VISIBLE) != 0;
    hObject->m_fRange = DEFAULT_OBJECT_RANGE;
    hObject->m_pParams = &params;
    // These two blocks are made for every object, because the Bezier calls use them without
    // testing for null.
    hObject->m_pBezierMoving.Ensure();
    hObject->m_pBezierMover.Ensure();
}

HOBJECT EEngine::CreateObject(ObjectType type, const char *szFileName, uint32_t dwFlags,
                              uint32_t dwFlags2, const DV *pvPos,
                              const EOrientation *pOrientation) {
    strObjectDesc desc;
    desc.m_Type = type;
    CopyToField("object file name", desc.m_szFileName, ViewOf(szFileName));
    desc.m_dwFlags = dwFlags;
    desc.m_dwFlags2 = dwFlags2;
    // A null position or orientation leaves the description's default in place.
    if (pvPos) {
        desc.m_vPosition = *pvPos;
    }
    if (pOrientation) {
        desc.m_Orientation = *pOrientation;
    }
    return AddObject(&desc);
}

void EEngine::DeleteObject(HOBJECT hObject) {
    if (!hObject) {
        return;
    }
    // A call that comes back while RetireObject is running finds both flags set, so it passes this
    // test and the next one without doing anything.
    if (hObject->m_bUsed && !hObject->m_bDeleted) {
        RetireObject(hObject);
    }
    // Retired but not freed. Under deferral the slot stays in this state until DeleteMarkedObjects
    // or another call gets here with no scope open.
    if (hObject->m_bDeleted && !hObject->m_bUsed && !IsDeletionDeferred()) {
        FreeSlot(hObject);
    }
}

void EEngine::DeleteMarkedObjects() {
    for (const strSlotRange &range : SLOT_RANGES) {
        for (strObject &object : GetSlots(range.iFirst, *range.piMark)) {
            // Takes both objects flagged for the end of the frame and those retired earlier whose
            // slot is still held.
            if (object.m_bDeleteAtFrameEnd || object.m_bDeleted) {
                DeleteObject(&object);
            }
        }
    }
}

// Everything that reaches the object from outside lets go of it, and it stops being seen, heard
// and counted; only its own memory stays, for code that may still be running on it.
void EEngine::RetireObject(HOBJECT hObject) {
    hObject->m_bDeleted = true; // what it tells may come back here

    g_pGame->OnDeleteObject(hObject);
    g_Camera.OnDeleteObject(hObject);
    g_Environment.OnDeleteObject(hObject);
    g_PostProcess.OnDeleteObject(hObject);
    g_PVS.OnDeleteObject(hObject);
    g_EngineObject.OnDeleteObject(hObject);
    // The forced look is dropped if the object is at either end of it.
    if (hObject == m_hForcedLookFrom || hObject == m_hForcedLookAt) {
        ForceCameraToLook(nullptr, nullptr);
    }
    if (hObject->m_pAction && hObject->m_pAction->action_radio_radio[0]) {
        g_RadioMgr.StopObjectChannels(hObject);
    }
    SetObjectSound(hObject, nullptr, 0.0f, nullptr);
    SetObjectEffect(hObject, nullptr);
    ReleasePhysics(hObject);
    g_RigidBodyMgr.OnDeleteObject(hObject);

    // Both directions of the tie counts are settled here. Clearing the record later wipes them,
    // and a target left with a stale count would never reach zero.
    SetTieTarget(hObject, nullptr);
    UntieObjectsFrom(hObject);
    if (hObject->m_pParams->m_bScriptedVehicle || hObject->m_pParams->m_bVehiclePart) {
        g_VehicleMgr.ReleaseObject(hObject);
    }
    g_PhysXEngineMgr.RemoveObject(hObject);
    if (hObject->m_Type != OT_SPRITE) {
        g_CollisionMgr.RemoveObject(hObject);
        g_IntersectSegment.Remove(hObject);
    }
    ReleaseByType(hObject);
    if (hObject->m_bIsLight) {
        RemoveFromLightLists(hObject);
        g_CubeShadowMgr.RemoveLight(hObject);
    }
    ForgetLightList(hObject);

    // Cleared only after the teardown: used and deleted together mean that it is still running,
    // deleted alone that the slot can be freed.
    hObject->m_bUsed = false;
    hObject->m_bVisible = false;
    hObject->m_bDeleteAtFrameEnd = false;
    // The count falls at retirement, so it can be lower than the number of slots still held.
    --m_dwObjectCount;
}

// Clearing the record frees the render object and every block.
void EEngine::FreeSlot(HOBJECT hObject) {
    // The type must be read before ClearSlot wipes it, and the mark can come down only after the
    // slot counts as free.
    const int iRange = static_cast<int>(FindSlotRange(hObject->m_Type) - SLOT_RANGES);
    const int iSlot = static_cast<int>(hObject - m_hObjects);
    ClearSlot(hObject);
    LowerMark(SLOT_RANGES[iRange]);
    m_iFreeSlotHints[iRange] = std::min(m_iFreeSlotHints[iRange], iSlot);
}

// Skips the deferral, so it suits only an object that is still in use and that nobody else can be
// holding.
void EEngine::DestroyObject(HOBJECT hObject) {
    RetireObject(hObject);
    FreeSlot(hObject);
}

void EEngine::SetObjectLights(HOBJECT hObject, std::span<const HOBJECT> lights) {
    if (!IsLive(hObject) || !IsLitSlot(*hObject)) {
        return;
    }
    // The old list goes first, to take this object out of the lights' reverse sets. The span must
    // not view the object's own list, which is emptied here.
    ForgetLightList(hObject);
    for (const HOBJECT hLight : lights.first(std::min<size_t>(lights.size(), MAX_OBJECT_LIGHTS))) {
        const bool bLight = IsLive(hLight) && IsLightSlot(*hLight);
        // An entry that is no live light is kept as null, so the others keep their places: light,
        // dead object, light gives a count of 3 with a null in the middle.
        hObject->m_hLights[hObject->m_iNumLights++] = bLight ? hLight : nullptr;
        if (bLight) {
            m_LitByLight[hLight->m_iSlot - FIRST_LIGHT_SLOT].Add(hObject->m_iSlot);
        }
    }
}

// Removes the object from the set of each light it lists. Null entries are normal, as
// RemoveFromLightLists leaves them behind.
void EEngine::ForgetLightList(HOBJECT hObject) {
    for (HOBJECT &hLight : std::span(hObject->m_hLights, hObject->m_iNumLights)) {
        if (hLight) {
            m_LitByLight[hLight->m_iSlot - FIRST_LIGHT_SLOT].Remove(hObject->m_iSlot);
            hLight = nullptr;
        }
    }
    hObject->m_iNumLights = 0;
}

// Each entry of the light becomes null where it stands, and the list is rebuilt later.
void EEngine::RemoveFromLightLists(HOBJECT hLight) {
    // The reverse set names the objects that list this light, so the whole table need not be
    // scanned. It is cleared after the loop and not changed during it.
    LitSlots &lit = m_LitByLight[hLight->m_iSlot - FIRST_LIGHT_SLOT];
    lit.ForEach([hLight, this](int iSlot) {
        strObject &object = m_hObjects[iSlot];
        for (HOBJECT &hEntry : std::span(object.m_hLights, object.m_iNumLights)) {
            if (hEntry == hLight) {
                hEntry = nullptr;
                object.m_pParams->m_bLightsValid = false;
            }
        }
    });
    lit.Clear();
}

// The one place where tie pointer and count change together: m_wNumTiedToThis equals the number of
// objects whose m_hTieTarget points here. Setting the same target again leaves the count
// unchanged. m_bTied is the caller's business.
void EEngine::SetTieTarget(HOBJECT hObject, HOBJECT hTarget) {
    if (!hObject) {
        return;
    }
    if (hObject->m_hTieTarget) {
        --hObject->m_hTieTarget->m_wNumTiedToThis;
    }
    hObject->m_hTieTarget = hTarget;
    if (hTarget) {
        ++hTarget->m_wNumTiedToThis;
    }
}

void EEngine::UntieObjectsFrom(HOBJECT hTarget) {
    for (const strSlotRange &range : SLOT_RANGES) {
        for (strObject &object : GetSlots(range.iFirst, *range.piMark)) {
            // The count falls with each object untied, so the scan ends at the last one, or at
            // once when nothing was tied.
            if (hTarget->m_wNumTiedToThis == 0) {
                return;
            }
            if (object.m_hTieTarget != hTarget) {
                continue;
            }
            SetTieTarget(&object, nullptr);
            object.m_pParams->m_bTied = false;

            // No force at all, only enough to wake its body.
            const DV vNoForce;
            // A tied mesh without a body gets one from this call; false lets a world object keep
            // its own parameters.
            PutForceToObject(&object, &vNoForce, false);
        }
    }
}

// Sprites and both kinds of mesh are preloaded by taking an object through its whole creation and
// destroying it at once. DestroyObject is used so that an open deferral does not keep the slot.
void EEngine::Preload(const char *szFileName, PreloadKind kind) {
    if (!szFileName) {
        return;
    }
    // Nobody else has seen the object, so it can go at once even in the middle of a frame.
    const auto createAndDestroy = [&](ObjectType type) {
        if (HOBJECT h = CreateObject(type, szFileName, DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr)) {
            DestroyObject(h);
        }
    };

    switch (kind) {
    case PRELOAD_TEXTURE:
        g_Renderer.GetTextureID(szFileName);
        break;
    case PRELOAD_SPRITE:
        createAndDestroy(OT_SPRITE);
        break;
    case PRELOAD_MESH:
        createAndDestroy(OT_MESH);
        break;
    case PRELOAD_SKINMESH:
        createAndDestroy(OT_SKINMESH);
        break;
    case PRELOAD_SOUND:
        if (FileExists(szFileName)) {
            g_SoundMgr.PreloadSound(szFileName);
        }
        break;
    }
}

HOBJECT EEngine::FindObject(const char *szName, bool) {
    // An empty name must not reach the comparison, where it would match the first object without a
    // name.
    if (!szName || !szName[0]) {
        return nullptr;
    }
    return FindFirst([szName](const strObjectParams &params) {
        return CompareNoCase(params.m_szName, szName) == 0;
    });
}

HOBJECT EEngine::FindObjectById(const strObjectId *pId) {
    if (!pId) {
        return nullptr;
    }
    return FindFirst([pId](const strObjectParams &params) { return params.m_Id == *pId; });
}
