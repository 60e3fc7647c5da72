/*
 * Runs the pool of live effects: ages them, moves them, spawns their children and ends them.
 * Update walks the slots once a frame and passes each used one to UpdateEffect, then counts down
 * its life, rebuilds the sparks and refreshes the list of free slots. KillEffect is the common way
 * out: it deletes the effect's mesh object and zeroes the slot, which also marks it unused. Code
 * that may have killed an effect therefore has to return or test m_bUsed before it goes on.
 */
#include "render/FXMgr.h"

#include <cstring>
#include <type_traits>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/GameSeam.h"
#include "shell/Numbers.h"
#include "world/Engine.h"

EFXMgr g_FXMgr;

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float GLOW_RETEST_DISTANCE = 6048.0f; // units a second of waiting buys

} // namespace

// Zero bytes mean unused, no mesh and no children. The assertion stops the build if a member is
// added that cannot be overwritten byte by byte.
void strFX::Clear() {
    static_assert(std::is_trivially_copyable_v<strFX>);
    std::memset(static_cast<void *>(this), 0, sizeof(*this));
}

EFXMgr::EFXMgr() {
    for (strFX &fx : m_Effects) {
        fx.Clear();
        // Comes after Clear, which zeroes the orientation along with the rest.
        fx.m_Orientation = EOrientation();
    }
    for (strFXTemplate &t : m_Templates) {
        t.Zero();
    }
}

void EFXMgr::Init() {
    for (strFX &fx : m_Effects) {
        fx.Clear();
    }
    LoadTemplates();
    WriteBlendReport();
    // A second Init without a Release keeps the buffer it has.
    if (g_pD3DInterface && !m_pSparkVB) {
        m_pSparkVB = g_pD3DInterface->CreateVertexBuffer(
            "FX sparks", size_t(MAX_FX_SPARKS) * FX_SPARK_VERTICES * sizeof(strSparkVertex));
    }
    PreloadBloodDropTextures();
    for (int i = 0; i < MAX_FREE_FX_SLOTS; i++) {
        // Lists slots 1, 2, 3 and so on. Slot 0 is left out, because RefreshFreeSlots uses 0 for
        // an empty entry.
        m_uFreeSlots[i] = static_cast<unsigned>(i + 1);
    }
}

void EFXMgr::Release() {
    m_pSparkVB = nullptr;
    m_dwSparks = 0;
    m_pBlankTexture = nullptr;
    ReleaseBuckets();
    ReleaseDistortionNormals();
    for (unsigned uSlot = 0; uSlot < MAX_FX; uSlot++) {
        KillEffect(uSlot);
    }

    // Objects hold their looping effects by pointer, and an object may outlive the effects: the
    // world's end releases them before it deletes the objects.
    for (strObject &object : g_Engine.GetSlots(0, MAX_OBJECTS)) {
        object.m_pFX = nullptr;
    }
}

// The object's slot may have been freed and given to another object since the effect made it.
HOBJECT EFXMgr::GetMeshObject(const strFX &fx) const {
    const HOBJECT hMesh = fx.m_hMesh;
    return IsLive(hMesh) && hMesh->m_pParams->m_Id == fx.m_MeshId ? hMesh : nullptr;
}

void EFXMgr::DeleteMeshObject(strFX *pFX) {
    if (const HOBJECT hMesh = GetMeshObject(*pFX)) {
        g_Engine.DeleteObject(hMesh);
    }
    // Cleared even when the object now belongs to someone else; in that case only the pointer is
    // dropped and the object lives on.
    pFX->m_hMesh = nullptr;
}

void EFXMgr::KillEffect(unsigned uSlot) {
    if (uSlot >= MAX_FX || !m_Effects[uSlot].m_bUsed) {
        return;
    }
    strFX &fx = m_Effects[uSlot];
    DeleteMeshObject(&fx);
    fx.Clear();
}

