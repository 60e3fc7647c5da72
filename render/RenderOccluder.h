// render/RenderOccluder.h: finds out by drawing whether an object can be seen
#pragma once

#include "platform/os/NoCopy.h"

class ERenderOccluder : plat::NoCopy {
public:
    void Create();
    void Release(); // safe twice
};

extern ERenderOccluder g_RenderOccluder;
