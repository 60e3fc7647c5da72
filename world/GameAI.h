// world/GameAI.h: the level scripts and their variables
#pragma once

#include "platform/os/NoCopy.h"

class EGameAI : plat::NoCopy {
public:
    void Load();

    void SelectLevel();    // before the world file is read
    void PrepareActions(); // after it
    void ResetVariables();

    void Update();
    bool IsVariableSet(const char *szName) const;

    bool m_bActive = false; // the scripts are evaluated only while it is set
};

extern EGameAI g_GameAI;
