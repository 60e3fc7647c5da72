// audio/SoundMgr.h: sound effects, the 3D listener and the music
#pragma once

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

struct strSound;

class CSoundMgr : plat::NoCopy {
public:
    void Init(plat::WindowHandle hWnd);
    void Shutdown();

    void StopSound(strSound *pSound);
    void ReleaseSound(strSound *pSound); // the handle is invalid afterwards
    void ReleaseAllSounds();

    bool PreloadSound(const char *szFileName);
    void ClearSoundCache();

    void SetEffectsVolume(float fVolume);
    void Music_SetVolume(float fVolume);
    void Music_Pause();
    void Music_Resume();

    float m_fEffectsVolume = 1.0f; // the square root of the value set
    float m_fMusicVolume = 1.0f;
};

extern CSoundMgr g_SoundMgr;
