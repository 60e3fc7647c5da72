// Starting effects: slots, randomising, mesh effects, explosions, children and the ready-made
// recipes.
#include "render/FXMgr.h"

#include <numbers>

#include "audio/SoundMgr.h"
#include "platform/os/Random.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// Starts effects by copying a template into a slot of m_Effects and working out its random, drawn
// and child values there. A start by name finds the cached template, shifts a scratch copy of it
// and passes that to SpawnEffect; DropBomb fills a template in code and calls SpawnEffect
// directly. Slot 0 is a placeholder, returned when a valid template is not started. The steps in
// SpawnEffect depend on one another: orientation and position must be set before the velocity is
// turned, the explosion made or the mesh created. UpdateBomb then moves a bomb step by step and
// returns true once it has hit.
constexpr float MIN_EVERY_PERIOD = 0.02f;
constexpr float SLOW_ANIMATION_FRAME = 30.0f;   // seconds a frame lasts when the rate is none
constexpr uint32_t FIRST_EXPLOSION_FRAME = 200; // a level's first frames make no explosions
constexpr float EXPLOSION_SOUND_RANGE = 69000.0f;
constexpr const char *EXPLOSION_SOUNDS[] = {
    "sounds\\weapons\\exp1.wav", "sounds\\weapons\\exp2.wav", "sounds\\weapons\\exp3.wav",
    "sounds\\weapons\\exp4.wav", "sounds\\weapons\\exp5.wav"};

constexpr uint32_t MESH_FX_FLAGS = 0x300081;
constexpr uint32_t MESH_FX_FLAGS2 = 0x38010020;
constexpr uint32_t MESH_FX_KIND = 4;

constexpr const char *BOMB_IMPACT = "r_e_wybuch_duzy";
constexpr const char *BOMB_MESH = "prefabs\\special\\bomba.x";
constexpr float BOMB_SCALE = 0.7f;
constexpr float BOMB_LIFE = 10.0f;
constexpr float BOMB_DROP_SPEED = 220.0f; // along the direction
constexpr float BOMB_DROP_FALL = -80.0f;
constexpr float BOMB_GRAVITY = 400.0f;
constexpr float BOMB_TOP_FALL = -900.0f;

// Strictly between -r/2 and r/2: a sign, then a magnitude.
float Spread(float fRange) {
    // Written as a negated test so that NaN gives 0 too, like a zero or negative range. No random
    // number is drawn in that case.
    if (!(fRange > 0.0f)) {
        return 0.0f;
    }
    // The lowest bit of one draw picks the sign, and 16 bits of a second give the size. With a
    // range of 8, a draw of 16384 gives 16384 * 8 / 65536 = 2, or -2.
    const float fSign = (plat::Random() & 1) ? 1.0f : -1.0f;
    return fSign * static_cast<float>(plat::Random() & 0xffff) * fRange / 65536.0f;
}

DV SpreadVector(const DV &vRange) {
    // Separate statements fix the order of the draws. As arguments of a constructor call they
    // could be evaluated in another order.
    const float fX = Spread(vRange.x);
    const float fY = Spread(vRange.y);
    const float fZ = Spread(vRange.z);
    return {fX, fY, fZ};
}

uint32_t ToColorComponent(float fValue) {
    // The fraction is dropped, so 127.9 gives 127. The step through int keeps a small negative
    // value defined, and the mask stops a component from spilling into its neighbours in the
    // packed colour.
    return static_cast<uint32_t>(static_cast<int>(fValue)) & 0xff;
}

} // namespace

// m_uFreeSlots holds slot numbers, with 0 for an empty entry. The result is null only when the
// list is empty, no slot from 1 up is unused and none is replaceable.
strFX *EFXMgr::TakeSlot() {
    for (unsigned &uFree : m_uFreeSlots) {
        if (uFree) {
            // The exchange reads the number and empties the entry in one go, so the same entry
            // cannot hand out its slot twice.
            return &m_Effects[std::exchange(uFree, 0u)];
        }
    }
    // The list is used up: the first free slot, or else the replaceable effect nearest its end.
    strFX *pWeakest = nullptr;
    // Begins at 1 because slot 0 is the placeholder and must not carry a running effect.
    for (unsigned uSlot = 1; uSlot < MAX_FX; uSlot++) {
        strFX &fx = m_Effects[uSlot];
        if (!fx.m_bUsed) {
            return &fx;
        }
        // The comparison is strict, so among equal fractions the lowest slot wins: of 0.4, 0.1 and
        // 0.1 the second is taken.
        if (fx.m_bReplaceable && (!pWeakest || fx.m_fLifeFraction < pWeakest->m_fLifeFraction)) {
            pWeakest = &fx;
        }
    }
    if (pWeakest) {
        KillEffect(pWeakest->m_uSlot);
    }
    return pWeakest;
}

