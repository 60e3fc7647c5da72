#include "render/Camera.h"

#include <algorithm>

#include "platform/d3dx/Angle.h"

ECamera g_Camera;

namespace {

constexpr float MIN_GAMMA = 0.5f;
constexpr float MAX_GAMMA = 3.0f;

} // namespace

ECamera::ECamera() {
    m_Orientation.SetYawPitchRoll(plat::PI, 0.0f, 0.0f);
}

void ECamera::Update() {
    // TODO: advance the shakes and the zoom, and place the sound listener.
    UpdateProjection();
}

void ECamera::UpdateViewMatrix() {
    // TODO: build the view from the shaken orientation and set it on the device.
}

void ECamera::UpdateProjection() {
    // TODO: build the projection and the far-plane corners, and set it on the device.
}

void ECamera::UpdateSoundListener() {
    // TODO: commit the listener four times a second.
}

void ECamera::SetPosition(const DV *pvPos) {
    m_vPosition = *pvPos;
    UpdateViewMatrix();
}

void ECamera::SetOrientation(const EOrientation *pOrientation) {
    // TODO: roll by the tilt of a running camera positioning.
    m_Orientation = *pOrientation;
    UpdateViewMatrix();
}

void ECamera::SetFOV(float fFOV) {
    m_fFOVSetting = fFOV;
    ResetFOV();
}

void ECamera::ResetFOV() {
    m_fFOV = m_fFOVSetting;
    UpdateProjection();
}

void ECamera::SetFarZ(float fFarZ) {
    m_fFarZ = fFarZ;
    UpdateProjection();
}

void ECamera::SetGamma(float fGamma) {
    m_fGamma = std::clamp(fGamma, MIN_GAMMA, MAX_GAMMA);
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

void ECamera::StopShake() {
    // TODO: switch both shakes off.
}

void ECamera::OnDeleteObject(HOBJECT) {
    // TODO: stop the constant shake that the object owns.
}

void ECamera::UpdateMoveToObject() {
    // TODO: fly towards the target.
}

void ECamera::UpdateLookFromObject() {
    // TODO: hold the camera at the socket.
}

void ECamera::UpdateGammaRamp() {
    // TODO: build the ramp and set it on the device.
}
