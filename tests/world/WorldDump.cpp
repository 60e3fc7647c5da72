/*
 * Turns the state of the world and of single objects into lists of named texts, and reports which
 * texts differ between two such lists. DumpWorld and DumpObject gather values from the global
 * engine, environment, camera, config, post-process and console objects, the Show functions turn
 * each value into text, and DescribeChanges compares two blocks field by field. Fields are matched
 * by position, so both blocks must come from the same dump function. Values are compared as text,
 * so a difference that the text rounds away does not count as a change.
 */
#include "tests/world/WorldDump.h"

#include <cmath>
#include <concepts>

#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/ActionParams.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/FenceList.h"
#include "world/LightControl.h"
#include "world/PathGenerationParams.h"
#include "world/RigidBodyParams.h"
#include "world/TexturePaint.h"

namespace {

using Fields = std::vector<strDumpedField>;

// Takes bool, the integers and the character types, but not float or enum, which do not satisfy
// std::integral. A bool comes out as 0 or 1 and a byte as its number, not as a character, since
// std::to_string has no overload for them and they are promoted to int.
std::string Show(std::integral auto Value) {
    return std::to_string(Value);
}

// Three decimals hide the rounding of sines and cosines; adding zero turns -0 into 0.
std::string Show(double dValue) {
    // A float argument lands here too, by promotion. Traced through: 0.70710678 becomes 707.10678,
    // rounds to 707 and shows as 0.707, while -0.0004 rounds to -0 and ends as 0. After that %g
    // keeps six significant digits and drops trailing zeros, so 12345.678 shows as 12345.7 and 2.0
    // as 2.
    return plat::Format("%g", std::round(dValue * 1000.0) / 1000.0 + 0.0);
}

std::string Show(const char *szText) {
    // The quotes tell an empty text, shown as two quote marks, from an entry with no value, such
    // as the light range of an object that is not a light. Char arrays arrive here as pointers.
    // The pointer must not be null, because %s needs a string to read.
    return plat::Format("\"%s\"", szText);
}

std::string Show(const DV &v) {
    // Each part goes through Show by itself, so the three-decimal rounding holds for positions,
    // directions and colours alike: 1, 0.5 and -2 give (1 0.5 -2).
    return '(' + Show(v.x) + ' ' + Show(v.y) + ' ' + Show(v.z) + ')';
}

// Only the entries that are not zero or empty, each after its index.
template <class Entry, size_t N>
requires(!std::same_as<Entry, char>) std::string Show(const Entry (&List)[N]) {
    // An entry counts as blank when its text equals that of a value-initialised one, so a float of
    // 0.0004 is left out as well. The requires clause above keeps a plain char array out of this
    // template, which leaves it to the text overload. An array of texts has char arrays as its
    // entries and does come through here.
    const Entry Blank = {};
    std::string sEntries;
    for (size_t i = 0; i < N; i++) {
        if (Show(List[i]) != Show(Blank)) {
            // The index has to go with the entry, because skipped entries leave no trace. The list
            // 0, 5, 0, 7 shows as {1: 5, 3: 7}, a list of blanks shows as {}, and moving a 5 from
            // place 1 to place 2 is still seen as a change from {1: 5} to {2: 5}.
            sEntries += (sEntries.empty() ? "" : ", ") + Show(i) + ": " + Show(List[i]);
        }
    }
    return '{' + sEntries + '}';
}

// Joins one or more values with single spaces. The fold starts from the first text and appends a
// space and the next text in turn, so 3, 0.5 and 7 give 3 0.5 7. A new Show overload in this
// namespace has to be declared above the templates that call it: they look the name up where they
// are defined, and the later lookup by argument type does not search an unnamed namespace.
std::string ShowAll(const auto &First, const auto &...Others) {
    return (Show(First) + ... + (' ' + Show(Others)));
}

// Pads to six hex digits, so 0xff shows as 0000ff. The top byte takes part only when it is not
// zero: 0xff102030 comes out with all eight digits.
std::string ShowColor(uint32_t dwColor) {
    return plat::Format("%06x", dwColor);
}

// Makes one entry out of a member path: the path as written becomes the name, and the value found
// there goes through Show. The path is read from a variable that has to be called Block in the
// function that uses the macro. Dots, arrows and indices all work, since the path simply follows
// Block and a dot. A member whose type no Show accepts does not compile.
#define FIELD(name)                                                                                \
    { #name, Show(Block.name) }

// Lists the block member by member. A member without a line here is not compared, so a new one in
// strActionParams needs its own FIELD. It may go at any place in the list, because two dumps made
// by this function still line up. The names are the member names, so renaming a member also
// changes the text that DescribeChanges prints.
Fields Dump(const strActionParams &Block) {
    // Grouped members such as action_general_opt are opened up into their parts, as there is no
    // Show here for the group as a whole. The entry name then holds the full path, for example
    // action_constant_shake_params.x.fAmplitude, which keeps equal part names in different groups
    // apart.
    return {FIELD(action_general_opt.bOn),
            FIELD(action_general_opt.bFromProximity),
            FIELD(action_partner_can_use),
            FIELD(action_ifset),
            FIELD(action_default_set),
            FIELD(action_default_unset),
            FIELD(action_dest_set),
            FIELD(action_dest_unset),
            FIELD(action_sounds_activate),
            FIELD(action_sounds_deactivate),
            FIELD(action_sounds_range),
            FIELD(action_camera_position_mesh.bOn),
            FIELD(action_camera_position_mesh.szLookFromObject),
            FIELD(action_moving.vDirection),
            FIELD(action_moving.fSpeed),
            FIELD(action_moving.fDistance),
            FIELD(action_rotation.vAngles),
            FIELD(action_rotation.fSpeed),
            FIELD(action_give_action_to___mesh),
            FIELD(action_give_action_to___delay),
            FIELD(action_switch_moving_on_action),
            FIELD(action_can_be_held_up),
            FIELD(action_target_name),
            FIELD(action_set_if_pickedup),
            FIELD(action_set_if_ontarget),
            FIELD(action_general_2.bOnPlayerCrossing),
            FIELD(action_general_2.bOnlyOnce),
            FIELD(action_respawn_character_name),
            FIELD(action_respawn_params.fWord1),
            FIELD(action_respawn_params.iWord2),
            FIELD(action_respawn_character_phase0),
            FIELD(action_respawn_character_phase1),
            FIELD(action_respawn_character_do_not_respawn_if),
            FIELD(action_respawn_character_action_after_last_respawn),
            FIELD(action_general_3.bWord1),
            FIELD(action_general_3.bWord2),
            FIELD(action_general_3.bWord3),
            FIELD(action_take_health_away),
            FIELD(action_kill_object),
            FIELD(action_push_object),
            FIELD(action_push_obj_force),
            FIELD(action_switch_light),
            FIELD(action_kill_delay),
            FIELD(action_set_phase_for),
            FIELD(action_phase_name),
            FIELD(action_teleport_player_here),
            FIELD(action_allow_passing_blockers),
            FIELD(action_forbid_passing_blockers),
            FIELD(action_action_if_not_set),
            FIELD(action_activate_ai_action),
            FIELD(action_play_music),
            FIELD(action_rotation_acceleration),
            FIELD(action_start_world),
            FIELD(action_emit_bullet_hit_effects),
            FIELD(action_run_script),
            FIELD(action_console_print),
            FIELD(action_door.bOn),
            FIELD(action_door.bAwayFromPlayer),
            FIELD(action_door.fAngle),
            FIELD(action_door.fSpeed),
            FIELD(action_door.fWord5),
            FIELD(action_knob_general.bOn),
            FIELD(action_knob_general.fAngle),
            FIELD(action_knob_general.fSpeed),
            FIELD(action_knob_object),
            FIELD(action_knob_socket),
            FIELD(action_2door_enemy_can_open_this_door),
            FIELD(action_default_set_fx),
            FIELD(action_default_unset_fx),
            FIELD(action_shoot_general.bOn),
            FIELD(action_shoot_general.iWord2),
            FIELD(action_shoot_general.iWord3),
            FIELD(action_shoot_target),
            FIELD(action_shoot_weapon),
            FIELD(action_default_set_animation),
            FIELD(action_destination_set_animation),
            FIELD(action_ladder),
            FIELD(action_teleport_character_here),
            FIELD(action_set_anim_for_object_name),
            FIELD(action_set_anim_for_animation_name),
            FIELD(action_start_moving_on_different_bezier),
            FIELD(action_remove_joints_for),
            FIELD(action_make_object_move_on_bezier_object_name),
            FIELD(action_make_object_move_on_bezier_bezier_name),
            FIELD(action_voice_hero0),
            FIELD(action_voice_hero1),
            FIELD(action_voice_other),
            FIELD(action_control_blackout),
            FIELD(action_blackout),
            FIELD(action_switch_blinking),
            FIELD(action_camera_positioning.bOn),
            FIELD(action_camera_positioning.fTargetFOV),
            FIELD(action_camera_positioning.fFOVSpeed),
            FIELD(action_camera_positioning.fWord4),
            FIELD(action_camera_positioning.fTargetRoll),
            FIELD(action_camera_positioning.fRollSpeed),
            FIELD(action_camera_positioning.fWord7),
            FIELD(action_camera_positioning.bWord8),
            FIELD(action_camera_positioning.action_camera1_positioning_motion_blur),
            FIELD(action_kill_character),
            FIELD(action_teleport_object_here),
            FIELD(action_teleport_with_my_rotation),
            FIELD(action_set_default_animation_loop),
            FIELD(action_set_destination_animation_loop),
            FIELD(action_teleport_multi_partner_here),
            FIELD(action_make_object_move_on_bezier_loop),
            FIELD(action_voice_enemy),
            FIELD(action_action_if_aimed_and_shot_with_rocket),
            FIELD(action_switch_green_point_for),
            FIELD(action_switch_red_point_for),
            FIELD(action_hide_icon_if_action_invalid),
            FIELD(action_multi_check_point),
            FIELD(action_action_on_look),
            FIELD(action_shake_screen),
            FIELD(action_constant_shake_screen),
            FIELD(action_constant_shake_params.x.fAmplitude),
            FIELD(action_constant_shake_params.x.fPeriod),
            FIELD(action_constant_shake_params.y.fAmplitude),
            FIELD(action_constant_shake_params.y.fPeriod),
            FIELD(action_constant_shake_params.z.fAmplitude),
            FIELD(action_constant_shake_params.z.fPeriod),
            FIELD(action_constant_shake_range),
            FIELD(action_short_shake_screen),
            FIELD(action_short_shake_params.x.fAmplitude),
            FIELD(action_short_shake_params.x.fPeriod),
            FIELD(action_short_shake_params.y.fAmplitude),
            FIELD(action_short_shake_params.y.fPeriod),
            FIELD(action_short_shake_params.z.fAmplitude),
            FIELD(action_short_shake_params.z.fPeriod),
            FIELD(action_short_shake_params.fRange),
            FIELD(action_short_shake_params.fDuration),
            FIELD(action_render_params_farz),
            FIELD(action_render_params_states.bShowSkylightLitObjects),
            FIELD(action_render_params_states.bHideSkylightLitObjects),
            FIELD(action_render_params_states.bShowAmbientLitObjects),
            FIELD(action_render_params_states.bHideAmbientLitObjects),
            FIELD(action_render_params_states.bShowWater),
            FIELD(action_render_params_states.bHideWater),
            FIELD(action_render_params_states.bWord7),
            FIELD(action_render_params_states.bWord8),
            FIELD(action_default_set_fx_tie_to_me),
            FIELD(action_default_unset_fx_tie_to_me),
            FIELD(action_spread_attachments_for_object),
            FIELD(action_spread_attachments_force),
            FIELD(action_character_name_runs_to),
            FIELD(action_character_runs_to_target),
            FIELD(action_character_uses_bezier),
            FIELD(action_character_set_phase_on_target),
            FIELD(action_character_runs_to_animation_name),
            FIELD(action_move_camera_to_object_name),
            FIELD(action_move_camera_to_object_time),
            FIELD(action_render_params_show_sectors),
            FIELD(action_render_params_hide_sectors),
            FIELD(action_render_params_use_render_params),
            FIELD(action_crouching_teleport_player_here),
            FIELD(action_respawn_obe_after_death),
            FIELD(action_switch_to_peaceful_mode),
            FIELD(action_switch_to_combat_mode),
            FIELD(action_global_time_speed),
            FIELD(action_respawn_forbid_obe_after_death),
            FIELD(action_camera_look_from_object),
            FIELD(action_camera_look_from_socket),
            FIELD(action_camera_look_from_time),
            FIELD(action_loop_anim_for),
            FIELD(action_sound_ambient_sound),
            FIELD(action_sound_volume_ambient_sound),
            FIELD(action_respawn_on_alert_action),
            FIELD(action_respawn_enemy_type),
            FIELD(action_respawn_num_enemies),
            FIELD(action_character_allow_sprint),
            FIELD(action_character_forbid_sprint),
            FIELD(action_next_run_after),
            FIELD(action_start_hero_dialogue),
            FIELD(action_start_dialogue0),
            FIELD(action_start_dialogue_actor0),
            FIELD(action_start_dialogue_actor1),
            FIELD(action_start_dialogue_actor2),
            FIELD(action_character_high_jump_on),
            FIELD(action_character_high_jump_off),
            FIELD(action_character_allow_jumping),
            FIELD(action_character_forbid_jumping),
            FIELD(action_add_new_objective),
            FIELD(action_add_new_hint),
            FIELD(action_camera_look_from_character_not_object),
            FIELD(action_respawn_forbid_models_other_than_first),
            FIELD(action_respawn_force_weapon),
            FIELD(action_respawn_can_throw_grenades),
            FIELD(action_respawn_agression_mode),
            FIELD(action_player_move_and_view_turn_on_movement_radius),
            FIELD(action_player_move_and_view_turn_off_movement_radius),
            FIELD(action_player_move_and_view_movement_radius),
            FIELD(action_player_move_and_view_turn_on_panoramic_screen),
            FIELD(action_player_move_and_view_turn_off_panoramic_screen),
            FIELD(action_player_move_and_view_turn_on_bezier_walk),
            FIELD(action_player_move_and_view_bezier_to_walk_on),
            FIELD(action_player_move_and_view_turn_off_bezier_walk),
            FIELD(action_player_move_and_view_turn_on_look_at),
            FIELD(action_player_move_and_view_object_to_look_at),
            FIELD(action_player_move_and_view_turn_off_look_at),
            FIELD(action_player_move_and_view_look_at_angle_degrees),
            FIELD(action_player_move_and_view_turn_on_bw_postprocess),
            FIELD(action_player_move_and_view_turn_off_bw_postprocess),
            FIELD(action_player_move_and_view_add_object_to_bw_postprocess),
            FIELD(action_player_move_and_view_add_character_to_bw_postprocess),
            FIELD(action_render_params_delete_sector),
            FIELD(action_fov_multiplier),
            FIELD(action_checkpoint_checkpoint),
            FIELD(action_after_pickup),
            FIELD(action_respawn_shoots_only_above),
            FIELD(action_player_move_and_view_fades.bWord1),
            FIELD(action_player_move_and_view_fades.fWord2),
            FIELD(action_player_move_and_view_fades.bWord3),
            FIELD(action_player_move_and_view_fades.fWord4),
            FIELD(action_player_move_and_view_motion_blur.bWord1),
            FIELD(action_player_move_and_view_motion_blur.bWord2),
            FIELD(action_player_move_and_view_mouse_inertia.bWord1),
            FIELD(action_player_move_and_view_mouse_inertia.fWord2),
            FIELD(action_player_move_and_view_mouse_inertia.bWord3),
            FIELD(action_player_move_and_view_turn_on_monochromatic),
            FIELD(action_player_move_and_view_turn_off_monochromatic),
            FIELD(action_full_ammo),
            FIELD(action_end_game),
            FIELD(action_respawn_ragdoll_physics_on_death),
            FIELD(action_direction_pointer_to),
            FIELD(action_respawn_forbid_hat),
            FIELD(action_radio_radio),
            FIELD(action_player_move_and_view_turn_on_bezier2_walk_use_running_mode),
            FIELD(action_countdown_turn_on),
            FIELD(action_countdown_time_in_seconds),
            FIELD(action_countdown_action_on_finish),
            FIELD(action_countdown_turn_off),
            FIELD(action_respawn_force_skinmesh),
            FIELD(action_add_cockroaches),
            FIELD(action_num_cockroaches),
            FIELD(action_vehicles_vehicle_target_me),
            FIELD(action_vehicles_vehicle_object_name_target_me),
            FIELD(action_vehicles_vehicle_stop_targetting),
            FIELD(action_vehicles_vehicle_object_name_stop_targetting)};
}

// Runs after DumpBlock has had GetDeathParams fill the block. The parts of death_params_1 and the
// other groups are separate entries, so a change names the exact part that moved: a flag that is
// switched on reads death_params_1.bOn: 0 -> 1.
Fields Dump(const strDeathParams &Block) {
    return {FIELD(death_params_1.bOn),
            FIELD(death_params_1.bActivateObject),
            FIELD(death_params_1.bPlayDeadAnim),
            FIELD(death_params_1.bPlayHitAnim),
            FIELD(death_params_1.bDestroyObject),
            FIELD(death_params_1.bDeleteWhenDead),
            FIELD(death_params_1.bHurtByExplosions),
            FIELD(death_params_1.bWord8),
            FIELD(death_params_1.bWord9),
            FIELD(death_params_1.bPlaySound),
            FIELD(death_params_1.fHitPoints),
            FIELD(death_params_HandleDeathIf),
            FIELD(death_params_kill_if_player_closer_than),
            FIELD(death_params_SetWhenHit),
            FIELD(death_params_UnsetWhenHit),
            FIELD(death_params_SetWhenDead),
            FIELD(death_params_UnsetWhenDead),
            FIELD(death_params_remove_joints_when_dead),
            FIELD(death_params_SoundName),
            FIELD(death_params_HitAnimName),
            FIELD(death_params_DeadAnimName),
            FIELD(death_params_ActivateObjectName),
            FIELD(death_params_DestroyObjectName),
            FIELD(death_params_2.bCreatedMeshFalls),
            FIELD(death_params_2.bWord4),
            FIELD(death_params_2.bWord5),
            FIELD(death_params_ExplosionPowerCoef),
            FIELD(death_params_CreateMeshOnDeath),
            FIELD(death_params_CreateMeshOnGroundHit),
            FIELD(death_params_4),
            FIELD(death_params_AddSpeed),
            FIELD(death_params_5),
            FIELD(death_params_DestroyOtherPause),
            FIELD(death_params_6.bWord1),
            FIELD(death_params_6.bWord2),
            FIELD(death_params_6.fWord3),
            FIELD(death_params_6.fWord4),
            FIELD(death_params_6.fWord5),
            FIELD(death_params_created_mesh_name),
            FIELD(death_params_created_mesh_disappears),
            FIELD(death_params_time_to_disappear_created_mesh),
            FIELD(death_params_console_print),
            FIELD(death_params_FX_On_Hit),
            FIELD(death_params_FX_On_Death),
            FIELD(death_params_FX_On_GroundHit),
            FIELD(death_params_FX_In_HighestPoint),
            FIELD(death_params_kill_other_object_if_hp_less_than_object),
            FIELD(death_params_kill_other_object_if_hp_less_than_hp),
            FIELD(death_params_sound_when_hit),
            FIELD(death_params_sound_name_when_hit),
            FIELD(death_params_teleport_objects_here_use),
            FIELD(death_params_teleport_objects_here_list),
            FIELD(death_params_teleport_objects_here_copy),
            FIELD(death_params_shake_screen),
            FIELD(death_params_pane_crash_on),
            FIELD(death_params_pane_crash_params.iWord1),
            FIELD(death_params_pane_crash_params.bWord2),
            FIELD(death_params_pane_crash_params.bWord3),
            FIELD(death_params_pane_crash_params.fWord4),
            FIELD(death_params_pane_crash_params.fWord5),
            FIELD(death_params_pane_crash_params.fWord6),
            FIELD(death_params_pane_crash_params.fWord7),
            FIELD(death_params_pane_crash_params.fWord8),
            FIELD(death_params_pane_crash_parameters2.iWord1),
            FIELD(death_params_pane_crash_parameters2.iWord2),
            FIELD(death_params_activate_object_on_hit),
            FIELD(death_params_physics_hit_teleported_objects_on),
            FIELD(death_params_physics_hit_teleported_objects_hit_force),
            FIELD(death_params_move_to_object_before_death_object),
            FIELD(death_params_move_to_object_before_death_speed)};
}

// Parts known only by a position, such as bWord3 or fWord2, are listed like the others, so that a
// change in one of them is reported too.
Fields Dump(const strRigidBodyParams &Block) {
    return {FIELD(rigid_body_physics_general.iShape),
            FIELD(rigid_body_physics_general.fMass),
            FIELD(rigid_body_physics_general.bWord3),
            FIELD(rigid_body_physics_react_after_bullet_hit),
            FIELD(rigid_body_physics_react_after_explosion),
            FIELD(rigid_body_physics_not_important),
            FIELD(rigid_body_physics_friction_coef),
            FIELD(rigid_body_physics_joint_general.bOn),
            FIELD(rigid_body_physics_joint_general.fWord2),
            FIELD(rigid_body_physics_joint_my_socket),
            FIELD(rigid_body_physics_joint_to_object),
            FIELD(rigid_body_physics_joint_object_socket),
            FIELD(rigid_body_physics_give_action_to),
            FIELD(rigid_body_physics_sound_filename),
            FIELD(rigid_body_physics_sound_params.bWord1),
            FIELD(rigid_body_physics_sound_params.fHalfRange),
            FIELD(rigid_body_physics_silence_between_sounds),
            FIELD(rigid_body_physics_collision_sound.fWord1),
            FIELD(rigid_body_physics_collision_sound.szFileName),
            FIELD(rigid_body_physics_disable_all_collisions),
            FIELD(rigid_body_physics_disable_collisions_with_other_physics),
            FIELD(rigid_body_physics_disable_collision_with_list),
            FIELD(rigid_body_physics_construction_prefab_filename)};
}

// Covers the control block alone. The range and intensity of the light itself are among the
// entries of DumpRecord.
Fields Dump(const strLightControl &Block) {
    return {FIELD(object_light_control_params.bOn), FIELD(object_light_control_params.bWord2),
            FIELD(object_light_control2_light)};
}

// The members come from two groups, params0 and params1, and the path in each name shows which
// group a changed value belongs to.
Fields Dump(const strBezierMoving &Block) {
    return {FIELD(bezier_moving_____start_node_name),
            FIELD(bezier_moving_____params0.iLapLimit),
            FIELD(bezier_moving_____params0.bOn),
            FIELD(bezier_moving_____params0.dFirstStartPause),
            FIELD(bezier_moving_____params0.dLaterStartPause),
            FIELD(bezier_moving_____params0.bStartAtWorldStart),
            FIELD(bezier_moving_____params0.bWord6),
            FIELD(bezier_moving_____params0.bPassBlockersAtStart),
            FIELD(bezier_moving_____params1.bKeepInitialOrientation),
            FIELD(bezier_moving_____params1.bPlaceOnPathAtWorldStart)};
}

// Each pair of fBase and fRandomPart is written out by hand, including both entries of Power,
// because no Show here takes the type that holds them. DumpObject calls this overload directly,
// without going through DumpBlock.
Fields Dump(const strBlinking &Block) {
    return {FIELD(bOn),
            FIELD(Power[0].fBase),
            FIELD(Power[0].fRandomPart),
            FIELD(Power[1].fBase),
            FIELD(Power[1].fRandomPart),
            FIELD(PhaseLength.fBase),
            FIELD(PhaseLength.fRandomPart)};
}

// The two sides are given one entry each, so a change names its side. The macro turns its argument
// into text before FENCE_LEFT and FENCE_RIGHT could be replaced by values, so the names read
// plotek_prefab[FENCE_LEFT] and plotek_prefab[FENCE_RIGHT].
Fields Dump(const strFenceList &Block) {
    return {FIELD(plotek_use), FIELD(plotek_prefab[FENCE_LEFT]), FIELD(plotek_prefab[FENCE_RIGHT])};
}

Fields Dump(const strTexturePaint &Block) {
    return {FIELD(texture_paint_slot_used),
            FIELD(texture_paint_texture_name),
            FIELD(texture_paint_subset_used),
            FIELD(texture_paint_texture_additional_color),
            FIELD(texture_paint_texture_add_color_saturation),
            FIELD(texture_paint_texture_brightness),
            FIELD(texture_paint_texture_density),
            FIELD(texture_paint_texture_sharpness)};
}

// Member names are unique only within a block: strBlinking has a bOn as well. The label that
// DumpObject puts on each block is what tells the two apart.
Fields Dump(const strPathGenerationParams &Block) {
    return {FIELD(bOn), FIELD(fWord2), FIELD(fWord3), FIELD(fWord4), FIELD(iWord5)};
}

// Dumps what belongs to the object outside its parameter blocks. The object must be live and its
// m_pParams set, since both are followed directly.
Fields DumpRecord(HOBJECT hObject) {
    const strObject &Block = *hObject;
    DV vPos;
    DV vScale;
    EOrientation Orientation;
    strObjectSound Sound;
    // These four are asked of the engine and not read from the record, so the dump shows what the
    // engine reports to its callers.
    g_Engine.GetObjectPosition(hObject, &vPos);
    g_Engine.GetObjectScale(hObject, &vScale);
    g_Engine.GetObjectOrientation(hObject, &Orientation);
    g_Engine.GetObjectSound(hObject, &Sound);
    // A copy in a local, so that both names below are read from one and the same value.
    const strPendingTie Tie = Block.m_pPendingTie.ValueOrDefault();

    // Entries with a hand-written name come first, then the members shown just as they stand.
    // Sound and tie join several values into one text, so a change in one part prints the whole
    // group before and after. The light range is an empty text unless the object is a light, so
    // turning an object into a light is reported even when m_fRange keeps its value. The effect
    // name is turned into a new string at once, so nothing here points into the temporary it came
    // from.
    return {{"position", Show(vPos)},
            {"forward", Show(Orientation.m_vForward)},
            {"right", Show(Orientation.m_vRight)},
            {"home forward", Show(Block.m_pParams->m_HomeOrientation.m_vForward)},
            {"scale", Show(vScale)},
            {"sound", ShowAll(Sound.m_szFileName, Sound.m_fRange, Sound.m_szIfSet)},
            {"tie", ShowAll(Tie.m_szObject, Tie.m_szSocket)},
            {"effect", Show(Block.m_szSetFX.ValueOrDefault().c_str())},
            {"light range", Block.m_bIsLight ? Show(Block.m_fRange) : ""},
            FIELD(m_dwFlags),
            FIELD(m_dwFlags2),
            FIELD(m_dwKind),
            FIELD(ambient_light_idx),
            FIELD(fog_idx),
            FIELD(m_bySector),
            FIELD(is_it_tree),
            FIELD(item_dropped),
            FIELD(m_pParams->m_vHomePos),
            FIELD(m_pParams->m_bOwnOrientation),
            FIELD(m_pParams->m_iDisappearRange),
            FIELD(m_pParams->m_szBushSound),
            FIELD(m_pParams->m_fBushInterval),
            FIELD(m_pParams->land_mine),
            FIELD(m_pParams->m_bGreenPoint),
            FIELD(m_pParams->m_bRedPoint),
            FIELD(m_pParams->m_fHitPoints),
            FIELD(m_pParams->power),
            FIELD(m_pParams->m_fLightIntensity),
            FIELD(m_pParams->m_vDiffuse),
            FIELD(m_pParams->ignore_calculating_player_visibility),
            FIELD(m_pParams->light_linear_scatter)};
}

// Fetches one parameter block through an engine getter and dumps it. The getter passed in decides
// everything: its pointer parameter gives the type of Block, and that type picks the Dump
// overload. Result is left open so that getters with different return types fit, and the returned
// value is not used. A getter has to be const and take the object and the block pointer, and the
// Dump for its block must be declared above this template.
template <class Block, class Result>
Fields DumpBlock(HOBJECT hObject, Result (EEngine::*pfnGet)(HOBJECT, Block *) const) {
    Block Params;
    (g_Engine.*pfnGet)(hObject, &Params);
    return Dump(Params);
}

std::string ShowFog(int iPreset) {
    // The locals start at zero, so an output that a getter leaves alone shows as 0 and not as
    // leftover memory. A colour of 0x102030 with near 5 and far 80 gives 102030 5..80.
    uint32_t dwColor = 0;
    float fNear = 0.0f;
    float fFar = 0.0f;
    g_Environment.GetFogColor(&dwColor, iPreset);
    g_Environment.GetFogNear(&fNear, iPreset);
    g_Environment.GetFogFar(&fFar, iPreset);
    return ShowColor(dwColor) + ' ' + Show(fNear) + ".." + Show(fFar);
}

std::string ShowAmbient(int iSlot) {
    // Three getters fill the parts of one vector, red in x, green in y and blue in z, so the
    // ambient colour shows in the same form as a position: (0.5 0.25 1).
    DV vColor;
    g_Environment.GetAmbientR(&vColor.x, iSlot);
    g_Environment.GetAmbientG(&vColor.y, iSlot);
    g_Environment.GetAmbientB(&vColor.z, iSlot);
    return Show(vColor);
}

std::string ShowSkyLight() {
    // Colour and direction share one entry, the colour in hex and the direction as a vector, so a
    // change in either prints both.
    uint32_t dwColor = 0;
    g_Environment.GetSkyLightColor(&dwColor);
    return ShowColor(dwColor) + ' ' + Show(g_Environment.GetSkyLightDirection());
}

std::string ShowSkyProjector() {
    // One call fills all four outputs, and their order in the text is the order of the call's
    // parameters: size, width, depth, factor.
    uint32_t dwSize = 0;
    uint32_t dwWidth = 0;
    uint32_t dwDepth = 0;
    float fFactor = 0.0f;
    g_Environment.GetSkyLightProjector(&dwSize, &dwWidth, &dwDepth, &fFactor);
    return ShowAll(dwSize, dwWidth, dwDepth, fFactor);
}

} // namespace

// Gathers the settings that belong to no single object. The number and order of entries depend
// only on MAX_FOG_PRESETS and on the fixed lists below, never on the state of the world, so two
// world dumps can be compared position by position.
strDumpedBlock DumpWorld() {
    // Through the const reference only const members of the environment can be called, so the
    // reads made through Env go through the read-only side of the class.
    const EEnvironment &Env = g_Environment;
    // May be null. The sky mesh entry below then shows an empty text in quotes, where following
    // the pointer would crash.
    const HOBJECT hSky = Env.GetSkyMesh();

    Fields All = {{"fog on", Show(Env.IsFogOn())}};
    // One loop serves fog and ambient light, as both are read with the same index and limit. The
    // index becomes part of the name, which gives fog 0, ambient 0, fog 1, ambient 1 and so on.
    for (int i = 0; i < MAX_FOG_PRESETS; i++) {
        All.push_back({"fog " + Show(i), ShowFog(i)});
        All.push_back({"ambient " + Show(i), ShowAmbient(i)});
    }
    // Colours kept as one number go through ShowColor, since Show would print 0x102030 as 1056816,
    // which hides its three parts. Entries with several values, such as the vertex ambient
    // settings and the bloom, are joined by ShowAll into one text each.
    All.insert(
        All.end(),
        {
            {"far plane", Show(g_Camera.GetFarZ())},
            {"background", ShowColor(g_Camera.GetBackgroundColor())},
            {"lens flare", Show(Env.GetLensFlareDirection())},
            {"vertex ambient", ShowAll(Env.vertex_ambient_brightness, Env.vertex_ambient_contrast,
                                       Env.vertex_ambient_color)},
            {"sky light used", Show(Env.sky_light_use)},
            {"sky light", ShowSkyLight()},
            {"sky light power", Show(g_Config.SkyLightPower)},
            {"sky light on skin", Show(g_Config.SkinmeshLightCoef)},
            {"sky projector", ShowSkyProjector()},
            {"sky mesh", Show(hSky ? hSky->m_pParams->m_szFileName : "")},
            {"bloom", ShowAll(g_PostProcess.m_fBloomCone, g_PostProcess.m_fBloomPower)},
        });
    // These values are looked up in the console by name. The same text serves as the entry's name,
    // so it has to match the console variable exactly and cannot be reworded for the report.
    for (const char *szName : {"FogR", "FogG", "FogB", "LensFlareRotation", "LensFlarePitch",
                               "SkyLightRotation", "SkyLightPitch"}) {
        All.push_back({szName, Show(g_Console.GetVariable(szName))});
    }
    return {"world", All};
}

// Returns one block for each group of settings, in a fixed order, so the blocks at the same index
// of two results belong together and can be handed to DescribeChanges as a pair. Most groups are
// fetched with an engine getter through DumpBlock. Blinking is taken from the object itself and
// goes straight to its Dump. The object must be live, as it is followed directly.
std::vector<strDumpedBlock> DumpObject(HOBJECT hObject) {
    return {
        {"object", DumpRecord(hObject)},
        {"action", DumpBlock(hObject, &EEngine::GetActionParams)},
        {"death", DumpBlock(hObject, &EEngine::GetDeathParams)},
        {"light control", DumpBlock(hObject, &EEngine::GetLightControl)},
        {"bezier moving", DumpBlock(hObject, &EEngine::GetBezierMoving)},
        {"blinking", Dump(hObject->m_pBlinking.ValueOrDefault())},
        {"fences", DumpBlock(hObject, &EEngine::GetFenceList)},
        {"paint", DumpBlock(hObject, &EEngine::GetTexturePaint)},
        {"rigid body", DumpBlock(hObject, &EEngine::GetRigidBodyParams)},
        {"path generation", DumpBlock(hObject, &EEngine::GetPathGenerationParams)},
    };
}

// Returns one line for each changed field, or an empty text when nothing changed. It walks the
// fields of After and takes the one at the same index of Before, without comparing names, so
// Before needs at least as many fields, in the same order. A scale that goes from (1, 1, 1) to (2,
// 1, 1) gives the line scale: (1 1 1) -> (2 1 1). The block's own name is not in the text, so a
// caller that goes through several blocks has to add it.
std::string DescribeChanges(const strDumpedBlock &Before, const strDumpedBlock &After) {
    std::string sLines;
    for (size_t i = 0; i < After.Fields.size(); i++) {
        const strDumpedField &Field = After.Fields[i];
        // The shown texts are compared, not the values behind them: 1.0001 and 1.0004 both show as
        // 1 and count as equal. This keeps tiny differences in computed values out of the report.
        if (Field.sValue != Before.Fields[i].sValue) {
            sLines += Field.sName + ": " + Before.Fields[i].sValue + " -> " + Field.sValue + '\n';
        }
    }
    return sLines;
}
