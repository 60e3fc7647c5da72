// render/Camera.h: the one camera: its place, its projection and the screen's gamma
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

constexpr float DEFAULT_FAR_Z = 10240.0f;
constexpr float DEFAULT_FOV = 1.1f;

class ECamera : plat::NoCopy {
public:
    ECamera();

    void Update();
    void UpdateViewMatrix();
    void UpdateProjection();
    void UpdateSoundListener();

    void SetPosition(const DV *pvPos);
    void SetOrientation(const EOrientation *pOrientation);
    const DV &GetPosition() const { return m_vPosition; }
    const EOrientation &GetOrientation() const { return m_Orientation; }
    void SaveOrientation() { m_SavedOrientation = m_Orientation; }
    void RestoreOrientation() { m_Orientation = m_SavedOrientation; }

    // The field of view is a factor of 45 degrees. Actions move the current one off the setting.
    void SetFOV(float fFOV); // the setting and the current one
    void ResetFOV();         // the current one returns to the setting
    float GetFOV() const { return m_fFOV; }

    void SetFarZ(float fFarZ);
    float GetFarZ() const { return m_fFarZ; }
    void SetBackgroundColor(uint32_t dwColor) { m_dwBackgroundColor = dwColor; }
    uint32_t GetBackgroundColor() const { return m_dwBackgroundColor; }

    void SetGamma(float fGamma); // all three channels; clamped, unlike a single channel
    void SetGammaR(float fGamma);
    void SetGammaG(float fGamma);
    void SetGammaB(float fGamma);
    float GetGamma() const { return m_fGamma; }
    const DV &GetChannelGammas() const { return m_vChannelGammas; } // red, green, blue

    void StopShake();
    void OnDeleteObject(HOBJECT hObject);

    // The timed moves that object actions start
    bool IsMovingToObject() const { return m_bMovingToObject; }
    bool IsLookingFromObject() const { return m_bLookingFromObject; }
    void UpdateMoveToObject();
    void UpdateLookFromObject();

    bool m_bLookAtMode = false; // while set the mouse never drops its motion

private:
    void UpdateGammaRamp();

    DV m_vPosition{1.0f, 1600.0f, -128.0f};
    EOrientation m_Orientation;
    EOrientation m_SavedOrientation;
    float m_fFOVSetting = DEFAULT_FOV;
    float m_fFOV = DEFAULT_FOV;
    float m_fFarZ = DEFAULT_FAR_Z;
    uint32_t m_dwBackgroundColor = 0;

    float m_fGamma = 1.0f;
    DV m_vChannelGammas{1.0f, 1.0f, 1.0f};

    bool m_bMovingToObject = false;
    bool m_bLookingFromObject = false;
};

extern ECamera g_Camera;
