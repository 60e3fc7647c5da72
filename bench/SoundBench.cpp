// bench/SoundBench.cpp: the mixer's cost per second of sound against a plain mixing loop over the
// same voices, and music decoding against a plain read loop of libvorbisfile over the same track
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include "audio/MusicSource.h"
#include "audio/OGG_Stream.h"
#include "bench/TempStartDirectory.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundGains.h"
#include "tools/demo_assets/OggWriter.h"
#include "tools/demo_assets/WaveWriter.h"

namespace {

// Compares the sound code with minimal loops that do the same job. For mixing, MakeVoices
// describes 64 voices; PlayVoice hands them to the device and CPlainMix copies them for its own
// loop, so both mix the same samples, rates and gains. For music, one encoded track is decoded
// through CMusicSource and OGG_Stream, then through libvorbisfile directly. Mixing is timed by the
// thread's CPU clock inside one benchmark, decoding by two separate benchmarks.
constexpr int VOICES = 64;
constexpr float ROLLOFF = 0.4f;
constexpr float MAX_DISTANCE = 200.0f;
// Cursors keep the sample index in the upper 32 bits and the fraction in the lower 32.
constexpr uint64_t FRACTION_BITS = 32;

// Half the voices are 3D around the listener, the others panned; all play at rates that need
// resampling.
struct strVoice {
    strWaveTone tone;
    bool b3D = false;
    uint32_t uFrequency = 0;
    plat::Vec3 vPosition;
    long lPan = 0;
    std::vector<uint8_t> bytes; // 16-bit mono
};

std::vector<strVoice> MakeVoices() {
    std::vector<strVoice> voices(VOICES);
    for (int i = 0; i < VOICES; ++i) {
        strVoice &voice = voices[i];
        // Voice 3, for example, is a 3D tone of 230 Hz sampled at 22050, at x -29. With an
        // amplitude of 0.01 the 64 voices add up to at most 0.64 before gains, below full scale.
        voice.tone = {.fHertz = 200.0f + 10.0f * i,
                      .fAmplitude = 0.01f,
                      .iRate = i % 3 == 0 ? 22050 : 44100,
                      .iFrames = 22050};
        voice.b3D = i % 2 == 1;
        // The factor runs from 0.80 for the first voice to 1.43 for the last, so some voices are
        // slowed down and others sped up.
        voice.uFrequency = static_cast<uint32_t>(voice.tone.iRate * (0.8 + 0.01 * i));
        voice.vPosition = {static_cast<float>(i) - 32.0f, 0.0f, 10.0f};
        // Runs from -3200 up in steps of 100; only the even voices, which are not 3D, use it.
        voice.lPan = i * 100 - 3200;
        voice.bytes = ToneSamples(voice.tone);
    }
    return voices;
}

void PlayVoice(plat::SoundDevice &device, const strVoice &voice) {
    plat::SoundBufferDesc desc;
    // A buffer asks for either 3D or pan control, by the same test that later decides which of the
    // two is set.
    desc.uFlags = plat::SOUND_CTRLVOLUME | plat::SOUND_CTRLFREQUENCY |
                  (voice.b3D ? plat::SOUND_CTRL3D : plat::SOUND_CTRLPAN);
    desc.uBufferBytes = static_cast<uint32_t>(voice.bytes.size());
    const auto uRate = static_cast<uint32_t>(voice.tone.iRate);
    // 16-bit mono, so a frame is 2 bytes and a rate of 44100 makes 88200 bytes a second.
    desc.format = {plat::WAVE_FORMAT_PCM, 1, uRate, uRate * 2, 2, 16, 0};
    plat::SoundBuffer *pBuffer = nullptr;
    device.CreateBuffer(desc, &pBuffer);
    plat::SoundLock lock;
    pBuffer->Lock(0, 0, true, &lock);
    std::memcpy(lock.pPart1, voice.bytes.data(), lock.uBytes1);
    pBuffer->Unlock(lock);
    pBuffer->SetFrequency(voice.uFrequency);
    if (voice.b3D) {
        pBuffer->Get3D()->SetPosition(voice.vPosition, false);
        pBuffer->Get3D()->SetMaxDistance(MAX_DISTANCE, false);
    } else {
        pBuffer->SetPan(voice.lPan);
    }
    pBuffer->Play(true);
}

// What the mixer's gains come to for a voice that stands still, the listener at the origin
// looking along z.
plat::StereoGain GainsOf(const strVoice &voice) {
    if (!voice.b3D) {
        return plat::PanToGains(voice.lPan);
    }
    const plat::Vec3 &v = voice.vPosition;
    const float fDistance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float fDistanceGain = plat::DistanceToGain(fDistance, plat::SOUND_DEFAULT_MIN_DISTANCE,
                                                     MAX_DISTANCE, ROLLOFF, false);
    // Side and distance are separate factors: a distance gain of 0.5 halves left and right alike
    // and leaves their balance as it is. ROLLOFF and MAX_DISTANCE are the values given to the
    // device, and must stay so for the two mixes to match.
    plat::StereoGain gain =
        plat::SideToGains(plat::SideOfListener(v, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}));
    gain.fLeft *= fDistanceGain;
    gain.fRight *= fDistanceGain;
    return gain;
}

