// render/Environment.h: the atmosphere of the world: ambient light, fog, the sky and its light
#pragma once

#include <cstdint>

#include "platform/d3dx/Matrix.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_AMBIENT_SLOTS = 4;
constexpr int MAX_FOG_PRESETS = 4;

// Colours are 0x00RRGGBB and their channels run from 0 to 255. A slot or preset that does not
// exist means number 0, and a null pointer is ignored. Nothing is reset between worlds.
// The sky light's power is the console value SkyLightPower.
class EMesh;
struct strEffect;

class EEnvironment : plat::NoCopy {
public:
    void Update();

    void SetAmbientColor(uint32_t dwColor, int iSlot);
    void SetAmbientR(float fValue, int iSlot);
    void SetAmbientG(float fValue, int iSlot);
    void SetAmbientB(float fValue, int iSlot);
    void GetAmbientR(float *pfValue, int iSlot) const;
    void GetAmbientG(float *pfValue, int iSlot) const;
    void GetAmbientB(float *pfValue, int iSlot) const;

    // The colour of any preset also becomes the camera's background colour.
    void SetFogColor(uint32_t dwColor, int iPreset);
    void SetFogR(float fValue, int iPreset);
    void SetFogG(float fValue, int iPreset);
    void SetFogB(float fValue, int iPreset);
    void GetFogColor(uint32_t *pdwColor, int iPreset) const;
    void GetFogR(float *pfValue, int iPreset) const;
    void GetFogG(float *pfValue, int iPreset) const;
    void GetFogB(float *pfValue, int iPreset) const;
    void SetFogFar(float fDistance, int iPreset);
    void SetFogNear(float fDistance, int iPreset);
    int GetFogFar(float *pfDistance, int iPreset) const; // returns the preset that was read
    int GetFogNear(float *pfDistance, int iPreset) const;
    void EnableFog() { m_bFogOn = true; }
    void DisableFog() { m_bFogOn = false; }
    void SwitchFog(bool bOn) { m_bFogOn = bOn; }
    bool IsFogOn() const { return m_bFogOn; }

    void SetSkyLightColor(uint32_t dwColor) { m_dwSkyLightColor = dwColor; }
    void SetSkyLightR(float fValue);
    void SetSkyLightG(float fValue);
    void SetSkyLightB(float fValue);
    void GetSkyLightColor(uint32_t *pdwColor) const;
    void SetSkyLightDirection(const DV *pvDirection);
    const DV &GetSkyLightDirection() const { return m_vSkyLightDirection; }
    void SetLensFlareDirection(const DV *pvDirection);
    const DV &GetLensFlareDirection() const { return m_vLensFlareDirection; }

    // The shadow cascade of the static world.
    void SetSkyLightProjector(int iSize, int iWidth, int iDepth, float fFactor);
    void GetSkyLightProjector(uint32_t *pdwSize, uint32_t *pdwWidth, uint32_t *pdwDepth,
                              float *pfFactor) const;

    void SetBloomParams(float fCone, float fPower);

    void SetSkyMesh(const char *szFileName);
    void DeleteSkyMesh();
    void OnDeleteObject(HOBJECT hObject); // a wipe-out takes the sky with it
    HOBJECT GetSkyMesh() const { return m_hSkyMesh; }

    // The sky mesh round the eye, behind everything drawn before it (Environment_Sky.cpp). A
    // world without one draws none, with one console line.
    void RenderSky();
    void RenderSkyPass() { RenderSky(); }

    // Set by the world-file keys of the same names.
    bool sky_light_use = true;
    float vertex_ambient_brightness = 1.0f;
    float vertex_ambient_contrast = 1.0f;
    DV vertex_ambient_color = {1.0f, 1.0f, 1.0f};

private:
    struct strFogPreset {
        uint32_t dwColor = 0;
        float fFar = 0.0f;
        float fNear = 0.0f;
    };

    uint32_t m_dwAmbientColors[MAX_AMBIENT_SLOTS] = {};
    strFogPreset m_FogPresets[MAX_FOG_PRESETS];
    bool m_bFogOn = false;
    uint32_t m_dwSkyLightColor = 0;
    DV m_vSkyLightDirection = {-1.0f, -0.5f, 0.5f};
    DV m_vLensFlareDirection = {-1.0f, -0.5f, 0.5f};
    void DrawSkySubset(strEffect *hEffect, const EMesh &mesh, int iSubset,
                       const plat::Mat4 &matWorldView, const plat::Vec4 &vEye) const;

    HOBJECT m_hSkyMesh = nullptr;
    bool m_bNoSkyReported = false;
};

extern EEnvironment g_Environment;
