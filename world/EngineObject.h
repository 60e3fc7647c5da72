// world/EngineObject.h: what objects do: their per-frame work, their actions and their sectors
#pragma once

#include "platform/os/NoCopy.h"
#include "world/Object.h"
#include "world/ObjectHandle.h"

class EEngineObject : plat::NoCopy {
public:
    void OnWorldStart();
    void OnWorldEnd();
    void Update();
    void OnObjectMoved(HOBJECT hObject);

    void RunAction(HOBJECT hObject, bool bFromProximity);
    void HandleDeath(HOBJECT hObject, int iA, int iB);

    // Motion of an action (EngineObject_Motion.cpp), frame by frame until every part arrives
    void UpdateMotion(HOBJECT hObject);
    void StepRotation(HOBJECT hObject, float fTarget, float *pfAngle, bool *pbBusy) const;
    void StartDoor(HOBJECT hObject);
    void UpdateDoor(HOBJECT hObject, bool *pbBusy) const;

    // Asks for a new looping ambient wave, which the ambient step then plays; an empty name asks
    // for silence. A null name changes nothing.
    void SetAmbientSound(const char *szWave, float fVolume);

    // Sector 0 is no sector: it cannot be hidden or deleted.
    void SetSectorHidden(int iSector, bool bHidden);
    void DeleteSector(int iSector);

    int m_iObjectsProcessed = 0; // had per-frame work in the last object pass

    char m_szAmbientRequest[MAX_SOUND_FILE_NAME] = {};
    char m_szAmbientPlaying[MAX_SOUND_FILE_NAME] = {};
    float m_fAmbientTarget = 0.0f;

private:
    void UpdateObjects();
    void CarryOutAction(HOBJECT hObject);
    void RestartBoundEffect(HOBJECT hObject);
    void Translate(HOBJECT hObject, bool *pbBusy) const;
    void TurnKnob(HOBJECT hObject, bool *pbBusy) const;
    void SwingDoor(HOBJECT hObject, bool *pbBusy) const;
    void PlaceKnob(HOBJECT hObject) const;

    float m_fFrameTime = 0.0f;
};

extern EEngineObject g_EngineObject;
