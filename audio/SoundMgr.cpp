/*
 * Plays sound effects and music through one output device. Effects are all made in CreateSoundEx,
 * which takes the wave from g_SoundCache or from disk, copies it into a device buffer and enters
 * the sound in m_pSounds, for walking, and in m_Live, for checking handles. The loudness of 3D
 * sounds is worked out here from the listener's distance and goes, like other effect volumes,
 * through VolumeToBuffer. Music runs in a CMusicThread that shares the device, hence the
 * ThreadLock around device work. Init must come before any sound can be made.
 */
#include "audio/SoundMgr.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/MusicThread.h"
#include "audio/SoundCache.h"
#include "audio/SoundWave.h"
#include "platform/os/File.h"
#include "platform/os/Thread.h"
#include "platform/sound/SoundDevice.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Text.h"

CSoundMgr g_SoundMgr;

namespace {

// The music option of 0..1 as the music thread takes it: the fourth root of 0.3 x the option.
double MusicThreadVolume(float fVolume) {
    // The maximum comes before the power, since a negative base with a fractional exponent gives
    // NaN. Option 1 becomes about 0.74 and option 0.5 about 0.62.
    return std::pow(std::max(0.3 * fVolume, 0.0), 0.25);
}

constexpr float LISTENER_ROLLOFF = 0.4f;
// Scaling by 1.1 keeps a sound at full volume over the nearest eleventh of its range; the cut
// below then silences the last eleventh.
constexpr float ATTENUATION_SCALE = 1.1f;
constexpr float ATTENUATION_CUT = 0.1f;
constexpr int RESTORE_RETRY_MS = 10;

bool IsSoundOn() {
    return g_Config.sound;
}

plat::Vec3 ToVec(const DV &v) {
    return {v.x, v.y, v.z};
}

// A value that is not a number (a broken speed, a division by zero upstream) counts as
// fallback; casting it to an integer would be undefined.
float OrIfNaN(float fValue, float fFallback) {
    return std::isnan(fValue) ? fFallback : fValue;
}

// One piece of the volume curve: from dB at its lower end to dB at its upper end.
float PieceDecibels(float b, float fLow, float fHigh, float fDbAtLow, float fDbAtHigh) {
    const float fDb = fDbAtHigh + (fDbAtLow - fDbAtHigh) * (1.0f - (b - fLow) / (fHigh - fLow));
    // Decibels here count attenuation, which falls as the volume rises, so the value at the upper
    // end is the lower bound of the clamp.
    return std::clamp(fDb, fDbAtHigh, fDbAtLow);
}

} // namespace

long CSoundMgr::VolumeToBuffer(float fVolume, float fEffectsVolume) {
    const float a = std::clamp(OrIfNaN(fVolume, 0.0f), 0.0f, 1.0f);
    // The product is checked again because the effects volume may itself be NaN; such a product
    // counts as silence.
    const float b = std::clamp(OrIfNaN(fEffectsVolume * a, 0.0f), 0.0f, 1.0f);
    float fDb = 0.0f;
    if (b > 0.5f) {
        fDb = PieceDecibels(b, 0.5f, 1.0f, 20.0f, 0.0f);
    } else if (b > 0.25f) {
        fDb = PieceDecibels(b, 0.25f, 0.5f, 45.0f, 20.0f);
    } else if (b > 0.125f) {
        fDb = PieceDecibels(b, 0.125f, 0.25f, 70.0f, 45.0f);
    } else {
        fDb = PieceDecibels(b, 0.0f, 0.125f, 100.0f, 70.0f);
    }
    const long lHundredths = static_cast<long>(-10000.0f * fDb / 100.0f);
    return std::clamp(lHundredths, plat::SOUND_VOLUME_MIN, plat::SOUND_VOLUME_MAX);
}

// Life

