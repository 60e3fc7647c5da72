/*
 * Holds the ambient colours, fog presets, sky light and sky object of the world and lets callers
 * change them whole or by channel. Indices pass through ValidSlot or ValidPreset before an array
 * is touched, and channel edits pass through WithChannel. Fog colour changes end in SetFogColor,
 * which keeps the camera background and the console in step. Bloom and shadow projector settings
 * are not stored here but handed on to g_PostProcess and g_SkyShadowMaps.
 */
#include "render/Environment.h"

#include <utility>

#include "platform/gfx/Device.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/PostProcess.h"
#include "render/SkyShadowMaps.h"
#include "shell/Console.h"
#include "world/Engine.h"

EEnvironment g_Environment;

namespace {

// Where a channel lies in a colour, in bits from its low end.
enum Channel { RED = 16, GREEN = 8, BLUE = 0 };

constexpr uint32_t CHANNEL_MASK = 0xff;
// Drops the top byte, which is not part of the colour.
constexpr uint32_t RGB_MASK = 0xffffff;

// The sky is drawn round the eye by its own pass. Its object is parked where nothing meets it.
constexpr DV SKY_OBJECT_POSITION = {1e11f, 1e11f, 1e11f};
// Belongs to the engine object only; RenderSky builds its own world matrix and does not read this
// scale.
constexpr DV SKY_OBJECT_SCALE = {1000.0f, 1000.0f, 1000.0f};

// With four slots, -1 and 4 both become 0, so the result can index the array directly.
int ValidSlot(int iSlot) {
    return iSlot >= 0 && iSlot < MAX_AMBIENT_SLOTS ? iSlot : 0;
}

int ValidPreset(int iPreset) {
    return iPreset >= 0 && iPreset < MAX_FOG_PRESETS ? iPreset : 0;
}

// Lets a caller pass null for a value it does not want.
template <class T>
void Store(T *pOut, const T &Value) {
    if (pOut) {
        *pOut = Value;
    }
}

// Shifts the channel down before masking: GREEN of 0x00804020 is 0x8040 & 0xff, which gives 64.
float GetChannel(uint32_t dwColor, Channel eChannel) {
    return static_cast<float>((dwColor >> eChannel) & CHANNEL_MASK);
}

// A value outside 0..255 wraps round.
uint32_t WithChannel(uint32_t dwColor, Channel eChannel, float fValue) {
    // The fraction is cut off first, then the low eight bits are kept: 12.9 gives 12, 300 gives 44
    // and -1 gives 255.
    const uint32_t dwValue = plat::TruncateToInt(fValue) & CHANNEL_MASK;
    // Clears the target channel and the top byte. Setting GREEN of 0x00804020 to 255 leaves
    // 0x00800020 here and returns 0x0080ff20.
    const uint32_t dwOthers = dwColor & RGB_MASK & ~(CHANNEL_MASK << eChannel);
    return dwOthers | dwValue << eChannel;
}

void SetChannel(uint32_t *pdwColor, Channel eChannel, float fValue) {
    *pdwColor = WithChannel(*pdwColor, eChannel, fValue);
}

} // namespace

// Puts the distances of preset 0 in order: near 500 and far 100 become near 100 and far 500. Doing
// it here and not in the setters lets a caller set the two in either order without a swap in
// between. Until the next Update the getters return the values as they were set. Presets 1 to 3
// are left as given.
void EEnvironment::Update() {
    strFogPreset &Fog = m_FogPresets[0];
    if (Fog.fNear > Fog.fFar) {
        std::swap(Fog.fNear, Fog.fFar);
    }
}

void EEnvironment::SetAmbientColor(uint32_t dwColor, int iSlot) {
    m_dwAmbientColors[ValidSlot(iSlot)] = dwColor;
}

void EEnvironment::SetAmbientR(float fValue, int iSlot) {
    SetChannel(&m_dwAmbientColors[ValidSlot(iSlot)], RED, fValue);
}

void EEnvironment::SetAmbientG(float fValue, int iSlot) {
    SetChannel(&m_dwAmbientColors[ValidSlot(iSlot)], GREEN, fValue);
}

void EEnvironment::SetAmbientB(float fValue, int iSlot) {
    SetChannel(&m_dwAmbientColors[ValidSlot(iSlot)], BLUE, fValue);
}

void EEnvironment::GetAmbientR(float *pfValue, int iSlot) const {
    Store(pfValue, GetChannel(m_dwAmbientColors[ValidSlot(iSlot)], RED));
}

void EEnvironment::GetAmbientG(float *pfValue, int iSlot) const {
    Store(pfValue, GetChannel(m_dwAmbientColors[ValidSlot(iSlot)], GREEN));
}

void EEnvironment::GetAmbientB(float *pfValue, int iSlot) const {
    Store(pfValue, GetChannel(m_dwAmbientColors[ValidSlot(iSlot)], BLUE));
}

void EEnvironment::SetFogColor(uint32_t dwColor, int iPreset) {
    m_FogPresets[ValidPreset(iPreset)].dwColor = dwColor;
    g_Camera.SetBackgroundColor(dwColor);

    // The console mirrors preset 0 alone. The index is validated again because an invalid one,
    // such as 9, has just written preset 0 and must show up too.
    if (ValidPreset(iPreset) == 0) {
        g_Console.SetVariable("FogR", GetChannel(dwColor, RED));
        g_Console.SetVariable("FogG", GetChannel(dwColor, GREEN));
        g_Console.SetVariable("FogB", GetChannel(dwColor, BLUE));
    }
}

