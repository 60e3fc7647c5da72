// audio/SoundMgr.h: sound effects, the 3D listener and the music
#pragma once

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"
#include "shell/DV.h"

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

    // The listener takes these at the next commit. Null arguments are ignored.
    void SetListenerPosition(const DV *pvPosition);
    void SetListenerOrientation(const DV *pvFront, const DV *pvTop);
    void CommitListener();

    struct strListener {
        bool operator==(const strListener &) const = default;

        DV vPosition;
        DV vFront{0.0f, 0.0f, 1.0f};
        DV vTop{0.0f, 1.0f, 0.0f};
    };
    const strListener &GetCommittedListener() const { return m_CommittedListener; }

    float m_fEffectsVolume = 1.0f; // the square root of the value set
    float m_fMusicVolume = 1.0f;

private:
    strListener m_DeferredListener;
    strListener m_CommittedListener;
};

extern CSoundMgr g_SoundMgr;