// The plain loop over the same voices: the same samples, rates, gains and blocks of 44 or 45
// frames, each voice read by a fixed-point cursor with linear interpolation that wraps by a
// compare, the gains constant, the mix rounded and clamped to 16 bits.
class CPlainMix {
public:
    explicit CPlainMix(const std::vector<strVoice> &voices) {
        for (const strVoice &voice : voices) {
            strPlainVoice &plain = m_Voices.emplace_back();
            // Two bytes a sample; the copy gives the loop an int16_t array of its own, so the
            // voices are not needed after construction.
            plain.samples.resize(voice.bytes.size() / 2);
            std::memcpy(plain.samples.data(), voice.bytes.data(), plain.samples.size() * 2);
            plain.uLength = static_cast<uint64_t>(plain.samples.size()) << FRACTION_BITS;
            // Widened to 64 bits before the shift, as a 32-bit value cannot be shifted by 32. A
            // voice at half the output rate gets a step of 0x80000000, half a sample for each
            // output frame.
            plain.uStep = (static_cast<uint64_t>(voice.uFrequency) << FRACTION_BITS) /
                          plat::SOUND_OUTPUT_RATE;
            plain.gain = GainsOf(voice);
        }
        m_Out.resize(plat::SOUND_OUTPUT_CHANNELS * MAX_BLOCK);
    }

    void MixSecond() {
        for (int iLeft = plat::SOUND_OUTPUT_RATE, iRemainder = 0; iLeft > 0;) {
            // Carries the part of a frame that a thousandth of a second leaves over. At 44100,
            // nine blocks of 44 are followed by one of 45, which makes 441 frames in ten blocks
            // and exactly 44100 in a thousand. The carry stays below 1000, so a block never
            // exceeds MAX_BLOCK.
            iRemainder += plat::SOUND_OUTPUT_RATE;
            const int iBlock = std::min(iRemainder / 1000, iLeft);
            iRemainder %= 1000;
            MixBlock(iBlock);
            iLeft -= iBlock;
        }
    }

    const int16_t *Output() const { return m_Out.data(); }

private:
    static constexpr int MAX_BLOCK = 45;

    struct strPlainVoice {
        std::vector<int16_t> samples;
        uint64_t uCursor = 0;
        uint64_t uLength = 0;
        uint64_t uStep = 0;
        plat::StereoGain gain;
    };

    void MixBlock(int iFrames) {
        // Voices are added into the buffer, so it must start each block at zero.
        std::fill_n(m_Mix, 2 * iFrames, 0.0f);
        for (strPlainVoice &voice : m_Voices) {
            const int16_t *pSamples = voice.samples.data();
            const auto uLast = static_cast<uint32_t>(voice.samples.size() - 1);
            const float fLeft = voice.gain.fLeft, fRight = voice.gain.fRight;
            // Works on a local copy, written back after the loop, so the next block goes on where
            // this one stopped.
            uint64_t uCursor = voice.uCursor;
            for (int i = 0; i < iFrames; ++i) {
                // A cursor of 0x580000000 reads sample 5 with a fraction of 0.5, halfway to sample
                // 6.
                const auto uFrame = static_cast<uint32_t>(uCursor >> FRACTION_BITS);
                const float fFraction =
                    static_cast<float>(uCursor & 0xffffffffu) * (1.0f / 4294967296.0f);
                const float f0 = pSamples[uFrame] * (1.0f / 32768.0f);
                // The last sample blends into the first, so the loop has no gap where it wraps.
                const float f1 = pSamples[uFrame == uLast ? 0 : uFrame + 1] * (1.0f / 32768.0f);
                const float f = f0 + (f1 - f0) * fFraction;
                m_Mix[2 * i] += f * fLeft;
                m_Mix[2 * i + 1] += f * fRight;
                uCursor += voice.uStep;
                if (uCursor >= voice.uLength) {
                    // Subtracting the length keeps the fraction, which a reset to 0 would lose.
                    // One subtraction is enough because a step is far shorter than a voice.
                    uCursor -= voice.uLength;
                }
            }
            voice.uCursor = uCursor;
        }
        for (int i = 0; i < 2 * iFrames; ++i) {
            // Clamped before the conversion, since a value outside 16 bits would wrap to the other
            // sign: 1.0 scales to 32768 and is held at 32767.
            m_Out[i] = static_cast<int16_t>(
                std::lrint(std::clamp(m_Mix[i] * 32768.0f, -32768.0f, 32767.0f)));
        }
    }

    std::vector<strPlainVoice> m_Voices;
    float m_Mix[2 * MAX_BLOCK] = {};
    std::vector<int16_t> m_Out;
};

