/*
 * Reads the keys of four blocks a mesh can have: fences, texture paint, rigid body and path
 * generation. Each block has a table of its own, and ReadMeshBlockKeys offers a line to all four
 * in turn. A reader that returns false keeps its block from being stored, which the indexed keys
 * use to drop a line with a bad index. Fences and texture paint are reached through members of
 * strObject, the other two through getters of the engine.
 */
#include "world/WorldMgr.h"

#include "world/FenceList.h"
#include "world/PathGenerationParams.h"
#include "world/RigidBodyParams.h"
#include "world/TexturePaint.h"
#include "world/WorldKeyTable.h"

namespace {

// Fences

// Another side changes nothing, but the list is still stored.
bool ReadFencePrefab(const EWorldLine &line, strFenceList &list) {
    const std::optional<int> iSide = line.GetIndex(1, NUM_FENCE_SIDES);
    if (!iSide) {
        return true;
    }
    // The side is known to be valid here, so the comparison looks at its value. Any accepted side
    // other than FENCE_LEFT gets the label for the right one.
    const char *szLabel = iSide == FENCE_LEFT ? "Plotek.Prefab.Lewy" : "Plotek.Prefab.Prawy";
    return line.ReadListEntry<253>(2, list.plotek_prefab[*iSide], szLabel);
}

constexpr strBlockKey<strFenceList> FENCE_KEYS[] = {
    KEY_VALUE(plotek_use),
    {"plotek_prefab", ReadFencePrefab},
};

// Texture paint

constexpr int SUBSETS_IN_GROUP = 16;

bool ReadPaintSlotUsed(const EWorldLine &line, strTexturePaint &paint) {
    const std::optional<int> iSlot = line.GetIndex(1, MAX_PAINT_SLOTS);
    if (iSlot) {
        paint.texture_paint_slot_used[*iSlot] = line.GetFlag(2);
    }
    return iSlot.has_value();
}

bool ReadPaintTexture(const EWorldLine &line, strTexturePaint &paint) {
    return line.ReadListEntry<253>(1, paint.texture_paint_texture_name, "TP.TextureName");
}

// The color is a vector that starts at word 2, after the slot. A refused slot returns false, so
// the line has no effect.
bool ReadPaintColor(const EWorldLine &line, strTexturePaint &paint) {
    const std::optional<int> iSlot = line.GetIndex(1, MAX_PAINT_SLOTS);
    if (iSlot) {
        paint.texture_paint_texture_additional_color[*iSlot] = line.GetVector(2);
    }
    return iSlot.has_value();
}

// Word 2 has one bit for each subset of the group, the lowest for the first.
bool ReadPaintedSubsets(const EWorldLine &line, strTexturePaint &paint) {
    const std::optional<int> iGroup = line.GetIndex(1, MAX_PAINT_SUBSETS / SUBSETS_IN_GROUP);
    if (!iGroup) {
        return false;
    }

    // Only the low 16 bits count, and the loop writes all 16 flags, so a line replaces its whole
    // group and leaves the other groups alone. "texture_paint_subset_used 1 5" has bits 0 and 2
    // set: it turns on subsets 16 and 18 and turns off 17 and 19 to 31. A mask of 0 clears the
    // group.
    const int iMask = line.GetInt(2);
    for (int i = 0; i < SUBSETS_IN_GROUP; i++) {
        paint.texture_paint_subset_used[*iGroup * SUBSETS_IN_GROUP + i] = (iMask >> i) & 1;
    }
    return true;
}

constexpr strBlockKey<strTexturePaint> PAINT_KEYS[] = {
    {"texture_paint_slot_used", ReadPaintSlotUsed},
    {"texture_paint_texture_name", ReadPaintTexture},
    KEY_VALUE(texture_paint_texture_density),
    KEY_VALUE(texture_paint_texture_sharpness),
    KEY_VALUE(texture_paint_texture_brightness),
    KEY_VALUE(texture_paint_texture_add_color_saturation),
    {"texture_paint_texture_additional_color", ReadPaintColor},
    {"texture_paint_subset_used", ReadPaintedSubsets},
};

// Rigid bodies

bool ReadFirstDisabledCollision(const EWorldLine &line, strRigidBodyParams &params) {
    // Writes entry 0 of the list that ReadDisabledCollision fills by index. This key and a
    // "..._list 0" line therefore replace each other, and the later one stays.
    line.ReadWord<30>(1, params.rigid_body_physics_disable_collision_with_list[0],
                      "szDisableCollisionWith");
    return true;
}

bool ReadDisabledCollision(const EWorldLine &line, strRigidBodyParams &params) {
    return line.ReadListEntry<30>(1, params.rigid_body_physics_disable_collision_with_list,
                                  "szDisableCollisionWith");
}

// The number comes before the file name, which is read as one word of up to 253 characters.
bool ReadCollisionSound(const EWorldLine &line, strRigidBodyParams &params) {
    params.rigid_body_physics_collision_sound.fWord1 = line.GetFloat(1);
    line.ReadWord<253>(2, params.rigid_body_physics_collision_sound.szFileName, line.GetKey());
    return true;
}

constexpr strBlockKey<strRigidBodyParams> RIGID_BODY_KEYS[] = {
    KEY_GROUP(rigid_body_physics_general, field.iShape, field.fMass, field.bWord3),
    KEY_VALUE(rigid_body_physics_react_after_bullet_hit),
    KEY_VALUE(rigid_body_physics_react_after_explosion),
    KEY_VALUE(rigid_body_physics_friction_coef),
    KEY_GROUP(rigid_body_physics_joint_general, field.bOn, field.fWord2),
    KEY_WORD_AS(rigid_body_physics_joint_my_socket, 30, "szJointMySocket"),
    KEY_WORD_AS(rigid_body_physics_joint_to_object, 30, "szJointToObject"),
    KEY_WORD_AS(rigid_body_physics_joint_object_socket, 30, "szJointObjectSocket"),
    {"rigid_body_physics_disable_collision_with_1", ReadFirstDisabledCollision},
    {"rigid_body_physics_disable_collision_with_list", ReadDisabledCollision},
    KEY_WORD(rigid_body_physics_give_action_to, 30),
    KEY_WORD(rigid_body_physics_sound_filename, 253),
    KEY_GROUP(rigid_body_physics_sound_params, field.bWord1, field.fHalfRange),
    KEY_VALUE(rigid_body_physics_silence_between_sounds),
    {"rigid_body_physics_collision_sound", ReadCollisionSound},
    KEY_VALUE(rigid_body_physics_disable_all_collisions),
    KEY_VALUE(rigid_body_physics_disable_collisions_with_other_physics),
    KEY_VALUE(rigid_body_physics_not_important),
    KEY_WORD(rigid_body_physics_construction_prefab_filename, 126),
};

// Path generation

bool ReadPathGeneration(const EWorldLine &line, strPathGenerationParams &params) {
    // These words fill members of the block itself and not a group inside it, so the key has a
    // reader instead of a KEY_GROUP entry.
    line.ReadWords(params.bOn, params.fWord2, params.fWord3, params.fWord4, params.iWord5);
    return true;
}

constexpr strBlockKey<strPathGenerationParams> PATH_KEYS[] = {
    {"path_generation", ReadPathGeneration},
};

} // namespace

// No call ends the search early, and the order does not matter, because no key is in more than one
// of the tables. A key added to two of them would be read into both blocks.
void EWorldMgr::ReadMeshBlockKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pFenceList, &EEngine::SetFenceList>(FENCE_KEYS, line, hObject);
    ReadOwnBlockKey<&strObject::m_pTexturePaint, &EEngine::SetTexturePaint>(PAINT_KEYS, line,
                                                                            hObject);
    ReadBlockKey<&EEngine::GetRigidBodyParams, &EEngine::SetRigidBodyParams>(RIGID_BODY_KEYS, line,
                                                                             hObject);
    ReadBlockKey<&EEngine::GetPathGenerationParams, &EEngine::SetPathGenerationParams>(
        PATH_KEYS, line, hObject);
}
