/*
 * Keeps the camera's pose, field of view, gamma and shakes, and turns them into the matrices and
 * the gamma ramp for the graphics device. The position and orientation setters rebuild the view
 * matrix at once, while Update advances the shakes and the projection. A shake is three angular
 * offsets kept apart from the stored orientation: ApplyShake adds them to a copy whenever the view
 * matrix is built. Timed moves write the position and end in SetOrientation. Without a device the
 * values are still computed and kept.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundMgr.h"
#include "platform/d3dx/Angle.h"
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/Object.h"

ECamera g_Camera;
// Scales the vertical angle in UpdateProjection; a change shows when that next runs.
float FOVMultiplier = 1.0f;

namespace {

constexpr float MIN_GAMMA = 0.5f;
constexpr float MAX_GAMMA = 3.0f;
// Keeps the exponent in BuildGammaRamp finite for a gamma of 0 and below.
constexpr float MIN_CHANNEL_GAMMA = 0.01f;
constexpr float GAMMA_TOP = 65535.0f;

constexpr float QUARTER_PI = 0.7853982f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float DIE_DOWN_SPEED = 0.2f; // radians a second, of a shake whose amplitude dropped
constexpr float MAX_LOOK_AT_PITCH = 0.9424778f;

// The axes of a shake in the order they turn the view: about its right, up and forward.
enum { AXIS_RIGHT, AXIS_UP, AXIS_FORWARD };

const strShakeAxis &GetAxisParams(const strShortShakeParams &params, int iAxis) {
    return iAxis == AXIS_RIGHT ? params.x : iAxis == AXIS_UP ? params.y : params.z;
}

const strShakeAxis &GetAxisParams(const strConstantShakeParams &params, int iAxis) {
    return iAxis == AXIS_RIGHT ? params.x : iAxis == AXIS_UP ? params.y : params.z;
}

template <typename Params>
bool HasAmplitude(const Params &params) {
    return params.x.fAmplitude != 0.0f || params.y.fAmplitude != 0.0f ||
           params.z.fAmplitude != 0.0f;
}

bool IsPositive(float fValue) {
    return fValue > 0.0f; // also false for NaN
}

// In (-pi, pi].
float ToSignedAngle(float fAngle) {
    // Takes off one turn at most, so it expects an angle between -pi and two pi: 1.5 pi becomes
    // -0.5 pi, and pi stays.
    return fAngle > plat::PI ? fAngle - plat::TWO_PI : fAngle;
}

} // namespace

// At each full turn the swing takes a new amplitude and period around those of its shake.
void ECamera::strSwing::Advance(float fDeltaTime, const strShakeAxis &params) {
    // One full turn takes fPeriod seconds. The period must not be 0, which the callers check.
    fPhase += fDeltaTime * plat::TWO_PI / fPeriod;
    if (fPhase > plat::TWO_PI) {
        // The excess over a full turn is kept. The sine is near 0 here, so the new amplitude does
        // not make the view jump.
        fPhase -= plat::TWO_PI;
        // Half of the nominal value is fixed and the other half goes through RandomFloat. The
        // parameters are in degrees, the swing in radians.
        fAmplitude =
            (RandomFloat(params.fAmplitude / 2.0f) + params.fAmplitude / 2.0f) * DEGREES_TO_RADIANS;
        fPeriod = RandomFloat(params.fPeriod / 2.0f) + params.fPeriod / 2.0f;
    }
    fOffset = std::sin(fPhase) * fAmplitude;
}

ECamera::ECamera() {
    // All four orientations start alike, so restoring before anything was saved gives the starting
    // view.
    m_Orientation.SetYawPitchRoll(plat::PI, 0.0f, 0.0f);
    m_EffectiveOrientation = m_Orientation;
    m_SavedOrientation = m_Orientation;
    m_SavedEffectiveOrientation = m_Orientation;
}

void ECamera::Update() {
    // Stored first, because UpdateShake reads it. The zoom likewise has to be settled before the
    // projection that uses it.
    m_fFrameTime = g_Engine.GetFrameTime();
    // This only moves the offsets; they become visible when UpdateViewMatrix next runs.
    UpdateShake();
    UpdateZoom();
    UpdateProjection();
    g_SoundMgr.SetListenerPosition(&m_vPosition);
    g_SoundMgr.SetListenerOrientation(&m_vForward, &m_vUp);
}

void ECamera::UpdateZoom() {
    // The sniper zoom leaves m_fFOV untouched, so the former view returns once the variable is
    // cleared.
    m_fZoom = g_GameAI.IsVariableSet("sniper_view") ? SNIPER_ZOOM : m_fFOV;
}

void ECamera::UpdateViewMatrix() {
    // Shaking a copy keeps the offsets from adding up in the stored orientation from frame to
    // frame.
    const EOrientation shaken = ApplyShake(m_EffectiveOrientation);
    m_vLookAt = m_vPosition + shaken.m_vForward;
    m_matView = plat::MatrixLookAtLH(m_vPosition, m_vLookAt, shaken.m_vUp);
    if (g_pD3DInterface) {
        g_pD3DInterface->EditTransforms().matView = m_matView;
    }
    m_matWorld = plat::MatrixTransformation({1.0f, 1.0f, 1.0f}, shaken.m_Quaternion, m_vPosition);
}

EOrientation ECamera::ApplyShake(const EOrientation &orientation) const {
    EOrientation shaken = orientation;
    if (!m_ShortShake.bActive && !m_ConstantShake.bActive) {
        return shaken;
    }
    float fOffsets[3] = {};
    // The two shakes add up per axis. A stopped shake keeps its last offsets, so bActive must be
    // tested before they are used.
    for (const strShake *pShake : {&m_ShortShake, &m_ConstantShake}) {
        for (int i = 0; i < 3 && pShake->bActive; ++i) {
            fOffsets[i] += pShake->axes[i].fOffset;
        }
    }
    // Each turn about the axis as the turn before left it.
    const DV vRight = shaken.m_vRight;
    shaken.RotateAxis(&vRight, fOffsets[AXIS_RIGHT]);
    const DV vUp = shaken.m_vUp;
    shaken.RotateAxis(&vUp, fOffsets[AXIS_UP]);
    const DV vForward = shaken.m_vForward;
    shaken.RotateAxis(&vForward, fOffsets[AXIS_FORWARD]);
    return shaken;
}

void ECamera::UpdateProjection() {
    // The lower bound of 1 avoids a division by zero.
    const float fAspect = static_cast<float>(g_Config.screenwidth) /
                          static_cast<float>(std::max(g_Config.screenheight, 1));
    // The vertical angle: a zoom and a multiplier of 1 give 45 degrees.
    const float fAngle = m_fZoom * FOVMultiplier * QUARTER_PI;

    m_matProjection = plat::Mat4::Zero();
    // The horizontal angle is the vertical one times the aspect: 45 degrees at 4:3 gives 60, so
    // this element is 1 / tan(30 degrees), about 1.73.
    m_matProjection.m[0][0] = 1.0f / std::tan(fAngle * fAspect / 2.0f);
    m_matProjection.m[1][1] = 1.0f / std::tan(fAngle / 2.0f);
    // These three make the depth 1 - NEAR_TERM / z: 0 at the near plane, 0.5 at twice that
    // distance and close to 1 far away. There is no far plane in the matrix.
    m_matProjection.m[2][2] = 1.0f;
    m_matProjection.m[2][3] = 1.0f;
    m_matProjection.m[3][2] = -NEAR_TERM;
    if (g_pD3DInterface) {
        g_pD3DInterface->EditTransforms().matProjection = m_matProjection;
    }

    // The corners of the view at m_fFarZ, in view space, clockwise from the top left. With an
    // angle of 45 degrees and a distance of 100 the height is about 82.8, so r is 41.4.
    const float fHeight = std::tan(fAngle / 2.0f) * 2.0f * m_fFarZ;
    const float r = fHeight / 2.0f;
    const float w = fAspect * fHeight / 2.0f;
    m_vFarCorners = {DV{-w, r, m_fFarZ}, DV{w, r, m_fFarZ}, DV{w, -r, m_fFarZ},
                     DV{-w, -r, m_fFarZ}};
}

void ECamera::UpdateSoundListener() {
    if (!g_Config.sound) {
        return;
    }
    // Frame times are counted down so that the listener is committed at most once per
    // LISTENER_PERIOD.
    m_fListenerTimer -= g_Engine.GetFrameTime();
    if (m_fListenerTimer > 0.0f) {
        return;
    }
    m_fListenerTimer = LISTENER_PERIOD;
    g_SoundMgr.SetListenerPosition(&m_vPosition);
    g_SoundMgr.SetListenerOrientation(&m_vForward, &m_vListenerUp);
    g_SoundMgr.CommitListener();
}

void ECamera::SetPosition(const DV *pvPos) {
    if (!pvPos) {
        return;
    }
    m_vPosition = *pvPos;
    UpdateViewMatrix();
}

void ECamera::SetOrientation(const EOrientation *pOrientation) {
    if (!pOrientation) {
        return;
    }
    m_Orientation = *pOrientation;
    // The tilt is a roll about the view's own forward axis, added on each call on top of the
    // orientation passed in.
    if (m_fTilt != 0.0f) {
        const DV vForward = m_Orientation.m_vForward;
        m_Orientation.RotateAxis(&vForward, m_fTilt);
    }
    m_EffectiveOrientation = m_Orientation;
    // Taken before any shake, so code that reads these axes, such as the sound listener, sees a
    // steady view.
    m_vForward = m_EffectiveOrientation.m_vForward;
    m_vRight = m_EffectiveOrientation.m_vRight;
    m_vUp = m_EffectiveOrientation.m_vUp;
    UpdateViewMatrix();
}

void ECamera::SaveOrientation() {
    m_SavedOrientation = m_Orientation;
    m_SavedEffectiveOrientation = m_EffectiveOrientation;
}

void ECamera::RestoreOrientation() {
    // Puts back the orientations alone: the axis vectors follow at the next SetOrientation, the
    // matrices at the next UpdateViewMatrix.
    m_Orientation = m_SavedOrientation;
    m_EffectiveOrientation = m_SavedEffectiveOrientation;
}

void ECamera::SetFOV(float fFOV) {
    if (!IsPositive(fFOV)) {
        g_Console.Printf("FOV %g is refused: it must be above 0; it stays %g", fFOV, m_fFOVSetting);
        return;
    }
    // The lasting setting, to which ResetFOV returns after SetCurrentFOV has changed the view for
    // a while.
    m_fFOVSetting = fFOV;
    ResetFOV();
}

void ECamera::ResetFOV() {
    SetCurrentFOV(m_fFOVSetting);
}

void ECamera::SetCurrentFOV(float fFOV) {
    if (!IsPositive(fFOV)) {
        return;
    }
    m_fFOV = fFOV;
    // While the sniper view is on, the zoom stays at SNIPER_ZOOM and the new value shows
    // afterwards.
    UpdateZoom();
    UpdateProjection();
}

void ECamera::SetFarZ(float fFarZ) {
    if (!IsPositive(fFarZ)) {
        g_Console.Printf("farz %g is refused: it must be above 0; it stays %g", fFarZ, m_fFarZ);
        return;
    }
    m_fFarZ = fFarZ;
    // Only the far corners change, as the projection matrix does not depend on m_fFarZ.
    UpdateProjection();
}

void ECamera::SetGamma(float fGamma) {
    m_fGamma = std::clamp(fGamma, MIN_GAMMA, MAX_GAMMA);
    // Overwrites whatever the single channels were set to. Those setters leave m_fGamma alone and
    // do not apply its limits.
    m_vChannelGammas = {m_fGamma, m_fGamma, m_fGamma};
    UpdateGammaRamp();
}

void ECamera::SetGammaR(float fGamma) {
    m_vChannelGammas.x = fGamma;
    UpdateGammaRamp();
}

void ECamera::SetGammaG(float fGamma) {
    m_vChannelGammas.y = fGamma;
    UpdateGammaRamp();
}

void ECamera::SetGammaB(float fGamma) {
    m_vChannelGammas.z = fGamma;
    UpdateGammaRamp();
}

gfx::GammaRamp ECamera::BuildGammaRamp(const DV &vGammas) {
    const auto BuildChannel = [](float fGamma, std::array<uint16_t, gfx::GAMMA_STEPS> *pChannel) {
        // A gamma above 1 brightens the middle: gamma 2 gives the exponent 0.5, and step 64 rises
        // from about a quarter of the top to about half, 32831.
        const float fExponent = 1.0f / std::max(fGamma, MIN_CHANNEL_GAMMA);
        for (int i = 0; i < gfx::GAMMA_STEPS; ++i) {
            const float fBase = static_cast<float>(i) / 255.0f;
            // A result above the top would not fit the 16 bits it is cast to.
            const float fValue = std::min(std::pow(fBase, fExponent) * GAMMA_TOP, GAMMA_TOP);
            (*pChannel)[i] = static_cast<uint16_t>(fValue);
        }
    };
    gfx::GammaRamp ramp;
    BuildChannel(vGammas.x, &ramp.red);
    BuildChannel(vGammas.y, &ramp.green);
    BuildChannel(vGammas.z, &ramp.blue);
    return ramp;
}

void ECamera::UpdateGammaRamp() const {
    if (g_pD3DInterface) {
        g_pD3DInterface->SetGammaRamp(BuildGammaRamp(m_vChannelGammas));
    }
}

void ECamera::ShakeScreen(const strShortShakeParams *pParams, const DV *pvCentre) {
    if (!pParams) {
        return;
    }
    m_ShortShakeParams = *pParams;
    // An empty shake stops the one that is running. A duration of 0 must not get through, because
    // UpdateShortShake divides by it.
    if (!HasAmplitude(*pParams) || pParams->fDuration == 0.0f) {
        m_ShortShake.bActive = false;
        return;
    }
    m_ShortShake.Start();
    // Without a centre the previous one stays, which matters only when the shake has a range.
    if (pvCentre) {
        m_vShakeCentre = *pvCentre;
    }
    m_fShakeRemaining = pParams->fDuration;
    // One random sign for all three axes lets the first kick go either way, unless the parameters
    // force it negative.
    m_fShakeSign = (plat::Random() & 1) ? 1.0f : -1.0f;
    if (pParams->bForceNegative) {
        m_fShakeSign = -1.0f;
    }
}

void ECamera::SetConstantShake(const strConstantShakeParams *pParams, float fRange,
                               HOBJECT hOwner) {
    if (!pParams) {
        return;
    }
    m_ConstantShakeParams = *pParams;
    m_fConstantShakeRange = fRange;
    // The new parameters are already stored, so a zero amplitude does not cut a running shake off:
    // its swing now exceeds the limit, and UpdateConstantShake lets it die down.
    if (!HasAmplitude(*pParams)) {
        return;
    }
    m_ConstantShake.Start();
    m_hConstantShakeOwner = hOwner;
}

void ECamera::StopShake() {
    m_ShortShake.bActive = false;
    m_ConstantShake.bActive = false;
}

void ECamera::OnDeleteObject(HOBJECT hObject) {
    // Null must not go on: it would equal the owner of an ownerless shake and stop that.
    if (!hObject) {
        return;
    }
    if (hObject == m_hConstantShakeOwner) {
        m_ConstantShake.bActive = false;
        m_hConstantShakeOwner = nullptr;
    }
    // The slot may hold another object by the next frame.
    if (hObject == m_hMoveTarget) {
        m_bMovingToObject = false;
        m_hMoveTarget = nullptr;
    }
    if (hObject == m_hLookFromObject) {
        m_bLookingFromObject = false;
        m_hLookFromObject = nullptr;
    }
}

void ECamera::UpdateShake() {
    if (!m_ShortShake.bActive && !m_ConstantShake.bActive) {
        return;
    }
    if (m_ConstantShake.bActive) {
        UpdateConstantShake(m_fFrameTime);
    }
    if (m_ShortShake.bActive) {
        UpdateShortShake(m_fFrameTime);
    }
}

// 1 at the source, falling to 0 at the range.
float ECamera::GetDistanceFactor(const DV &vSource, float fRange) const {
    const float fDistance = plat::Distance(m_vPosition, vSource);
    // With a range of 10, a distance of 2.5 gives 0.75. The comparison also keeps a range of 0
    // from being divided by.
    const float fFactor = fDistance < fRange ? 1.0f - fDistance / fRange : 0.0f;
    if (g_Config.PrintShakeScreenDistance) {
        g_Console.PrintFloat("ConstantShakeScreen distance coefficient == ", fFactor);
    }
    return fFactor;
}

void ECamera::UpdateConstantShake(float fDeltaTime) {
    const strObject *pOwner = m_hConstantShakeOwner;
    if (g_Config.Debug != 0) {
        g_Console.Print2("ConstantShakeScreen set by ",
                         pOwner ? pOwner->m_pParams->m_szName : "***UNKNOWN***");
    }
    for (int i = 0; i < 3; ++i) {
        strSwing &axis = m_ConstantShake.axes[i];
        const strShakeAxis &params = GetAxisParams(m_ConstantShakeParams, i);
        // The same conversion from degrees to radians as in Advance, so that limit and offset can
        // be compared.
        const float fLimit = params.fAmplitude * plat::PI / 180.0f;
        // Such an axis stays still; Advance would divide by its period.
        if (axis.fPeriod == 0.0f) {
            axis.fOffset = 0.0f;
        } else if (axis.fOffset > fLimit || axis.fOffset < -fLimit) {
            // The amplitude has dropped under the swing: it dies down.
            MoveTowards(&axis.fOffset, 0.0f, fDeltaTime * DIE_DOWN_SPEED);
        } else if (params.fAmplitude != 0.0f || axis.fOffset != 0.0f) {
            axis.Advance(fDeltaTime, params);
        }
        if (m_fConstantShakeRange > 0.0f) {
            // A shake without an owner is measured from a default DV. The factor is applied per
            // axis, after the swing has moved.
            const DV vSource = pOwner ? pOwner->m_vPosition : DV();
            axis.fOffset *= GetDistanceFactor(vSource, m_fConstantShakeRange);
        }
    }
}

void ECamera::UpdateShortShake(float fDeltaTime) {
    for (int i = 0; i < 3; ++i) {
        strSwing &axis = m_ShortShake.axes[i];
        const strShakeAxis &params = GetAxisParams(m_ShortShakeParams, i);
        if (axis.fPeriod == 0.0f) {
            axis.fOffset = 0.0f;
            continue;
        }
        axis.Advance(fDeltaTime, params);
        if (m_ShortShakeParams.fRange > 0.0f) {
            axis.fOffset *= GetDistanceFactor(m_vShakeCentre, m_ShortShakeParams.fRange);
        }
        // Fades the shake out in a straight line: with 0.5 of 2 seconds left, a quarter remains.
        // Advance has just computed the offset afresh, so these factors do not pile up over the
        // frames.
        axis.fOffset *= m_fShakeRemaining / m_ShortShakeParams.fDuration;
        axis.fOffset *= m_fShakeSign;
    }
    // Subtracted after the axes, so the first update runs at full strength.
    m_fShakeRemaining -= fDeltaTime;
    if (m_fShakeRemaining < 0.0f) {
        m_fShakeRemaining = 0.0f;
        m_ShortShake.bActive = false;
    }
}

void ECamera::LookFromObject(const char *szObject, const char *szSocket, float fSeconds) {
    if (!szObject) {
        return;
    }
    // Cleared before the checks below, so a call that fails still ends the move in progress.
    m_bLookingFromObject = false;
    m_bMovingToObject = false;
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    if (!hObject) {
        g_Console.Print2("No object to look from: ", szObject);
        return;
    }
    if (!hObject->m_bUsed) {
        g_Console.Print2(szObject, " not used!");
        return;
    }
    DV vSocket;
    // A trial read that only proves the socket exists; UpdateLookFromObject fetches its position
    // anew each time.
    if (!szSocket || !g_Engine.GetSocketDV(hObject, szSocket, &vSocket, nullptr)) {
        g_Console.Print2("Socket to look from read failed: ", szSocket ? szSocket : "");
        return;
    }
    // A time of 0 or less gets this far but starts nothing.
    if (fSeconds > 0.0f) {
        m_bLookingFromObject = true;
        m_hLookFromObject = hObject;
        CopyCut(m_szLookFromSocket, szSocket);
        m_fLookFromRemaining = fSeconds;
    }
}

void ECamera::MoveToObject(const char *szObject, float fSeconds) {
    if (!szObject) {
        return;
    }
    m_bLookingFromObject = false;
    m_bMovingToObject = false;
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    // UpdateMoveToObject divides by the duration, so it must be above 0 here.
    if (!IsLive(hObject) || fSeconds <= 0.0f) {
        return;
    }
    m_bMovingToObject = true;
    m_fMoveElapsed = 0.0f;
    m_fMoveDuration = fSeconds;
    // Only the start is recorded. The target's pose is read at each update, so a moving target is
    // followed.
    m_vMoveStart = m_vPosition;
    m_MoveStartOrientation = m_Orientation;
    m_hMoveTarget = hObject;
}

void ECamera::UpdateLookFromObject() {
    if (!IsLive(m_hLookFromObject)) {
        m_bLookingFromObject = false;
        return;
    }
    m_fLookFromRemaining -= g_Engine.GetFrameTime();
    // When the time runs out the flag goes down, but the pose below is still set a last time.
    if (m_fLookFromRemaining < 0.0f) {
        m_fLookFromRemaining = 0.0f;
        m_bLookingFromObject = false;
    }

    DV vSocket;
    EOrientation socketOrientation;
    if (!g_Engine.GetSocketDV(m_hLookFromObject, m_szLookFromSocket, &vSocket,
                              &socketOrientation)) {
        g_Console.Print2("No socket ", m_szLookFromSocket);
        m_bLookingFromObject = false;
        return;
    }
    // Set before SetOrientation, whose rebuilt view matrix needs the new position.
    m_vPosition = vSocket;
    UpdateViewMatrix();
    SetOrientation(&socketOrientation);
}

void ECamera::UpdateMoveToObject() {
    if (!IsLive(m_hMoveTarget)) {
        m_bMovingToObject = false;
        return;
    }
    // Capped so that t ends at exactly 1 and the camera lands on the target instead of passing it.
    m_fMoveElapsed = std::min(m_fMoveElapsed + g_Engine.GetFrameTime(), m_fMoveDuration);
    if (m_fMoveElapsed >= m_fMoveDuration) {
        m_bMovingToObject = false;
    }

    const float t = m_fMoveElapsed / m_fMoveDuration;
    // After 0.5 of 2 seconds t is 0.25: a quarter of the way from the start to where the target is
    // now.
    m_vPosition = m_vMoveStart + (m_hMoveTarget->m_vPosition - m_vMoveStart) * t;
    UpdateViewMatrix();
    // Interpolated from the recorded start each time; starting from the current orientation would
    // compound the progress.
    EOrientation orientation = m_MoveStartOrientation;
    orientation.SlerpTo(&m_hMoveTarget->m_Orientation.m_Quaternion, t);
    SetOrientation(&orientation);
}

void ECamera::SetLookAt(const char *szObject, float) {
    // The object only has to exist; it is not stored. A null, empty or unknown name leaves look-at
    // mode instead.
    if (szObject && szObject[0] && g_Engine.FindObject(szObject, false)) {
        m_bLookAtMode = true;
        g_Mouse.m_State.dYaw = 0.0;
        g_Mouse.m_State.dPitch = 0.0;
        return;
    }
    m_bLookAtMode = false;
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    float fRoll = 0.0f;
    // The current view angles go to the mouse state, so that mouse control goes on from where the
    // view points.
    m_EffectiveOrientation.GetAngles(&fPitch, &fYaw, &fRoll);
    // A pitch of 6.0 becomes about -0.28 and is kept. One beyond the limit, such as 1.2, is
    // replaced by 0 below rather than clamped.
    const float fSignedPitch = ToSignedAngle(fPitch);
    g_Mouse.m_State.dYaw = fYaw;
    g_Mouse.m_State.dPitch = std::abs(fSignedPitch) <= MAX_LOOK_AT_PITCH ? fSignedPitch : 0.0f;
}