// Null comes back only for a null template. A start that is refused or finds no slot returns slot
// 0, so the caller still has an effect it can write to, though nothing was started.
strFX *EFXMgr::SpawnEffect(const strFXTemplate *pTemplate) {
    if (!pTemplate) {
        return nullptr;
    }
    const strFXTemplate &t = *pTemplate;
    strFX *pPlaceholder = &m_Effects[0];
    // These refusals come before TakeSlot, so they neither use up a slot nor push out a
    // replaceable effect.
    if (!g_Config.AddFX || !g_Config.DrawFX || (t.Type == FX_MESH && t.Apply_Physics_To_Mesh) ||
        (t.Type == FX_SPRITE && !t.Filename[0][0])) {
        return pPlaceholder;
    }
    strFX *pFX = TakeSlot();
    if (!pFX) {
        return pPlaceholder;
    }
    // The number is worked out from the address, so it does not rely on what Clear leaves in the
    // slot.
    const auto uSlot = static_cast<unsigned>(pFX - m_Effects);
    pFX->Clear();
    pFX->m_uSlot = uSlot;
    CopyCut(pFX->name, t.name);
    pFX->m_bUsed = true;
    pFX->m_bShown = true;

    CopyFromTemplate(t, pFX);
    // One draw serves both fields, so the effect begins with exactly its whole life left.
    pFX->m_fTotalLife = pFX->m_fLife = t.Life_Time + RandomFloat(t.Life_Time_Rand);
    pFX->Spinning_Sprite = t.Spinning_Sprite;
    if (t.Spinning_Sprite) {
        // Degrees per second become radians per second: 90 gives about 1.571.
        pFX->m_fSpinSpeed = (t.Spinning_Speed + RandomFloat(t.Spinning_Speed_Rand)) *
                            std::numbers::pi_v<float> / 180.0f;
    }
    // The threshold keeps a zero or negative rate out of the division. At 25 frames per second a
    // frame lasts 0.04 s, and 32 of them make a cycle of 1.28 s.
    pFX->m_fFrameDuration =
        t.Animated_Sprite_FPS > 0.0001f ? 1.0f / t.Animated_Sprite_FPS : SLOW_ANIMATION_FRAME;
    pFX->m_fCycle = 32.0f * pFX->m_fFrameDuration;
    pFX->m_pDistortion = t.Type == FX_SPRITE ? GetDistortionNormal(t.DistortionNormal) : nullptr;

    Randomise(t, pFX);
    // Needs the orientation from CopyFromTemplate and the velocity from Randomise, so it must come
    // after both.
    if (pFX->Use_Rotation) {
        TurnVelocityByOrientation(pFX);
    }
    pFX->m_iType = t.Type;
    Explode(*pFX);
    const DV &vColor = pFX->Color[0];
    // Packed as alpha, red, green, blue with alpha full: a colour of 255, 128, 0 gives 0xffff8000.
    pFX->m_dwColor = 0xff000000u | ToColorComponent(vColor.x) << 16 |
                     ToColorComponent(vColor.y) << 8 | ToColorComponent(vColor.z);
    pFX->m_vDrawPosition = pFX->m_vPosition;
    TakeTexture(t, pFX);
    if (t.Type == FX_MESH) {
        CreateMeshObject(t, pFX);
    }
    PrepareChildren(t, pFX);
    return pFX;
}

