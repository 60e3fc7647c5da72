// shell/ViewLines.h: debug arrows drawn in the world
#pragma once

#include "platform/os/NoCopy.h"

class EViewLines : plat::NoCopy {
public:
    void Create();
    void Release();
};

extern EViewLines g_ViewLines;
