// Wave files as the sound cache reads them, and the buffer made from what was read.
#include <cstdint>
#include <string_view>

#include "audio/SoundWave.h"
#include "fuzz/FuzzSandbox.h"
#include "platform/sound/SoundDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Built on the first input and kept for the process, so later inputs pay only for the wave and
    // its buffer.
    static plat::SoundDevice *s_pDevice = [] {
        EnterFuzzSandbox();
        auto *pDevice = new plat::SoundDevice;
        pDevice->Open(plat::SoundOutput::Null);
        return pDevice;
    }();

    CSoundWave wave;
    // Bytes refused as a wave are an ordinary outcome, and the run ends before a buffer is made.
    if (!wave.LoadWaveFromBytes("fuzz.wav", {reinterpret_cast<const char *>(data), size})) {
        return 0;
    }
    plat::SoundBuffer *pBuffer = nullptr;
    // The buffer is made as long as the wave's data, which is what lets the copy below take its
    // length from the lock.
    const plat::SoundBufferDesc desc{plat::SOUND_CTRLVOLUME | plat::SOUND_CTRLFREQUENCY,
                                     wave.GetDataSize(), wave.GetFormat()};
    if (s_pDevice->CreateBuffer(desc, &pBuffer) == plat::SoundResult::Ok) {
        plat::SoundLock lock;
        if (pBuffer->Lock(0, 0, true, &lock) == plat::SoundResult::Ok) {
            std::copy_n(wave.GetData(), lock.uBytes1, lock.pPart1);
            pBuffer->Unlock(lock);
        }
        pBuffer->SetFrequency(plat::SOUND_FREQUENCY_MAX);
        pBuffer->Play(false);
        s_pDevice->Advance(64);
        // The device outlives the input, so each buffer must be given back here or they would pile
        // up in it.
        pBuffer->Release();
    }
    return 0;
}
