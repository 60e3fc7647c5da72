// render/Camera.h: the one camera: its place, its projection, its shakes and timed moves, and the
// screen's gamma
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3dx/Angle.h"
#include "platform/d3dx/Matrix.h"
#include "platform/gfx/Commands.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"
#include "world/ShakeParams.h"

constexpr float DEFAULT_FAR_Z = 10240.0f;
constexpr float DEFAULT_FOV = 1.1f;
constexpr float NEAR_TERM = 0.05f;       // of the projection, whose far plane is at infinity
constexpr float SNIPER_ZOOM = 0.35f;     // while the level variable "sniper_view" is set
constexpr float LISTENER_PERIOD = 0.25f; // seconds between commits of the sound listener
constexpr int MAX_SOCKET_NAME = 64;

// A second factor of the view angle, which object actions set; 1 at start.
extern float FOVMultiplier;

// Far-plane corners, in view space.
enum { CORNER_TOP_LEFT, CORNER_TOP_RIGHT, CORNER_BOTTOM_RIGHT, CORNER_BOTTOM_LEFT, NUM_CORNERS };

class ECamera : plat::NoCopy {
public:
    ECamera();

    // Once a frame: the shakes, the zoom, the projection and the listener's place.
    void Update();
    void UpdateViewMatrix();
    void UpdateProjection();
    void UpdateSoundListener();

    void SetPosition(const DV *pvPos);
    void SetOrientation(const EOrientation *pOrientation);
    const DV &GetPosition() const { return m_vPosition; }
    const EOrientation &GetOrientation() const { return m_Orientation; }
    void SaveOrientation();
    void RestoreOrientation();

    // The roll that a camera positioning of the object actions gives every orientation set.
    void SetTilt(float fTilt) { m_fTilt = fTilt; }

    // The field of view is a factor of 45 degrees. Actions move the current one off the setting.
    // Values that are not above 0 are refused with a console line.
    void SetFOV(float fFOV); // the setting and the current one
    void ResetFOV();         // the current one returns to the setting
    void SetCurrentFOV(float fFOV);
    float GetFOV() const { return m_fFOV; }
    float GetZoom() const { return m_fZoom; }

    void SetFarZ(float fFarZ); // refused when not above 0
    float GetFarZ() const { return m_fFarZ; }
    void SetBackgroundColor(uint32_t dwColor) { m_dwBackgroundColor = dwColor; }
    uint32_t GetBackgroundColor() const { return m_dwBackgroundColor; }

    const plat::Mat4 &GetView() const { return m_matView; }
    const plat::Mat4 &GetProjection() const { return m_matProjection; }
    const plat::Mat4 &GetWorld() const { return m_matWorld; }
    const DV &GetForward() const { return m_vForward; }
    const DV &GetRight() const { return m_vRight; }
    const DV &GetUp() const { return m_vUp; }
    const DV &GetLookAtPoint() const { return m_vLookAt; }
    const std::array<DV, NUM_CORNERS> &GetFarPlaneCorners() const { return m_vFarCorners; }

    void SetGamma(float fGamma); // all three channels; clamped, unlike a single channel
    void SetGammaR(float fGamma);
    void SetGammaG(float fGamma);
    void SetGammaB(float fGamma);
    float GetGamma() const { return m_fGamma; }
    const DV &GetChannelGammas() const { return m_vChannelGammas; } // red, green, blue

    // A ramp of these gammas, as the device shows it.
    static gfx::GammaRamp BuildGammaRamp(const DV &vGammas);

    // A jolt from a point that dies down over its duration. With no amplitude or no duration it
    // stops a running one instead.
    void ShakeScreen(const strShortShakeParams *pParams, const DV *pvCentre);
    // Until it is stopped or its owner deleted. Without amplitudes a running one dies down.
    void SetConstantShake(const strConstantShakeParams *pParams, float fRange, HOBJECT hOwner);
    void StopShake();
    void OnDeleteObject(HOBJECT hObject);
    bool IsShortShakeActive() const { return m_ShortShake.bActive; }
    bool IsConstantShakeActive() const { return m_ConstantShake.bActive; }