void CSoundMgr::Init(plat::WindowHandle) {
    // These pointers are overwritten without freeing anything, so a second Init needs a Shutdown
    // before it.
    m_pSounds = nullptr;
    m_pDevice = nullptr;
    m_pListener = nullptr;
    auto pDevice = std::make_unique<plat::SoundDevice>();
    if (!pDevice->OpenDefault()) {
        g_Console.Print("Sound Initialize Failed... (DirectSoundCreate8)");
        // The unopened device still belongs to pDevice, which frees it on return. With m_pListener
        // null, Shutdown skips the listener's debug count, which was never raised.
        Shutdown();
        return;
    }
    // Ownership passes to m_pDevice only once the device is open; the listener is part of the
    // device and is not deleted separately.
    m_pDevice = pDevice.release();
    m_pListener = &m_pDevice->GetListener();
    g_Debug.AddAllocation("m_pDSListener");
    m_pListener->SetVelocity({}, true);
    m_pListener->SetDistanceFactor(1.0f, true);
    m_pListener->SetRolloffFactor(LISTENER_ROLLOFF, true);
    CommitDeferredSettings();

    m_fEffectsVolume = 1.0f;
    m_fMusicVolume = 1.0f;
    m_pMusicThread = nullptr;
}

// The order matters: sounds release their buffers while the device exists, and the music thread,
// which was given the device, is closed before the device is deleted.
void CSoundMgr::Shutdown() {
    ReleaseAllSounds();
    g_SoundCache.Clear();
    if (m_pListener) {
        g_Debug.RemoveAllocation("m_pDSListener");
        m_pListener = nullptr;
    }
    Music_Close();
    delete m_pDevice;
    m_pDevice = nullptr;
}

// Creation

strSound *CSoundMgr::CreateSound(const char *szFileName, bool bFrequencyControl) {
    strSound *pSound = CreateSoundEx(
        szFileName, SOUND_FLAGS_2D | (bFrequencyControl ? plat::SOUND_CTRLFREQUENCY : 0));
    if (pSound) {
        // A full volume still goes through the effects volume, so a new sound does not start
        // louder than the player's setting.
        SetSoundVolume(pSound, 1.0f);
        pSound->m_bFrequencyControl = bFrequencyControl;
    }
    return pSound;
}

strSound *CSoundMgr::CreateSound3D(const char *szFileName, bool bFrequencyControl) {
    strSound *pSound = CreateSoundEx(
        szFileName, SOUND_FLAGS_3D | (bFrequencyControl ? plat::SOUND_CTRLFREQUENCY : 0));
    if (!pSound) {
        return nullptr;
    }
    // The range and the 3D flag are needed before any later setter, since SetSoundPosition and
    // SetSoundRange ignore sounds without m_bIs3D and the attenuation divides by the range.
    pSound->m_fRange = DEFAULT_SOUND_RANGE;
    pSound->m_bIs3D = true;
    pSound->m_bFrequencyControl = bFrequencyControl;
    SetSoundVolume(pSound, 1.0f);
    Setup3D(pSound);
    return pSound;
}

void CSoundMgr::Setup3D(strSound *pSound) {
    {
        // The inner block ends the lock before CommitDeferredSettings takes it again.
        const ThreadLock lock(m_pMusicThread);
        pSound->m_p3DBuffer = pSound->m_pBuffer->Get3D();
        // The sound stays usable without a 3D buffer: the setters test for null, and the volume by
        // distance still works.
        if (!pSound->m_p3DBuffer) {
            g_Console.Print("ERROR in CSoundMgr::CreateSound3D() problems with 3D buffer...");
            return;
        }
        pSound->m_p3DBuffer->SetMode(plat::Sound3DMode::Normal, true);
        pSound->m_p3DBuffer->SetVelocity({}, true);
    }
    CommitDeferredSettings();
}

strSound *CSoundMgr::CreateSound3DAt(const char *szFileName, const DV *pvPos, float fRange,
                                     bool bPlay, bool bLoop, bool bFrequencyControl) {
    // Testing for the file first makes a missing one return null without the console messages of a
    // failed load.
    if (!szFileName || !pvPos || !FileExists(szFileName)) {
        return nullptr;
    }
    strSound *pSound = CreateSound3D(szFileName, bFrequencyControl);
    if (!pSound) {
        return nullptr;
    }
    // Setting the position computes the volume with the default range, and SetSoundRange does not
    // repeat that. The given range reaches the volume in PlaySound, or in the next Update if the
    // sound is not started here.
    SetSoundPosition(pSound, pvPos);
    SetSoundRange(pSound, fRange);
    if (bPlay) {
        PlaySound(pSound, bLoop);
        CommitDeferredSettings();
    }
    return pSound;
}