// The effect keeps its own values because the template may be the scratch copy of SpawnFromCopy,
// which the next start overwrites.
void EFXMgr::CopyFromTemplate(const strFXTemplate &t, strFX *pFX) const {
    pFX->Additive = t.Additive;
    pFX->Multiply = t.Multiply;
    pFX->Move = t.Move;
    pFX->Use_Rotation = t.Use_Rotation;
    pFX->Light_Sprite = t.Light_Sprite;
    pFX->Flat_Rotation = t.Flat_Rotation;
    pFX->Apply_Physics_To_Mesh = t.Apply_Physics_To_Mesh;
    pFX->Animated_Sprite_Texture = t.Animated_Sprite_Texture;
    pFX->m_bBomb = t.m_bBomb;
    pFX->Explosion_Power = t.Explosion_Power;
    pFX->Gravity = t.Gravity;
    pFX->Grow = t.Grow;
    pFX->Disappear_Distance = t.Disappear_Distance;
    pFX->Accelerate_After = t.Accelerate_After;
    pFX->Accelerate_Coef = t.Accelerate_Coef;
    pFX->Accelerate_For = t.Accelerate_For;
    pFX->m_Orientation = t.m_Orientation;
    std::copy(std::begin(t.Color), std::end(t.Color), pFX->Color);
    std::copy(std::begin(t.Alpha), std::end(t.Alpha), pFX->Alpha);
    std::copy(std::begin(t.Color_Time), std::end(t.Color_Time), pFX->Color_Time);
    std::copy(std::begin(t.Alpha_Time), std::end(t.Alpha_Time), pFX->Alpha_Time);
    pFX->dwColor = t.dwColor;
    pFX->dwAlpha = t.dwAlpha;
    pFX->dwAfter = t.dwAfter;
    pFX->dwEvery = t.dwEvery;
}

// The draws come in a fixed order: position, scale, velocity, x before y before z.
void EFXMgr::Randomise(const strFXTemplate &t, strFX *pFX) const {
    pFX->m_vPosition = t.Pos + SpreadVector(t.Pos_Rand);
    // The whole history starts at the present position, so the first steps do not look back to a
    // point where the effect never was.
    for (DV &vPrevious : pFX->m_vPrevious) {
        vPrevious = pFX->m_vPosition;
    }
    pFX->m_vScale = t.Scale + SpreadVector(t.Scale_Rand);
    pFX->m_vDrawScale = pFX->m_vScale;
    pFX->m_vVelocity = t.Vel + SpreadVector(t.Vel_Rand);
}

// The velocity a file gives is read in the effect's own frame. A file template's orientation is
// all zero, whose composition is the identity: such an effect starts along +Z.
void EFXMgr::TurnVelocityByOrientation(strFX *pFX) const {
    const float fSpeed = plat::Length(pFX->m_vVelocity);
    // A velocity of zero has no direction, and dividing by its length would give NaN. Otherwise
    // the length is set aside and multiplied back in, so the turn changes the direction but not
    // the speed.
    if (!(fSpeed > 0.0f)) {
        return;
    }
    const DV vDirection = pFX->m_vVelocity / fSpeed;
    EOrientation heading;
    heading.InitFromForward(&vDirection);
    heading.Multiply(&pFX->m_Orientation.m_Quaternion);
    pFX->m_vVelocity = heading.m_vForward * fSpeed;
}

void EFXMgr::Explode(const strFX &fx) const {
    // The negated test also turns away a power of NaN. Frame 200 is still silent; 201 is the first
    // that can explode.
    if (!(fx.Explosion_Power > 0.001f) || g_pGame->GetLevelFrame() <= FIRST_EXPLOSION_FRAME) {
        return;
    }
    g_Engine.ApplyExplosion(&fx.m_vPosition, fx.Explosion_Power);
    g_SoundMgr.PlayOneShot3D(EXPLOSION_SOUNDS[plat::Random() % std::size(EXPLOSION_SOUNDS)],
                             &fx.m_vPosition, EXPLOSION_SOUND_RANGE);
    g_Renderer.AddFlash(&fx.m_vPosition);
}

