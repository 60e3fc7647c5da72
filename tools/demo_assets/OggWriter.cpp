/*
 * Turns float samples into a whole Ogg Vorbis file held in a string. Tones are first laid out as
 * interleaved samples and then take the same path as ready-made ones: analysis buffer, blocks,
 * packets, pages, string. The three header packets must enter the stream before any audio packet.
 */
#include "tools/demo_assets/OggWriter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <vorbis/vorbisenc.h>

namespace {

constexpr float QUALITY = 0.3f;
constexpr int CHUNK_FRAMES = 1024;
constexpr int FIXED_SERIAL = 0x51A7; // the same bytes on every run

// The page only points into the stream's own buffers, so both parts are copied out before the next
// call on the stream.
void Append(std::string &out, const ogg_page &page) {
    out.append(reinterpret_cast<const char *>(page.header), page.header_len);
    out.append(reinterpret_cast<const char *>(page.body), page.body_len);
}

} // namespace

std::string EncodeOggSamples(const std::vector<float> &samples, int iChannels, int iRate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, iChannels, iRate, QUALITY) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, FIXED_SERIAL);

    std::string out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing here closes the header pages, so that the first audio packet starts a page of its
    // own, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    // A frame is one sample for each channel, and an incomplete last frame is dropped: 7 samples
    // in 2 channels make 3 frames.
    const size_t uFrames = samples.size() / iChannels;
    size_t uDone = 0;
    bool bEnd = false;
    while (!bEnd) {
        // With 2500 frames the chunks are 1024, 1024, 452 and then 0, and that last one ends the
        // stream.
        const int iChunk = static_cast<int>(std::min<size_t>(CHUNK_FRAMES, uFrames - uDone));
        if (iChunk > 0) {
            float **ppBuffer = vorbis_analysis_buffer(&dsp, iChunk);
            for (int i = 0; i < iChunk; ++i) {
                for (int c = 0; c < iChannels; ++c) {
                    ppBuffer[c][i] = samples[(uDone + i) * iChannels + c];
                }
            }
            uDone += iChunk;
        }
        vorbis_analysis_wrote(&dsp, iChunk); // 0 marks the end
        // A chunk may complete no block or several, so the encoder is drained before it gets more
        // samples.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    bEnd = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (iChunk == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                Append(out, page);
            }
            bEnd = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string EncodeOggTones(const std::vector<strToneSpan> &spans, int iChannels, int iRate) {
    std::vector<float> samples;
    double dPhase = 0.0;
    for (const strToneSpan &span : spans) {
        const int iFrames = static_cast<int>(std::lround(span.fSeconds * iRate));
        for (int i = 0; i < iFrames; ++i) {
            const float fValue =
                span.fHertz > 0.0f ? span.fAmplitude * static_cast<float>(std::sin(dPhase)) : 0.0f;
            // The phase runs on from span to span, so a change of pitch does not make the wave
            // jump.
            dPhase += 2.0 * std::numbers::pi * span.fHertz / iRate;
            samples.insert(samples.end(), iChannels, fValue);
        }
    }
    return EncodeOggSamples(samples, iChannels, iRate);
}
