/*
 * Changes and reads single properties of live objects and keeps the systems that hold copies in
 * step. A move is written to the object record first, then reported, then handed to the mesh,
 * skinned mesh or sprite, so whoever reacts reads the new values. Scale is held by those parts
 * alone, and reading a position first refreshes the record from them. Flag changes also reach the
 * sprite manager and the segment tests. Physics bodies are created on demand when a force is
 * applied, and ties are either resolved at once or stored as pending while the world is not
 * running.
 */
#include "world/Engine.h"

#include <cstring>

#include "characters/SkinMesh.h"
#include "physics/IntersectSegment.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Number.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/EngineObject.h"

namespace {

// Tie names longer than these earn a warning, though they still fit.
constexpr size_t LONG_STORED_TIE_NAME = 60;
constexpr size_t LONG_READ_TIE_NAME = 30;

// Bits outside the mask keep their old value: word 1100, value 0010 and mask 0110 (binary) give
// 1010.
uint32_t ReplaceBits(uint32_t dwWord, uint32_t dwValue, uint32_t dwMask) {
    return (dwWord & ~dwMask) | (dwValue & dwMask);
}

// Expects 0 to 1 and rounds down: 0.5 gives 127. The mask confines the result to one byte, so it
// cannot spill into the neighbouring channel when SetSpriteColor packs four of them.
uint32_t ToColorByte(float fChannel) {
    return static_cast<uint32_t>(plat::TruncateToInt(fChannel * 255.0f)) & 0xff;
}

void StorePosition(HOBJECT hObject, const DV &vPos, bool bTemporary) {
    hObject->m_vPosition = vPos;
    // A temporary move leaves the home position as the last lasting one.
    if (!bTemporary) {
        hObject->m_pParams->m_vHomePos = vPos;
    }
    // An attached effect travels with its object; its current and its drawn position are both set.
    if (hObject->m_pFX) {
        hObject->m_pFX->m_vPosition = vPos;
        hObject->m_pFX->m_vDrawPosition = vPos;
    }
}

// A moved light needs its shadow drawn anew, and meshes of both kinds are reported to
// g_EngineObject. Sprites need neither. Call it after the new value is in the record.
void NotifyMoved(HOBJECT hObject) {
    if (hObject->m_Type == OT_LIGHT) {
        hObject->m_pParams->m_bShadowValid = false;
    } else if (hObject->m_Type != OT_SPRITE) {
        g_EngineObject.OnObjectMoved(hObject);
    }
}

// A mesh is not named here: it reads its owner's position whenever it rebuilds its transform.
void PassPositionOn(HOBJECT hObject) {
    if (ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->SetPosition(&hObject->m_vPosition);
    }
    g_SpriteMgr.SetPosition(hObject, &hObject->m_vPosition);
}

void PassOrientationOn(HOBJECT hObject) {
    if (EMesh *pMesh = hObject->GetMesh()) {
        pMesh->SetOrientation(&hObject->m_Orientation);
    }
    if (ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->SetOrientation(&hObject->m_Orientation);
    }
    g_SpriteMgr.SetOrientation(hObject, &hObject->m_Orientation);
}

// Only warns; the name itself is left as it is.
void WarnIfLonger(const char *szName, size_t uLength, const char *szWarning) {
    if (std::strlen(szName) > uLength) {
        g_Console.Print(szWarning);
    }
}

} // namespace

void EEngine::SetObjectPosition(HOBJECT hObject, const DV *pvPos, bool bTemporary) {
    if (!IsLive(hObject)) {
        return;
    }
    // The record comes first, because the later steps read the position from it: the skinned mesh
    // and sprite are given its address, and UpdateTransform makes the mesh fetch it.
    StorePosition(hObject, *pvPos, bTemporary);
    NotifyMoved(hObject);
    PassPositionOn(hObject);
    if (EMesh *pMesh = hObject->GetMesh()) {
        pMesh->UpdateTransform();
    }
}

