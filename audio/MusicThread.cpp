/*
 * Plays one Ogg Vorbis track by decoding it piece by piece into a ring buffer that the sound
 * device loops over. Open builds the source, the decoder and the buffer and starts the thread,
 * which idles until Play fills the start of the ring and sets m_bPlaying. From then on Run calls
 * Refill under the lock: FillRegion decodes behind the play cursor, and ReachedEndMark tells when
 * the cursor has come to the end of the track, where Refill either rewinds or stops the buffer.
 * Close frees the parts again and must come before another Open.
 */
#include "audio/MusicThread.h"

#include <algorithm>
#include <cstring>

#include "audio/MusicSource.h"
#include "audio/OGG_Stream.h"
#include "platform/sound/SoundDevice.h"
#include "shell/Console.h"
#include "shell/Debug.h"

namespace {

constexpr uint32_t RING_FLAGS = plat::SOUND_GETCURRENTPOSITION2 | plat::SOUND_CTRLVOLUME |
                                plat::SOUND_CTRLPAN | plat::SOUND_STATIC;

// Where Play puts the cursor: first ahead of the data it writes, then into it.
constexpr uint32_t PLAY_FILL_POSITION = 4096;
constexpr uint32_t PLAY_START_POSITION = 1024;

constexpr double SILENT_VOLUME = 0.05;

} // namespace

// pDevice must not be null, as its clock is taken at once, and it must outlive this object, which
// keeps the pointer.
CMusicThread::CMusicThread(plat::SoundDevice *pDevice)
    : m_pDevice(pDevice), m_Sleeper(pDevice->GetClock()) {
    g_Debug.AddAllocation("CMusicThread");
}

CMusicThread::~CMusicThread() {
    // The qualified name is needed, because this class's own Stop only halts playback. The thread
    // has to end before Close frees the buffer and the decoder that Run uses.
    Thread::Stop();
    Close();
    g_Debug.RemoveAllocation("CMusicThread");
}

int CMusicThread::RingBytes() const {
    return m_iChannels * MUSIC_RING_BYTES_PER_CHANNEL;
}

bool CMusicThread::Open(const char *szPath) {
    if (m_bOpen || !m_pDevice) {
        return false;
    }
    m_pSource = new CMusicSource;
    if (m_pSource->Open(szPath) != 0) {
        delete m_pSource;
        m_pSource = nullptr;
        return false;
    }
    // The decoder borrows the source and does not own it. Its constructor has already read the
    // headers, so a file that is not Ogg Vorbis shows here as a stream that is not open.
    m_pStream = new OGG_Stream(m_pSource);
    const int iChannels = m_pStream->GetChannels();
    if (!m_pStream->IsOpen() || iChannels < 1 || iChannels > 2) {
        if (m_pStream->IsOpen()) {
            g_Console.Printf("Music with %i channels is not played: %s", iChannels, szPath);
        }
        Close();
        return false;
    }
    if (!CreateBuffer(iChannels, m_pStream->GetSampleRate())) {
        Close();
        return false;
    }
    m_bOpen = true;
    Start();
    return true;
}

// The ring plays at the track's own rate, so music at another rate than 44.1 kHz keeps its
// pitch; the sizes and positions stay in bytes as they are for 44.1 kHz.
bool CMusicThread::CreateBuffer(int iChannels, int iRate) {
    plat::SoundBufferDesc desc;
    desc.uFlags = RING_FLAGS;
    desc.uBufferBytes = static_cast<uint32_t>(iChannels * MUSIC_RING_BYTES_PER_CHANNEL);
    desc.format.wFormatTag = plat::WAVE_FORMAT_PCM;
    desc.format.nChannels = static_cast<uint16_t>(iChannels);
    desc.format.nSamplesPerSec = static_cast<uint32_t>(iRate);
    desc.format.wBitsPerSample = 16;
    desc.format.nBlockAlign = static_cast<uint16_t>(2 * iChannels);
    // Stereo at 44100 Hz makes 4 bytes a frame and 176400 bytes a second, so the ring of 36864
    // bytes lasts about 0.21 s. At 22050 Hz the same ring lasts twice as long.
    desc.format.nAvgBytesPerSec = desc.format.nSamplesPerSec * desc.format.nBlockAlign;
    if (m_pDevice->CreateBuffer(desc, &m_pBuffer) != plat::SoundResult::Ok) {
        return false;
    }
    m_iChannels = iChannels;
    m_bOpen = false;
    m_dVolume = 0.0;
    m_bPlaying = false;
    m_bEnded = false;
    m_bLoop = true;
    return true;
}