void EFXMgr::Update() {
    // Effects do not age while they are switched off or a menu is open; counts and sparks stay as
    // the last update left them.
    if (!g_Config.DrawFX || g_pGame->IsMenuActive()) {
        return;
    }
    m_fTimeStep = g_Engine.GetFrameTime();
    m_bSparksPresent = false;
    m_iDrawnCount = 0;
    for (strFXBucket &bucket : m_Buckets) {
        bucket.dwItems = 0;
    }

    for (unsigned uSlot = 0; uSlot < MAX_FX; uSlot++) {
        strFX &fx = m_Effects[uSlot];
        if (!fx.m_bUsed) {
            continue;
        }
        UpdateEffect(uSlot);
        // UpdateEffect may have ended the effect. Its slot is then all zeros and must not be aged
        // or counted.
        if (!fx.m_bUsed) {
            continue;
        }
        // The first three updates never end an effect by age.
        if (fx.m_fTotalLife >= 0.0f) {
            // A negative total life skips this block, so such an effect does not die of age. With
            // a life of 0.05 and steps of 0.02 the time is used up in the third update, but the
            // effect ends in the fourth.
            fx.m_fLife -= m_fTimeStep;
            if (fx.m_fLife <= 0.0f && fx.m_dwUpdates > 2) {
                KillEffect(uSlot);
                continue;
            }
        }
        fx.m_dwUpdates++;
        m_iDrawnCount++;
    }
    if (m_bSparksPresent) {
        BuildSparks();
    } else {
        m_dwSparks = 0;
    }
    // Runs after the loop so that slots freed in this update are listed and slots taken by new
    // children are not.
    RefreshFreeSlots();
}

void EFXMgr::UpdateEffect(unsigned uSlot) {
    strFX *pFX = &m_Effects[uSlot];
    const float dt = m_fTimeStep;
    if (pFX->m_iType == FX_SPARK) {
        m_bSparksPresent = true;
    }
    if (pFX->Use_Rotation) {
        pFX->m_vForward = pFX->m_Orientation.m_vForward;
        pFX->m_vUp = pFX->m_Orientation.m_vUp;
        pFX->m_vRight = pFX->m_Orientation.m_vRight;
    }

    pFX->m_fCameraDistance = plat::Length(pFX->m_vDrawPosition - g_Camera.GetPosition());
    pFX->m_fFarDistance = g_Camera.GetFarZ();
    // The effect's own limit can only shorten the range: 3000 under a camera limit of 10000 gives
    // 3000, while 20000 changes nothing. Values up to 1 mean no limit of its own.
    if (pFX->Disappear_Distance > 1.0f && pFX->Disappear_Distance < pFX->m_fFarDistance) {
        pFX->m_fFarDistance = pFX->Disappear_Distance;
    }

    pFX->m_fLifeFraction = pFX->m_fLife / pFX->m_fTotalLife;
    // Replaceable means that nothing is lost by ending it early: its life is finite and no delayed
    // child is still waiting. Only such an effect is killed for being out of range.
    pFX->m_bReplaceable = pFX->m_fTotalLife > 0.0f;
    for (const strFXTemplate *pAfter : pFX->m_pAfter) {
        pFX->m_bReplaceable = pFX->m_bReplaceable && !pAfter;
    }
    if (pFX->m_fCameraDistance > pFX->m_fFarDistance && pFX->m_bReplaceable) {
        KillEffect(uSlot);
        return;
    }
    if (pFX->m_bBomb && UpdateBomb(pFX)) {
        KillEffect(uSlot);
        return;
    }

    // With Apply_Physics_To_Mesh set, this code leaves the position alone.
    const bool bMoves = pFX->Move && !pFX->Apply_Physics_To_Mesh;
    if (bMoves) {
        Accelerate(pFX);
        // Shifted from the oldest end; the other way round, the newest position would fill all
        // three entries.
        pFX->m_vPrevious[2] = pFX->m_vPrevious[1];
        pFX->m_vPrevious[1] = pFX->m_vPrevious[0];
        pFX->m_vPrevious[0] = pFX->m_vPosition;
        // After the shift, entry 1 is the position one update ago, so the effect faces along its
        // last step.
        pFX->m_vForward = plat::Normalize(pFX->m_vPosition - pFX->m_vPrevious[1]);
        EOrientation heading;
        heading.InitFromForward(&pFX->m_vForward);
        pFX->m_vRight = heading.m_vRight;
        pFX->m_vUp = heading.m_vUp;
        // Blood drops are stains: one that would move is ended.
        if (pFX->m_iType == FX_BLOOD_DROP) {
            KillEffect(uSlot);
            return;
        }
        // Velocity changes before position. Falling from rest with Gravity 100 and a step of 0.1,
        // the speed becomes -10 and the effect drops by 1 in the same update.
        pFX->m_vVelocity.y -= pFX->Gravity * dt;
        pFX->m_vPosition += pFX->m_vVelocity * dt;
        pFX->m_vDrawPosition = pFX->m_vPosition;
    }
    if (pFX->Spinning_Sprite) {
        UpdateSpin(pFX);
    }
    if (pFX->Light_Sprite) {
        UpdateGlowVisibility(pFX);
    }
    if (bMoves) {
        if (const HOBJECT hMesh = GetMeshObject(*pFX)) {
            g_Engine.SetObjectPosition(hMesh, &pFX->m_vPosition, false);
        } else {
            pFX->m_vDrawPosition = pFX->m_vPosition;
        }
    }
    GrowEffect(pFX);
    // Out of range, the children's time stands still.
    if (pFX->m_fCameraDistance <= pFX->m_fFarDistance) {
        StartChildren(pFX);
    }
}

