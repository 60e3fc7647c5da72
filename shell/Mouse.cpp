#include "shell/Mouse.h"

EMouse g_Mouse;

// TODO: create and release the mouse device and the input timer.
void EMouse::Init(plat::WindowHandle) {}
void EMouse::Release() {}
