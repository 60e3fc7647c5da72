#include "audio/SoundMgr.h"

#include <algorithm>
#include <cmath>

CSoundMgr g_SoundMgr;

void CSoundMgr::Init(plat::WindowHandle) {
    // TODO: open the sound device and create the listener.
}

void CSoundMgr::Shutdown() {
    // TODO: release the sounds, the music thread and the device.
}

void CSoundMgr::StopSound(strSound *) {
    // TODO: stop the sound's buffer.
}

void CSoundMgr::ReleaseSound(strSound *) {
    // TODO: free the sound.
}

void CSoundMgr::ReleaseAllSounds() {
    // TODO: free every live sound.
}

bool CSoundMgr::PreloadSound(const char *) {
    // TODO: read the wave into the cache.
    return false;
}

void CSoundMgr::ClearSoundCache() {
    // TODO: free the cached waves.
}

void CSoundMgr::SetEffectsVolume(float fVolume) {
    // TODO: apply the volume to the live sounds.
    m_fEffectsVolume = std::sqrt(std::max(fVolume, 0.0f));
}

void CSoundMgr::Music_SetVolume(float fVolume) {
    // TODO: pass the volume to the music thread.
    m_fMusicVolume = fVolume;
}

void CSoundMgr::Music_Pause() {
    // TODO: pause the music thread.
}

void CSoundMgr::Music_Resume() {
    // TODO: resume the music thread.
}

void CSoundMgr::SetListenerPosition(const DV *pvPosition) {
    if (pvPosition) {
        m_DeferredListener.vPosition = *pvPosition;
    }
}

void CSoundMgr::SetListenerOrientation(const DV *pvFront, const DV *pvTop) {
    if (pvFront && pvTop) {
        m_DeferredListener.vFront = *pvFront;
        m_DeferredListener.vTop = *pvTop;
    }
}

void CSoundMgr::CommitListener() {
    // TODO: pass the listener to the sound device.
    m_CommittedListener = m_DeferredListener;
}
