#include "world/WorldMgr.h"

#include <algorithm>

#include "platform/d3dx/Angle.h"
#include "render/Environment.h"
#include "world/WorldKeyTable.h"

namespace {

// Identity and placement

void ReadId(const EWorldLine &Line, HOBJECT hObject) {
    hObject->m_pParams->m_Id = {static_cast<uint32_t>(Line.GetInt(1)), Line.GetInt(2),
                                Line.GetInt(3)};
}

void ReadName(const EWorldLine &Line, HOBJECT hObject) {
    if (*Line.GetRestOfLine()) {
        Line.ReadRest<31>(hObject->m_pParams->m_szName, "");
    }
}

template <float DV::*pAxis>
void ReadCoordinate(const EWorldLine &Line, HOBJECT hObject) {
    DV vPos;
    g_Engine.GetObjectPosition(hObject, &vPos);
    vPos.*pAxis = Line.GetFloat(1);
    g_Engine.SetObjectPosition(hObject, &vPos, false);
}

void ReadRotation(const EWorldLine &Line, HOBJECT hObject) {
    const float fPitch = plat::ToRadians(Line.GetFloat(1));
    const float fYaw = plat::ToRadians(Line.GetFloat(2));
    const float fRoll = plat::ToRadians(Line.GetFloat(3));
    EOrientation Orientation;
    Orientation.InitFromYawPitchRoll(fYaw, fPitch, fRoll);

    g_Engine.SetObjectOrientation(hObject, &Orientation);
    hObject->m_pParams->m_HomeOrientation = Orientation;
    hObject->m_pParams->m_bOwnOrientation = true;
}

void ReadScale(const EWorldLine &Line, HOBJECT hObject) {
    const DV vScale = Line.GetVector(1);
    g_Engine.SetObjectScale(hObject, &vScale);
}

template <int iLongestName>
void ReadTie(const EWorldLine &Line, HOBJECT hObject, const char *szObjectLabel,
             const char *szSocketLabel) {
    char szObject[iLongestName + 1];
    char szSocket[iLongestName + 1];
    Line.ReadWord<iLongestName>(2, szObject, szObjectLabel);
    Line.ReadWord<iLongestName>(3, szSocket, szSocketLabel);
    g_Engine.Tie(hObject, Line.GetFlag(1), szObject, szSocket);
}

void ReadLink(const EWorldLine &Line, HOBJECT hObject) {
    ReadTie<999>(Line, hObject, "szObjectName", "szSocketName");
}

void ReadLightLink(const EWorldLine &Line, HOBJECT hObject) {
    ReadTie<31>(Line, hObject, "light_link_by_socket_ObjectName",
                "light_link_by_socket_SocketName");
}

// Flags and visibility

void ReadFlags(const EWorldLine &Line, HOBJECT hObject) {
    g_Engine.SetObjectFlags(hObject, Line.GetInt(1), ALL_BITS);
}

void ReadFlags2(const EWorldLine &Line, HOBJECT hObject) {
    g_Engine.SetObjectFlags2(hObject, Line.GetInt(1), ALL_BITS);
}

template <bool strObject::*pFlag>
void ReadObjectFlag(const EWorldLine &Line, HOBJECT hObject) {
    hObject->*pFlag = Line.GetFlag(1);
}

template <bool strObjectParams::*pFlag>
void ReadParamsFlag(const EWorldLine &Line, HOBJECT hObject) {
    hObject->m_pParams->*pFlag = Line.GetFlag(1);
}

// Switching it off does not show the object again: that is for "flags" to say.
void ReadInvisibleInGame(const EWorldLine &Line, HOBJECT hObject) {
    const bool bInvisible = Line.GetFlag(1);
    if (bInvisible) {
        g_Engine.SetObjectFlags(hObject, 0, FLAG_VISIBLE);
    }
    g_Engine.SetObjectKind(hObject, bInvisible ? ALL_BITS : 0, KIND_INVISIBLE_IN_GAME);
}

void ReadInvisibleInEditor(const EWorldLine &Line, HOBJECT hObject) {
    g_Engine.SetObjectKind(hObject, Line.GetFlag(1) ? ALL_BITS : 0, KIND_INVISIBLE_IN_EDITOR);
}

void ReadDisappearRange(const EWorldLine &Line, HOBJECT hObject) {
    g_Engine.SetDisappearRange(hObject, Line.GetInt(1));
}

void ReadSector(const EWorldLine &Line, HOBJECT hObject) {
    hObject->m_bySector = static_cast<uint8_t>(Line.GetInt(1));
}

template <uint8_t strObject::*pIndex, int iCount>
void ReadEnvironmentIndex(const EWorldLine &Line, HOBJECT hObject) {
    hObject->*pIndex = std::min<uint8_t>(static_cast<uint8_t>(Line.GetInt(1)), iCount - 1);
}

// Sounds

void SetSound(HOBJECT hObject, const strObjectSound &Sound) {
    g_Engine.SetObjectSound(hObject, Sound.m_szFileName, Sound.m_fRange, Sound.m_szIfSet);
}

strObjectSound GetSound(HOBJECT hObject) {
    strObjectSound Sound;
    g_Engine.GetObjectSound(hObject, &Sound);
    return Sound;
}

// Starts afresh, so the variable's key must come later in the file.
void ReadMeshSound(const EWorldLine &Line, HOBJECT hObject) {
    strObjectSound Sound;
    Sound.m_fRange = Line.GetFloat(1);
    Line.ReadWord<255>(2, Sound.m_szFileName, "sound_for_mesh");
    SetSound(hObject, Sound);
}

void ReadMeshSoundVariable(const EWorldLine &Line, HOBJECT hObject) {
    strObjectSound Sound = GetSound(hObject);
    Line.ReadRest<31>(Sound.m_szIfSet, "sound_for_mes_ifset");
    SetSound(hObject, Sound);
}

void ReadSkinMeshSound(const EWorldLine &Line, HOBJECT hObject) {
    strObjectSound Sound = GetSound(hObject);
    Sound.m_fRange = Line.GetFloat(1);
    Line.ReadWord<254>(2, Sound.m_szFileName, "skinmesh_sound_filename");
    SetSound(hObject, Sound);
}

void ReadSkinMeshSoundVariable(const EWorldLine &Line, HOBJECT hObject) {
    strObjectSound Sound = GetSound(hObject);
    Line.ReadWord<62>(1, Sound.m_szIfSet, "skinmesh_sound_ifset");
    SetSound(hObject, Sound);
}

void ReadBushSound(const EWorldLine &Line, HOBJECT hObject) {
    char szFileName[MAX_SOUND_FILE_NAME];
    Line.ReadWord<255>(2, szFileName, "bush_sound");
    g_Engine.SetBushSound(hObject, szFileName, Line.GetFloat(1));
}

// Lights

void ReadLightRange(const EWorldLine &Line, HOBJECT hObject) {
    g_Engine.SetLightRange(hObject, Line.GetFloat(1));
}

void ReadLightPower(const EWorldLine &Line, HOBJECT hObject) {
    hObject->m_pParams->power = Line.GetFloat(1);
    hObject->m_pParams->m_fLightIntensity = hObject->m_pParams->power;
}

void ReadLightDiffuse(const EWorldLine &Line, HOBJECT hObject) {
    const DV vColor = Line.GetVector(1);
    g_Engine.SetLightDiffuse(hObject, &vColor);
}

// These two tables reach the current object whether it is open or not. The editor's
// "container_pesel", "editor_undo_pesel" and "env_texture_idx" mean nothing to the game.

constexpr strObjectKey CURRENT_OBJECT_KEYS[] = {
    {"pesel", ReadId},
    {"ambient_light_idx", ReadEnvironmentIndex<&strObject::ambient_light_idx, MAX_AMBIENT_SLOTS>},
    {"fog_idx", ReadEnvironmentIndex<&strObject::fog_idx, MAX_FOG_PRESETS>},
    {"sector_idx", ReadSector},
    {"disappear_range", ReadDisappearRange},
    {"link_by_socket", ReadLink},
};

constexpr strObjectKey CURRENT_LIGHT_KEYS[] = {
    {"ignore_calculating_player_visibility",
     ReadParamsFlag<&strObjectParams::ignore_calculating_player_visibility>},
    {"light_linear_scatter", ReadParamsFlag<&strObjectParams::light_linear_scatter>},
};

// The rest need it open.

constexpr strObjectKey ANY_TYPE_KEYS[] = {
    {"name", ReadName},
    {"xpos", ReadCoordinate<&DV::x>},
    {"ypos", ReadCoordinate<&DV::y>},
    {"zpos", ReadCoordinate<&DV::z>},
    {"flags", ReadFlags},
    {"flag2", ReadFlags2},
};

constexpr strObjectKey MESH_AND_SKINMESH_KEYS[] = {
    {"rotation_angles", ReadRotation},
    {"scaling_axis", ReadScale},
    {"invisible_in_game", ReadInvisibleInGame},
    {"invisible_in_edytor", ReadInvisibleInEditor},
};

constexpr strObjectKey MESH_KEYS[] = {
    {"sound_for_mesh", ReadMeshSound},
    {"sound_for_mes_ifset", ReadMeshSoundVariable},
    {"bush_sound", ReadBushSound},
    {"land_mine", ReadParamsFlag<&strObjectParams::land_mine>},
    {"green_point", ReadParamsFlag<&strObjectParams::m_bGreenPoint>},
    {"red_point", ReadParamsFlag<&strObjectParams::m_bRedPoint>},
    {"is_it_tree", ReadObjectFlag<&strObject::is_it_tree>},
    {"item_dropped", ReadObjectFlag<&strObject::item_dropped>},
    {"mesh_link_by_socket", ReadLink},
};

constexpr strObjectKey SKINMESH_KEYS[] = {
    {"skinmesh_sound_range_and_filename", ReadSkinMeshSound},
    {"skinmesh_sound_ifset", ReadSkinMeshSoundVariable},
};

constexpr strObjectKey LIGHT_KEYS[] = {
    {"range", ReadLightRange},
    {"power", ReadLightPower},
    {"diffuse", ReadLightDiffuse},
    {"light_link_by_socket", ReadLightLink},
};

} // namespace