void CSoundMgr::PlayOneShot3D(const char *szFileName, const DV *pvPos, float fRange) {
    if (!IsSoundOn()) {
        return;
    }
    strSound *pSound = CreateSound3D(szFileName, false);
    if (!pSound) {
        return;
    }
    // No handle is handed out, so the flag lets ReleaseFinishedSounds free the sound after it
    // ends. Sounds are swept when another is created and in Update, and this one is started before
    // either can happen.
    pSound->m_bAutoRelease = true;
    if (pvPos) {
        SetSoundPosition(pSound, pvPos);
    }
    SetSoundRange(pSound, fRange);
    SetSoundVolume(pSound, 1.0f);
    PlaySound(pSound, false);
    CommitDeferredSettings();
}

void CSoundMgr::PlayOneShot2D(const char *szFileName, float fVolume, float fPan) {
    if (!IsSoundOn()) {
        return;
    }
    strSound *pSound = CreateSoundEx(szFileName, SOUND_FLAGS_2D);
    if (!pSound) {
        return;
    }
    // Without this flag the sound would stay listed until ReleaseAllSounds, as the caller gets no
    // handle.
    pSound->m_bAutoRelease = true;
    SetSoundVolume(pSound, fVolume);
    SetSoundPan(pSound, fPan);
    PlaySound(pSound, false);
}

strSound *CSoundMgr::CreateSoundEx(const char *szFileName, uint32_t uFlags) {
    if (!IsSoundOn()) {
        return nullptr;
    }
    // Runs before the lock below because it takes the same lock itself, and before the new sound
    // exists, so it cannot sweep that one away.
    ReleaseFinishedSounds();
    if (!m_pDevice || !szFileName || !*szFileName) {
        return nullptr;
    }
    const ThreadLock lock(m_pMusicThread);
    auto *pSound = new strSound;
    g_Debug.AddAllocation("strSound");
    // Only the new sound points into the list so far. The list head and m_Live change after the
    // buffer succeeds, so the failure paths just delete the sound.
    pSound->m_pNext = m_pSounds;
    CopyCut(pSound->m_szName, szFileName);

    const CSoundWave *pWave = g_SoundCache.FindWave(szFileName);
    // Owns a wave read from disk until this function returns, which is long enough because the
    // buffer gets its own copy of the samples. Such a wave is not added to the cache.
    std::unique_ptr<CSoundWave> pTemporary;
    if (!pWave) {
        pTemporary = std::make_unique<CSoundWave>();
        if (!pTemporary->LoadWaveFromFile(szFileName)) {
            g_Console.Print("ERROR: SoundMgr.cpp  *** Sound loading problem!");
            g_Console.Printf("WaveFileName: %s", szFileName);
            g_Console.Print(" ");
            delete pSound;
            g_Debug.RemoveAllocation("strSound");
            return nullptr;
        }
        pWave = pTemporary.get();
    }

    if (!CreateBufferFor(pSound, *pWave, uFlags)) {
        delete pSound;
        g_Debug.RemoveAllocation("strSound");
        return nullptr;
    }
    // Both containers must change together: ReleaseAllSounds relies on each listed sound being
    // live, or its loop would not end.
    m_pSounds = pSound;
    m_Live.insert(pSound);
    return pSound;
}

