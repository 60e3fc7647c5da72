/*
 * Carries out one console line that EConsole::Interpret has split into a name and a text value.
 * ApplyConsoleName searches four tables in turn and stops at the first match: three bind names to
 * members of g_Config, the fourth binds names to functions that act on the engine, the camera, the
 * environment and the game. Interpret stores the value as a console variable before it calls in
 * here, and the bloom and direction commands depend on that order, because they read their pairs
 * back from those variables. The result tells Interpret whether to return at once or to go on.
 */
#include "shell/ConsoleCommands.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/Angle.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/LineFaults.h"
#include "shell/Profiler.h"
#include "shell/Text.h"
#include "world/BezierCamera.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/RoadGenerator.h"

namespace {

// Pairs a console name with a pointer to member, so that one assignment through g_Config.*pMember
// serves every entry of a table.
template <typename T>
struct strSetting {
    const char *szName;
    T strConfig::*pMember;
};

// clang-format off
#define SETTING(name) {#name, &strConfig::name}

// A non-zero number turns a switch on. Text that is no number is reported, counts as 0 and
// therefore turns the switch off.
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
    SETTING(EditorMode),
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

// Values are stored without a range check, so the code that uses a setting has to limit it, as
// EConsole::Render does with numconsolelines.
constexpr strSetting<int> INTEGERS[] = {
    SETTING(screenwidth),
    SETTING(screenheight),
    SETTING(numconsolelines),
    SETTING(OstatniaTrasa),
    SETTING(RandomSeed),
    SETTING(steering),
    SETTING(Difficulty),
    SETTING(Disable),
    SETTING(NumApprovedLights),
    SETTING(Debug),
    SETTING(SystemDebug),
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

constexpr int MAX_SECTORS = 256;

// The console reaches only the first of the fog presets and of the ambient colours.
constexpr int PRESET = 0;

// One console line as the handlers see it. The text is borrowed: for a line that came through
// InterpretLine, both strings die when that call returns.
struct strLine {
    const char *szName;
    const char *szValue;
    // True just for the file whose path equals CONFIG_FILE; lines from other scripts and from
    // ExecCommand have it false.
    bool bFromConfig;

    // These give 0, and say so, when the value is no number.
    int Int() const { return CheckNumber() ? plat::ParseInt(szValue) : 0; }
    float Float() const { return CheckNumber() ? plat::ParseFloat(szValue) : 0.0f; }
    // Unlike Int and Float, this parses the text whatever the check says; the check is made for
    // its report.
    DV Vector() const {
        DV vValue;
        CheckNumber();
        ParseVector(szValue, &vValue);
        return vValue;
    }

    // Also called on its own by commands that take their value from a console variable but still
    // want bad text reported.
    bool CheckNumber() const {
        if (plat::StartsWithNumber(szValue)) {
            return true;
        }
        ReportLineError("%s: \"%s\" is not a number, 0 is used", szName, szValue);
        return false;
    }
};

using Line = const strLine &;

// Only marked: the line may come from a script that one of these meshes is running.
void MarkMeshesForDeletion(Line line, const char *szReport, bool (*pfnMatches)(const strObject &)) {
    // Zero, or text that is no number, leaves the meshes alone, so "DeleteWindows 0" neither marks
    // nor prints anything.
    if (line.Int() == 0) {
        return;
    }
    int iCount = 0;
    for (strObject &mesh : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        // The slot must be in use before the predicate sees it, because a predicate may follow
        // m_pParams without testing it, as the one in DeleteWindows does.
        if (mesh.m_bUsed && pfnMatches(mesh)) {
            mesh.m_bDeleteAtFrameEnd = true;
            // Counts matches, not new marks: a mesh that was already marked and is still in its
            // slot is counted again.
            iCount++;
        }
    }
    g_Console.PrintInt(szReport, iCount);
}

void DeleteNotImportant(Line line) {
    MarkMeshesForDeletion(line, "Deleted NotImportant: ", [](const strObject &mesh) {
        return (mesh.m_dwFlags & FLAG_NOT_IMPORTANT) != 0;
    });
}

// The word may stand anywhere in the file name and in any case, so a mesh from "OldWindows02" goes
// as well.
void DeleteWindows(Line line) {
    MarkMeshesForDeletion(line, "Deleted windows: ", [](const strObject &mesh) {
        return ContainsNoCase(mesh.m_pParams->m_szFileName, "windows");
    });
}

// The value is ignored, so "SectorShowAll 0" shows the sectors too.
void ShowAllSectors(Line) {
    for (int iSector = 0; iSector < MAX_SECTORS; iSector++) {
        g_EngineObject.SetSectorHidden(iSector, false);
    }
}

// A name that does not fit is refused: cut short, it would be another world's.
void RunWorld(Line line) {
    // A name of exactly MAX_RUNWORLD_NAME characters is refused as well, which leaves room for the
    // terminator.
    if (std::strlen(line.szValue) >= MAX_RUNWORLD_NAME) {
        ReportLineError("runworld: the name is too long: %s", line.szValue);
        return;
    }
    CopyCut(g_Config.runworld, line.szValue);
    // The config file just records the world in g_Config; a line from elsewhere also hands it to
    // the engine. The Ends::OutsideConfig entry in COMMANDS follows the same split and has to
    // change together with this test.
    if (!line.bFromConfig) {
        g_Engine.SetWorldToStart(line.szValue);
    }
}

void SetFog(Line line) {
    // The text is parsed again because Interpret has kept a single float. For the numbers 0.5, 0.6
    // and 0.7 the three setters get one each, and Interpret afterwards puts the variable "Fog"
    // back to 0.
    const DV vColor = line.Vector();
    g_Environment.SetFogR(vColor.x, PRESET);
    g_Environment.SetFogG(vColor.y, PRESET);
    g_Environment.SetFogB(vColor.z, PRESET);
}

void SetAmbient(Line line) {
    const DV vColor = line.Vector();
    g_Environment.SetAmbientR(vColor.x, PRESET);
    g_Environment.SetAmbientG(vColor.y, PRESET);
    g_Environment.SetAmbientB(vColor.z, PRESET);
}

void SetSkyLight(Line line) {
    const DV vColor = line.Vector();
    g_Environment.SetSkyLightR(vColor.x);
    g_Environment.SetSkyLightG(vColor.y);
    g_Environment.SetSkyLightB(vColor.z);
}

// The next three each need a pair of values, of which the line has just stored one.
void ApplyBloom(Line line) {
    line.CheckNumber();
    // The other half of the pair is whatever was stored last, or 0 if it was never set: "BloomCone
    // 2" before any BloomPower line passes 2 and 0, and the later BloomPower line calls again with
    // both.
    g_Environment.SetBloomParams(g_Console.GetVariable("BloomCone"),
                                 g_Console.GetVariable("BloomPower"));
}

void AimSkyLight(Line line) {
    line.CheckNumber();
    // A new direction given in two lines is applied twice, the first time with the old value of
    // the other angle.
    const DV vDirection = DirectionFromVariables("SkyLightRotation", "SkyLightPitch");
    g_Environment.SetSkyLightDirection(&vDirection);
}

void AimLensFlare(Line line) {
    line.CheckNumber();
    const DV vDirection = DirectionFromVariables("LensFlareRotation", "LensFlarePitch");
    g_Environment.SetLensFlareDirection(&vDirection);
}

// Belongs to the table entry and not to the outcome: a runworld line that was refused for its
// length still ends the interpretation outside the config file.
enum class Ends { Never, Always, OutsideConfig };

// The handlers are plain functions or lambdas that capture nothing, since just those convert to
// this pointer type; what they need must come from the line or from globals.
struct strCommand {
    const char *szName;
    void (*pfnRun)(Line line);
    Ends ends = Ends::Never; // whether the interpreter stops after it
};

// Names are compared without regard to case and the settings are searched first, so an entry that
// repeats a setting's name, or differs from an earlier entry only in case, would never run.
constexpr strCommand COMMANDS[] = {
    {"gimme", [](Line line) { g_pGame->AddMoney(line.Int()); }},
    {"GenerujPlotki", [](Line) { g_RoadGenerator.GenerujPlotki(); }},
    {"DeleteNotImportant", DeleteNotImportant},
    {"DeleteWindows", DeleteWindows},
    {"WipeOut", [](Line line) { g_Engine.WipeOut(line.Float()); }, Ends::Always},
    {"SectorShow", [](Line line) { g_EngineObject.SetSectorHidden(line.Int(), false); }},
    {"SectorHide", [](Line line) { g_EngineObject.SetSectorHidden(line.Int(), true); }},
    {"SectorShowAll", ShowAllSectors},
    {"AODepth", [](Line line) { g_PostProcess.SetAODepth(line.Float()); }},
    {"AOIntensity", [](Line line) { g_PostProcess.SetAOIntensity(line.Float()); }},
    {"BloomCone", ApplyBloom},
    {"BloomPower", ApplyBloom},
    {"BezierCamera", [](Line line) { g_BezierCamera.Start(line.szValue); }},
    {"Action", [](Line line) { g_Engine.RunObjectAction(line.szValue); }, Ends::Always},
    {"FOV", [](Line line) { g_Camera.SetFOV(line.Float()); }},
    {"runworld", RunWorld, Ends::OutsideConfig},
    {"DrawFog", [](Line line) { g_Environment.SwitchFog(line.Int() != 0); }},
    {"farz", [](Line line) { g_Camera.SetFarZ(line.Float()); }},
    {"fogfar", [](Line line) { g_Environment.SetFogFar(line.Float(), PRESET); }},
    {"fognear", [](Line line) { g_Environment.SetFogNear(line.Float(), PRESET); }},
    {"fogr", [](Line line) { g_Environment.SetFogR(line.Float(), PRESET); }},
    {"fogg", [](Line line) { g_Environment.SetFogG(line.Float(), PRESET); }},
    {"fogb", [](Line line) { g_Environment.SetFogB(line.Float(), PRESET); }},
    {"Fog", SetFog},
    {"ambientr", [](Line line) { g_Environment.SetAmbientR(line.Float(), PRESET); }},
    {"ambientg", [](Line line) { g_Environment.SetAmbientG(line.Float(), PRESET); }},
    {"ambientb", [](Line line) { g_Environment.SetAmbientB(line.Float(), PRESET); }},
    {"ambient", SetAmbient},
    {"skylightr", [](Line line) { g_Environment.SetSkyLightR(line.Float()); }},
    {"skylightg", [](Line line) { g_Environment.SetSkyLightG(line.Float()); }},
    {"skylightb", [](Line line) { g_Environment.SetSkyLightB(line.Float()); }},
    {"SkyLight", SetSkyLight},
    {"SkyLightRotation", AimSkyLight},
    {"SkyLightPitch", AimSkyLight},
    {"LensFlareRotation", AimLensFlare},
    {"LensFlarePitch", AimLensFlare},
    {"Profiler", [](Line line) { g_Profiler.SetEnabled(line.Int()); }},
    {"Gamma", [](Line line) { g_Camera.SetGamma(line.Float()); }},
    {"GammaR", [](Line line) { g_Camera.SetGammaR(line.Float()); }},
    {"GammaG", [](Line line) { g_Camera.SetGammaG(line.Float()); }},
    {"GammaB", [](Line line) { g_Camera.SetGammaB(line.Float()); }},
};

// Takes the array by reference so that its length is deduced and a table can grow without a count
// to maintain. Gives null when no entry has the name.
template <typename Entry, size_t N>
const Entry *FindByName(const Entry (&table)[N], const char *szName) {
    const Entry *pEntry = std::ranges::find_if(
        table, [szName](const Entry &entry) { return CompareNoCase(entry.szName, szName) == 0; });
    return pEntry != std::end(table) ? pEntry : nullptr;
}

} // namespace

AfterCommand ApplyConsoleName(const char *szName, const char *szValue, bool bFromConfig) {
    const strLine line = {szName, szValue, bFromConfig};
    // Each lookup runs only if those before it found nothing. When all four fail, the call falls
    // through to Continue, and the variable that Interpret stored is the line's only effect.
    if (const auto *pSwitch = FindByName(SWITCHES, szName)) {
        g_Config.*pSwitch->pMember = line.Int() != 0;
    } else if (const auto *pInteger = FindByName(INTEGERS, szName)) {
        g_Config.*pInteger->pMember = line.Int();
    } else if (const auto *pFloat = FindByName(FLOATS, szName)) {
        g_Config.*pFloat->pMember = line.Float();
    } else if (const strCommand *pCommand = FindByName(COMMANDS, szName)) {
        pCommand->pfnRun(line);
        // A typed "runworld" has bFromConfig false and gives Stop, while the same line in the
        // config file gives Continue. On Stop, Interpret returns without writing to the console's
        // variables again.
        if (pCommand->ends == Ends::Always ||
            (pCommand->ends == Ends::OutsideConfig && !bFromConfig)) {
            return AfterCommand::Stop;
        }
    }
    return AfterCommand::Continue;
}

DV DirectionFromVariables(const char *szYawName, const char *szPitchName) {
    const float fYaw = plat::ToRadians(g_Console.GetVariable(szYawName));
    const float fPitch = plat::ToRadians(g_Console.GetVariable(szPitchName));
    // Roll is fixed at 0, since yaw and pitch are enough to aim a direction. The forward vector is
    // copied into the result before the temporary orientation dies.
    return EOrientation().InitFromYawPitchRoll(fYaw, fPitch, 0.0f).m_vForward;
}
