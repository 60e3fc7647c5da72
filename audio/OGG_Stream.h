// audio/OGG_Stream.h: an Ogg Vorbis track decoded into 16-bit samples
//
// The only code that speaks to libogg and libvorbis. It decodes the first logical stream of
// the source, a block of 4096 bytes at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/NoCopy.h"

class CMusicSource;

class OGG_Stream : plat::NoCopy {
public:
    // Reads the headers at once; IsOpen tells whether they were whole.
    explicit OGG_Stream(CMusicSource *pSource);
    virtual ~OGG_Stream();

    void Open();
    void Close();
    bool IsOpen() const { return m_bOpen; }

    virtual bool IsEOF() const { return m_bEndOfStream; }
    virtual void OnPlaybackStopped() {} // the streaming thread tells; nothing to do here
    virtual bool Rewind();
    virtual bool Seek(uint32_t uOffset);

    // Whole frames of interleaved samples; fewer bytes than asked once the track has ended.
    virtual int Read(int16_t *pBuffer, int iBytes);
    virtual int GetSampleRate() const;
    int GetChannels() const;

    // 1, or 0 when the source ran dry during this call.
    uint8_t DecodeNextPacket();

    // A decoded sample as it is stored: times 32767, truncated, within -32767..32767.
    static int16_t ConvertSample(float fSample);

private:
    struct strLibraryState;

    bool ReadBlock();
    bool ReadHeaders();

    bool m_bOpen = false;
    uint32_t m_dwAudioStart = 0;
    CMusicSource *m_pSource = nullptr;
    bool m_bEndOfStream = false;
    std::unique_ptr<strLibraryState> m_pState;
};
