// audio/MusicThread.h: one music track streamed into a small looping buffer by a thread
//
// The buffer is a ring of channels x 18432 bytes (about 0.21 s at 44.1 kHz). Every 20 ms the
// thread decodes into the part behind the play cursor, keeping MIN_GAP bytes clear of it; near
// the end of the track it wakes every millisecond to notice the end in time. All operations but
// Run belong to the main thread. The semaphore of Thread guards the ring and the decoder; the
// sound manager takes it around its own device calls as well.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/Thread.h"
#include "platform/sound/AudioClock.h"

namespace plat {
class SoundBuffer;
class SoundDevice;
} // namespace plat

class CMusicSource;
class OGG_Stream;

constexpr int MUSIC_RING_BYTES_PER_CHANNEL = 18432;
constexpr int MUSIC_MIN_GAP = 512;
constexpr int MUSIC_SLEEP_MS = 20;
constexpr int MUSIC_END_SLEEP_MS = 1;

class CMusicThread : public Thread {
public:
    explicit CMusicThread(plat::SoundDevice *pDevice);
    ~CMusicThread() override;

    // False when the file is not an Ogg Vorbis track of one or two channels, or no buffer
    // could be made for it.
    bool Open(const char *szPath);
    void Play(double dVolume, double dPan, bool bLoop);
    void Stop();
    bool IsPlaying();
    void SetVolume(double dVolume);
    void Close();
    int Run() override;

    // The sound manager's pause and resume: the buffer stops and plays again, the stream
    // stays where it is.
    void Pause();
    void Resume();

    plat::SoundBuffer *GetBuffer() { return m_pBuffer; }
    bool IsOpen() const { return m_bOpen; }

private:
    void WakeSleep() override;
    bool CreateBuffer(int iChannels, int iRate);
    int RingBytes() const;
    void Refill();
    bool FillRegion(uint32_t uPlay);
    bool ReachedEndMark(uint32_t uPlay);

    plat::SoundDevice *m_pDevice;
    plat::AudioClock::Sleeper m_Sleeper;
    std::atomic<bool> m_bEnded = false;
    int32_t m_iWriteOffset = 0;
    int32_t m_iLastWriteSize = 0;
    int32_t m_iMinGap = MUSIC_MIN_GAP;
    int32_t m_iEndMark = -1;
    int32_t m_iWaitForWrap = 0;
    plat::SoundBuffer *m_pBuffer = nullptr;
    std::atomic<bool> m_bPlaying = false;
    std::atomic<bool> m_bLoop = false;
    double m_dVolume = 0.0;
    std::atomic<bool> m_bOpen = false;
    OGG_Stream *m_pStream = nullptr;
    CMusicSource *m_pSource = nullptr;
    int m_iChannels = 0;
};
