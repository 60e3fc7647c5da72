// render/SkyShadowMaps.h: the two orthographic shadow maps of the sky light
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

constexpr int SKY_CASCADE_STATIC = 0;   // the static world
constexpr int SKY_CASCADE_ANIMATED = 1; // whatever moves near the camera
constexpr int NUM_SKY_CASCADES = 2;

// The largest texture that every device of the project makes: the limit of a map's size while
// there is no device to ask for its own.
constexpr int MAX_DEVICE_TEXTURE_SIZE = 4096;

class ESkyShadowMaps : plat::NoCopy {
public:
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    // A cascade that does not exist means the last one.
    void SetProjector(int iCascade, uint32_t dwSize, uint32_t dwWidth, uint32_t dwDepth,
                      float fFactor);
    void GetProjector(int iCascade, uint32_t *pdwSize, uint32_t *pdwWidth, uint32_t *pdwDepth,
                      float *pfFactor) const;

private:
    struct strProjector {
        uint32_t dwTextureSize = 2048;
        uint32_t dwOrthoWidth = 12000;
        uint32_t dwDepthRange = 9000;
        float fFactor = 0.76f; // scales the depth bias of the shadow look-up
    };

    strProjector m_Projectors[NUM_SKY_CASCADES];
};

extern ESkyShadowMaps g_SkyShadowMaps;
