#include "render/FocusMgr.h"

EFocusMgr g_FocusMgr;

bool EFocusMgr::TestCooperativeLevel() {
    // TODO: ask the device, and run LoseFocus when it is lost and GainFocus when it can be reset.
    return m_bOnFocus;
}
