// world/EngineObject.h: what objects do: their per-frame work, their actions and their sectors
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EEngineObject : plat::NoCopy {
public:
    void OnWorldStart();
    void OnWorldEnd();
    void Update();
    void OnObjectMoved(HOBJECT hObject);

    void RunAction(HOBJECT hObject, bool bFromProximity);

    // Sector 0 is no sector: it cannot be hidden or deleted.
    void SetSectorHidden(int iSector, bool bHidden);
    void DeleteSector(int iSector);

    int m_iObjectsProcessed = 0; // had per-frame work in the last object pass

private:
    void UpdateObjects();
    void CarryOutAction(HOBJECT hObject);

    float m_fFrameTime = 0.0f;
};

extern EEngineObject g_EngineObject;