    // The timed moves that object actions start; each ends the other.
    void LookFromObject(const char *szObject, const char *szSocket, float fSeconds);
    void MoveToObject(const char *szObject, float fSeconds);
    bool IsMovingToObject() const { return m_bMovingToObject; }
    bool IsLookingFromObject() const { return m_bLookingFromObject; }
    void UpdateMoveToObject();
    void UpdateLookFromObject();

    // With an object the mouse's angles start from zero; without one they take up the view's.
    void SetLookAt(const char *szObject, float fAngle);

    bool m_bLookAtMode = false; // while set the mouse never drops its motion

private:
    // How far the view swings about one axis now.
    struct strSwing {
        void Advance(float fDeltaTime, const strShakeAxis &params);

        float fPhase = plat::TWO_PI;
        float fAmplitude = 0.0f; // radians
        float fPeriod = 1.0f;
        float fOffset = 0.0f;
    };

    struct strShake {
        void Start() {
            *this = strShake();
            bActive = true;
        }

        bool bActive = false;
        std::array<strSwing, 3> axes;
    };

    void UpdateZoom();
    void UpdateShake();
    void UpdateConstantShake(float fDeltaTime);
    void UpdateShortShake(float fDeltaTime);
    float GetDistanceFactor(const DV &vSource, float fRange) const;
    EOrientation ApplyShake(const EOrientation &orientation) const;
    void UpdateGammaRamp() const;

    strShortShakeParams m_ShortShakeParams;
    strShake m_ShortShake;
    DV m_vShakeCentre;
    float m_fShakeRemaining = 0.0f;
    float m_fShakeSign = 1.0f;

    strConstantShakeParams m_ConstantShakeParams;
    float m_fConstantShakeRange = 0.0f;
    strShake m_ConstantShake;
    HOBJECT m_hConstantShakeOwner = nullptr;

    float m_fFOVSetting = DEFAULT_FOV;
    float m_fFOV = DEFAULT_FOV;
    float m_fZoom = DEFAULT_FOV;
    float m_fTilt = 0.0f;
    EOrientation m_Orientation;
    EOrientation m_EffectiveOrientation;
    EOrientation m_SavedOrientation;
    EOrientation m_SavedEffectiveOrientation;
    float m_fListenerTimer = 0.0f;
    float m_fGamma = 1.0f;
    DV m_vChannelGammas{1.0f, 1.0f, 1.0f};
    DV m_vListenerUp{0.0f, 1.0f, 0.0f};
    float m_fFrameTime = 0.0f;

    bool m_bMovingToObject = false;
    DV m_vMoveStart;
    EOrientation m_MoveStartOrientation;
    float m_fMoveDuration = 0.0f;
    float m_fMoveElapsed = 0.0f;
    HOBJECT m_hMoveTarget = nullptr;

    bool m_bLookingFromObject = false;
    HOBJECT m_hLookFromObject = nullptr;
    char m_szLookFromSocket[MAX_SOCKET_NAME] = "";
    float m_fLookFromRemaining = 0.0f;

    plat::Mat4 m_matProjection;
    plat::Mat4 m_matView;
    plat::Mat4 m_matWorld;
    uint32_t m_dwBackgroundColor = 0;
    DV m_vPosition{1.0f, 1600.0f, -128.0f};
    DV m_vForward{0.0f, 0.0f, 1.0f};
    DV m_vRight{1.0f, 0.0f, 0.0f};
    DV m_vUp{0.0f, 1.0f, 0.0f};
    DV m_vLookAt;
    float m_fFarZ = DEFAULT_FAR_Z;
    std::array<DV, NUM_CORNERS> m_vFarCorners{};
};

extern ECamera g_Camera;