bool CSoundMgr::CreateBufferFor(strSound *pSound, const CSoundWave &wave, uint32_t uFlags) {
    pSound->m_Format = wave.GetFormat();
    // Cleared before the description is built, so the device is told that no extra format bytes
    // follow.
    pSound->m_Format.cbSize = 0;
    const plat::SoundBufferDesc desc{uFlags, wave.GetDataSize(), pSound->m_Format};
    const plat::SoundResult result = m_pDevice->CreateBuffer(desc, &pSound->m_pBuffer);
    if (result != plat::SoundResult::Ok) {
        g_Console.Print(" ");
        g_Console.Print("ERROR in SoundMgr.cpp:");
        g_Console.Printf("WaveFileName: %s", pSound->m_szName);
        g_Console.Print("CreateSoundBuffer() failed...");
        g_Console.Print(plat::SoundResultName(result));
        // A hint for the likely cause, since 3D buffers take a single channel; a stereo wave asked
        // for as 3D ends up here.
        if ((uFlags & plat::SOUND_CTRL3D) && pSound->m_Format.nChannels != 1) {
            g_Console.Print("---> 3D Sound has to be mono!");
        }
        g_Console.Print(" ");
        return false;
    }
    FillBuffer(pSound->m_pBuffer, wave);
    return true;
}

void CSoundMgr::FillBuffer(plat::SoundBuffer *pBuffer, const CSoundWave &wave) {
    bool bRestored = false;
    RestoreBuffer(pBuffer, &bRestored);
    plat::SoundLock lock;
    if (pBuffer->Lock(0, 0, true, &lock) != plat::SoundResult::Ok) {
        return;
    }
    // Silence is written first so that a wave shorter than the locked part leaves no noise behind
    // it. Unsigned 8-bit samples rest at 128, wider signed ones at 0.
    std::fill_n(lock.pPart1, lock.uBytes1, wave.GetFormat().wBitsPerSample == 8 ? 128 : 0);
    // The smaller of the two sizes bounds the copy, so neither the wave nor the locked memory is
    // overrun.
    std::copy_n(wave.GetData(), std::min(wave.GetDataSize(), lock.uBytes1), lock.pPart1);
    pBuffer->Unlock(lock);
}

// False when the status cannot be read; the mixer's buffers are never lost, but a lost one
// would be restored here.
bool CSoundMgr::RestoreBuffer(plat::SoundBuffer *pBuffer, bool *pbRestored) {
    *pbRestored = false;
    uint32_t uStatus = 0;
    if (pBuffer->GetStatus(&uStatus) != plat::SoundResult::Ok) {
        return false;
    }
    // The flag reported to the caller means that the buffer's samples are gone and must be written
    // again. The loop waits as long as the answer is BufferLost and ends on any other result.
    if (uStatus & plat::SOUND_STATUS_BUFFERLOST) {
        while (pBuffer->Restore() == plat::SoundResult::BufferLost) {
            plat::SleepMilliseconds(RESTORE_RETRY_MS);
        }
        *pbRestored = true;
    }
    return true;
}

// Prefers the cached wave and otherwise reads the file under the sound's stored name, so a sound
// survives the loss even after the cache was cleared.
void CSoundMgr::RefillAfterLoss(strSound *pSound) {
    if (const CSoundWave *pCached = g_SoundCache.FindWave(pSound->m_szName)) {
        FillBuffer(pSound->m_pBuffer, *pCached);
        return;
    }
    CSoundWave wave;
    if (wave.LoadWaveFromFile(pSound->m_szName)) {
        FillBuffer(pSound->m_pBuffer, wave);
        return;
    }
    g_Console.Print("ERROR in CSoundMgr::PlaySound(): Sound loading problem!");
    g_Console.Printf("WaveFileName: %s", pSound->m_szName);
}

// Handles

bool CSoundMgr::IsLive(const strSound *pSound) const {
    // Compares only the address with the set and reads nothing through it, so a handle whose sound
    // was deleted can still be tested.
    return pSound && m_Live.contains(pSound);
}

bool CSoundMgr::IsUsable(const strSound *pSound) const {
    // IsLive has to come first, because m_pBuffer may be read only from a sound that still exists.
    return IsLive(pSound) && pSound->m_pBuffer;
}

// Playing

