#include "shell/CommandMgr.h"

CCommandMgr g_CommandMgr;

// TODO: create and release the keyboard device.
void CCommandMgr::InitKeyboard(plat::WindowHandle) {}
void CCommandMgr::ReleaseKeyboard() {}
