/*
 * Fills the action block of an object from world file lines whose keys begin with "action_". Two
 * tables pair each key with a reader: most entries come from the KEY_ macros, and the functions
 * before the tables serve keys with a layout or a target field of their own. Both methods at the
 * end pass a table to ReadOwnBlockKey with the same block member and the same engine setter, so
 * the two tables build up one block between them. The block grows over many lines, and where two
 * lines reach the same field, the later one wins.
 */
#include "world/WorldMgr.h"

#include "platform/os/Number.h"
#include "world/ActionParams.h"
#include "world/WorldKeyTable.h"

namespace {

// Word 0 of a line is its key, so the values start at word 1. This key mixes a flag with a text:
// "action_camera_position_mesh 1 tower" turns bOn on and puts "tower" in szLookFromObject. The
// text is read as one word of at most 31 characters. It returns true, as neither word can make the
// reader refuse the line.
bool ReadCameraPositionMesh(const EWorldLine &line, strActionParams &params) {
    params.action_camera_position_mesh.bOn = line.GetFlag(1);
    line.ReadWord<31>(2, params.action_camera_position_mesh.szLookFromObject, "");
    return true;
}

// The second word is read as a float and then cut to an integer, so a fractional number in the
// file is accepted: "action_respawn_params 1.5 3.7" stores 1.5 in fWord1 and 3 in iWord2. The
// fraction is dropped, not rounded, which is why this key has its own reader and not a KEY_GROUP
// entry. A change to GetInt could alter what existing files with fractions mean.
bool ReadRespawnParams(const EWorldLine &line, strActionParams &params) {
    params.action_respawn_params.fWord1 = line.GetFloat(1);
    params.action_respawn_params.iWord2 = plat::TruncateToInt(line.GetFloat(2));
    return true;
}

// Replaces the whole group, so the motion blur's key must come later in the file.
bool ReadCameraPositioning(const EWorldLine &line, strActionParams &params) {
    // Filled apart from params, so no value of an earlier action_camera_positioning line can show
    // through in the new group. The words go to the fields in the order of the arguments: word 1
    // is bOn, word 2 is fTargetFOV, and word 8 is bWord8. Changing the order of the arguments
    // changes the file format.
    strCameraPositioning group;
    line.ReadWords(group.bOn, group.fTargetFOV, group.fFOVSpeed, group.fWord4, group.fTargetRoll,
                   group.fRollSpeed, group.fWord7, group.bWord8);
    // This assignment also overwrites action_camera1_positioning_motion_blur, which no word of
    // this line sets. A blur of 1 read from an earlier line is lost here, while one read from a
    // later line stays.
    params.action_camera_positioning = group;
    return true;
}

// Writes one field inside the group that ReadCameraPositioning fills and leaves the others as they
// are. It can therefore follow that key without undoing its field of view, roll or speeds. It
// needs a reader of its own because its key names a member of another key's group and not a field
// of the block.
bool ReadCameraMotionBlur(const EWorldLine &line, strActionParams &params) {
    line.ReadWords(params.action_camera_positioning.action_camera1_positioning_motion_blur);
    return true;
}

// Gives a voice field a second key. The KEY_WORD entry of action_voice_hero0 reaches the field by
// its own name, and "action_voice_brannoc" reaches the same field through this template;
// action_voice_hero1 and "action_voice_tuvell" are paired in the same way. If a file has both keys
// of a pair for one object, the later line replaces the text of the earlier one. The field is a
// template argument, so that one body yields a separate plain function for each table entry. The
// 62 matches the limit in the KEY_WORD entries and has to change with them.
template <auto pVoice>
bool ReadHeroVoice(const EWorldLine &line, strActionParams &params) {
    // The label is the key as the line has it, so it is the second name and not the name of the
    // field.
    line.ReadWord<62>(1, params.*pVoice, line.GetKey());
    return true;
}

// One line sets one entry of a sector array: word 1 is the index and word 2 the integer to store
// there. "action_render_params_show_sectors 0 7" puts 7 in entry 0 and leaves the other entries
// alone, so a list of sectors takes one line for each. The show and hide keys share this body and
// differ only in the array given as the template argument. The two arrays are independent, and
// setting an entry in one doesn't clear it in the other.
template <auto pSectors>
bool ReadSector(const EWorldLine &line, strActionParams &params) {
    // GetIndex gives no value for a number it does not accept against MAX_ACTION_SECTORS, so the
    // array is indexed only after this check.
    const std::optional<int> iEntry = line.GetIndex(1, MAX_ACTION_SECTORS);
    if (iEntry) {
        (params.*pSectors)[*iEntry] = line.GetInt(2);
    }
    // False means that nothing was changed and keeps the block from being stored for this line. An
    // object whose only action line has a bad index thus gets no action block from it.
    return iEntry.has_value();
}

// KEY_VALUE reads one value, KEY_WORD one word and KEY_REST the rest of the line, so a text that
// may contain spaces needs KEY_REST. The number is the greatest length of the text, without its
// terminator. The string of an _AS entry is a label and not the key; some have spaces, which a key
// cannot have. KEY_GROUP fills its fields in word order: in "action_constant_shake_params 2 0.5 1
// 0.25 0 0" x has amplitude 2 and period 0.5, y has 1 and 0.25, and z has 0 and 0. Reordering the
// fields of a group changes what existing files mean.
constexpr strBlockKey<strActionParams> ACTION_KEYS[] = {
    // Conditions and level-script variables
    KEY_GROUP(action_general_opt, field.bOn, field.bFromProximity),
    KEY_VALUE(action_partner_can_use),
    KEY_REST(action_ifset, 31),
    KEY_REST(action_default_set, 31),
    KEY_REST(action_default_unset, 31),
    KEY_REST(action_dest_set, 31),
    KEY_REST(action_dest_unset, 31),

    // Sounds
    KEY_REST_AS(action_sounds_activate, 255, "sound activate"),
    KEY_REST_AS(action_sounds_deactivate, 255, "deactivate sound"),
    KEY_VALUE(action_sounds_range),

    // Camera target, motion, handing the action on
    {"action_camera_position_mesh", ReadCameraPositionMesh},
    KEY_GROUP(action_moving, field.vDirection, field.fSpeed, field.fDistance),
    KEY_GROUP(action_rotation, field.vAngles, field.fSpeed),
    KEY_REST(action_give_action_to___mesh, 31),
    KEY_VALUE(action_give_action_to___delay),
    KEY_VALUE(action_switch_moving_on_action),
    KEY_VALUE(action_can_be_held_up),
    KEY_REST(action_target_name, 31),
    KEY_REST(action_set_if_pickedup, 31),
    KEY_REST(action_set_if_ontarget, 31),
    KEY_GROUP(action_general_2, field.bOnPlayerCrossing, field.bOnlyOnce),

    // Respawning characters
    KEY_REST(action_respawn_character_name, 31),
    {"action_respawn_params", ReadRespawnParams},
    KEY_REST(action_respawn_character_phase0, 31),
    KEY_REST(action_respawn_character_phase1, 31),
    KEY_REST(action_respawn_character_do_not_respawn_if, 31),
    KEY_REST(action_respawn_character_action_after_last_respawn, 31),
    KEY_GROUP(action_general_3, field.bWord1, field.bWord2, field.bWord3),

    // Damage, pushes, phases, path blockers, music, worlds, the console
    KEY_VALUE(action_take_health_away),
    KEY_REST(action_kill_object, 31),
    KEY_REST(action_push_object, 31),
    KEY_VALUE(action_push_obj_force),
    KEY_VALUE(action_switch_light),
    KEY_VALUE(action_kill_delay),
    KEY_REST(action_set_phase_for, 31),
    KEY_REST(action_phase_name, 31),
    KEY_VALUE(action_teleport_player_here),
    KEY_REST(action_allow_passing_blockers, 31),
    KEY_REST(action_forbid_passing_blockers, 31),
    KEY_REST(action_action_if_not_set, 31),
    KEY_REST(action_activate_ai_action, 31),
    KEY_REST_AS(action_play_music, 127, "play music"),
    KEY_VALUE(action_rotation_acceleration),
    KEY_REST_AS(action_start_world, 127, "start_world"),
    KEY_VALUE(action_emit_bullet_hit_effects),
    KEY_REST_AS(action_run_script, 254, "run_script"),
    KEY_REST_AS(action_console_print, 254, "console_print"),

    // Doors, effects, shooting, animations, ladders
    KEY_GROUP(action_door, field.bOn, field.bAwayFromPlayer, field.fAngle, field.fSpeed,
              field.fWord5),
    KEY_GROUP(action_knob_general, field.bOn, field.fAngle, field.fSpeed),
    KEY_WORD_AS(action_knob_object, 30, "action_knob_prefab"),
    KEY_WORD(action_knob_socket, 30),
    KEY_VALUE(action_2door_enemy_can_open_this_door),
    KEY_WORD(action_default_set_fx, 30),
    KEY_WORD(action_default_unset_fx, 30),
    KEY_GROUP(action_shoot_general, field.bOn, field.iWord2, field.iWord3),
    KEY_WORD(action_shoot_target, 30),
    KEY_WORD(action_shoot_weapon, 30),
    KEY_WORD(action_default_set_animation, 30),
    KEY_WORD(action_destination_set_animation, 30),
    KEY_VALUE(action_ladder),

    // Other objects and voices
    KEY_REST(action_teleport_character_here, 62),
    KEY_WORD_AS(action_set_anim_for_object_name, 62, "set_anim_for_object_name"),
    KEY_WORD_AS(action_set_anim_for_animation_name, 62, "set_anim_for_animation_name"),
    KEY_WORD_AS(action_start_moving_on_different_bezier, 62, "start_moving_on_different_bezier"),
    KEY_WORD(action_remove_joints_for, 62),
    KEY_WORD(action_make_object_move_on_bezier_object_name, 62),
    KEY_WORD(action_make_object_move_on_bezier_bezier_name, 62),
    KEY_WORD(action_voice_hero0, 62),
    {"action_voice_brannoc", ReadHeroVoice<&strActionParams::action_voice_hero0>},
    KEY_WORD(action_voice_hero1, 62),
    {"action_voice_tuvell", ReadHeroVoice<&strActionParams::action_voice_hero1>},
    KEY_WORD(action_voice_other, 62),

    // Screen, blinking, camera positioning
    KEY_VALUE(action_control_blackout),
    KEY_VALUE(action_blackout),
    KEY_VALUE(action_switch_blinking),
    {"action_camera_positioning", ReadCameraPositioning},
    {"action_camera1_positioning_motion_blur", ReadCameraMotionBlur},

    // Kills, teleports, loops, icons
    KEY_WORD(action_kill_character, 62),
    KEY_WORD(action_teleport_object_here, 62),
    KEY_VALUE(action_teleport_with_my_rotation),
    KEY_VALUE(action_set_default_animation_loop),
    KEY_VALUE(action_set_destination_animation_loop),
    KEY_VALUE(action_teleport_multi_partner_here),
    KEY_VALUE(action_make_object_move_on_bezier_loop),
    KEY_WORD(action_voice_enemy, 62),
    KEY_VALUE(action_action_if_aimed_and_shot_with_rocket),
    KEY_WORD(action_switch_green_point_for, 62),
    KEY_WORD(action_switch_red_point_for, 62),
    KEY_VALUE(action_hide_icon_if_action_invalid),
    KEY_VALUE(action_multi_check_point),
    KEY_VALUE(action_action_on_look),

    // Screen shakes
    KEY_VALUE(action_shake_screen),
    KEY_VALUE(action_constant_shake_screen),
    KEY_GROUP(action_constant_shake_params, field.x.fAmplitude, field.x.fPeriod, field.y.fAmplitude,
              field.y.fPeriod, field.z.fAmplitude, field.z.fPeriod),
    KEY_VALUE(action_constant_shake_range),
    KEY_VALUE(action_short_shake_screen),
    KEY_GROUP(action_short_shake_params, field.x.fAmplitude, field.x.fPeriod, field.y.fAmplitude,
              field.y.fPeriod, field.z.fAmplitude, field.z.fPeriod, field.fRange, field.fDuration),

    // Render parameters, characters, camera moves
    KEY_VALUE(action_render_params_farz),
    KEY_GROUP(action_render_params_states, field.bShowSkylightLitObjects,
              field.bHideSkylightLitObjects, field.bShowAmbientLitObjects,
              field.bHideAmbientLitObjects, field.bShowWater, field.bHideWater, field.bWord7,
              field.bWord8),
    KEY_VALUE(action_default_set_fx_tie_to_me),
    KEY_VALUE(action_default_unset_fx_tie_to_me),
    KEY_WORD(action_spread_attachments_for_object, 62),
    KEY_VALUE(action_spread_attachments_force),
    KEY_WORD(action_character_name_runs_to, 62),
    KEY_WORD(action_character_runs_to_target, 62),
    KEY_WORD(action_character_uses_bezier, 62),
    KEY_WORD(action_character_set_phase_on_target, 62),
    KEY_WORD(action_character_runs_to_animation_name, 62),
    KEY_WORD(action_move_camera_to_object_name, 62),
    KEY_VALUE(action_move_camera_to_object_time),
    {"action_render_params_show_sectors",
     ReadSector<&strActionParams::action_render_params_show_sectors>},
    {"action_render_params_hide_sectors",
     ReadSector<&strActionParams::action_render_params_hide_sectors>},
    KEY_VALUE(action_render_params_use_render_params),
    KEY_VALUE(action_crouching_teleport_player_here),
    KEY_VALUE(action_respawn_obe_after_death),
    KEY_VALUE(action_switch_to_peaceful_mode),
    KEY_VALUE(action_switch_to_combat_mode),
    KEY_VALUE(action_global_time_speed),
    KEY_VALUE(action_respawn_forbid_obe_after_death),
    KEY_WORD(action_camera_look_from_object, 62),
    KEY_WORD(action_camera_look_from_socket, 62),
    KEY_VALUE(action_camera_look_from_time),
    KEY_VALUE(action_loop_anim_for),
    KEY_WORD(action_sound_ambient_sound, 253),
    KEY_VALUE(action_sound_volume_ambient_sound),
    KEY_REST(action_respawn_on_alert_action, 63),
    KEY_REST(action_respawn_enemy_type, 63),
    KEY_VALUE(action_respawn_num_enemies),
    KEY_VALUE(action_character_allow_sprint),
    KEY_VALUE(action_character_forbid_sprint),
    KEY_VALUE(action_next_run_after),

    // Dialogues, objectives, jumping
    KEY_WORD(action_start_hero_dialogue, 62),
    KEY_WORD(action_start_dialogue0, 62),
    KEY_WORD(action_start_dialogue_actor0, 62),
    KEY_WORD(action_start_dialogue_actor1, 62),
    KEY_WORD(action_start_dialogue_actor2, 62),
    KEY_VALUE(action_character_high_jump_on),
    KEY_VALUE(action_character_high_jump_off),
    KEY_VALUE(action_character_allow_jumping),
    KEY_VALUE(action_character_forbid_jumping),
    KEY_WORD(action_add_new_objective, 62),
    KEY_WORD(action_add_new_hint, 62),
    KEY_VALUE(action_camera_look_from_character_not_object),
    KEY_VALUE(action_respawn_forbid_models_other_than_first),
    KEY_REST_AS(action_respawn_force_weapon, 63, "action_respawn_force_weapon"),
    KEY_VALUE(action_respawn_can_throw_grenades),
    KEY_VALUE(action_respawn_agression_mode),

    // The player's movement and view
    KEY_VALUE(action_player_move_and_view_turn_on_movement_radius),
    KEY_VALUE(action_player_move_and_view_turn_off_movement_radius),
    KEY_VALUE(action_player_move_and_view_movement_radius),
    KEY_VALUE(action_player_move_and_view_turn_on_panoramic_screen),
    KEY_VALUE(action_player_move_and_view_turn_off_panoramic_screen),
    KEY_VALUE(action_player_move_and_view_turn_on_bezier_walk),
    KEY_WORD(action_player_move_and_view_bezier_to_walk_on, 62),
    KEY_VALUE(action_player_move_and_view_turn_off_bezier_walk),
    KEY_VALUE(action_player_move_and_view_turn_on_look_at),
    KEY_WORD(action_player_move_and_view_object_to_look_at, 62),
    KEY_VALUE(action_player_move_and_view_turn_off_look_at),
    KEY_VALUE(action_player_move_and_view_look_at_angle_degrees),
    KEY_VALUE(action_player_move_and_view_turn_on_bw_postprocess),
    KEY_VALUE(action_player_move_and_view_turn_off_bw_postprocess),
    KEY_WORD(action_player_move_and_view_add_object_to_bw_postprocess, 62),
    KEY_WORD(action_player_move_and_view_add_character_to_bw_postprocess, 62),

    // Miscellaneous
    KEY_VALUE(action_render_params_delete_sector),
    KEY_VALUE(action_fov_multiplier),
    KEY_VALUE(action_checkpoint_checkpoint),
    KEY_WORD(action_after_pickup, 62),
    KEY_VALUE(action_respawn_shoots_only_above),
    KEY_GROUP(action_player_move_and_view_fades, field.bWord1, field.fWord2, field.bWord3,
              field.fWord4),
    KEY_GROUP(action_player_move_and_view_motion_blur, field.bWord1, field.bWord2),
    KEY_GROUP(action_player_move_and_view_mouse_inertia, field.bWord1, field.fWord2, field.bWord3),
    KEY_VALUE(action_player_move_and_view_turn_on_monochromatic),
    KEY_VALUE(action_player_move_and_view_turn_off_monochromatic),
    KEY_VALUE(action_full_ammo),
    KEY_VALUE(action_end_game),
    KEY_VALUE(action_respawn_ragdoll_physics_on_death),
    KEY_WORD(action_direction_pointer_to, 62),
    KEY_VALUE(action_respawn_forbid_hat),
    KEY_WORD(action_radio_radio, 62),
    KEY_VALUE(action_player_move_and_view_turn_on_bezier2_walk_use_running_mode),
    KEY_VALUE(action_countdown_turn_on),
    KEY_VALUE(action_countdown_time_in_seconds),
    KEY_WORD(action_countdown_action_on_finish, 62),
    KEY_VALUE(action_countdown_turn_off),
    KEY_REST_AS(action_respawn_force_skinmesh, 254, "action_respawn_force_skinmesh"),
    KEY_VALUE(action_add_cockroaches),
    KEY_VALUE(action_num_cockroaches),
};

// These keys fill fields of the same strActionParams as the table above, but they are kept apart
// because ReadVehicleActionKeys is a separate call. A key moved from one table to the other would
// then be read only where that other method is called. The object names take the rest of the line,
// up to 62 characters.
constexpr strBlockKey<strActionParams> VEHICLE_ACTION_KEYS[] = {
    KEY_VALUE(action_vehicles_vehicle_target_me),
    KEY_REST(action_vehicles_vehicle_object_name_target_me, 62),
    KEY_VALUE(action_vehicles_vehicle_stop_targetting),
    KEY_REST(action_vehicles_vehicle_object_name_stop_targetting, 62),
};

// Both methods below must name the same member and the same setter. With a different pair in one
// of them, the vehicle keys and the other action keys of an object would no longer collect in one
// block. The two are constexpr because they are used as template arguments.
constexpr auto OWN_BLOCK = &strObject::m_pAction;
constexpr auto SET_BLOCK = &EEngine::SetActionParams;

} // namespace

// Can be called with any line, since a key that is not in ACTION_KEYS leaves the object unchanged.
// Keys of the vehicle table are not found here; they need a call of ReadVehicleActionKeys for the
// same line and object.
void EWorldMgr::ReadActionKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<OWN_BLOCK, SET_BLOCK>(ACTION_KEYS, line, hObject);
}

void EWorldMgr::ReadVehicleActionKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<OWN_BLOCK, SET_BLOCK>(VEHICLE_ACTION_KEYS, line, hObject);
}