// Waits for Accelerate_After, then changes the speed for Accelerate_For seconds without turning
// the effect. A positive coefficient brakes: speed 100 with 50 and a step of 0.1 becomes 95. A
// negative one speeds up.
void EFXMgr::Accelerate(strFX *pFX) const {
    if (pFX->Accelerate_Coef == 0.0f) {
        return;
    }
    const float dt = m_fTimeStep;
    pFX->Accelerate_After -= dt;
    if (pFX->Accelerate_After > 0.0f) {
        return;
    }
    pFX->Accelerate_After = 0.0f;
    pFX->Accelerate_For -= dt;
    if (pFX->Accelerate_For <= 0.0f) {
        // Ends it for good, as the first test then returns at once.
        pFX->Accelerate_Coef = 0.0f;
        return;
    }
    const float fSpeed = plat::Length(pFX->m_vVelocity);
    const float fNewSpeed = fSpeed - pFX->Accelerate_Coef * dt;
    // Braking stops at zero and does not reverse the motion. The divisor 1 avoids dividing by
    // zero; an effect at rest has no direction and stays at rest.
    pFX->m_vVelocity =
        fNewSpeed > 0.0f ? pFX->m_vVelocity / (fSpeed > 0.0f ? fSpeed : 1.0f) * fNewSpeed : DV();
}

// Growth compounds from update to update.
void EFXMgr::GrowEffect(strFX *pFX) const {
    if (pFX->Grow == 0.0f) {
        return;
    }
    // Grow is a rate per second: scale 2 with Grow 0.5 and a step of 0.1 becomes 2.1, then 2.205.
    const float fGrowth = pFX->Grow * m_fTimeStep;
    pFX->m_vScale += pFX->m_vScale * fGrowth;
    if (const HOBJECT hMesh = GetMeshObject(*pFX)) {
        g_Engine.SetObjectScale(hMesh, &pFX->m_vScale);
    }
    pFX->m_vDrawScale = pFX->m_vScale;
}