void EEngine::SetObjectOrientation(HOBJECT hObject, const EOrientation *pOrientation) {
    if (!IsLive(hObject)) {
        return;
    }
    hObject->m_Orientation = *pOrientation;
    NotifyMoved(hObject);
    PassOrientationOn(hObject);
}

void EEngine::SetObjectPositionAndOrientation(HOBJECT hObject, const DV *pvPos,
                                              const EOrientation *pOrientation, bool bTemporary) {
    if (!IsLive(hObject)) {
        return;
    }
    // The position is stored but not reported here. SetObjectOrientation does the reporting, so
    // the move is announced once, with both values in place.
    StorePosition(hObject, *pvPos, bTemporary);
    if (hObject->m_pFX) {
        hObject->m_pFX->m_Orientation = *pOrientation;
    }
    PassPositionOn(hObject);
    SetObjectOrientation(hObject, pOrientation);
}

// The scale is not kept in the object record. GetObjectScale asks the same parts for it, so an
// object without any of them has no scale to return.
void EEngine::SetObjectScale(HOBJECT hObject, const DV *pvScale) {
    if (!IsLive(hObject)) {
        return;
    }
    if (EMesh *pMesh = hObject->GetMesh()) {
        pMesh->SetScale(pvScale);
    }
    if (ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->SetScale(pvScale);
    }
    g_SpriteMgr.SetScale(hObject, pvScale);
}

void EEngine::GetObjectPosition(HOBJECT hObject, DV *pvPos) const {
    if (!IsLive(hObject)) {
        return;
    }
    // A skinned mesh keeps a position of its own. It is copied into the record first, so this
    // getter also brings m_vPosition up to date.
    if (const ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->GetPosition(&hObject->m_vPosition);
    }
    g_SpriteMgr.GetPosition(hObject, &hObject->m_vPosition);
    *pvPos = hObject->m_vPosition;
}

void EEngine::GetObjectOrientation(HOBJECT hObject, EOrientation *pOrientation) const {
    if (!IsLive(hObject)) {
        return;
    }
    // Read from the mesh or skinned mesh and not from m_Orientation, so the caller gets what the
    // part itself holds.
    if (const EMesh *pMesh = hObject->GetMesh()) {
        pMesh->GetOrientation(pOrientation);
    }
    if (const ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->GetOrientation(pOrientation);
    }
    g_SpriteMgr.GetOrientation(hObject, pOrientation);
}

void EEngine::GetObjectScale(HOBJECT hObject, DV *pvScale) const {
    if (!IsLive(hObject)) {
        return;
    }
    if (const EMesh *pMesh = hObject->GetMesh()) {
        pMesh->GetScale(pvScale);
    }
    if (const ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        pSkinMesh->GetScale(pvScale);
    }
    g_SpriteMgr.GetScale(hObject, pvScale);
}

void EEngine::SetObjectFlags(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask) {
    if (!IsLive(hObject)) {
        return;
    }
    // Bits being switched on that were off before, worked out while the old word is still there.
    // Switching on a bit that is already set gains nothing and causes no rebuild below.
    const uint32_t dwGained = dwValue & dwMask & ~hObject->m_dwFlags;
    hObject->m_dwFlags = ReplaceBits(hObject->m_dwFlags, dwValue, dwMask);
    hObject->m_bVisible = (hObject->m_dwFlags & FLAG_VISIBLE) != 0;

    // Gaining FLAG_COLLIDES rebuilds the transform; losing it, or changing other flags, does not.
    if (EMesh *pMesh = hObject->GetMesh(); pMesh && (dwGained & FLAG_COLLIDES)) {
        pMesh->UpdateTransform();
    }
    // The sprite manager receives the whole resulting word, not the value and mask of this call.
    g_SpriteMgr.SetFlags(hObject, hObject->m_dwFlags);
    g_IntersectSegment.Update(hObject);
}

