// The demo's waves and music. Every sound is a tone of its own frequency, so that a recording of
// a run tells which of them played.
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/OggWriter.h"
#include "tools/demo_assets/WaveWriter.h"

namespace {

struct strDemoWave {
    const char *szPath;
    strWaveTone tone;
};

struct strDemoTrack {
    const char *szPath;
    float fHertz;
    float fSeconds;
    int iChannels;
    int iRate;
};

// Loops hold whole periods, so they repeat without a click.
const strDemoWave WAVES[] = {
    {"sounds\\demo\\hum.wav", {.fHertz = 220.0f, .fAmplitude = 0.4f, .iFrames = 44100}},
    {"sounds\\demo\\creak.wav", {.fHertz = 660.0f, .iBits = 8, .iFrames = 22050}},
    {"sounds\\demo\\crash.wav", {.fHertz = 990.0f, .iRate = 22050, .iFrames = 8820}},
    {"sounds\\demo\\clank.wav", {.fHertz = 1760.0f, .fAmplitude = 0.3f, .iFrames = 6615}},
    {"sounds\\random\\ql_ambient_01.wav",
     {.fHertz = 150.0f, .fAmplitude = 0.2f, .iChannels = 2, .iFrames = 88200}},
    {"sounds\\random\\r1.wav", {.fHertz = 1320.0f, .iChannels = 2, .iBits = 8, .iFrames = 13230}},
    // The narration of "worlds\test.w", a line and a half a second each.
    {"voices\\dialogues\\L1T01.wav", {.fHertz = 523.0f, .fAmplitude = 0.3f, .iFrames = 66150}},
    {"voices\\dialogues\\L1T02.wav", {.fHertz = 587.0f, .fAmplitude = 0.3f, .iFrames = 66150}},
    {"voices\\dialogues\\L1T03.wav", {.fHertz = 659.0f, .fAmplitude = 0.3f, .iFrames = 66150}},
    // The other tractors' engine, whose pitch follows their speed, and the knocks between cars.
    {"sounds\\engine_idle03.wav", {.fHertz = 105.0f, .fAmplitude = 0.4f, .iFrames = 44100}},
    {"sounds\\hit1.wav", {.fHertz = 523.0f, .fAmplitude = 0.5f, .iFrames = 4410}},
    {"sounds\\hit2.wav", {.fHertz = 587.0f, .fAmplitude = 0.5f, .iFrames = 4410}},
    {"sounds\\hit3.wav", {.fHertz = 659.0f, .fAmplitude = 0.5f, .iFrames = 4410}},
    {"sounds\\hit4.wav", {.fHertz = 698.0f, .fAmplitude = 0.5f, .iFrames = 4410}},
    {"sounds\\hit5.wav", {.fHertz = 784.0f, .fAmplitude = 0.5f, .iFrames = 4410}},
    // Explosions: the effects' manager draws one of five for each blast.
    {"sounds\\weapons\\exp1.wav", {.fHertz = 60.0f, .fAmplitude = 0.5f, .iFrames = 22050}},
    {"sounds\\weapons\\exp2.wav", {.fHertz = 70.0f, .fAmplitude = 0.5f, .iFrames = 22050}},
    {"sounds\\weapons\\exp3.wav", {.fHertz = 80.0f, .fAmplitude = 0.5f, .iFrames = 22050}},
    {"sounds\\weapons\\exp4.wav", {.fHertz = 90.0f, .fAmplitude = 0.5f, .iFrames = 22050}},
    {"sounds\\weapons\\exp5.wav", {.fHertz = 100.0f, .fAmplitude = 0.5f, .iFrames = 22050}},
    // The race's details: the pickups' sounds play in 2D, the hens' and the tyres' in 3D.
    {"sounds\\pickup.wav", {.fHertz = 1100.0f, .fAmplitude = 0.3f, .iFrames = 8820}},
    {"sounds\\rakieta.wav", {.fHertz = 180.0f, .fAmplitude = 0.4f, .iFrames = 44100}},
    {"sounds\\fart.wav", {.fHertz = 90.0f, .fAmplitude = 0.4f, .iFrames = 22050}},
    {"sounds\\hen.wav", {.fHertz = 880.0f, .fAmplitude = 0.3f, .iFrames = 6615}},
    {"sounds\\peep.wav", {.fHertz = 1500.0f, .fAmplitude = 0.25f, .iFrames = 44100}},
    {"sounds\\zwirek.wav", {.fHertz = 300.0f, .fAmplitude = 0.2f, .iFrames = 44100}},
    // The first tractor's horn and engine.
    {"sounds\\horn1.wav", {.fHertz = 440.0f, .fAmplitude = 0.3f, .iFrames = 22050}},
    {"sounds\\engine_start01.wav", {.fHertz = 110.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    {"sounds\\engine_idle02.wav", {.fHertz = 55.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    // The other four tractors' horns, starts and the bigger engines' loop.
    {"sounds\\horn2.wav", {.fHertz = 466.0f, .fAmplitude = 0.3f, .iFrames = 22050}},
    {"sounds\\horn3.wav", {.fHertz = 494.0f, .fAmplitude = 0.3f, .iFrames = 22050}},
    {"sounds\\horn4.wav", {.fHertz = 554.0f, .fAmplitude = 0.3f, .iFrames = 22050}},
    {"sounds\\horn5.wav", {.fHertz = 622.0f, .fAmplitude = 0.3f, .iFrames = 22050}},
    {"sounds\\engine_start02.wav", {.fHertz = 115.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    {"sounds\\engine_start03.wav", {.fHertz = 120.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    {"sounds\\engine_start04.wav", {.fHertz = 125.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    {"sounds\\engine_start05.wav", {.fHertz = 130.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
    {"sounds\\engine_idle04.wav", {.fHertz = 45.0f, .fAmplitude = 0.3f, .iFrames = 44100}},
};

const strDemoTrack TRACKS[] = {
    {"Music\\01-Demo-Alpha.ogg", 330.0f, 6.0f, 2, 44100},
    {"Music\\02-Demo-Beta.ogg", 392.0f, 6.0f, 1, 22050},
    {"music\\misc\\mexico.ogg", 262.0f, 6.0f, 2, 44100}, // the end of the game
};

bool WriteBytes(const char *szPath, const std::string &bytes) {
    if (bytes.empty()) {
        plat::Log("Nothing to write to %s", szPath);
        return false;
    }
    const std::string sPath = szPath;
    const size_t uSlash = sPath.rfind('\\');
    if (uSlash != std::string::npos && !plat::MakeDirectory(sPath.substr(0, uSlash).c_str())) {
        return false;
    }
    return plat::SaveFile(szPath,
                          [&](FILE *pFile) { std::fwrite(bytes.data(), 1, bytes.size(), pFile); });
}

} // namespace

bool WriteDemoSounds() {
    bool bAll = true;
    for (const strDemoWave &wave : WAVES) {
        bAll = WriteBytes(wave.szPath, EncodeToneWave(wave.tone)) && bAll;
    }
    for (const strDemoTrack &track : TRACKS) {
        const std::string bytes =
            EncodeOggTones({{track.fHertz, track.fSeconds, 0.5f}}, track.iChannels, track.iRate);
        bAll = WriteBytes(track.szPath, bytes) && bAll;
    }
    return bAll;
}
