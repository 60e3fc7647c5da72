#include "world/WorldMgr.h"

#include "render/Camera.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/ConsoleCommands.h"
#include "world/WorldKeyTable.h"

namespace {

template <int iPreset>
void ReadFogPreset(const EWorldLine &Line) {
    g_Environment.SetFogColor(Line.GetInt(1), iPreset);
    g_Environment.SetFogFar(Line.GetFloat(2), iPreset);
    g_Environment.SetFogNear(Line.GetFloat(3), iPreset);
}

void ReadFog(const EWorldLine &Line) {
    ReadFogPreset<0>(Line);
    g_Environment.SwitchFog(Line.GetFlag(4));
}

void ReadFogSwitch(const EWorldLine &Line) {
    g_Environment.SwitchFog(Line.GetFlag(1));
}

template <int iSlot>
void ReadAmbientColor(const EWorldLine &Line) {
    g_Environment.SetAmbientColor(Line.GetInt(1), iSlot);
}

template <auto pValue>
void ReadEnvironmentValue(const EWorldLine &Line) {
    Line.ReadWords(g_Environment.*pValue);
}

void ReadFarZ(const EWorldLine &Line) {
    g_Camera.SetFarZ(Line.GetFloat(1));
}

void ReadBackgroundColor(const EWorldLine &Line) {
    g_Camera.SetBackgroundColor(Line.GetInt(1));
}

// The console keeps the two angles, so that a later command can change one and keep the other.
DV ReadDirection(const EWorldLine &Line, const char *szYawValue, const char *szPitchValue) {
    g_Console.SetVariable(szPitchValue, Line.GetFloat(1));
    g_Console.SetVariable(szYawValue, Line.GetFloat(2));
    return DirectionFromVariables(szYawValue, szPitchValue);
}

void ReadLensFlareDirection(const EWorldLine &Line) {
    const DV vDirection = ReadDirection(Line, "LensFlareRotation", "LensFlarePitch");
    g_Environment.SetLensFlareDirection(&vDirection);
}

void ReadSkyLightDirection(const EWorldLine &Line) {
    const DV vDirection = ReadDirection(Line, "SkyLightRotation", "SkyLightPitch");
    g_Environment.SetSkyLightDirection(&vDirection);
}

void ReadSkyLightColor(const EWorldLine &Line) {
    g_Environment.SetSkyLightColor(Line.GetInt(1));
}

void ReadSkyLightPower(const EWorldLine &Line) {
    g_Config.SkyLightPower = Line.GetFloat(1);
}

void ReadSkyLightProjector(const EWorldLine &Line) {
    g_Environment.SetSkyLightProjector(Line.GetInt(1), Line.GetInt(2), Line.GetInt(3),
                                       Line.GetFloat(4));
}

void ReadSkinMeshSkyLight(const EWorldLine &Line) {
    g_Config.SkinmeshLightCoef = Line.GetFloat(1);
}

void ReadSkyMesh(const EWorldLine &Line) {
    g_Environment.SetSkyMesh(Line.GetRestOfLine());
}

void ReadBloom(const EWorldLine &Line) {
    g_Environment.SetBloomParams(Line.GetFloat(1), Line.GetFloat(2));
}

// Nothing uses the name, but one that is too long is still reported.
void ReadSoundBank(const EWorldLine &Line) {
    char szBank[260];
    Line.ReadWord<259>(1, szBank, "sounds_world_bank");
}

void Ignore(const EWorldLine &) {}

enum OpenObject { STAYS_OPEN, CLOSES };

struct strWorldKey {
    std::string_view Name;
    OpenObject eOpenObject;
    void (*pfnRead)(const EWorldLine &Line);
};

constexpr strWorldKey WORLD_KEYS[] = {
    {"world_general_properties", CLOSES, Ignore},
    {"fog", CLOSES, ReadFog},
    {"fog_in_game", STAYS_OPEN, ReadFogSwitch},
    {"fog0", CLOSES, ReadFogPreset<0>},
    {"fog1", CLOSES, ReadFogPreset<1>},
    {"fog2", CLOSES, ReadFogPreset<2>},
    {"fog3", CLOSES, ReadFogPreset<3>},
    {"farz", CLOSES, ReadFarZ},
    {"ambient_occlusion_depth", CLOSES, Ignore},
    {"ambient_occlusion_intensity", CLOSES, Ignore},
    {"global_ambient_light", CLOSES, ReadAmbientColor<0>},
    {"global_ambient_light0", CLOSES, ReadAmbientColor<0>},
    {"global_ambient_light1", CLOSES, ReadAmbientColor<1>},
    {"global_ambient_light2", CLOSES, ReadAmbientColor<2>},
    {"global_ambient_light3", CLOSES, ReadAmbientColor<3>},
    {"background_color", CLOSES, ReadBackgroundColor},
    {"lensflare_script", STAYS_OPEN, Ignore},
    {"lens_flare_direction", STAYS_OPEN, ReadLensFlareDirection},
    {"sounds_world_bank", STAYS_OPEN, ReadSoundBank},
    {"vertex_ambient_brightness", STAYS_OPEN,
     ReadEnvironmentValue<&EEnvironment::vertex_ambient_brightness>},
    {"vertex_ambient_contrast", STAYS_OPEN,
     ReadEnvironmentValue<&EEnvironment::vertex_ambient_contrast>},
    {"vertex_ambient_color", STAYS_OPEN, ReadEnvironmentValue<&EEnvironment::vertex_ambient_color>},
    {"vertex_ambient_inside_brightness", STAYS_OPEN, Ignore},
    {"vertex_ambient_inside_contrast", STAYS_OPEN, Ignore},
    {"vertex_ambient_inside_color", STAYS_OPEN, Ignore},
    {"sky_light_use", STAYS_OPEN, ReadEnvironmentValue<&EEnvironment::sky_light_use>},
    {"sky_light_direction", STAYS_OPEN, ReadSkyLightDirection},
    {"sky_light_color", STAYS_OPEN, ReadSkyLightColor},
    {"sky_light_power", STAYS_OPEN, ReadSkyLightPower},
    {"sky_mesh", STAYS_OPEN, ReadSkyMesh},
    {"sky_light_projector", STAYS_OPEN, ReadSkyLightProjector},
    {"skinmesh_skylight_coef", STAYS_OPEN, ReadSkinMeshSkyLight},
    {"skinmesh_ambient_coef", STAYS_OPEN, Ignore},
    {"bloom_params", STAYS_OPEN, ReadBloom},
};

} // namespace

void EWorldMgr::ReadWorldKeys(const EWorldLine &Line) {
    const strWorldKey *pKey = FindKey(WORLD_KEYS, Line);
    if (!pKey) {
        return;
    }

    pKey->pfnRead(Line);
    if (pKey->eOpenObject == CLOSES) {
        m_bObjectOpen = false;
    }
}
