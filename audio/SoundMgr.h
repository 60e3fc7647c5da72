// audio/SoundMgr.h: sound effects, the 3D listener and the music
//
// The one owner of the sound device. Every effect is a strSound that the manager owns; callers
// hold its pointer as a handle until ReleaseSound, ReleaseAllSounds (world end) or Shutdown.
// A handle that was released is recognised and ignored by every operation.
//
// While a music thread exists, the calls to the device take its semaphore first (see
// MusicThread.h); the mixer's own lock is always taken after it.
#pragma once

#include <unordered_set>

#include "platform/os/NoCopy.h"
#include "platform/sound/SoundTypes.h"
#include "platform/window/Window.h"
#include "shell/DV.h"

namespace plat {
class SoundBuffer;
class Sound3DBuffer;
class SoundDevice;
class SoundListener;
} // namespace plat

class CMusicThread;
class CSoundWave;

constexpr int MAX_SOUND_NAME = 256;
constexpr float DEFAULT_SOUND_RANGE = 640.0f;
constexpr float MIN_SOUND_RANGE = 1.0f;

// Buffer controls by kind of sound
constexpr uint32_t SOUND_FLAGS_2D = plat::SOUND_CTRLPAN | plat::SOUND_CTRLVOLUME;
constexpr uint32_t SOUND_FLAGS_3D =
    plat::SOUND_CTRL3D | plat::SOUND_CTRLVOLUME | plat::SOUND_MUTE3DATMAXDISTANCE;

struct strSound {
    char m_szName[MAX_SOUND_NAME] = {}; // also the wave's key in the cache
    plat::SoundBuffer *m_pBuffer = nullptr;
    plat::WaveFormat m_Format;
    bool m_bAutoRelease = false; // a one-shot: released once it no longer plays
    bool m_bLooping = false;
    bool m_bIs3D = false;
    DV m_vPosition;
    float m_fRange = 0.0f;
    bool m_bFrequencyControl = false;
    plat::Sound3DBuffer *m_p3DBuffer = nullptr;
    strSound *m_pNext = nullptr;
};

class CSoundMgr : plat::NoCopy {
public:
    // Opens the output that plat::SoundDevice::OpenDefault chooses; without a sound card the
    // game runs on the null output, silently.
    void Init(plat::WindowHandle hWnd);
    void Shutdown(); // safe twice

    strSound *CreateSound(const char *szFileName, bool bFrequencyControl);
    strSound *CreateSound3D(const char *szFileName, bool bFrequencyControl);
    strSound *CreateSound3DAt(const char *szFileName, const DV *pvPos, float fRange, bool bPlay,
                              bool bLoop, bool bFrequencyControl);
    void PlayOneShot3D(const char *szFileName, const DV *pvPos, float fRange);
    void PlayOneShot2D(const char *szFileName, float fVolume, float fPan);

    void PlaySound(strSound *pSound, bool bLoop);
    void StopSound(strSound *pSound);
    bool IsSoundPlaying(strSound *pSound);
    void ReleaseSound(strSound *pSound); // the handle is invalid afterwards
    void ReleaseAllSounds();
    void StopAllSounds();
    void ReleaseFinishedSounds();

    void SetSoundVolume(strSound *pSound, float fVolume);
    void SetSoundPan(strSound *pSound, float fPan);
    void SetFrequency(strSound *pSound, float fHertz);
    void SetSoundPosition(strSound *pSound, const DV *pvPos);
    void SetSoundRange(strSound *pSound, float fRange);
    // The listener takes these at the next commit. Null arguments are ignored.
    void SetListenerPosition(const DV *pvPos);
    void SetListenerOrientation(const DV *pvFront, const DV *pvTop);
    void CommitDeferredSettings();
    void CommitListener() { CommitDeferredSettings(); }

    // What the last commit gave the listener, kept with or without a sound device.
    struct strListener {
        bool operator==(const strListener &) const = default;

        DV vPosition;
        DV vFront{0.0f, 0.0f, 1.0f};
        DV vTop{0.0f, 1.0f, 0.0f};
    };
    const strListener &GetCommittedListener() const { return m_CommittedListener; }
    void UpdateSoundAttenuation(strSound *pSound);

    void Update(); // once a frame of play

    // Once every frame, menus and loading included: on a virtual audio clock (the null, wave-file
    // and memory outputs) this mixes the samples of the time since the last call. The sound card
    // keeps its own time. Never call it while holding the music lock.
    void MixFrame();

    void SetEffectsVolume(float fVolume);

    bool PreloadSound(const char *szFileName);
    void ClearSoundCache();

    bool Music_Play(const char *szPath, bool bLoop); // false when the track cannot be played
    void Music_SetVolume(float fVolume);
    void Music_Stop();
    void Music_Close();
    void Music_Pause();
    void Music_Resume();
    bool Music_IsPlaying();

    // The hundredths of a decibel that a volume of 0..1 becomes, times the effects volume.
    static long VolumeToBuffer(float fVolume, float fEffectsVolume);

    plat::SoundDevice *GetDevice() { return m_pDevice; }
    const strSound *GetSounds() const { return m_pSounds; }
    bool IsLive(const strSound *pSound) const;
    CMusicThread *GetMusicThread() { return m_pMusicThread; }

    float m_fEffectsVolume = 1.0f; // the square root of the value set
    float m_fMusicVolume = 1.0f;
    DV m_vListenerPosition;

private:
    strSound *CreateSoundEx(const char *szFileName, uint32_t uFlags);
    bool CreateBufferFor(strSound *pSound, const CSoundWave &wave, uint32_t uFlags);
    static void FillBuffer(plat::SoundBuffer *pBuffer, const CSoundWave &wave);
    static bool RestoreBuffer(plat::SoundBuffer *pBuffer, bool *pbRestored);
    void RefillAfterLoss(strSound *pSound);
    void Setup3D(strSound *pSound);
    void Unlink(strSound *pSound);
    bool IsUsable(const strSound *pSound) const;

    plat::SoundDevice *m_pDevice = nullptr;
    plat::SoundListener *m_pListener = nullptr;
    strSound *m_pSounds = nullptr;
    CMusicThread *m_pMusicThread = nullptr;
    std::unordered_set<const strSound *> m_Live;
    strListener m_DeferredListener;
    strListener m_CommittedListener;
};

extern CSoundMgr g_SoundMgr;