void EEngine::SetObjectFlags2(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask) {
    if (!IsLive(hObject)) {
        return;
    }
    hObject->m_dwFlags2 = ReplaceBits(hObject->m_dwFlags2, dwValue, dwMask);
    g_SpriteMgr.SetFlags2(hObject, hObject->m_dwFlags2);
    // As in SetObjectFlags, the segment tests are told once the word is final, since they are
    // handed only the object.
    g_IntersectSegment.Update(hObject);
}

void EEngine::SetObjectKind(HOBJECT hObject, uint32_t dwValue, uint32_t dwMask) {
    if (IsLive(hObject)) {
        // The kind stays within the record; no other system is told.
        hObject->m_dwKind = ReplaceBits(hObject->m_dwKind, dwValue, dwMask);
    }
}

void EEngine::GetObjectFlags(HOBJECT hObject, uint32_t *pdwFlags) const {
    if (IsLive(hObject)) {
        *pdwFlags = hObject->m_dwFlags;
    }
}

void EEngine::GetObjectKind(HOBJECT hObject, uint32_t *pdwKind) const {
    if (IsLive(hObject)) {
        *pdwKind = hObject->m_dwKind;
    }
}

void EEngine::SetDisappearRange(HOBJECT hObject, int iRange) {
    if (IsLive(hObject)) {
        hObject->m_pParams->m_iDisappearRange = iRange;
    }
}

void EEngine::GetDisappearRange(HOBJECT hObject, int *piRange) const {
    if (IsLive(hObject)) {
        *piRange = hObject->m_pParams->m_iDisappearRange;
    }
}

void EEngine::SetLightRange(HOBJECT hObject, float fRange) {
    if (IsLive(hObject) && hObject->m_bIsLight) {
        hObject->m_fRange = fRange;
        // The shadow was drawn for the old range and has to be made again. A new colour, in
        // SetLightDiffuse, leaves it valid.
        hObject->m_pParams->m_bShadowValid = false;
    }
}

void EEngine::SetLightDiffuse(HOBJECT hObject, const DV *pvColor) {
    if (IsLive(hObject) && hObject->m_bIsLight) {
        hObject->m_pParams->m_vDiffuse = *pvColor;
    }
}

void EEngine::SetSpriteColor(HOBJECT hObject, float fAlpha, float fRed, float fGreen, float fBlue) {
    if (IsLive(hObject)) {
        // Packed with alpha in the top byte, then red, green and blue: alpha 1, red 0.5 and no
        // green or blue make 0xff7f0000.
        g_SpriteMgr.SetColor(hObject, ToColorByte(fAlpha) << 24 | ToColorByte(fRed) << 16 |
                                          ToColorByte(fGreen) << 8 | ToColorByte(fBlue));
    }
}

void EEngine::SetTextureSwap(HOBJECT hObject, int iIndex, const char *szFrom, const char *szTo) {
    if (!IsLive(hObject) || iIndex < 0 || iIndex >= MAX_TEXTURE_SWAPS) {
        return;
    }
    strTextureSwap &swap = hObject->m_TextureSwaps[iIndex];
    // Both names are needed for a swap; leaving either one null clears this entry.
    if (szFrom && szTo) {
        swap = {g_Renderer.GetTextureID(szFrom), g_Renderer.GetTextureID(szTo)};
        hObject->m_bHasSubstitution = true; // else the renderer draws the replaced texture
    } else {
        // m_bHasSubstitution stays as it is, since another entry may still hold a swap.
        swap = {};
    }
}

void EEngine::SetAnimation(HOBJECT hObject, const char *szName, bool bLoop, float fBlendTime) {
    ESkinMesh *pSkinMesh = IsLive(hObject) ? hObject->GetSkinMesh() : nullptr;
    if (!pSkinMesh || !szName) {
        return;
    }
    CopyToField("animation name", hObject->m_pParams->m_szAnimation, szName);
    hObject->m_pParams->m_bAnimationLoop = bLoop;
    // Lets time run again and drops any held time before the new animation starts; otherwise it
    // would inherit a pose held for the previous one.
    SetAnimationTime(hObject, true, 0.0);
    pSkinMesh->SetAnimation(szName, bLoop, fBlendTime);
}

