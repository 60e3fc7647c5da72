// render/FocusMgr.h: carries the engine across a loss of the graphics device
#pragma once

#include "platform/os/NoCopy.h"

class EFocusMgr : plat::NoCopy {
public:
    void SetFocused() { m_bOnFocus = true; }

    // True when a frame may run.
    bool TestCooperativeLevel();

    bool m_bOnFocus = false; // the device is usable; no frame is drawn and no input read without it
};

extern EFocusMgr g_FocusMgr;