void CMusicThread::Play(double dVolume, double dPan, bool bLoop) {
    if (!m_bOpen) {
        return;
    }
    // Stop takes and releases the lock by itself, so it is called before the lock is taken below.
    Stop();
    {
        const ThreadLock lock(this);
        m_bLoop = bLoop;
        m_iMinGap = MUSIC_MIN_GAP;
        m_iWriteOffset = 0;
        m_iEndMark = -1;
        SetVolume(dVolume);
        // A pan of -1 to 1 becomes -10000 to 10000.
        m_pBuffer->SetPan(static_cast<long>(dPan * 10000.0));

        m_bEnded = false;
        // With the cursor at 4096 and the write offset at 0, Refill has room for 4096 - 512 = 3584
        // bytes. Left at a cursor near 0, it would find nothing to do and playback would begin on
        // old contents.
        m_pBuffer->SetCurrentPosition(PLAY_FILL_POSITION);
        m_pStream->Rewind();
        Refill();

        m_pBuffer->SetCurrentPosition(PLAY_START_POSITION);
        m_pBuffer->Play(true);
        m_pBuffer->SetCurrentPosition(PLAY_START_POSITION);
        m_bPlaying = true;
    }
    // Only 2560 bytes lie ahead of the cursor now: the thread fills the rest of the ring at
    // once instead of after a sleep, which could outlast them.
    m_Sleeper.Nudge();
}

void CMusicThread::Stop() {
    if (!m_bOpen) {
        return;
    }
    const ThreadLock lock(this);
    m_bPlaying = false;
    m_pStream->OnPlaybackStopped();
    m_pBuffer->Stop();
}

bool CMusicThread::IsPlaying() {
    if (!m_bOpen) {
        return false;
    }
    const ThreadLock lock(this);
    uint32_t uStatus = 0;
    // The buffer is asked, not m_bPlaying, so the answer is what the device is really doing.
    return m_pBuffer && m_pBuffer->GetStatus(&uStatus) == plat::SoundResult::Ok &&
           (uStatus & plat::SOUND_STATUS_PLAYING);
}

void CMusicThread::SetVolume(double dVolume) {
    if (!m_bOpen) {
        return;
    }
    const bool bSilent = !(dVolume >= SILENT_VOLUME); // NaN as well
    // Full volume 1.0 gives 0, 0.5 gives -2500 and 0.05 gives -4750 hundredths of a decibel;
    // anything lower goes straight to the minimum. No lock is taken here, which lets Play call
    // this while holding it.
    const double dHundredths = bSilent ? plat::SOUND_VOLUME_MIN : (1.0 - dVolume) * -5000.0;
    m_pBuffer->SetVolume(static_cast<long>(
        std::clamp<double>(dHundredths, plat::SOUND_VOLUME_MIN, plat::SOUND_VOLUME_MAX)));
    m_dVolume = dVolume;
}

void CMusicThread::Pause() {
    if (m_pBuffer) {
        m_pBuffer->Stop();
    }
    // With the flag down the thread leaves the ring and the decoder alone, so Resume goes on from
    // the same place.
    m_bPlaying = false;
}

void CMusicThread::Resume() {
    if (m_pBuffer) {
        m_pBuffer->Play(true);
    }
    m_bPlaying = true;
}

void CMusicThread::Close() {
    if (m_bOpen) {
        const ThreadLock lock(this);
        m_bPlaying = false;
        m_pStream->OnPlaybackStopped();
        m_pBuffer->Stop();
    }
    // The lock above ended with its block, so this one does not nest. This part also runs for a
    // track that was never fully opened, since Open calls Close to clean up after a failure; hence
    // the null checks.
    const ThreadLock lock(this);
    m_bOpen = false;
    m_bPlaying = false;
    m_bEnded = false;
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
    // The decoder goes before the source: its destructor still seeks in the source.
    delete m_pStream;
    m_pStream = nullptr;
    if (m_pSource) {
        m_pSource->Close();
    }
    delete m_pSource;
    m_pSource = nullptr;
}

void CMusicThread::WakeSleep() {
    m_pDevice->GetClock().WakeAll();
}

