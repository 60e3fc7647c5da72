/*
 * Opens the sound card through SDL, whose audio thread then pulls samples from the device by
 * callback. The sink only holds what must be undone: the destructor closes what Open managed to
 * get, also after Open failed halfway.
 */
#include <SDL.h>

#include "platform/os/Log.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundOutputSink.h"

namespace plat {

namespace {

constexpr int CALLBACK_FRAMES = 512;

class SdlSink final : public SoundOutputSink {
public:
    ~SdlSink() override {
        // Closing the device ends the callback, so it comes before the subsystem goes and before
        // SoundDevice::Close deletes the buffers.
        if (m_Device) {
            SDL_CloseAudioDevice(m_Device);
        }
        if (m_bSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Open(SoundDevice &device) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log("No sound card: %s", SDL_GetError());
            return false;
        }
        m_bSubsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = SOUND_OUTPUT_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = SOUND_OUTPUT_CHANNELS;
        wanted.samples = CALLBACK_FRAMES;
        wanted.callback = [](void *pDevice, Uint8 *pStream, int iBytes) {
            static_cast<SoundDevice *>(pDevice)->RenderRealTime(
                reinterpret_cast<int16_t *>(pStream),
                iBytes / static_cast<int>(SOUND_OUTPUT_CHANNELS * sizeof(int16_t)));
        };
        wanted.userdata = &device;
        SDL_AudioSpec obtained{};
        // With no changes allowed, SDL converts to the card's own format if it differs, so the
        // callback can rely on what was asked for.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (!m_Device) {
            Log("The sound card does not open: %s", SDL_GetError());
            return false;
        }
        // SDL opens a device paused; this starts the callbacks.
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }

    void Write(const int16_t *, int) override {}

private:
    bool m_bSubsystem = false;
    SDL_AudioDeviceID m_Device = 0;
};

} // namespace

std::unique_ptr<SoundOutputSink> OpenSdlSink(SoundDevice &device) {
    auto pSink = std::make_unique<SdlSink>();
    if (!pSink->Open(device)) {
        return nullptr;
    }
    return pSink;
}

} // namespace plat
