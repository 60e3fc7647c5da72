/*
 * Turns the Ogg Vorbis data of a CMusicSource into interleaved 16-bit samples. Open feeds the
 * first block to libogg, reads the three header packets and prepares the synthesis. Read then
 * takes decoded floats from libvorbis and, when there are none, calls DecodeNextPacket, which
 * works back from packets to pages to ReadBlock. All of them share one strLibraryState, and
 * m_bEndOfStream stops Read once the source has no more bytes, until Close or Seek clears it.
 */
#include "audio/OGG_Stream.h"

#include <algorithm>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "audio/MusicSource.h"
#include "shell/Debug.h"

namespace {

constexpr int BLOCK_BYTES = 4096;
constexpr int HEADER_PACKETS = 3;

} // namespace

// Each part is cleared on every close and every failed open, so a looping track that is
// rewound again and again keeps no memory of its earlier rounds.
struct OGG_Stream::strLibraryState {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    ogg_page page{};
    ogg_packet packet{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    // Each flag goes up once its library part has been initialised, so Clear can be called at any
    // stage of a failed open, and twice in a row. bInfo stands for both the info and the comment.
    bool bSync = false, bStream = false, bInfo = false, bDsp = false, bBlock = false;

    void Clear() {
        if (bStream) {
            ogg_stream_clear(&stream);
        }
        // The block and the synthesis state go before the info, because the synthesis state refers
        // to the info it was made from.
        if (bBlock) {
            vorbis_block_clear(&block);
        }
        if (bDsp) {
            vorbis_dsp_clear(&dsp);
        }
        if (bInfo) {
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
        }
        if (bSync) {
            ogg_sync_clear(&sync);
        }
        bSync = bStream = bInfo = bDsp = bBlock = false;
    }
};

// The source is borrowed: it must outlive this object, since closing an open stream seeks in it.
OGG_Stream::OGG_Stream(CMusicSource *pSource)
    : m_pSource(pSource), m_pState(std::make_unique<strLibraryState>()) {
    g_Debug.AddAllocation("OGG_Stream");
    Open();
}

OGG_Stream::~OGG_Stream() {
    Close();
    m_pState->Clear();
    g_Debug.RemoveAllocation("OGG_Stream");
}

int16_t OGG_Stream::ConvertSample(float fSample) {
    float fScaled = fSample * 32767.0f;
    if (!(fScaled > -32767.0f)) {
        fScaled = -32767.0f; // NaN as well
    }
    // The limits come before the cast, as converting a float outside the range of int16_t is
    // undefined. A sample of 0.5 gives 16383 and one of 1.5 gives 32767.
    fScaled = std::min(fScaled, 32767.0f);
    return static_cast<int16_t>(fScaled);
}

bool OGG_Stream::ReadBlock() {
    char *pBuffer = ogg_sync_buffer(&m_pState->sync, BLOCK_BYTES);
    const uint32_t uRead = m_pSource->Read(pBuffer, BLOCK_BYTES);
    // libogg must be told how much of its buffer was really filled; the last block of a file is
    // usually shorter than 4096 bytes.
    ogg_sync_wrote(&m_pState->sync, static_cast<long>(uRead));
    return uRead > 0;
}

void OGG_Stream::Open() {
    if (m_bOpen || !m_pSource) {
        return;
    }
    m_pState->Clear();
    m_pSource->Seek(0);
    ogg_sync_init(&m_pState->sync);
    m_pState->bSync = true;
    ReadBlock();
    if (!ReadHeaders()) {
        m_pState->Clear();
        return;
    }
    strLibraryState &s = *m_pState;
    vorbis_synthesis_init(&s.dsp, &s.info);
    s.bDsp = true;
    vorbis_block_init(&s.dsp, &s.block);
    s.bBlock = true;
    // This is where the source stands after the headers, not where the first audio byte lies. If
    // the headers end inside the second block, it is 8192, and the audio in the rest of that block
    // is already held by libogg.
    m_dwAudioStart = m_pSource->Tell();
    m_bOpen = true;
}

// The identification, comment and setup packets, which may span several pages and blocks.
bool OGG_Stream::ReadHeaders() {
    strLibraryState &s = *m_pState;
    // The first page must come whole out of the block that Open has read; there is no second
    // attempt, so data that does not start with an Ogg page is refused here.
    if (ogg_sync_pageout(&s.sync, &s.page) != 1) {
        return false;
    }
    // The stream takes the serial number of the first page, so pages with another number are
    // turned away by ogg_stream_pagein.
    ogg_stream_init(&s.stream, ogg_page_serialno(&s.page));
    s.bStream = true;
    vorbis_info_init(&s.info);
    vorbis_comment_init(&s.comment);
    s.bInfo = true;
    if (ogg_stream_pagein(&s.stream, &s.page) < 0 ||
        ogg_stream_packetout(&s.stream, &s.packet) != 1 ||
        vorbis_synthesis_headerin(&s.info, &s.comment, &s.packet) < 0) {
        return false;
    }

    int iHeaders = 1;
    while (iHeaders < HEADER_PACKETS) {
        const int iPage = ogg_sync_pageout(&s.sync, &s.page);
        if (iPage == 0) {
            if (!ReadBlock()) {
                return false;
            }
            continue;
        }
        if (iPage < 0 || ogg_stream_pagein(&s.stream, &s.page) < 0) {
            continue; // a gap, or a page of another stream
        }
        // One page can carry both remaining headers. Stopping at the third leaves audio packets
        // that follow it in the stream for DecodeNextPacket.
        while (iHeaders < HEADER_PACKETS) {
            const int iPacket = ogg_stream_packetout(&s.stream, &s.packet);
            if (iPacket == 0) {
                break;
            }
            if (iPacket < 0 || vorbis_synthesis_headerin(&s.info, &s.comment, &s.packet) < 0) {
                return false;
            }
            ++iHeaders;
        }
    }
    return true;
}

void OGG_Stream::Close() {
    if (!m_bOpen) {
        return;
    }
    m_bEndOfStream = false;
    m_bOpen = false;
    m_pState->Clear();
    Seek(0);
}

bool OGG_Stream::Rewind() {
    Close();
    Open();
    // Open has already left the source at m_dwAudioStart, so this seek keeps its place and the
    // data that libogg has buffered still joins up.
    Seek(0);
    return true;
}

bool OGG_Stream::Seek(uint32_t uOffset) {
    if (m_pSource) {
        // The offset counts bytes of the compressed source, not samples.
        m_pSource->Seek(static_cast<int64_t>(m_dwAudioStart) + uOffset);
    }
    m_bEndOfStream = false;
    return false;
}

int OGG_Stream::GetSampleRate() const {
    return m_bOpen ? static_cast<int>(m_pState->info.rate) : 0;
}

int OGG_Stream::GetChannels() const {
    return m_bOpen ? m_pState->info.channels : 0;
}

uint8_t OGG_Stream::DecodeNextPacket() {
    if (m_bEndOfStream || !m_bOpen) {
        return 1;
    }
    strLibraryState &s = *m_pState;
    for (;;) {
        if (ogg_stream_packetout(&s.stream, &s.packet) > 0) {
            // A packet that cannot be decoded is dropped and still gives 1, so Read just asks for
            // the next one.
            if (vorbis_synthesis(&s.block, &s.packet) == 0) {
                vorbis_synthesis_blockin(&s.dsp, &s.block);
            }
            return 1;
        }
        for (;;) {
            const int iPage = ogg_sync_pageout(&s.sync, &s.page);
            if (iPage < 0) {
                continue; // a gap in the data
            }
            if (iPage == 0) {
                if (!ReadBlock()) {
                    m_bEndOfStream = true;
                    return 0;
                }
                continue;
            }
            // The result is not needed: a page of another stream adds no packet, and the outer
            // loop then fetches the next page.
            ogg_stream_pagein(&s.stream, &s.page);
            break;
        }
    }
}

int OGG_Stream::Read(int16_t *pBuffer, int iBytes) {
    const int iChannels = GetChannels();
    if (!pBuffer || iChannels <= 0 || iBytes <= 0) {
        return 0;
    }
    // Only whole frames are delivered: 10 bytes of stereo make 2 frames, so at most 8 bytes come
    // back. CMusicThread takes a short count as the end of the track, so it has to ask for whole
    // frames.
    const int iWanted = iBytes / (2 * iChannels);
    int iRemaining = iWanted;
    int16_t *pOut = pBuffer;
    while (!m_bEndOfStream && iRemaining > 0) {
        float **ppPcm = nullptr;
        const int iOffered = vorbis_synthesis_pcmout(&m_pState->dsp, &ppPcm);
        if (iOffered <= 0) {
            // More data is fetched only when libvorbis has no samples left, so everything already
            // decoded is handed out before the end flag can stop the loop.
            DecodeNextPacket();
            continue;
        }
        const int iTaken = std::min(iOffered, iRemaining);
        for (int i = 0; i < iTaken; ++i) {
            for (int c = 0; c < iChannels; ++c) {
                *pOut++ = ConvertSample(ppPcm[c][i]);
            }
        }
        // Samples not reported as taken are offered again: with 1024 offered and room for 300, the
        // other 724 wait for the next Read.
        vorbis_synthesis_read(&m_pState->dsp, iTaken);
        iRemaining -= iTaken;
    }
    return (iWanted - iRemaining) * iChannels * 2;
}
