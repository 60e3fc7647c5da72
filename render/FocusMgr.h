// render/FocusMgr.h: carries the engine across a loss of the graphics device
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

// Every owner of render targets and depth buffers releases them when the device is to be reset
// and makes them again after it; a release must be safe twice, since a reset that fails is tried
// again with the same steps.
class EFocusMgr : plat::NoCopy {
public:
    void SetFocused() { m_bOnFocus = true; }

    // Once per pass of the main loop. True when a frame may run.
    bool TestCooperativeLevel();

    void LoseFocus();
    void GainFocus();

    bool m_bOnFocus = false; // the device is usable; no frame is drawn and no input read without it

private:
    void ReleaseDeviceResources();
    void RebuildDeviceResources();
    void ReacquireInput();

    uint32_t m_dwSavedFogColor = 0; // of fog preset 0, while the focus is lost
    bool m_bFogColorSaved = false;
};

extern EFocusMgr g_FocusMgr;
