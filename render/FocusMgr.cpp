#include "render/FocusMgr.h"

EFocusMgr g_FocusMgr;
