// render/Font.h: text drawn from bitmap sheets
#pragma once

#include "platform/os/NoCopy.h"

class EFont : plat::NoCopy {
public:
    void Init();
    void Release();
};

extern EFont g_Font;