void EEngine::SetAnimationTime(HOBJECT hObject, bool bAdvance, double dHeldTime) {
    if (ESkinMesh *pSkinMesh = IsLive(hObject) ? hObject->GetSkinMesh() : nullptr) {
        pSkinMesh->m_bAdvance = bAdvance;
        pSkinMesh->m_dHeldTime = dHeldTime;
    }
}

bool EEngine::IsAnimationFinished(HOBJECT hObject) const {
    const ESkinMesh *pSkinMesh = IsLive(hObject) ? hObject->GetSkinMesh() : nullptr;
    // An object that is gone or has no skinned mesh counts as finished, so code waiting for the
    // end does not wait forever.
    return !pSkinMesh || pSkinMesh->IsAnimationFinished();
}

void EEngine::CreatePhysics(HOBJECT hObject, bool bDefaults) {
    EMesh *pMesh = IsLive(hObject) ? hObject->GetMesh() : nullptr;
    if (!pMesh) {
        return;
    }
    // The old body goes first, so an object never has two. It is gone even if no new one can be
    // made.
    ReleasePhysics(hObject);

    // Only a world file gives a mesh parameters of its own.
    if (bDefaults || !hObject->m_bWorldObject) {
        // Writes a default box over whatever the mesh held. A world object keeps its own
        // parameters unless bDefaults asks for the box.
        strRigidBodyParams params;
        params.rigid_body_physics_general.iShape = RIGID_BODY_BOX;
        params.rigid_body_physics_general.bWord3 = false;
        pMesh->SetRigidBodyParams(&params);
    }
    // The result can be null, which PutForceToObject checks before it pushes.
    hObject->m_pRigidBody = g_RigidBodyMgr.AddObject(hObject);
}

void EEngine::ReleasePhysics(HOBJECT hObject) {
    // Only a null object or a missing body is ruled out; liveness is not required. Clearing the
    // pointer makes a second call harmless.
    if (hObject && hObject->m_pRigidBody) {
        g_RigidBodyMgr.RemoveBody(hObject->m_pRigidBody);
        hObject->m_pRigidBody = nullptr;
    }
}

void PutForceToObject(HOBJECT hObject, const DV *pvForce, bool bDefaults) {
    const EMesh *pMesh = IsLive(hObject) ? hObject->GetMesh() : nullptr;
    if (!pMesh) {
        return;
    }
    // The body is made on the first push. bDefaults matters only then; an existing body keeps the
    // parameters it has.
    if (!hObject->m_pRigidBody) {
        g_Engine.CreatePhysics(hObject, bDefaults);
    }
    if (!hObject->m_pRigidBody) {
        if (g_Config.Debug) {
            g_Console.Print3("PutForceToObject: ", hObject->m_pParams->m_szName, " nie ma fizyki!");
        }
        return;
    }

    if (g_Config.Debug) {
        g_Console.Print2("PutForceToObject ", hObject->m_pParams->m_szName);
    }
    // The force acts half the mesh's height above the object's position: with y at 10 and a height
    // of 4, at y 12.
    const DV vPoint = hObject->m_vPosition + plat::AXIS_Y * (pMesh->GetHeight() * 0.5f);
    g_RigidBodyMgr.PutForceDV(hObject, &vPoint, pvForce);
}

bool EEngine::GetSocketDV(HOBJECT hObject, const char *szSocket, DV *pvPos,
                          EOrientation *pOrientation) const {
    if (!IsLive(hObject) || !szSocket) {
        return false;
    }
    // A skinned mesh answers by itself, orientation included. For a plain mesh only the position
    // comes from the socket, and the orientation is that of the whole object.
    if (const ESkinMesh *pSkinMesh = hObject->GetSkinMesh()) {
        return pSkinMesh->GetSocket(szSocket, pvPos, pOrientation);
    }
    if (!hObject->GetMesh() || !g_MeshSocketsMgr.GetSocketWorldDV(hObject, szSocket, pvPos)) {
        return false;
    }
    if (pOrientation) {
        *pOrientation = hObject->m_Orientation;
    }
    return true;
}

