/*
 * Preloads the numbered random waves and the ambient loop, and asks the engine for that loop once:
 * Update acts only while m_bStarted is false, which Init and Stop both restore.
 */
#include "audio/RandomSounds.h"

#include <cstdio>

#include "world/Engine.h"
#include "world/EngineObject.h"

CRandomSounds g_RandomSounds;

void CRandomSounds::Init() {
    for (int i = 1; i <= RANDOM_SOUND_COUNT; ++i) {
        char szName[64];
        // Numbering starts at 1, so the names run from r1.wav to r18.wav.
        std::snprintf(szName, sizeof(szName), "sounds\\random\\r%i.wav", i);
        g_Engine.Preload(szName, PRELOAD_SOUND);
    }
    g_Engine.Preload(AMBIENT_SOUND, PRELOAD_SOUND);
    m_bStarted = false;
}

void CRandomSounds::Update() {
    if (!m_bStarted) {
        g_EngineObject.SetAmbientSound(AMBIENT_SOUND, 1.0f);
        m_bStarted = true;
    }
}

void CRandomSounds::Stop() {
    g_EngineObject.SetAmbientSound("", 1.0f);
    m_bStarted = false;
}