int CMusicThread::Run() {
    Lock();
    while (m_bRunning) {
        int iSleep = MUSIC_SLEEP_MS;
        if (m_bPlaying) {
            Refill();
            iSleep = m_iEndMark != -1 ? MUSIC_END_SLEEP_MS : MUSIC_SLEEP_MS;
        }
        // The lock is let go only for the sleep, which is when the main thread can get at the ring
        // and the decoder.
        Unlock();
        m_Sleeper.SleepFor(iSleep, m_bRunning);
        Lock();
    }
    Unlock();
    m_Sleeper.SleepFor(0, m_bRunning); // settles the last pass with the clock; returns at once
    return 0;
}

// The caller holds the lock.
void CMusicThread::Refill() {
    for (;;) {
        uint32_t uPlay = 0;
        if (m_pBuffer->GetCurrentPosition(&uPlay, nullptr) != plat::SoundResult::Ok) {
            return;
        }
        if (!FillRegion(uPlay)) {
            return;
        }
        // The mark is set once per round, just behind the region in which the track ran out. If
        // the cursor is at 1000 and the mark at 488, the cursor is numerically past it but has not
        // played that data yet, so it must first wrap round to the start of the ring.
        if ((m_pStream->IsEOF() || m_bEnded) && m_iEndMark == -1) {
            m_iEndMark = m_iWriteOffset;
            m_iWaitForWrap = static_cast<int32_t>(uPlay) >= m_iEndMark ? 1 : 0;
        }
        if (!ReachedEndMark(uPlay)) {
            return;
        }
        if (!m_bLoop) {
            m_pBuffer->Stop();
            m_bPlaying = false;
            return;
        }
        // After the rewind the loop goes round again, so the track's beginning is decoded without
        // waiting for another sleep if there is room.
        m_pStream->Rewind();
        m_iEndMark = -1;
        m_bEnded = false;
    }
}

// Decodes into the region from the write offset to MIN_GAP before the play cursor. False when
// there was nothing to do or the buffer refused.
bool CMusicThread::FillRegion(uint32_t uPlay) {
    const int32_t iSize = RingBytes();
    int32_t n = static_cast<int32_t>(uPlay) - m_iMinGap - m_iWriteOffset;
    // A cursor at or below the write offset means that the free region runs over the end of the
    // ring. In a stereo ring, cursor 1000 and offset 36552 give 1000 - 512 - 36552 + 36864 = 800
    // bytes: 312 up to the end and 488 from the start. The new offset is then 488, again 512
    // behind the cursor.
    if (static_cast<int32_t>(uPlay) <= m_iWriteOffset) {
        n += iSize;
    }
    m_iLastWriteSize = n;
    // Regions of 512 bytes or less, negative ones included, are left to grow until a later pass.
    if (n <= m_iMinGap) {
        return false;
    }
    plat::SoundLock lock;
    if (m_pBuffer->Lock(static_cast<uint32_t>(m_iWriteOffset), static_cast<uint32_t>(n), false,
                        &lock) != plat::SoundResult::Ok) {
        return false;
    }
    const int iFirst =
        m_pStream->Read(reinterpret_cast<int16_t *>(lock.pPart1), static_cast<int>(lock.uBytes1));
    if (iFirst == static_cast<int>(lock.uBytes1)) {
        const int iSecond = lock.pPart2 ? m_pStream->Read(reinterpret_cast<int16_t *>(lock.pPart2),
                                                          static_cast<int>(lock.uBytes2))
                                        : 0;
        // A short read means that the track is over. The rest is zeroed, or the cursor would play
        // sound left from the ring's previous lap.
        if (iSecond < static_cast<int>(lock.uBytes2)) {
            std::memset(lock.pPart2 + iSecond, 0, lock.uBytes2 - iSecond);
            m_bEnded = true;
        }
    } else {
        std::memset(lock.pPart1 + iFirst, 0, lock.uBytes1 - iFirst);
        if (lock.pPart2) {
            std::memset(lock.pPart2, 0, lock.uBytes2);
        }
        m_bEnded = true;
    }
    m_pBuffer->Unlock(lock);

    m_iWriteOffset += n;
    if (m_iWriteOffset >= iSize) {
        m_iWriteOffset -= iSize;
    }
    return true;
}

bool CMusicThread::ReachedEndMark(uint32_t uPlay) {
    if (m_iEndMark == -1) {
        return false;
    }
    const int32_t iPlay = static_cast<int32_t>(uPlay);
    // A very short track shows why this is needed: Play fills with the cursor at 4096 and the mark
    // lands at 3584, so without the wait the track would count as finished before any of it was
    // heard.
    if (m_iWaitForWrap) {
        if (iPlay < m_iEndMark) {
            m_iWaitForWrap = 0;
        } else {
            return false;
        }
    }
    return iPlay >= m_iEndMark;
}