void EEngine::Tie(HOBJECT hObject, bool bOn, const char *szTarget, const char *szSocket) {
    if (!IsLive(hObject) || !szTarget || !szSocket) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    // Untying keeps the stored names, so GetTie still reports them with the tied flag false. Both
    // names must be non-null even for this.
    if (!bOn) {
        params.m_bTied = false;
        SetTieTarget(hObject, nullptr);
        return;
    }
    // While the world is not running, the request is only noted; m_bTied and the current target do
    // not change.
    if (!m_bWorldRunning) {
        SetPendingTie(hObject, szTarget, szSocket);
        return;
    }

    // A target that is missing may yet be created: the object pass keeps looking for its name.
    const HOBJECT hTarget = FindObject(szTarget, false);
    DV vSocketPos;
    // The socket can be checked only on a target that exists. If it is missing, nothing has been
    // changed yet and an earlier tie stays in force. The message says that the target has no such
    // socket.
    if (hTarget && !GetSocketDV(hTarget, szSocket, &vSocketPos, nullptr)) {
        g_Console.Print4("Tie: ", szTarget, " nie ma socketa ", szSocket);
        return;
    }

    WarnIfLonger(szTarget, LONG_STORED_TIE_NAME, "!!! 1");
    WarnIfLonger(szSocket, LONG_STORED_TIE_NAME, "!!! 2");
    CopyToField("tie object", params.m_szTieObject, szTarget);
    CopyToField("tie socket", params.m_szTieSocket, szSocket);
    params.m_bTied = true;
    // The target may be null while m_bTied is true: the tie is wanted but its target has not been
    // found yet.
    SetTieTarget(hObject, hTarget);
}

void EEngine::SetPendingTie(HOBJECT hObject, const char *szTarget, const char *szSocket) {
    if (IsLive(hObject) && szTarget && szSocket) {
        // One pending tie per object: a later request overwrites the names of the earlier one.
        strPendingTie &tie = hObject->m_pPendingTie.Ensure();
        CopyToField("tie object", tie.m_szObject, szTarget);
        CopyToField("tie socket", tie.m_szSocket, szSocket);
    }
}

void EEngine::GetTie(HOBJECT hObject, bool *pbTied, char (&szTarget)[MAX_TIE_NAME],
                     char (&szSocket)[MAX_TIE_NAME]) const {
    if (!IsLive(hObject)) {
        return;
    }
    *pbTied = hObject->m_pParams->m_bTied;
    // Names are copied out even when the object is not tied, so callers must look at *pbTied. The
    // warnings measure the copies, with a lower limit than the one used for storing.
    CopyCut(szTarget, hObject->m_pParams->m_szTieObject);
    CopyCut(szSocket, hObject->m_pParams->m_szTieSocket);
    WarnIfLonger(szTarget, LONG_READ_TIE_NAME, "!!! 3");
    WarnIfLonger(szSocket, LONG_READ_TIE_NAME, "!!! 4");
}

void EEngine::RunObjectAction(const char *szName, bool bFromProximity) {
    if (!szName || !szName[0]) {
        return;
    }
    const HOBJECT hObject = FindObject(szName, true);
    if (g_Config.Debug) {
        // The Polish texts say that the action is being started on the object, or that no object
        // of this name was found. In the second case the null object is still passed on below.
        g_Console.Print2(hObject ? "EEngine: Odpalam akcje na "
                                 : "EEngine chce akcje, ale nie znaleziono obiektu ",
                         szName);
    }
    g_EngineObject.RunAction(hObject, bFromProximity);
}