void EEnvironment::SetFogR(float fValue, int iPreset) {
    // Goes through SetFogColor, not SetChannel, so that the background and the console variables
    // follow a change of one channel.
    SetFogColor(WithChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, RED, fValue), iPreset);
}

void EEnvironment::SetFogG(float fValue, int iPreset) {
    SetFogColor(WithChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, GREEN, fValue), iPreset);
}

void EEnvironment::SetFogB(float fValue, int iPreset) {
    SetFogColor(WithChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, BLUE, fValue), iPreset);
}

void EEnvironment::GetFogColor(uint32_t *pdwColor, int iPreset) const {
    Store(pdwColor, m_FogPresets[ValidPreset(iPreset)].dwColor);
}

void EEnvironment::GetFogR(float *pfValue, int iPreset) const {
    Store(pfValue, GetChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, RED));
}

void EEnvironment::GetFogG(float *pfValue, int iPreset) const {
    Store(pfValue, GetChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, GREEN));
}

void EEnvironment::GetFogB(float *pfValue, int iPreset) const {
    Store(pfValue, GetChannel(m_FogPresets[ValidPreset(iPreset)].dwColor, BLUE));
}

void EEnvironment::SetFogFar(float fDistance, int iPreset) {
    m_FogPresets[ValidPreset(iPreset)].fFar = fDistance;
}

void EEnvironment::SetFogNear(float fDistance, int iPreset) {
    m_FogPresets[ValidPreset(iPreset)].fNear = fDistance;
}

int EEnvironment::GetFogFar(float *pfDistance, int iPreset) const {
    Store(pfDistance, m_FogPresets[ValidPreset(iPreset)].fFar);
    // The return value tells a caller that preset 7, for example, was read as 0.
    return ValidPreset(iPreset);
}

int EEnvironment::GetFogNear(float *pfDistance, int iPreset) const {
    Store(pfDistance, m_FogPresets[ValidPreset(iPreset)].fNear);
    return ValidPreset(iPreset);
}

void EEnvironment::SetSkyLightR(float fValue) {
    SetChannel(&m_dwSkyLightColor, RED, fValue);
}

void EEnvironment::SetSkyLightG(float fValue) {
    SetChannel(&m_dwSkyLightColor, GREEN, fValue);
}

void EEnvironment::SetSkyLightB(float fValue) {
    SetChannel(&m_dwSkyLightColor, BLUE, fValue);
}

void EEnvironment::GetSkyLightColor(uint32_t *pdwColor) const {
    Store(pdwColor, m_dwSkyLightColor);
}

// A null pointer keeps the old direction. The vector is stored at the length given.
void EEnvironment::SetSkyLightDirection(const DV *pvDirection) {
    if (pvDirection) {
        m_vSkyLightDirection = *pvDirection;
    }
}

void EEnvironment::SetLensFlareDirection(const DV *pvDirection) {
    if (pvDirection) {
        m_vLensFlareDirection = *pvDirection;
    }
}

void EEnvironment::SetSkyLightProjector(int iSize, int iWidth, int iDepth, float fFactor) {
    // A map that cannot be made would leave the world without shadows, or without a frame.
    const int iLargest =
        g_pD3DInterface ? g_pD3DInterface->GetCaps().iMaxTextureSize : MAX_DEVICE_TEXTURE_SIZE;
    // Checked while still signed, because -1 cast to uint32_t would become 4294967295. Without a
    // device the constant serves as the upper limit.
    if (iSize < 1 || iSize > iLargest) {
        g_Console.PrintError("Sky light shadow map size %d is outside 1..%d, the old one is kept",
                             iSize, iLargest);
        return;
    }
    g_SkyShadowMaps.SetProjector(SKY_CASCADE_STATIC, static_cast<uint32_t>(iSize),
                                 static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iDepth),
                                 fFactor);
}

void EEnvironment::GetSkyLightProjector(uint32_t *pdwSize, uint32_t *pdwWidth, uint32_t *pdwDepth,
                                        float *pfFactor) const {
    g_SkyShadowMaps.GetProjector(SKY_CASCADE_STATIC, pdwSize, pdwWidth, pdwDepth, pfFactor);
}

void EEnvironment::SetBloomParams(float fCone, float fPower) {
    g_PostProcess.m_fBloomCone = fCone;
    g_PostProcess.m_fBloomPower = fPower;
}

void EEnvironment::SetSkyMesh(const char *szFileName) {
    // The old object has to go first, as its only handle here is overwritten below.
    DeleteSkyMesh();
    m_bNoSkyReported = false;
    m_hSkyMesh = g_Engine.CreateObject(OT_MESH, szFileName, FLAG_NO_INTERSECT, 0,
                                       &SKY_OBJECT_POSITION, nullptr);
    g_Engine.SetObjectScale(m_hSkyMesh, &SKY_OBJECT_SCALE);
}

void EEnvironment::DeleteSkyMesh() {
    m_bNoSkyReported = false;
    // The member is null before DeleteObject runs, so a call of OnDeleteObject during the deletion
    // finds no match and the handle cannot be used again.
    g_Engine.DeleteObject(std::exchange(m_hSkyMesh, nullptr));
}

// Forgets the handle when the sky object is deleted from elsewhere; nothing is deleted here.
void EEnvironment::OnDeleteObject(HOBJECT hObject) {
    if (hObject == m_hSkyMesh) {
        m_hSkyMesh = nullptr;
    }
}
