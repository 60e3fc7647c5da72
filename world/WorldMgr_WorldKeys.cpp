/*
 * Applies the settings that belong to the world as a whole, such as fog, ambient colors, sky light
 * and bloom. ReadWorldKeys looks the line's key up in WORLD_KEYS and calls the reader found there,
 * which passes the values on to the global environment, camera, configuration or console. Each
 * table row also says whether its key ends the open object, and that is applied after the reader
 * has run. A line whose key is not in the table changes nothing here.
 */
#include "world/WorldMgr.h"

#include "render/Camera.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/ConsoleCommands.h"
#include "world/WorldKeyTable.h"

namespace {

// The far distance comes before the near one: with 500 and 50 as the second and third values, fog
// ends at 500 and starts at 50.
template <int iPreset>
void ReadFogPreset(const EWorldLine &line) {
    g_Environment.SetFogColor(line.GetInt(1), iPreset);
    g_Environment.SetFogFar(line.GetFloat(2), iPreset);
    g_Environment.SetFogNear(line.GetFloat(3), iPreset);
}

// Fills preset 0 just as "fog0" does, but also takes a fourth value that switches fog on or off.
void ReadFog(const EWorldLine &line) {
    ReadFogPreset<0>(line);
    g_Environment.SwitchFog(line.GetFlag(4));
}

void ReadFogSwitch(const EWorldLine &line) {
    g_Environment.SwitchFog(line.GetFlag(1));
}

template <int iSlot>
void ReadAmbientColor(const EWorldLine &line) {
    g_Environment.SetAmbientColor(line.GetInt(1), iSlot);
}

// With auto the member pointer can name fields of different types, so one template serves numbers,
// colors and switches alike.
template <auto pValue>
void ReadEnvironmentValue(const EWorldLine &line) {
    line.ReadWords(g_Environment.*pValue);
}

void ReadFarZ(const EWorldLine &line) {
    g_Camera.SetFarZ(line.GetFloat(1));
}

void ReadBackgroundColor(const EWorldLine &line) {
    g_Camera.SetBackgroundColor(line.GetInt(1));
}

// The console keeps the two angles, so that a later command can change one and keep the other.
DV ReadDirection(const EWorldLine &line, const char *szYawValue, const char *szPitchValue) {
    // The line has pitch first, though the parameters here have yaw first. Values 30 and 90 store
    // a pitch of 30 and a yaw of 90. Both must be stored before DirectionFromVariables, which
    // finds them by name.
    g_Console.SetVariable(szPitchValue, line.GetFloat(1));
    g_Console.SetVariable(szYawValue, line.GetFloat(2));
    return DirectionFromVariables(szYawValue, szPitchValue);
}

void ReadLensFlareDirection(const EWorldLine &line) {
    const DV vDirection = ReadDirection(line, "LensFlareRotation", "LensFlarePitch");
    g_Environment.SetLensFlareDirection(&vDirection);
}

void ReadSkyLightDirection(const EWorldLine &line) {
    const DV vDirection = ReadDirection(line, "SkyLightRotation", "SkyLightPitch");
    g_Environment.SetSkyLightDirection(&vDirection);
}

void ReadSkyLightColor(const EWorldLine &line) {
    g_Environment.SetSkyLightColor(line.GetInt(1));
}

void ReadSkyLightPower(const EWorldLine &line) {
    // Goes into the shared configuration, so the world's value replaces the one held there.
    g_Config.SkyLightPower = line.GetFloat(1);
}

void ReadSkyLightProjector(const EWorldLine &line) {
    g_Environment.SetSkyLightProjector(line.GetInt(1), line.GetInt(2), line.GetInt(3),
                                       line.GetFloat(4));
}

void ReadSkinMeshSkyLight(const EWorldLine &line) {
    g_Config.SkinmeshLightCoef = line.GetFloat(1);
}

void ReadSkyMesh(const EWorldLine &line) {
    // Takes all that follows the key, not one word, so a name with spaces stays whole.
    g_Environment.SetSkyMesh(line.GetRestOfLine());
}

void ReadBloom(const EWorldLine &line) {
    g_Environment.SetBloomParams(line.GetFloat(1), line.GetFloat(2));
}

// Nothing uses the name, but one that is too long is still reported.
void ReadSoundBank(const EWorldLine &line) {
    char szBank[260];
    line.ReadWord<259>(1, szBank, "sounds_world_bank");
}

// Gives a known key without effect a function to call, because ReadWorldKeys calls pfnRead without
// a null test. Such a key can still close the object, as "world_general_properties" does.
void Ignore(const EWorldLine &) {}

// STAYS_OPEN lets a key stand among an object's own lines without cutting the object off from
// those that follow.
enum OpenObject { STAYS_OPEN, CLOSES };

struct strWorldKey {
    std::string_view Name;
    OpenObject eOpenObject;
    void (*pfnRead)(const EWorldLine &line);
};

// "global_ambient_light" and "global_ambient_light0" both write slot 0, so whichever comes later
// in the file wins. A new row must choose its OpenObject value with care, as CLOSES affects the
// lines after it.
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

void EWorldMgr::ReadWorldKeys(const EWorldLine &line) {
    const strWorldKey *pKey = FindKey(WORLD_KEYS, line);
    if (!pKey) {
        // Leaves m_bObjectOpen alone, so a key unknown to this table, such as an object's own,
        // does not close the object.
        return;
    }

    pKey->pfnRead(line);
    if (pKey->eOpenObject == CLOSES) {
        // Only the flag is dropped. Keys that need an open object stop applying, while those for
        // the current object do not depend on it.
        m_bObjectOpen = false;
    }
}