void CSoundMgr::PlaySound(strSound *pSound, bool bLoop) {
    if (!IsSoundOn() || !IsUsable(pSound)) {
        return;
    }
    {
        const ThreadLock lock(m_pMusicThread);
        pSound->m_bLooping = bLoop;
        bool bRestored = false;
        if (!RestoreBuffer(pSound->m_pBuffer, &bRestored)) {
            return;
        }
        if (bRestored) {
            // Must come before Play, or the restored buffer would start without its samples.
            RefillAfterLoss(pSound);
        }
        pSound->m_pBuffer->Play(bLoop);
    }
    // The listener or the sound may have moved since the volume was last set, so it is refreshed
    // at the start and not only at the next Update. This lies outside the block because both calls
    // take the lock themselves.
    if (pSound->m_bIs3D) {
        UpdateSoundAttenuation(pSound);
        CommitDeferredSettings();
    }
}

void CSoundMgr::StopSound(strSound *pSound) {
    // The sound option is not tested here, so a sound begun earlier can still be stopped after the
    // option is turned off.
    if (!IsUsable(pSound)) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    pSound->m_pBuffer->Stop();
}

bool CSoundMgr::IsSoundPlaying(strSound *pSound) {
    if (!IsUsable(pSound)) {
        return false;
    }
    const ThreadLock lock(m_pMusicThread);
    uint32_t uStatus = 0;
    return pSound->m_pBuffer->GetStatus(&uStatus) == plat::SoundResult::Ok &&
           (uStatus & plat::SOUND_STATUS_PLAYING);
}

void CSoundMgr::Unlink(strSound *pSound) {
    // Walking the links rather than the sounds lets the head be removed in the same way as any
    // other element.
    for (strSound **ppLink = &m_pSounds; *ppLink; ppLink = &(*ppLink)->m_pNext) {
        if (*ppLink == pSound) {
            *ppLink = pSound->m_pNext;
            return;
        }
    }
}

void CSoundMgr::ReleaseSound(strSound *pSound) {
    // Checked before anything is read, which makes releasing a handle twice or passing null do
    // nothing.
    if (!IsLive(pSound)) {
        return;
    }
    {
        const ThreadLock lock(m_pMusicThread);
        if (pSound->m_pBuffer) {
            pSound->m_pBuffer->Stop();
            pSound->m_pBuffer->Release();
        }
    }
    // The sound leaves the list and the live set before its memory is freed, so no walk or handle
    // check can reach it afterwards.
    Unlink(pSound);
    m_Live.erase(pSound);
    delete pSound;
    g_Debug.RemoveAllocation("strSound");
}

void CSoundMgr::ReleaseAllSounds() {
    // Each pass removes the head, so the loop starts again from m_pSounds and never follows a
    // freed link.
    while (m_pSounds) {
        ReleaseSound(m_pSounds);
    }
}

// The sounds stay live and can be played again, except one-shots, which the next
// ReleaseFinishedSounds frees because they no longer play.
void CSoundMgr::StopAllSounds() {
    for (strSound *pSound = m_pSounds; pSound; pSound = pSound->m_pNext) {
        StopSound(pSound);
    }
}

void CSoundMgr::ReleaseFinishedSounds() {
    strSound *pSound = m_pSounds;
    while (pSound) {
        // Saved first, because ReleaseSound deletes the sound that holds the link.
        strSound *pNext = pSound->m_pNext;
        if (pSound->m_bAutoRelease && !IsSoundPlaying(pSound)) {
            ReleaseSound(pSound);
        }
        pSound = pNext;
    }
}

// Settings

void CSoundMgr::SetSoundVolume(strSound *pSound, float fVolume) {
    if (!IsUsable(pSound)) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    pSound->m_pBuffer->SetVolume(VolumeToBuffer(fVolume, m_fEffectsVolume));
}

void CSoundMgr::SetSoundPan(strSound *pSound, float fPan) {
    if (!IsUsable(pSound)) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    // Scales -1..1 to -10000..10000, so 0.5 becomes 5000. NaN counts as 0, the centre.
    pSound->m_pBuffer->SetPan(
        static_cast<long>(std::clamp(OrIfNaN(fPan, 0.0f), -1.0f, 1.0f) * 10000.0f));
}

