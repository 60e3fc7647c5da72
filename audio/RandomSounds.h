// audio/RandomSounds.h: the ambient background of every world
#pragma once

#include "platform/os/NoCopy.h"

constexpr int RANDOM_SOUND_COUNT = 18;
constexpr const char *AMBIENT_SOUND = "sounds\\random\\ql_ambient_01.wav";

class CRandomSounds : plat::NoCopy {
public:
    void Init();   // preloads the waves that exist
    void Update(); // asks for the ambient loop once per world
    void Stop();

    bool m_bStarted = false;
};

extern CRandomSounds g_RandomSounds;
