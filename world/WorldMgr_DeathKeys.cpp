/*
 * Fills an object's death block, which holds what happens when the object is hit or dies, from
 * lines whose keys begin with "death_params_". The table pairs each key with its field, and two
 * readers before it serve the keys whose words do not map directly onto a group or a single field.
 * ReadDeathKeys looks the line up in the table, and the changed block then goes to the engine
 * through SetDeathParams. Each line adds to what earlier lines have set for the same object.
 */
#include "world/WorldMgr.h"

#include "world/DeathParams.h"
#include "world/WorldKeyTable.h"

namespace {

// Words 1 and 3 are skipped, which KEY_GROUP cannot do because it takes its words in sequence.
// From "death_params_2 1 0 1 1 0" this reads 0, 1 and 0 for words 2, 4 and 5, so only bWord4 is
// on. The skipped words must stay in the file to keep the others in place.
bool ReadCreatedMeshFlags(const EWorldLine &line, strDeathParams &params) {
    params.death_params_2.bCreatedMeshFalls = line.GetFlag(2);
    params.death_params_2.bWord4 = line.GetFlag(4);
    params.death_params_2.bWord5 = line.GetFlag(5);
    return true;
}

// An index outside the list changes nothing, but the block is still stored.
bool ReadTeleportedObject(const EWorldLine &line, strDeathParams &params) {
    line.ReadListEntry<62>(1, params.death_params_teleport_objects_here_list,
                           "TeleportObjectsHere");
    return true;
}

// The fields of a group follow the words of the line, so fHitPoints is word 11 of death_params_1,
// and a line has to give the ten flags before it to reach it. The numbers are text limits without
// the terminator and must fit the arrays in strDeathParams. Names read with KEY_WORD end at the
// first space, while those read with KEY_REST may contain spaces.
constexpr strBlockKey<strDeathParams> DEATH_KEYS[] = {
    KEY_GROUP(death_params_1, field.bOn, field.bActivateObject, field.bPlayDeadAnim,
              field.bPlayHitAnim, field.bDestroyObject, field.bDeleteWhenDead,
              field.bHurtByExplosions, field.bWord8, field.bWord9, field.bPlaySound,
              field.fHitPoints),

    // Conditions and level-script variables
    KEY_REST(death_params_HandleDeathIf, 31),
    KEY_VALUE(death_params_kill_if_player_closer_than),
    KEY_REST(death_params_SetWhenHit, 31),
    KEY_REST(death_params_UnsetWhenHit, 31),
    KEY_REST(death_params_SetWhenDead, 31),
    KEY_REST(death_params_UnsetWhenDead, 31),

    // The object itself, and the objects its death reaches
    KEY_VALUE(death_params_remove_joints_when_dead),
    KEY_REST_AS(death_params_SoundName, 255, "Sound Name"),
    KEY_REST(death_params_HitAnimName, 31),
    KEY_REST(death_params_DeadAnimName, 31),
    KEY_REST(death_params_ActivateObjectName, 31),
    KEY_REST(death_params_DestroyObjectName, 31),
    KEY_VALUE(death_params_DestroyOtherPause),
    KEY_VALUE(death_params_ExplosionPowerCoef),

    // The mesh left in the object's place
    {"death_params_2", ReadCreatedMeshFlags},
    KEY_REST_AS(death_params_CreateMeshOnDeath, 255, "Create Mesh On Death"),
    KEY_REST_AS(death_params_CreateMeshOnGroundHit, 255, "Create Mesh On Ground Hit"),
    KEY_VALUE(death_params_4),
    KEY_VALUE(death_params_AddSpeed),
    KEY_VALUE(death_params_5),
    KEY_GROUP(death_params_6, field.bWord1, field.bWord2, field.fWord3, field.fWord4, field.fWord5),
    KEY_REST(death_params_created_mesh_name, 31),
    KEY_VALUE(death_params_created_mesh_disappears),
    KEY_VALUE(death_params_time_to_disappear_created_mesh),

    // Messages, effects and hits
    KEY_REST_AS(death_params_console_print, 254, "console_print"),
    KEY_REST_AS(death_params_FX_On_Hit, 30, "death_params_FX_On_Hit"),
    KEY_REST_AS(death_params_FX_On_Death, 30, "death_params_FX_On_Death"),
    KEY_REST_AS(death_params_FX_On_GroundHit, 30, "death_params_FX_On_GroundHit"),
    KEY_REST_AS(death_params_FX_In_HighestPoint, 30, "death_params_FX_In_HighestPoint"),
    KEY_WORD(death_params_kill_other_object_if_hp_less_than_object, 62),
    KEY_VALUE(death_params_kill_other_object_if_hp_less_than_hp),
    KEY_VALUE(death_params_sound_when_hit),
    KEY_WORD_AS(death_params_sound_name_when_hit, 253, "SoundWhenHitName"),
    KEY_WORD_AS(death_params_activate_object_on_hit, 30, "ActivateObjectOnHit"),
    KEY_VALUE(death_params_shake_screen),

    // Objects moved or copied to the place of the death
    KEY_VALUE(death_params_teleport_objects_here_use),
    {"death_params_teleport_objects_here_list", ReadTeleportedObject},
    KEY_VALUE(death_params_teleport_objects_here_copy),
    KEY_VALUE(death_params_physics_hit_teleported_objects_on),
    KEY_VALUE(death_params_physics_hit_teleported_objects_hit_force),

    // Glass panes
    KEY_VALUE(death_params_pane_crash_on),
    KEY_GROUP(death_params_pane_crash_params, field.iWord1, field.bWord2, field.bWord3,
              field.fWord4, field.fWord5, field.fWord6, field.fWord7, field.fWord8),
    KEY_GROUP(death_params_pane_crash_parameters2, field.iWord1, field.iWord2),

    KEY_WORD(death_params_move_to_object_before_death_object, 62),
    KEY_VALUE(death_params_move_to_object_before_death_speed),
};

} // namespace

// The block belongs to the object and is found through m_pDeath; a line with no key of the table
// leaves it alone.
void EWorldMgr::ReadDeathKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pDeath, &EEngine::SetDeathParams>(DEATH_KEYS, line, hObject);
}
