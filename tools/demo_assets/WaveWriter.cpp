/*
 * Computes the samples of a sine and wraps them in a RIFF header. The samples are made first,
 * because two sizes in the header depend on their number.
 */
#include "tools/demo_assets/WaveWriter.h"

#include <cmath>
#include <numbers>

namespace {

void Put32(std::string &s, uint32_t u) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>(u >> (8 * i)));
    }
}

void Put16(std::string &s, uint16_t u) {
    s.push_back(static_cast<char>(u));
    s.push_back(static_cast<char>(u >> 8));
}

} // namespace

std::vector<uint8_t> ToneSamples(const strWaveTone &tone) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < tone.iFrames; ++i) {
        // The phase comes from the frame's number, not a running sum, so rounding errors don't
        // build up.
        const double dValue =
            tone.fAmplitude * std::sin(2.0 * std::numbers::pi * tone.fHertz * i / tone.iRate);
        for (int c = 0; c < tone.iChannels; ++c) {
            if (tone.iBits == 8) {
                // Silence is 128, and an amplitude of 1 spans 1 to 255; a larger one would wrap.
                bytes.push_back(static_cast<uint8_t>(std::lround(128.0 + dValue * 127.0)));
            } else {
                const auto u =
                    static_cast<uint16_t>(static_cast<int16_t>(std::lround(dValue * 32767.0)));
                bytes.push_back(static_cast<uint8_t>(u));
                bytes.push_back(static_cast<uint8_t>(u >> 8));
            }
        }
    }
    return bytes;
}

std::string EncodeToneWave(const strWaveTone &tone) {
    const std::vector<uint8_t> data = ToneSamples(tone);
    const auto uAlign = static_cast<uint16_t>(tone.iChannels * tone.iBits / 8);
    std::string s = "RIFF";
    // 36 is 4 bytes of "WAVE", 24 of format chunk and 8 of the data chunk's header.
    Put32(s, static_cast<uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(tone.iChannels));
    Put32(s, static_cast<uint32_t>(tone.iRate));
    // Bytes per second: 16-bit stereo at 44100 gives 44100 * 4 = 176400.
    Put32(s, static_cast<uint32_t>(tone.iRate) * uAlign);
    Put16(s, uAlign);
    Put16(s, static_cast<uint16_t>(tone.iBits));
    s += "data";
    Put32(s, static_cast<uint32_t>(data.size()));
    s.append(data.begin(), data.end());
    return s;
}
