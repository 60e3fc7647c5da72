// "save\video.cfg": 35 bytes, little-endian, unpadded. An int32 version, then the options in the
// order of VIDEO_FIELDS: bools as one byte (any other value than 0 reads as set), qualities as
// int32.
#include <algorithm>
#include <variant>

#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"

strVideoOptions g_VideoOptions;

namespace {

using VideoField = std::variant<bool *, int32_t *>;

// In the order of the file.
const VideoField VIDEO_FIELDS[] = {
    &g_Config.DrawAnimatedShadows,
    &g_Config.DrawNotImportant,
    &g_Config.DrawShadows,
    &g_VideoOptions.DrawLightShadows,
    &g_VideoOptions.DrawDepthOfField,
    &g_Config.EnablePostprocessing,
    &g_Config.SimpleRender,
    &g_VideoOptions.DrawShadowsPS30,
    &g_VideoOptions.VideoSpare1,
    &g_VideoOptions.DrawWaterReflections,
    &g_Config.ModelTextureQuality,
    &g_VideoOptions.ShadowQuality,
    &g_VideoOptions.WorldTextureQuality,
    &g_VideoOptions.WaterQuality,
    &g_Config.DrawGrass,
    &g_VideoOptions.VideoSpare2,
    &g_VideoOptions.ForcePS20,
    &g_Config.DrawDust,
    &g_VideoOptions.DrawHDR,
};

// std::visit picks the overload by the pointer type held in the field, so one table serves
// writing, reading and clamping. The version takes 4 bytes, the 15 bools 15 and the 4 qualities
// 16, which makes the 35 of VIDEO_CFG_SIZE; a new field changes that sum and calls for a new
// version.
struct strFieldWriter {
    void operator()(const bool *pbValue) const { WriteBool(pFile, *pbValue); }
    void operator()(const int32_t *piValue) const { WriteInt(pFile, *piValue); }
    FILE *pFile;
};

struct strFieldReader {
    bool operator()(bool *pbValue) const { return ReadBool(pFile, pbValue); }
    bool operator()(int32_t *piValue) const { return ReadInt(pFile, piValue); }
    FILE *pFile;
};

// Brings a quality into range instead of refusing the file: 3 becomes 2 and -1 becomes 0. Bools
// have no range, but std::visit needs an overload for them.
struct strQualityClamp {
    void operator()(bool *) const {}
    void operator()(int32_t *piValue) const {
        if (*piValue < BEST_QUALITY || *piValue > LOWEST_QUALITY) {
            g_Console.PrintError("%s: a quality of %i is out of 0..2", VIDEO_CONFIG_FILE, *piValue);
            *piValue = std::clamp(*piValue, BEST_QUALITY, LOWEST_QUALITY);
        }
    }
};

// Why the file cannot be taken as it is, or null when it can.
const char *ReadVideoFile(FILE *pFile) {
    int32_t iVersion = 0;
    if (!ReadInt(pFile, &iVersion)) {
        return "it is cut short";
    }
    // Tested before the first option is read, since another version may have other fields in other
    // places.
    if (iVersion != VIDEO_CFG_VERSION) {
        return "it is of another version";
    }
    // A file cut short changes no option.
    const strConfig configBefore = g_Config;
    // The fields are read straight into the live options, so both structs are copied first. In a
    // file of 33 bytes, DrawGrass and VideoSpare2 are read before DrawDust fails. ResetVideoConfig
    // does not touch those two, so without the copies they would keep the values of the damaged
    // file and be saved with them.
    const strVideoOptions optionsBefore = g_VideoOptions;
    for (const VideoField &field : VIDEO_FIELDS) {
        if (!std::visit(strFieldReader{pFile}, field)) {
            g_Config = configBefore;
            g_VideoOptions = optionsBefore;
            return "it is cut short";
        }
    }
    return nullptr;
}

} // namespace

bool D3DMain::LoadVideoConfig() {
    // Not in the file, so they are set here whatever becomes of the reading.
    g_VideoOptions.DetectedVideoMemory = DETECTED_VIDEO_MEMORY;
    g_VideoOptions.HardwareClass = HARDWARE_CLASS;

    const plat::FilePtr pFile = plat::OpenFile(VIDEO_CONFIG_FILE, "rb");
    if (!pFile) { // the first run
        ResetVideoConfig();
        return false;
    }
    if (const char *szFault = ReadVideoFile(pFile.get())) {
        g_Console.Printf("%s: %s; the default video settings are written", VIDEO_CONFIG_FILE,
                         szFault);
        ResetVideoConfig();
        return false;
    }
    // Runs only after the whole file has been read, so a message about a quality concerns a file
    // that is kept.
    for (const VideoField &field : VIDEO_FIELDS) {
        std::visit(strQualityClamp{}, field);
    }
    // Set whatever the file says; the stored byte just holds its place in the layout.
    g_VideoOptions.VideoSpare1 = true;
    return true;
}

// Writes the live values in the order ReadVideoFile expects, because both walk VIDEO_FIELDS.
bool D3DMain::SaveVideoConfig() const {
    return plat::SaveFile(VIDEO_CONFIG_FILE, [](FILE *pFile) {
        WriteInt(pFile, VIDEO_CFG_VERSION);
        for (const VideoField &field : VIDEO_FIELDS) {
            std::visit(strFieldWriter{pFile}, field);
        }
    });
}

// DrawGrass, VideoSpare2, DrawDust and DrawHDR keep what they have.
void D3DMain::ResetVideoConfig() {
    g_Config.DrawAnimatedShadows = true;
    g_Config.DrawNotImportant = true;
    g_Config.DrawShadows = true;
    g_VideoOptions.DrawLightShadows = true;
    g_VideoOptions.DrawDepthOfField = false;
    g_Config.EnablePostprocessing = true;
    g_Config.SimpleRender = false;
    g_VideoOptions.DrawShadowsPS30 = true;
    g_VideoOptions.VideoSpare1 = true;
    g_VideoOptions.DrawWaterReflections = true;
    g_Config.ModelTextureQuality = BEST_QUALITY;
    g_VideoOptions.ShadowQuality = BEST_QUALITY;
    g_VideoOptions.WorldTextureQuality = BEST_QUALITY;
    g_VideoOptions.WaterQuality = BEST_QUALITY;
    g_VideoOptions.ForcePS20 = false;
    g_VideoOptions.DetectedVideoMemory = DETECTED_VIDEO_MEMORY;
    g_VideoOptions.HardwareClass = HARDWARE_CLASS;
    // Written at once, so the next start finds a file. The result is not passed on; a failed write
    // shows only on the console.
    SaveVideoConfig();
}
