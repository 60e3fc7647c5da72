/*
 * Applies one line of a world file to a single object. Each table pairs keys with small readers,
 * which take their values from the line by position, starting at 1, and either hand them to
 * g_Engine or write them straight into the object and its m_pParams. The two EWorldMgr methods at
 * the end decide which tables see the line: one serves the current object in any state, the other
 * an open object, and there the object's type narrows the choice. Several readers change part of a
 * stored value, so they fetch the whole, alter it and store it again.
 */
#include "world/WorldMgr.h"

#include <algorithm>

#include "platform/d3dx/Angle.h"
#include "render/Environment.h"
#include "world/WorldKeyTable.h"

namespace {

// Identity and placement

void ReadId(const EWorldLine &line, HOBJECT hObject) {
    hObject->m_pParams->m_Id = {static_cast<uint32_t>(line.GetInt(1)), line.GetInt(2),
                                line.GetInt(3)};
}

// A key with nothing after it leaves the object's present name untouched.
void ReadName(const EWorldLine &line, HOBJECT hObject) {
    if (*line.GetRestOfLine()) {
        line.ReadRest<31>(hObject->m_pParams->m_szName, "");
    }
}

template <float DV::*pAxis>
void ReadCoordinate(const EWorldLine &line, HOBJECT hObject) {
    // Each line carries one axis, so the whole position is fetched and written back with the other
    // two unchanged. With the object at (1, 2, 3), "ypos 5" sends (1, 5, 3), and the three keys
    // can come in any order.
    DV vPos;
    g_Engine.GetObjectPosition(hObject, &vPos);
    vPos.*pAxis = line.GetFloat(1);
    g_Engine.SetObjectPosition(hObject, &vPos, false);
}

void ReadRotation(const EWorldLine &line, HOBJECT hObject) {
    // The line gives degrees in the order pitch, yaw, roll, while InitFromYawPitchRoll wants
    // radians with yaw first. A yaw of 180 in second place therefore arrives as about 3.14 in the
    // first argument.
    const float fPitch = plat::ToRadians(line.GetFloat(1));
    const float fYaw = plat::ToRadians(line.GetFloat(2));
    const float fRoll = plat::ToRadians(line.GetFloat(3));
    EOrientation orientation;
    orientation.InitFromYawPitchRoll(fYaw, fPitch, fRoll);

    g_Engine.SetObjectOrientation(hObject, &orientation);
    // The params keep their own copy of the orientation given to the engine, so a change here has
    // to reach both.
    hObject->m_pParams->m_HomeOrientation = orientation;
    hObject->m_pParams->m_bOwnOrientation = true;
}

void ReadScale(const EWorldLine &line, HOBJECT hObject) {
    const DV vScale = line.GetVector(1);
    g_Engine.SetObjectScale(hObject, &vScale);
}

// Word 1 is the flag, words 2 and 3 are the names. iLongestName counts characters without the
// terminator, hence the extra byte in both buffers. They live on the stack, so their contents are
// gone once this returns.
template <int iLongestName>
void ReadTie(const EWorldLine &line, HOBJECT hObject, const char *szObjectLabel,
             const char *szSocketLabel) {
    char szObject[iLongestName + 1];
    char szSocket[iLongestName + 1];
    line.ReadWord<iLongestName>(2, szObject, szObjectLabel);
    line.ReadWord<iLongestName>(3, szSocket, szSocketLabel);
    g_Engine.Tie(hObject, line.GetFlag(1), szObject, szSocket);
}

void ReadLink(const EWorldLine &line, HOBJECT hObject) {
    ReadTie<999>(line, hObject, "szObjectName", "szSocketName");
}

// Same line layout as ReadLink, but each name is limited to 31 characters instead of 999.
void ReadLightLink(const EWorldLine &line, HOBJECT hObject) {
    ReadTie<31>(line, hObject, "light_link_by_socket_ObjectName",
                "light_link_by_socket_SocketName");
}

// Flags and visibility

void ReadFlags(const EWorldLine &line, HOBJECT hObject) {
    // The last argument selects the bits to change, so ALL_BITS replaces the whole set. A "flags"
    // line that follows "invisible_in_game" can thus bring FLAG_VISIBLE back.
    g_Engine.SetObjectFlags(hObject, line.GetInt(1), ALL_BITS);
}

void ReadFlags2(const EWorldLine &line, HOBJECT hObject) {
    g_Engine.SetObjectFlags2(hObject, line.GetInt(1), ALL_BITS);
}

// The field is a template argument, which gives every flag key its own plain function that fits in
// a table without a separate reader being written.
template <bool strObject::*pFlag>
void ReadObjectFlag(const EWorldLine &line, HOBJECT hObject) {
    hObject->*pFlag = line.GetFlag(1);
}

template <bool strObjectParams::*pFlag>
void ReadParamsFlag(const EWorldLine &line, HOBJECT hObject) {
    hObject->m_pParams->*pFlag = line.GetFlag(1);
}

// Switching it off does not show the object again: that is for "flags" to say.
void ReadInvisibleInGame(const EWorldLine &line, HOBJECT hObject) {
    const bool bInvisible = line.GetFlag(1);
    if (bInvisible) {
        g_Engine.SetObjectFlags(hObject, 0, FLAG_VISIBLE);
    }
    // The value is all ones or all zeros and the mask picks what it affects, so a flag of 0 clears
    // KIND_INVISIBLE_IN_GAME and leaves the other kinds alone.
    g_Engine.SetObjectKind(hObject, bInvisible ? ALL_BITS : 0, KIND_INVISIBLE_IN_GAME);
}

// Changes the kind alone; unlike the in-game key, it does not touch FLAG_VISIBLE.
void ReadInvisibleInEditor(const EWorldLine &line, HOBJECT hObject) {
    g_Engine.SetObjectKind(hObject, line.GetFlag(1) ? ALL_BITS : 0, KIND_INVISIBLE_IN_EDITOR);
}

void ReadDisappearRange(const EWorldLine &line, HOBJECT hObject) {
    g_Engine.SetDisappearRange(hObject, line.GetInt(1));
}

void ReadSector(const EWorldLine &line, HOBJECT hObject) {
    hObject->m_bySector = static_cast<uint8_t>(line.GetInt(1));
}

template <uint8_t strObject::*pIndex, int iCount>
void ReadEnvironmentIndex(const EWorldLine &line, HOBJECT hObject) {
    // The cast comes before the clamp, so the result always lies between 0 and iCount - 1. With an
    // iCount of 4, a 7 becomes 3, and -1 turns into 255 and then also 3.
    hObject->*pIndex = std::min<uint8_t>(static_cast<uint8_t>(line.GetInt(1)), iCount - 1);
}

// Sounds

void SetSound(HOBJECT hObject, const strObjectSound &sound) {
    // File name, range and variable are stored together, so a reader that changes one of them must
    // pass the other two along.
    g_Engine.SetObjectSound(hObject, sound.m_szFileName, sound.m_fRange, sound.m_szIfSet);
}

// Returns a copy: changes to it reach the object only through SetSound.
strObjectSound GetSound(HOBJECT hObject) {
    strObjectSound sound;
    g_Engine.GetObjectSound(hObject, &sound);
    return sound;
}

// Starts afresh, so the variable's key must come later in the file.
void ReadMeshSound(const EWorldLine &line, HOBJECT hObject) {
    strObjectSound sound;
    sound.m_fRange = line.GetFloat(1);
    line.ReadWord<255>(2, sound.m_szFileName, "sound_for_mesh");
    SetSound(hObject, sound);
}

// Changes only the variable, keeping the file name and range that an earlier line has set.
void ReadMeshSoundVariable(const EWorldLine &line, HOBJECT hObject) {
    strObjectSound sound = GetSound(hObject);
    line.ReadRest<31>(sound.m_szIfSet, "sound_for_mes_ifset");
    SetSound(hObject, sound);
}

// Starts from the stored sound, unlike ReadMeshSound, so the variable survives and the two
// skinmesh keys can come in either order.
void ReadSkinMeshSound(const EWorldLine &line, HOBJECT hObject) {
    strObjectSound sound = GetSound(hObject);
    sound.m_fRange = line.GetFloat(1);
    line.ReadWord<254>(2, sound.m_szFileName, "skinmesh_sound_filename");
    SetSound(hObject, sound);
}

void ReadSkinMeshSoundVariable(const EWorldLine &line, HOBJECT hObject) {
    strObjectSound sound = GetSound(hObject);
    line.ReadWord<62>(1, sound.m_szIfSet, "skinmesh_sound_ifset");
    SetSound(hObject, sound);
}

void ReadBushSound(const EWorldLine &line, HOBJECT hObject) {
    // Must have room for the 255 characters allowed below plus the terminator.
    char szFileName[MAX_SOUND_FILE_NAME];
    line.ReadWord<255>(2, szFileName, "bush_sound");
    g_Engine.SetBushSound(hObject, szFileName, line.GetFloat(1));
}

// Lights

void ReadLightRange(const EWorldLine &line, HOBJECT hObject) {
    g_Engine.SetLightRange(hObject, line.GetFloat(1));
}

void ReadLightPower(const EWorldLine &line, HOBJECT hObject) {
    hObject->m_pParams->power = line.GetFloat(1);
    // Copied from the field just set, so both hold the same number after this line.
    hObject->m_pParams->m_fLightIntensity = hObject->m_pParams->power;
}

void ReadLightDiffuse(const EWorldLine &line, HOBJECT hObject) {
    const DV vColor = line.GetVector(1);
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

// Offered to lights whether open or not, whereas LIGHT_KEYS needs an open one.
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

// Key spellings, "edytor" included, belong to the file format: correcting one here would stop it
// matching worlds that use it.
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

// "light_link_by_socket" works on an open light, while "link_by_socket" reaches any current
// object.
constexpr strObjectKey LIGHT_KEYS[] = {
    {"range", ReadLightRange},
    {"power", ReadLightPower},
    {"diffuse", ReadLightDiffuse},
    {"light_link_by_socket", ReadLightLink},
};

} // namespace

// hObject must not be null, since its type is read without a test. No step stops the ones after
// it, so a key placed in two of these tables would be applied twice.
void EWorldMgr::ReadCurrentObjectKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadObjectKey(CURRENT_OBJECT_KEYS, line, hObject);
    if (hObject->m_Type == OT_LIGHT) {
        ReadObjectKey(CURRENT_LIGHT_KEYS, line, hObject);
    }
    ReadBlinkingKey(line, hObject);
    ReadEffectKey(line, hObject);
    ReadBezierMovingKeys(line, hObject);
}

// The first four steps serve all types; after them the type decides. The order matters for lights,
// which leave before the mesh steps.
void EWorldMgr::ReadOpenObjectKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadObjectKey(ANY_TYPE_KEYS, line, hObject);
    ReadActionKeys(line, hObject);
    ReadVehicleActionKeys(line, hObject);
    ReadDeathKeys(line, hObject);

    if (hObject->m_Type == OT_LIGHT) {
        ReadObjectKey(LIGHT_KEYS, line, hObject);
        // Without this return a light would fall into the final else below and be read as a mesh.
        return;
    }

    ReadObjectKey(MESH_AND_SKINMESH_KEYS, line, hObject);
    ReadLightControlKeys(line, hObject);
    if (hObject->m_Type == OT_SKINMESH) {
        ReadObjectKey(SKINMESH_KEYS, line, hObject);
    } else {
        // Reached by every type other than OT_LIGHT and OT_SKINMESH, so a new type would get the
        // mesh keys unless it is given a branch of its own.
        ReadObjectKey(MESH_KEYS, line, hObject);
        ReadMeshBlockKeys(line, hObject);
        ReadMeshLightControlKeys(line, hObject);
    }
}
