// audio/RadioMgr.h: radio stations and the objects they sound from
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class ERadioMgr : plat::NoCopy {
public:
    void OnEnterWorld();
    void Release();
    void StopObjectChannels(HOBJECT hObject);
};

extern ERadioMgr g_RadioMgr;
