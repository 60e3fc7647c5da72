// bench/SoundBench.cpp: the mixer's cost per second of sound, and music decoding against a
// plain read loop of libvorbisfile over the same track
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include "audio/MusicSource.h"
#include "audio/OGG_Stream.h"
#include "platform/sound/SoundDevice.h"
#include "tools/demo_assets/OggWriter.h"
#include "tools/demo_assets/WaveWriter.h"

namespace {

constexpr int VOICES = 64;

// Half the voices are 3D around the listener, all play at rates that need resampling.
void BM_Mix64Voices(benchmark::State &state) {
    plat::SoundDevice device;
    device.Open(plat::SoundOutput::Null);
    device.GetListener().SetRolloffFactor(0.4f, false);
    std::vector<plat::SoundBuffer *> buffers;
    for (int i = 0; i < VOICES; ++i) {
        const bool b3D = i % 2 == 1;
        const strWaveTone tone{.fHertz = 200.0f + 10.0f * i,
                               .fAmplitude = 0.01f,
                               .iRate = i % 3 == 0 ? 22050 : 44100,
                               .iFrames = 22050};
        const std::vector<uint8_t> bytes = ToneSamples(tone);
        plat::SoundBufferDesc desc;
        desc.uFlags = plat::SOUND_CTRLVOLUME | plat::SOUND_CTRLFREQUENCY |
                      (b3D ? plat::SOUND_CTRL3D : plat::SOUND_CTRLPAN);
        desc.uBufferBytes = static_cast<uint32_t>(bytes.size());
        desc.format = {plat::WAVE_FORMAT_PCM,
                       1,
                       static_cast<uint32_t>(tone.iRate),
                       static_cast<uint32_t>(tone.iRate) * 2,
                       2,
                       16,
                       0};
        plat::SoundBuffer *pBuffer = nullptr;
        device.CreateBuffer(desc, &pBuffer);
        plat::SoundLock lock;
        pBuffer->Lock(0, 0, true, &lock);
        std::memcpy(lock.pPart1, bytes.data(), lock.uBytes1);
        pBuffer->Unlock(lock);
        pBuffer->SetFrequency(static_cast<uint32_t>(tone.iRate * (0.8 + 0.01 * i)));
        if (b3D) {
            pBuffer->Get3D()->SetPosition({static_cast<float>(i) - 32.0f, 0.0f, 10.0f}, false);
            pBuffer->Get3D()->SetMaxDistance(200.0f, false);
        } else {
            pBuffer->SetPan(i * 100 - 3200);
        }
        pBuffer->Play(true);
        buffers.push_back(pBuffer);
    }
    // Each pass mixes one second, so its time is the share of one core that the mixer takes.
    for (auto _ : state) {
        device.Advance(plat::SOUND_OUTPUT_RATE);
    }
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMillisecond);

// The plain baseline: 64 voices added at their own rate, no resampling, no gains, no 3D.
void BM_Mix64VoicesPlainSum(benchmark::State &state) {
    std::vector<std::vector<int16_t>> voices(VOICES, std::vector<int16_t>(22050));
    for (int v = 0; v < VOICES; ++v) {
        for (size_t i = 0; i < voices[v].size(); ++i) {
            voices[v][i] = static_cast<int16_t>((i * (v + 1)) & 0x3ff);
        }
    }
    std::vector<float> mix(2 * 44);
    std::vector<int16_t> out(2 * plat::SOUND_OUTPUT_RATE);
    for (auto _ : state) {
        for (int iStart = 0; iStart < plat::SOUND_OUTPUT_RATE; iStart += 44) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            for (const std::vector<int16_t> &voice : voices) {
                for (int i = 0; i < 44; ++i) {
                    const float f = voice[(iStart + i) % voice.size()] / 32768.0f;
                    mix[2 * i] += f;
                    mix[2 * i + 1] += f;
                }
            }
            for (int i = 0; i < 88 && iStart * 2 + i < static_cast<int>(out.size()); ++i) {
                out[iStart * 2 + i] = static_cast<int16_t>(mix[i] * 32767.0f);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix64VoicesPlainSum)->Unit(benchmark::kMillisecond);

const std::string &MinuteOfMusic() {
    static const std::string s_Track =
        EncodeOggTones({{330.0f, 30.0f, 0.5f}, {392.0f, 30.0f, 0.5f}}, 2, 44100);
    return s_Track;
}

void BM_DecodeMinuteOggStream(benchmark::State &state) {
    const std::string &track = MinuteOfMusic();
    std::vector<int16_t> buffer(2 * 4096);
    for (auto _ : state) {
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

struct strMemoryFile {
    const std::string *pBytes;
    size_t uAt = 0;
};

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
    const ov_callbacks callbacks = {ReadMemory, nullptr, nullptr, nullptr};
    for (auto _ : state) {
        strMemoryFile file{&track};
        OggVorbis_File vorbis;
        if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("the track does not open");
            break;
        }
        int iSection = 0;
        while (ov_read(&vorbis, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1,
                       &iSection) > 0) {
        }
        ov_clear(&vorbis);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_DecodeMinuteVorbisfile)->Unit(benchmark::kMillisecond);

} // namespace