// Only sprites, and blood drops with a loaded name list, get a texture and flags here. Other types
// leave those fields as they were.
void EFXMgr::TakeTexture(const strFXTemplate &t, strFX *pFX) {
    const uint32_t dwOwnAxes = t.Use_Rotation || t.Spinning_Sprite ? FX_RENDER_OWN_AXES : 0u;
    const uint32_t dwGlow = t.Light_Sprite ? FX_RENDER_GLOW : 0u;
    if (t.Type == FX_SPRITE) {
        // The count is held to the array's length before it is used as an index. With 3 files the
        // draw picks 0 to 2; with one or none entry 0 is used and nothing is drawn.
        const uint32_t dwFiles = std::min<uint32_t>(t.dwFiles, MAX_FX_FILES);
        const int iFile = dwFiles > 1 ? plat::Random() % static_cast<int>(dwFiles) : 0;
        pFX->m_Texture = g_Renderer.GetTextureID(t.Filename[iFile]);
        pFX->m_dwRenderFlags = dwOwnAxes | dwGlow;
        pFX->m_dwBlendFlags =
            (t.Additive ? FX_BLEND_ADDITIVE : 0u) | (t.Multiply ? FX_BLEND_MULTIPLY : 0u);
    } else if (t.Type == FX_BLOOD_DROP && m_iBloodDrops > 0) {
        // The branch requires a count above 0, so the modulo cannot divide by zero.
        pFX->m_Texture = g_Renderer.GetTextureID(m_szBloodDrops[plat::Random() % m_iBloodDrops]);
        pFX->m_dwRenderFlags = dwOwnAxes | dwGlow;
        pFX->m_dwBlendFlags = FX_BLEND_MULTIPLY; // a stain darkens what lies under it
    }
}

// A mesh effect is an ordinary engine object, drawn by the scene.
void EFXMgr::CreateMeshObject(const strFXTemplate &t, strFX *pFX) {
    strObjectDesc desc;
    desc.m_Type = OT_MESH;
    if (!t.Filename[0][0]) {
        g_Console.Print2(t.name, " tworzy mesha bez nazwy!");
    }
    CopyToField("Filename", desc.m_szFileName, t.Filename[0]);
    desc.m_dwFlags = MESH_FX_FLAGS;
    desc.m_dwFlags2 = MESH_FX_FLAGS2;
    desc.m_dwKind = MESH_FX_KIND;
    desc.m_vPosition = pFX->m_vPosition;
    // Without Use_Rotation the object starts with the descriptor's default orientation, whatever
    // the template's orientation says.
    if (pFX->Use_Rotation) {
        desc.m_Orientation = pFX->m_Orientation;
    }
    desc.m_vScale = pFX->m_vScale;
    const HOBJECT hMesh = g_Engine.AddObject(&desc);
    g_Engine.SetObjectScale(hMesh, &pFX->m_vScale);
    // If the object is not live, no handle or id is recorded, but the effect still keeps its slot.
    if (IsLive(hMesh)) {
        hMesh->m_bWorldObject = true;
        pFX->m_hMesh = hMesh;
        pFX->m_MeshId = hMesh->m_pParams->m_Id;
    }
}

void EFXMgr::PrepareChildren(const strFXTemplate &t, strFX *pFX) const {
    for (int i = 0; i < MAX_FX_CHILDREN; i++) {
        const strFXChild &after = t.After[i];
        const strFXChild &every = t.Every[i];
        // After and Every children share the index but are otherwise independent, so the entry is
        // skipped only when both names are empty.
        if (!after.szName[0] && !every.szName[0]) {
            continue;
        }
        pFX->m_fAfterDelay[i] = after.fTime + RandomFloat(after.fSpread);
        pFX->m_pAfter[i] = after.pLink;
        // The lower limit applies to linked children alone: a period of 0.005 becomes 0.02, which
        // rules out a zero period that would start children without pause.
        pFX->m_fEveryPeriod[i] =
            every.pLink && every.fTime < MIN_EVERY_PERIOD ? MIN_EVERY_PERIOD : every.fTime;
        pFX->m_fEverySpread[i] = every.fSpread;
        // The timer is set back by a random amount, so effects started in the same frame need not
        // have equal timers.
        pFX->m_fEveryTimer[i] = -RandomFloat(every.fSpread);
        pFX->m_pEvery[i] = every.pLink;
    }
}

strFX *EFXMgr::SpawnFromCopy(const strFXTemplate *pTemplate, const DV *pvOffset,
                             const EOrientation *pOrientation) {
    // Starts never change the cached template.
    static strFXTemplate s_Copy;
    if (!pTemplate) {
        return nullptr;
    }
    // This static copy is shared by all starts through here, so no pointer to it may be kept. The
    // child links in it still point into the cache.
    s_Copy = *pTemplate;
    if (pvOffset) {
        // The offset is added to the template's own position, while a given orientation replaces
        // the template's.
        s_Copy.Pos += *pvOffset;
    }
    if (pOrientation) {
        s_Copy.m_Orientation = *pOrientation;
    }
    return SpawnEffect(&s_Copy);
}