void EFXMgr::StartChildren(strFX *pFX) {
    // Scratch templates shared by every effect. StartChild overwrites the whole template, so
    // nothing carries over from the previous child.
    static strFXTemplate s_EveryWork;
    static strFXTemplate s_AfterWork;
    const float dt = m_fTimeStep;
    for (uint32_t i = 0; i < pFX->dwEvery && i < MAX_FX_CHILDREN; i++) {
        if (!pFX->m_pEvery[i]) {
            continue;
        }
        pFX->m_fEveryTimer[i] += dt;
        if (pFX->m_fEveryTimer[i] >= pFX->m_fEveryPeriod[i]) {
            // Starting below zero lengthens the next wait: with a period of 1 and a random value
            // of 0.3, the next child comes after 1.3 seconds.
            pFX->m_fEveryTimer[i] = -RandomFloat(pFX->m_fEverySpread[i]);
            StartChild(pFX->m_pEvery[i], *pFX, &s_EveryWork);
        }
    }
    for (uint32_t i = 0; i < pFX->dwAfter && i < MAX_FX_CHILDREN; i++) {
        if (!pFX->m_pAfter[i]) {
            continue;
        }
        pFX->m_fAfterDelay[i] -= dt;
        if (pFX->m_fAfterDelay[i] <= 0.0f) {
            StartChild(pFX->m_pAfter[i], *pFX, &s_AfterWork);
            // A delayed child starts once. Clearing the pointer also lets UpdateEffect treat the
            // effect as replaceable when no other is waiting.
            pFX->m_pAfter[i] = nullptr;
        }
    }
}

// A child starts at its parent's position, turned as its parent is.
void EFXMgr::StartChild(const strFXTemplate *pChild, const strFX &parent, strFXTemplate *pWork) {
    *pWork = *pChild;
    // The template's position serves as an offset from the parent; it is added as it is, not
    // turned with the parent.
    pWork->Pos += parent.m_vPosition;
    pWork->m_Orientation = parent.m_Orientation;
    SpawnEffect(pWork);
}

// The sprite faces the camera and turns in the view plane.
void EFXMgr::UpdateSpin(strFX *pFX) {
    const DV vToEffect = plat::Normalize(pFX->m_vPosition - g_Camera.GetPosition());
    EOrientation orientation;
    orientation.InitFromForward(&vToEffect);

    // The orientation is rebuilt from the view line in every update, so the turn has to be kept as
    // an angle of its own.
    pFX->m_fSpinAngle += pFX->m_fSpinSpeed * m_fTimeStep;
    // Keeps the angle small: 6.4 becomes about 0.117. At most one turn is taken off in an update.
    if (pFX->m_fSpinAngle > TWO_PI) {
        pFX->m_fSpinAngle -= TWO_PI;
    }
    if (pFX->m_fSpinAngle < -TWO_PI) {
        pFX->m_fSpinAngle += TWO_PI;
    }
    orientation.RotateAxis(&vToEffect, pFX->m_fSpinAngle);
    if (const HOBJECT hMesh = GetMeshObject(*pFX)) {
        g_Engine.SetObjectOrientation(hMesh, &orientation);
    }
    pFX->m_Orientation = orientation;
    pFX->m_vForward = orientation.m_vForward;
    pFX->m_vUp = orientation.m_vUp;
    pFX->m_vRight = orientation.m_vRight;
}

// A far glow is tested less often.
void EFXMgr::UpdateGlowVisibility(strFX *pFX) {
    pFX->m_fGlowTestTimer -= m_fTimeStep;
    if (pFX->m_fGlowTestTimer > 0.0f) {
        return;
    }
    const DV &vCamera = g_Camera.GetPosition();
    // The wait grows with distance: 3024 units give half a second, 6048 a full one. Until then the
    // last answer stands.
    pFX->m_fGlowTestTimer = plat::Length(pFX->m_vPosition - vCamera) / GLOW_RETEST_DISTANCE;
    pFX->m_bGlowVisible = !IsGlowHidden(vCamera, pFX->m_vPosition);
}

// Lists the lowest free slots first and pads with 0. If slot 1 is used and 2 and 3 are free, the
// list starts 2, 3. The search stops once the list is full, so it may hold fewer slots than are
// free.
void EFXMgr::RefreshFreeSlots() {
    std::fill(std::begin(m_uFreeSlots), std::end(m_uFreeSlots), 0u);
    int iListed = 0;
    for (unsigned uSlot = 1; uSlot < MAX_FX && iListed < MAX_FREE_FX_SLOTS; uSlot++) {
        if (!m_Effects[uSlot].m_bUsed) {
            m_uFreeSlots[iListed++] = uSlot;
        }
    }
}