void EWorldMgr::ReadCurrentObjectKeys(const EWorldLine &Line, HOBJECT hObject) {
    ReadObjectKey(CURRENT_OBJECT_KEYS, Line, hObject);
    if (hObject->m_Type == OT_LIGHT) {
        ReadObjectKey(CURRENT_LIGHT_KEYS, Line, hObject);
    }
    ReadBlinkingKey(Line, hObject);
    ReadEffectKey(Line, hObject);
    ReadBezierMovingKeys(Line, hObject);
}

void EWorldMgr::ReadOpenObjectKeys(const EWorldLine &Line, HOBJECT hObject) {
    ReadObjectKey(ANY_TYPE_KEYS, Line, hObject);
    ReadActionKeys(Line, hObject);
    ReadVehicleActionKeys(Line, hObject);
    ReadDeathKeys(Line, hObject);

    if (hObject->m_Type == OT_LIGHT) {
        ReadObjectKey(LIGHT_KEYS, Line, hObject);
        return;
    }

    ReadObjectKey(MESH_AND_SKINMESH_KEYS, Line, hObject);
    ReadLightControlKeys(Line, hObject);
    if (hObject->m_Type == OT_SKINMESH) {
        ReadObjectKey(SKINMESH_KEYS, Line, hObject);
    } else {
        ReadObjectKey(MESH_KEYS, Line, hObject);
        ReadMeshBlockKeys(Line, hObject);
        ReadMeshLightControlKeys(Line, hObject);
    }
}