void CSoundMgr::SetFrequency(strSound *pSound, float fHertz) {
    // Only a buffer created with the frequency control flag can change its rate, and
    // m_bFrequencyControl remembers that choice.
    if (!IsUsable(pSound) || !pSound->m_bFrequencyControl) {
        return;
    }
    // Clamping as a float comes before the cast, since converting a negative or oversized float to
    // an unsigned integer is undefined. NaN becomes 0 and then the lowest frequency.
    const float fClamped =
        std::clamp(std::trunc(OrIfNaN(fHertz, 0.0f)), static_cast<float>(plat::SOUND_FREQUENCY_MIN),
                   static_cast<float>(plat::SOUND_FREQUENCY_MAX));
    pSound->m_pBuffer->SetFrequency(static_cast<uint32_t>(fClamped));
}

void CSoundMgr::SetSoundPosition(strSound *pSound, const DV *pvPos) {
    if (!IsUsable(pSound) || !pSound->m_bIs3D || !pvPos) {
        return;
    }
    {
        const ThreadLock lock(m_pMusicThread);
        if (pSound->m_p3DBuffer) {
            pSound->m_p3DBuffer->SetPosition(ToVec(*pvPos), true);
        }
        // Kept even without a 3D buffer, because the attenuation is computed from this copy.
        pSound->m_vPosition = *pvPos;
    }
    UpdateSoundAttenuation(pSound);
}

void CSoundMgr::SetSoundRange(strSound *pSound, float fRange) {
    if (!IsUsable(pSound) || !pSound->m_bIs3D) {
        return;
    }
    // A range of at least 1 keeps the division in UpdateSoundAttenuation away from zero.
    const float fKept = std::max(fRange, MIN_SOUND_RANGE);
    const ThreadLock lock(m_pMusicThread);
    if (pSound->m_p3DBuffer) {
        // Both distances get the same value, which leaves the device no span to fade over; the
        // fading with distance comes from UpdateSoundAttenuation.
        pSound->m_p3DBuffer->SetMaxDistance(fKept, true);
        pSound->m_p3DBuffer->SetMinDistance(fKept, true);
    }
    pSound->m_fRange = fKept;
}

void CSoundMgr::SetListenerPosition(const DV *pvPos) {
    if (!pvPos) {
        return;
    }
    // Stored before the test for a listener, so GetCommittedListener also follows the position
    // when there is no device.
    m_DeferredListener.vPosition = *pvPos;
    if (!m_pListener) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    m_pListener->SetPosition(ToVec(*pvPos), true);
    // The attenuation uses this copy at once, while the device's listener waits for the commit.
    m_vListenerPosition = *pvPos;
}

void CSoundMgr::SetListenerOrientation(const DV *pvFront, const DV *pvTop) {
    if (!pvFront || !pvTop) {
        return;
    }
    m_DeferredListener.vFront = *pvFront;
    m_DeferredListener.vTop = *pvTop;
    if (!m_pListener) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    m_pListener->SetOrientation(ToVec(*pvFront), ToVec(*pvTop), true);
}

void CSoundMgr::CommitDeferredSettings() {
    // Done before the early return, so the committed state advances with or without a device.
    m_CommittedListener = m_DeferredListener;
    if (!m_pListener) {
        return;
    }
    const ThreadLock lock(m_pMusicThread);
    m_pListener->CommitDeferredSettings();
}

void CSoundMgr::UpdateSoundAttenuation(strSound *pSound) {
    if (!IsUsable(pSound) || !pSound->m_bIs3D) {
        return;
    }
    const DV &a = pSound->m_vPosition;
    const DV &b = m_vListenerPosition;
    const float fDistance = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                      (a.z - b.z) * (a.z - b.z));
    // With a range of 640, a distance of 320 gives 0.55, which VolumeToBuffer turns into about 18
    // dB of attenuation. Up to about 58 the value is 1 or more and is limited below; beyond about
    // 582 it falls under the cut and becomes silence.
    float g = (1.0f - fDistance / pSound->m_fRange) * ATTENUATION_SCALE;
    if (g < ATTENUATION_CUT) {
        g = 0.0f;
    }
    SetSoundVolume(pSound, std::min(g, 1.0f));
}

