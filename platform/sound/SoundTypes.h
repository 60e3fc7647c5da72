// platform/sound/SoundTypes.h: the formats, flags and results that sound buffers speak in
//
// The numbers are those the game's own code passes and tests, so they keep their values.
#pragma once

#include <cstdint>

namespace plat {

// What a buffer was created able to do. A call for a control it lacks answers
// SoundResult::ControlUnavail and changes nothing.
constexpr uint32_t SOUND_PRIMARYBUFFER = 0x1;
constexpr uint32_t SOUND_STATIC = 0x2;
constexpr uint32_t SOUND_CTRL3D = 0x10;
constexpr uint32_t SOUND_CTRLFREQUENCY = 0x20;
constexpr uint32_t SOUND_CTRLPAN = 0x40;
constexpr uint32_t SOUND_CTRLVOLUME = 0x80;
constexpr uint32_t SOUND_GETCURRENTPOSITION2 = 0x10000;
constexpr uint32_t SOUND_MUTE3DATMAXDISTANCE = 0x20000;

// Status bits
constexpr uint32_t SOUND_STATUS_PLAYING = 0x1;
constexpr uint32_t SOUND_STATUS_BUFFERLOST = 0x2;
constexpr uint32_t SOUND_STATUS_LOOPING = 0x4;

// Volume in hundredths of a decibel, pan in the same units of the quieter side.
constexpr long SOUND_VOLUME_MIN = -10000;
constexpr long SOUND_VOLUME_MAX = 0;
constexpr long SOUND_PAN_LEFT = -10000;
constexpr long SOUND_PAN_RIGHT = 10000;
constexpr uint32_t SOUND_FREQUENCY_MIN = 100;
constexpr uint32_t SOUND_FREQUENCY_MAX = 200000;
constexpr uint32_t SOUND_FREQUENCY_ORIGINAL = 0;

// 3D distances before a buffer is given its own.
constexpr float SOUND_DEFAULT_MIN_DISTANCE = 1.0f;
constexpr float SOUND_DEFAULT_MAX_DISTANCE = 1.0e9f;
constexpr float SOUND_DEFAULT_ROLLOFF = 1.0f;

enum class Sound3DMode { Normal, HeadRelative, Disable };

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Field by field as a wave file's "fmt " chunk holds it.
struct WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

// The formats the mixer plays: PCM of 8 (unsigned) or 16 (signed) bits, one or two channels,
// at a rate it can resample, with a block align that matches.
bool IsPlayableFormat(const WaveFormat &format);

enum class SoundResult {
    Ok,
    Allocated,
    BadFormat,
    BufferTooSmall,
    ControlUnavail,
    Ds8Required,
    InvalidCall,
    InvalidParam,
    NoAggregation,
    OutOfMemory,
    Uninitialized,
    Unsupported,
    BufferLost,
};

// The error's name as the console shows it, such as "DSERR_BADFORMAT"; "DS_OK" for Ok.
const char *SoundResultName(SoundResult result);

} // namespace plat
