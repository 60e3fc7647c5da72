// render/FocusMgr.h: whether the graphics device can be used
#pragma once

#include "platform/os/NoCopy.h"

// TODO: notice a lost device and reset it.
class EFocusMgr : plat::NoCopy {
public:
    bool m_bOnFocus = false; // while clear no frame runs and no input is passed on
};

extern EFocusMgr g_FocusMgr;
