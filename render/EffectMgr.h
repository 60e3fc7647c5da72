// render/EffectMgr.h: loads the effect files once and finds them by name
#pragma once

#include <list>

#include "platform/os/NoCopy.h"
#include "render/EffectRecord.h"

// Records stay where they are until Release. Effect names ignore case.
class EEffectMgr : plat::NoCopy {
public:
    void Init();
    void Release();

    // Every "fx\*.fxc", under its name without the extension. A faulty one is reported and left
    // out.
    void LoadAll();

    // A name is loaded once. Null, with a console line, for a file that is missing or faulty or
    // has no valid technique.
    HEFFECT Load(const char *szName, const char *szPath);

    HEFFECT Find(const char *szName);

    // Looks the parameter up in the effect that was loaded last.
    void AddEffectParam(fx::ParameterHandle *phOut, const char *szName) const;

    gfx::Result OnLostDevice(); // the answer of the oldest effect
    void OnResetDevice();

private:
    void FreeRecords();

    std::list<strEffect> m_Effects; // newest first
};

extern EEffectMgr g_EffectMgr;
