#include "shell/ConsoleCommands.h"

#include <algorithm>

#include "platform/os/Number.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"

namespace {

template <typename T>
struct strSetting {
    const char *szName;
    T strConfig::*pMember;
};

// clang-format off
#define SETTING(name) {#name, &strConfig::name}

constexpr strSetting<bool> SWITCHES[] = {
    SETTING(Windowed),
    SETTING(EnableAntialiasing),
    SETTING(WideScreen),
    SETTING(StartMenu),
    SETTING(sound),
    SETTING(mucha),
    SETTING(UseLod),
    SETTING(UseOPT),
    SETTING(UsePVS),
    SETTING(LoadOneLevelTextureOnly),
    SETTING(UpdateBezier),
    SETTING(UpdateObjects),
    SETTING(UpdateObjectsLoop),
    SETTING(UpdateModels),
    SETTING(AddFX),
    SETTING(RecalculateOccluders),
    SETTING(RecalculateCamera),
    SETTING(RecalculateSkyShadow),
    SETTING(RecalculateSkyLightEveryFrame),
    SETTING(DrawMultitextures),
    SETTING(DrawTextures),
    SETTING(DrawCharacterTextures),
    SETTING(DrawAmbientLitObjects),
    SETTING(DrawSkylightLitObjects),
    SETTING(DrawDetail),
    SETTING(DrawTransparent),
    SETTING(DrawModels),
    SETTING(DrawWater),
    SETTING(DrawSky),
    SETTING(DrawProjectors),
    SETTING(DrawFX),
    SETTING(DrawSprites),
    SETTING(DrawShadows),
    SETTING(DrawAnimatedShadows),
    SETTING(SimpleRender),
    SETTING(DrawNotImportant),
    SETTING(DrawGrass),
    SETTING(DrawDust),
    SETTING(UseSkyLight),
    SETTING(DrawPostprocess),
    SETTING(AOEnable),
    SETTING(AODrawSurface),
    SETTING(DebugPerformance),
    SETTING(DebugVM),
    SETTING(DrawFPS),
    SETTING(DrawPhysics),
    SETTING(DrawStickMarkers),
    SETTING(WireFrame),
    SETTING(PrintPolygonCount),
    SETTING(PrintShakeScreenDistance),
    SETTING(RaportUndefinedTextures),
    SETTING(RaportDoubleTextures),
    SETTING(RaportVariables),
    SETTING(raporttextures),
    SETTING(raportsubsets),
    SETTING(raporttechs),
    SETTING(extractusedtextures),
    SETTING(developer),
    SETTING(God),
    SETTING(Demo),
    SETTING(UpdatePostacMgr),
    SETTING(DrawWorld),
    SETTING(DebugCharacters),
    SETTING(DebugHeroLights),
    SETTING(loadmodels),
    SETTING(DrawTranslucent),
    SETTING(DrawCharacterPaths),
    SETTING(DrawPaths),
    SETTING(DrawLights),
    SETTING(DrawCameraCoordinates),
    SETTING(DrawCompass),
    SETTING(HDRMeasureLuminance),
    SETTING(AORenderScene),
};

constexpr strSetting<int> INTEGERS[] = {
    SETTING(screenwidth),
    SETTING(screenheight),
    SETTING(numconsolelines),
    SETTING(OstatniaTrasa),
    SETTING(steering),
    SETTING(Difficulty),
    SETTING(Disable),
    SETTING(NumApprovedLights),
    SETTING(Debug),
    SETTING(SystemDebug),
    SETTING(Profiler),
    SETTING(DebugLights),
};

constexpr strSetting<float> FLOATS[] = {
    SETTING(GlobalTimeSpeed),
    SETTING(SkinMeshSpeed),
    SETTING(MuchaSpeed),
    SETTING(SkyLightPower),
    SETTING(LightPowerMultiplier),
    SETTING(SkinmeshLightCoef),
    SETTING(ASDist),
    SETTING(ASLim),
    SETTING(Desaturacja),
    SETTING(HDRTargetLuminance),
    SETTING(HDRSpeed),
    SETTING(CorpseDisappearTime),
};

#undef SETTING
// clang-format on

// One line for the interpreter.
struct strLine {
    const char *szName;
    const char *szValue;
    bool bFromConfig;

    // Both give 0, and say so, when the value is no number.
    int Int() const { return IsNumber() ? plat::ParseInt(szValue) : 0; }
    float Float() const { return IsNumber() ? plat::ParseFloat(szValue) : 0.0f; }

    bool IsNumber() const {
        if (plat::StartsWithNumber(szValue)) {
            return true;
        }
        g_Console.PrintError("%s: \"%s\" is not a number, 0 is used", szName, szValue);
        return false;
    }
};

template <typename Entry, size_t N>
const Entry *FindByName(const Entry (&table)[N], const char *szName) {
    const Entry *pEntry = std::ranges::find_if(
        table, [szName](const Entry &entry) { return CompareNoCase(entry.szName, szName) == 0; });
    return pEntry != std::end(table) ? pEntry : nullptr;
}

} // namespace

AfterCommand ApplyConsoleName(const char *szName, const char *szValue, bool bFromConfig) {
    const strLine line = {szName, szValue, bFromConfig};
    if (const auto *pSwitch = FindByName(SWITCHES, szName)) {
        g_Config.*pSwitch->pMember = line.Int() != 0;
    } else if (const auto *pInteger = FindByName(INTEGERS, szName)) {
        g_Config.*pInteger->pMember = line.Int();
    } else if (const auto *pFloat = FindByName(FLOATS, szName)) {
        g_Config.*pFloat->pMember = line.Float();
    }
    return AfterCommand::Continue;
}