double ThreadSeconds() {
    timespec now{};
    // Counts only the CPU time of the calling thread; waiting and the work of other threads are
    // left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each pass mixes one second of the 64 voices through the device and then through the plain
// loop, so each one's CPU time is the share of a core it takes; the ratio is of one run.
void BM_Mix64Voices(benchmark::State &state, plat::SoundOutput output) {
    const TempStartDirectory directory;
    plat::SoundDevice device;
    if (!device.Open(output, "mix.wav")) {
        state.SkipWithError("the sound output does not open");
        return;
    }
    // The same rolloff that GainsOf uses for the plain loop.
    device.GetListener().SetRolloffFactor(ROLLOFF, false);
    const std::vector<strVoice> voices = MakeVoices();
    for (const strVoice &voice : voices) {
        PlayVoice(device, voice);
    }
    CPlainMix plain(voices);
    double dMixer = 0.0, dPlain = 0.0;
    for (auto _ : state) {
        const double dStart = ThreadSeconds();
        // Advances by one second's worth of frames, the same length as MixSecond. The middle clock
        // reading ends one span and starts the other.
        device.Advance(plat::SOUND_OUTPUT_RATE);
        const double dBetween = ThreadSeconds();
        plain.MixSecond();
        benchmark::DoNotOptimize(plain.Output());
        dPlain += ThreadSeconds() - dBetween;
        dMixer += dBetween - dStart;
    }
    const double dSeconds = static_cast<double>(state.iterations());
    // Each pass is one second of sound, so the passes are also the seconds mixed: 0.02 s of CPU
    // time a pass is 2 percent of a core.
    state.counters["mixer_core_pct"] = dMixer * 100.0 / dSeconds;
    state.counters["plain_core_pct"] = dPlain * 100.0 / dSeconds;
    state.counters["ratio"] = dPlain > 0.0 ? dMixer / dPlain : 0.0;
}
BENCHMARK_CAPTURE(BM_Mix64Voices, Null, plat::SoundOutput::Null)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mix64Voices, WaveFile, plat::SoundOutput::WaveFile)
    ->Unit(benchmark::kMillisecond);

const std::string &MinuteOfMusic() {
    // Encoded once, on the first call, and kept until the program ends. Both decoding benchmarks
    // call this before their timed loops, so the encoding is in neither time.
    static const std::string s_Track =
        EncodeOggTones({{330.0f, 30.0f, 0.5f}, {392.0f, 30.0f, 0.5f}}, 2, 44100);
    return s_Track;
}

void BM_DecodeMinuteOggStream(benchmark::State &state) {
    const std::string &track = MinuteOfMusic();
    // 8,192 samples of 2 bytes are 16,384 bytes, the same request size as the reference's buffer.
    std::vector<int16_t> buffer(2 * 4096);
    for (auto _ : state) {
        // Made anew in each pass, so opening the track is timed, as it is in the reference. The
        // stream points to the source and is declared after it, so it is destroyed first.
        CMusicSource source;
        source.OpenBytes("minute.ogg", reinterpret_cast<const uint8_t *>(track.data()),
                         static_cast<uint32_t>(track.size()));
        OGG_Stream stream(&source);
        while (stream.Read(buffer.data(), static_cast<int>(buffer.size() * 2)) > 0) {
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_DecodeMinuteOggStream)->Unit(benchmark::kMillisecond);

// A read position over bytes it does not own; uAt never passes the end of the string.
struct strMemoryFile {
    const std::string *pBytes;
    size_t uAt = 0;
};

// Follows the contract of fread: it returns whole items, not bytes. The request is cut to what is
// left, so at the end it copies nothing and returns 0, which the library takes as the end of the
// file. The test of uSize avoids a division by zero.
size_t ReadMemory(void *pOut, size_t uSize, size_t uCount, void *pFile) {
    auto &file = *static_cast<strMemoryFile *>(pFile);
    const size_t uBytes = std::min(uSize * uCount, file.pBytes->size() - file.uAt);
    std::memcpy(pOut, file.pBytes->data() + file.uAt, uBytes);
    file.uAt += uBytes;
    return uSize ? uBytes / uSize : 0;
}

// The reference: the library's own file reader over the same bytes.
void BM_DecodeMinuteVorbisfile(benchmark::State &state) {
    const std::string &track = MinuteOfMusic();
    std::vector<char> buffer(4 * 4096);
    // With no seek function the library reads the track as a plain forward stream, and with no
    // close function ov_clear leaves the bytes alone.
    const ov_callbacks callbacks = {ReadMemory, nullptr, nullptr, nullptr};
    for (auto _ : state) {
        strMemoryFile file{&track};
        OggVorbis_File vorbis;
        if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("the track does not open");
            break;
        }
        int iSection = 0;
        // Asks for little-endian, signed samples of 2 bytes. The call returns the bytes decoded, 0
        // at the end and a negative value on an error, so either one ends the loop.
        while (ov_read(&vorbis, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1,
                       &iSection) > 0) {
        }
        // Frees the decoder's state, which would otherwise leak once in every pass.
        ov_clear(&vorbis);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_DecodeMinuteVorbisfile)->Unit(benchmark::kMillisecond);

} // namespace