// The volumes use the listener position set last, so the listener should be moved before this
// call. Finished one-shots go last, after the walk over the list is over.
void CSoundMgr::Update() {
    for (strSound *pSound = m_pSounds; pSound; pSound = pSound->m_pNext) {
        UpdateSoundAttenuation(pSound);
    }
    CommitDeferredSettings();
    ReleaseFinishedSounds();
}

void CSoundMgr::MixFrame() {
    if (m_pDevice) {
        m_pDevice->AdvanceToCounter();
    }
}

void CSoundMgr::SetEffectsVolume(float fVolume) {
    // Negative values become 0 before the root, which would otherwise be NaN. A setting of 0.25 is
    // kept as 0.5, so a sound at full volume then plays at -2000 hundredths.
    m_fEffectsVolume = std::sqrt(std::max(fVolume, 0.0f));
    for (strSound *pSound = m_pSounds; pSound; pSound = pSound->m_pNext) {
        SetSoundVolume(pSound, 1.0f);
    }
}

// The cache

bool CSoundMgr::PreloadSound(const char *szFileName) {
    return szFileName && g_SoundCache.LoadToCache(szFileName);
}

void CSoundMgr::ClearSoundCache() {
    // Sounds already created go on playing, since their buffers hold copies of the samples.
    g_SoundCache.Clear();
}

// Music

bool CSoundMgr::Music_Play(const char *szPath, bool bLoop) {
    if (!szPath) {
        return false;
    }
    // The old track ends before the new one is checked, so a missing file leaves silence; a null
    // path returned earlier and left the music alone.
    Music_Close();
    // Opened only to see whether it exists; the temporary handle closes at once. This comes before
    // the device test, so a missing file is reported even without a device.
    if (!plat::OpenFile(szPath, "rb")) {
        g_Console.Print(" ");
        g_Console.Print("ERROR in CSoundMgr::Music_Play(): Music file doesn't exist!");
        g_Console.Printf("Music File: %s", szPath);
        g_Console.Print(" ");
        return false;
    }
    if (!m_pDevice) {
        return false;
    }
    m_pMusicThread = new CMusicThread(m_pDevice);
    if (!m_pMusicThread->Open(szPath)) {
        g_Console.Print(" ");
        g_Console.Print("ERROR in CSoundMgr::Music_Play(): loading failed...");
        g_Console.Printf("Music File: %s", szPath);
        g_Console.Print(" ");
        // Deletes the thread object that failed to open, so Music_IsPlaying and the locks find no
        // music thread.
        Music_Close();
        return false;
    }
    // At the volume every later frame sets, so that the first one is not louder.
    m_pMusicThread->Play(MusicThreadVolume(m_fMusicVolume), 0.0, bLoop);
    return true;
}

void CSoundMgr::Music_SetVolume(float fVolume) {
    // Remembered even when no music is loaded, because Music_Play starts the next track at this
    // volume.
    m_fMusicVolume = fVolume;
    if (m_pMusicThread) {
        m_pMusicThread->SetVolume(MusicThreadVolume(fVolume));
    }
}

void CSoundMgr::Music_Stop() {
    if (m_pMusicThread) {
        m_pMusicThread->Stop();
    }
}

void CSoundMgr::Music_Close() {
    // Deleting null does nothing, so closing without music is fine. The pointer must be cleared
    // because the other music calls and every ThreadLock use it.
    delete m_pMusicThread;
    m_pMusicThread = nullptr;
}

void CSoundMgr::Music_Pause() {
    if (m_pMusicThread) {
        m_pMusicThread->Pause();
    }
}

void CSoundMgr::Music_Resume() {
    if (m_pMusicThread) {
        m_pMusicThread->Resume();
    }
}

bool CSoundMgr::Music_IsPlaying() {
    return m_pMusicThread && m_pMusicThread->IsPlaying();
}
