// "save\keys.cfg": 3148 bytes without a header. First come the bindings, two 32-bit input codes
// for each command, then the options in the order of ForEachOption.
#include "shell/CommandMgr.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundMgr.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/LineFaults.h"
#include "shell/Mouse.h"

namespace {

// The gamma that is set when the file ends before its gamma value.
constexpr float NEUTRAL_GAMMA = 1.0f;

// Loading and saving both walk this one list, so they cannot disagree on the order. Adding,
// removing or moving a line changes the file format: the bindings take 388 * 2 * 4 = 3104 bytes,
// and the 8 switches of one byte and 9 numbers of four bytes here make up the other 44 of the
// 3148. The sound options are a template parameter because SaveKeys passes them as const.
template <typename SoundOptions, typename Visitor>
void ForEachOption(SoundOptions &sound, float &fGamma, Visitor &&visit) {
    strPlayerOptions &player = g_pGame->EditPlayerOptions();
    // Keeps a four-byte place in the file: saving writes 0 there and loading drops what it reads.
    // Without it all later options would shift.
    float fUnused = 0.0f;

    visit(g_Mouse.m_Options.bInvertY);
    visit(g_Mouse.m_Options.fSensitivity);
    visit(sound.bMusic);
    visit(g_Config.sound);
    visit(sound.bSpare);
    visit(sound.fMusicVolume);
    visit(sound.fEffectsVolume);
    visit(fGamma);
    visit(player.bMinimap);
    visit(player.bLookBack);
    visit(player.iCameraMode);
    visit(fUnused);
    visit(player.bAutomaticGearbox);
    visit(player.fSteeringSpeed);
    visit(player.fSteeringReturnSpeed);
    visit(player.bLoaded);
    visit(player.fSteeringLinearity);
}

// Takes its values by copy, so it accepts the const sound options as well as the mutable ones.
struct strOptionWriter {
    FILE *pFile;

    void operator()(bool bValue) const { WriteBool(pFile, bValue); }
    void operator()(int32_t iValue) const { WriteInt(pFile, iValue); }
    void operator()(float fValue) const { WriteFloat(pFile, fValue); }
};

// Past the end of the file a switch reads as on and a number keeps its value.
struct strOptionReader {
    FILE *pFile;

    void operator()(bool &bValue) const {
        if (!ReadBool(pFile, &bValue)) {
            bValue = true;
        }
    }

    void operator()(int32_t &iValue) const { ReadInt(pFile, &iValue); }

    void operator()(float &fValue) const {
        float fRead = fValue;
        ReadFloat(pFile, &fRead);
        // Infinities and NaN are stopped here because the std::clamp in ApplyLoadedOptions would
        // let a NaN through.
        if (std::isfinite(fRead)) {
            fValue = fRead;
        } else {
            ReportLineError("%s: an option is not a number; skipped", KEYS_FILE);
        }
    }
};

} // namespace

void CCommandMgr::LoadKeys() {
    const plat::FilePtr pFile = plat::OpenFile(KEYS_FILE, "rb");
    // The bindings come first in the file, so when they are refused the options behind them are
    // not read either.
    if (!pFile || !ReadBindings(pFile.get())) {
        SetDefaults();
        return;
    }

    float fGamma = NEUTRAL_GAMMA;
    const ELineFaults faults(KEYS_FILE);
    ForEachOption(m_SoundOptions, fGamma, strOptionReader{pFile.get()});
    // The end-of-file mark is set only by a read that goes past the end, so a file that stops
    // right after its last option is not reported.
    if (std::feof(pFile.get())) {
        g_Console.PrintError("%s: the last options are missing", KEYS_FILE);
    }
    g_Camera.SetGamma(fGamma);
    ApplyLoadedOptions();
}

bool CCommandMgr::SaveKeys() const {
    return plat::SaveFile(KEYS_FILE, [this](FILE *pFile) {
        for (const KeyBinding &binding : m_Bindings) {
            for (const int32_t iInput : binding) {
                WriteInt(pFile, iInput);
            }
        }
        float fGamma = g_Camera.GetGamma();
        ForEachOption(m_SoundOptions, fGamma, strOptionWriter{pFile});
    });
}

// Half a table would leave the tractor without controls, so it is refused as a whole.
bool CCommandMgr::ReadBindings(FILE *pFile) {
    // Starts from the defaults, so a code out of range costs only its own slot: a -1 in the second
    // slot of COMMAND_FORWARD leaves SCAN_W there. Reading goes on after it, to stay in step with
    // the file.
    KeyBindings bindings = MakeDefaultBindings();
    int iBadCodes = 0;
    for (KeyBinding &binding : bindings) {
        for (int32_t &iInput : binding) {
            int32_t iRead = INPUT_NONE;
            if (!ReadInt(pFile, &iRead)) {
                g_Console.PrintError("%s is cut short; using the default keys", KEYS_FILE);
                return false;
            }
            if (IsInputCode(iRead)) {
                iInput = iRead;
            } else {
                ++iBadCodes;
            }
        }
    }
    if (iBadCodes > 0) {
        g_Console.PrintError("%s: %i key codes out of range; using their defaults", KEYS_FILE,
                             iBadCodes);
    }
    // Stored only once the whole table has been read, so a refused file leaves m_Bindings
    // untouched.
    m_Bindings = bindings;
    return true;
}

void CCommandMgr::ApplyLoadedOptions() {
    for (float *pfFraction : {&g_pGame->EditPlayerOptions().fSteeringLinearity,
                              &m_SoundOptions.fMusicVolume, &m_SoundOptions.fEffectsVolume}) {
        *pfFraction = std::clamp(*pfFraction, 0.0f, 1.0f);
    }
    // Replaces whatever the file held for this switch, so it is on after every successful load.
    g_pGame->EditPlayerOptions().bLoaded = true;

    g_SoundMgr.Music_SetVolume(m_SoundOptions.fMusicVolume);
    if (m_SoundOptions.bMusic) {
        g_SoundMgr.Music_Resume();
    } else {
        g_SoundMgr.Music_Pause();
    }
}