// Null here means an empty or unknown name, and only the unknown one is reported. A known effect
// that could not start gives the placeholder instead.
strFX *EFXMgr::SpawnByName(const char *szName, const DV *pvOffset,
                           const EOrientation *pOrientation) {
    if (!szName || !szName[0]) {
        return nullptr;
    }
    const strFXTemplate *pTemplate = FindTemplate(szName);
    if (!pTemplate) {
        g_Console.Printf("Effect %s not found", szName);
        return nullptr;
    }
    return SpawnFromCopy(pTemplate, pvOffset, pOrientation);
}

void EFXMgr::SpawnMortarExplosion(HOBJECT hIgnore, const DV *pvPoint) {
    if (!hIgnore || !pvPoint) {
        return;
    }
    SpawnByName(GetMortarTemplate(hIgnore, *pvPoint), pvPoint, nullptr);
}

void EFXMgr::DropBomb(const DV *pvPosition, const DV *pvDirection) {
    if (!pvPosition || !pvDirection) {
        return;
    }
    strFXTemplate bomb;
    bomb.Type = FX_MESH;
    CopyCut(bomb.Filename[0], BOMB_MESH);
    bomb.dwFiles = 1;
    bomb.Scale = DV(BOMB_SCALE, BOMB_SCALE, BOMB_SCALE);
    bomb.m_bBomb = true;
    bomb.Pos = *pvPosition;
    bomb.m_Orientation.InitFromForward(pvDirection);
    bomb.Life_Time = BOMB_LIFE;
    // The fall speed is fixed and the direction's y is ignored: direction (1, 0, 0) gives (220,
    // -80, 0). Use_Rotation stays false, so SpawnEffect takes this velocity as it stands;
    // UpdateBomb turns the mesh.
    bomb.Vel =
        DV(pvDirection->x * BOMB_DROP_SPEED, BOMB_DROP_FALL, pvDirection->z * BOMB_DROP_SPEED);
    SpawnEffect(&bomb);
}

// The bomb noses down along its fall, half way behind its velocity.
bool EFXMgr::UpdateBomb(strFX *pFX) {
    const HOBJECT hMesh = GetMeshObject(*pFX);
    if (!hMesh) {
        return false;
    }
    // Set before the hit test below, because DoesBombHit is given no object to leave out.
    if (!(hMesh->m_dwFlags & FLAG_NO_INTERSECT)) {
        g_Engine.SetObjectFlags(hMesh, FLAG_NO_INTERSECT, FLAG_NO_INTERSECT);
    }
    const float dt = m_fTimeStep;
    // Falling from -80, the bomb reaches the limit of -900 after 820 / 400 = 2.05 s.
    pFX->m_vVelocity.y = std::max(pFX->m_vVelocity.y - BOMB_GRAVITY * dt, BOMB_TOP_FALL);
    // The hit test covers the whole way from here to the new position, so a fast bomb cannot jump
    // over something thin between two steps.
    const DV vOld = pFX->m_vPosition;
    pFX->m_vPosition += pFX->m_vVelocity * dt;
    // Shifted from the oldest entry up; the other way round would copy the newest position into
    // all three.
    pFX->m_vPrevious[2] = pFX->m_vPrevious[1];
    pFX->m_vPrevious[1] = pFX->m_vPrevious[0];
    pFX->m_vPrevious[0] = pFX->m_vPosition;

    if (DoesBombHit(vOld, pFX->m_vPosition)) {
        // After the shift, entry 1 is the position of the step before, so the burst starts on the
        // near side of what was hit.
        SpawnByName(BOMB_IMPACT, &pFX->m_vPrevious[1], nullptr);
        return true;
    }
    // One heading is level, the other follows the velocity. With equal forward and downward speed
    // the fall points 45 degrees down and the nose 22.5.
    const DV vLevel = plat::Normalize(DV(pFX->m_vVelocity.x, 0.0f, pFX->m_vVelocity.z));
    const DV vFall = plat::Normalize(pFX->m_vVelocity);
    EOrientation heading, fall;
    heading.InitFromForward(&vLevel);
    fall.InitFromForward(&vFall);
    heading.SlerpTo(&fall.m_Quaternion, 0.5f);
    g_Engine.SetObjectPositionAndOrientation(hMesh, &pFX->m_vPosition, &heading, false);
    return false;
}
