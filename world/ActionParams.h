// world/ActionParams.h: what happens when an object's action runs
#pragma once

#include "shell/DV.h"
#include "world/ShakeParams.h"

constexpr int MAX_ACTION_SECTORS = 32;

// The engine copies this group whole when the positioning starts.
struct strCameraPositioning {
    bool bOn = false;
    float fTargetFOV = 1.1f;
    float fFOVSpeed = 0.0f; // per second; 0 jumps
    float fWord4 = 1.0f;
    float fTargetRoll = 0.0f;
    float fRollSpeed = 0.0f; // per second; 0 jumps
    float fWord7 = 6.0f;
    bool bWord8 = false;
    bool action_camera1_positioning_motion_blur = false;
};

// Every field has the name of the world-file key that fills it. A key with several words fills a
// group whose members stand in the order of the words; a member named after its word number is
// kept but means nothing to the engine.
//
// An action alternates between a forward run and a return run. Of the keys that come in pairs,
// "default" and "activate" belong to the first, "dest" and "deactivate" to the second.
struct strActionParams {
    // Conditions and level-script variables
    struct {
        bool bOn = false;            // an object keeps its block only while this is set
        bool bFromProximity = false; // the proximity trigger may run the action
    } action_general_opt;
    bool action_partner_can_use = false;
    char action_ifset[32] = "";
    char action_default_set[32] = "";
    char action_default_unset[32] = "";
    char action_dest_set[32] = "";
    char action_dest_unset[32] = "";

    // Sounds
    char action_sounds_activate[256] = "";
    char action_sounds_deactivate[256] = "";
    float action_sounds_range = 0.0f;

    // Camera target, motion, handing the action on
    struct {
        bool bOn = false;
        char szLookFromObject[32] = "";
    } action_camera_position_mesh;
    struct {
        DV vDirection = {0.0f, 0.0f, 0.0f}; // words 1 to 3
        float fSpeed = 0.0f;                // units per second
        float fDistance = 0.0f;
    } action_moving;
    struct {
        DV vAngles = {0.0f, 0.0f, 0.0f}; // words 1 to 3, degrees
        float fSpeed = 0.0f;             // degrees per second
    } action_rotation;
    char action_give_action_to___mesh[32] = "";
    float action_give_action_to___delay = 0.0f;
    bool action_switch_moving_on_action = false;
    bool action_can_be_held_up = false;
    char action_target_name[32] = "";
    char action_set_if_pickedup[32] = "";
    char action_set_if_ontarget[32] = "";
    struct {
        bool bOnPlayerCrossing = false; // the object is a proximity trigger
        bool bOnlyOnce = false;
    } action_general_2;

    // Respawning characters
    char action_respawn_character_name[32] = "";
    struct {
        float fWord1 = 0.0f;
        int iWord2 = 1;
    } action_respawn_params;
    char action_respawn_character_phase0[32] = "estimate";
    char action_respawn_character_phase1[32] = "estimate";
    char action_respawn_character_do_not_respawn_if[32] = "";
    char action_respawn_character_action_after_last_respawn[32] = "";
    struct {
        bool bWord1 = false;
        bool bWord2 = false;
        bool bWord3 = false;
    } action_general_3;

    // Damage, pushes, phases, path blockers, music, worlds, the console
    float action_take_health_away = 0.0f;
    char action_kill_object[32] = "";
    char action_push_object[32] = "";
    float action_push_obj_force = 0.0f;
    bool action_switch_light = false;
    float action_kill_delay = 0.0f;
    char action_set_phase_for[32] = "";
    char action_phase_name[32] = "";
    bool action_teleport_player_here = false;
    char action_allow_passing_blockers[32] = "";
    char action_forbid_passing_blockers[32] = "";
    char action_action_if_not_set[32] = "";
    char action_activate_ai_action[32] = "";
    char action_play_music[128] = "";
    float action_rotation_acceleration = 0.0f; // degrees per second squared
    char action_start_world[128] = "";
    bool action_emit_bullet_hit_effects = false;
    char action_run_script[256] = "";
    char action_console_print[256] = "";

    // Doors, effects, shooting, animations, ladders
    struct {
        bool bOn = false;
        bool bAwayFromPlayer = true;
        float fAngle = 80.0f; // degrees
        float fSpeed = 80.0f; // degrees per second
        float fWord5 = 0.0f;
    } action_door;
    struct {
        bool bOn = false;
        float fAngle = 45.0f; // degrees
        float fSpeed = 45.0f; // degrees per second
    } action_knob_general;
    char action_knob_object[32] = "";
    char action_knob_socket[32] = "";
    bool action_2door_enemy_can_open_this_door = false;
    char action_default_set_fx[32] = "";   // forward run
    char action_default_unset_fx[32] = ""; // return run
    struct {
        bool bOn = false;
        int iWord2 = 10;
        int iWord3 = 5;
    } action_shoot_general;
    char action_shoot_target[32] = "";
    char action_shoot_weapon[32] = "ColtM4";
    char action_default_set_animation[32] = "";
    char action_destination_set_animation[32] = "";
    bool action_ladder = false;

    // Other objects and voices
    char action_teleport_character_here[64] = "";
    char action_set_anim_for_object_name[64] = "";
    char action_set_anim_for_animation_name[64] = "";
    char action_start_moving_on_different_bezier[64] = "";
    char action_remove_joints_for[64] = "";
    char action_make_object_move_on_bezier_object_name[64] = "";
    char action_make_object_move_on_bezier_bezier_name[64] = "";
    char action_voice_hero0[64] = ""; // also "action_voice_brannoc"
    char action_voice_hero1[64] = ""; // also "action_voice_tuvell"
    char action_voice_other[64] = "";

    // Screen, blinking, camera positioning
    bool action_control_blackout = false;
    bool action_blackout = false;
    bool action_switch_blinking = false;
    strCameraPositioning action_camera_positioning;

    // Kills, teleports, loops, icons
    char action_kill_character[64] = "";
    char action_teleport_object_here[64] = "";
    bool action_teleport_with_my_rotation = false;
    bool action_set_default_animation_loop = false;
    bool action_set_destination_animation_loop = false;
    bool action_teleport_multi_partner_here = false;
    bool action_make_object_move_on_bezier_loop = false;
    char action_voice_enemy[64] = "";
    bool action_action_if_aimed_and_shot_with_rocket = false;
    char action_switch_green_point_for[64] = "";
    char action_switch_red_point_for[64] = "";
    bool action_hide_icon_if_action_invalid = false;
    bool action_multi_check_point = false;
    bool action_action_on_look = false;

    // Screen shakes
    bool action_shake_screen = false; // gates both kinds
    bool action_constant_shake_screen = false;
    strConstantShakeParams action_constant_shake_params;
    float action_constant_shake_range = 0.0f;
    bool action_short_shake_screen = false;
    strShortShakeParams action_short_shake_params;

    // Render parameters, characters, camera moves
    float action_render_params_farz = 0.0f;
    struct {
        bool bShowSkylightLitObjects = false;
        bool bHideSkylightLitObjects = false;
        bool bShowAmbientLitObjects = false;
        bool bHideAmbientLitObjects = false;
        bool bShowWater = false;
        bool bHideWater = false;
        bool bWord7 = false;
        bool bWord8 = false;
    } action_render_params_states;
    bool action_default_set_fx_tie_to_me = false;
    bool action_default_unset_fx_tie_to_me = false;
    char action_spread_attachments_for_object[64] = "";
    float action_spread_attachments_force = 1.0f;
    char action_character_name_runs_to[64] = "";
    char action_character_runs_to_target[64] = "";
    char action_character_uses_bezier[64] = "";
    char action_character_set_phase_on_target[64] = "";
    char action_character_runs_to_animation_name[64] = "idzie";
    char action_move_camera_to_object_name[64] = "";
    float action_move_camera_to_object_time = 0.0f;
    int action_render_params_show_sectors[MAX_ACTION_SECTORS] = {}; // 0 is an unused entry
    int action_render_params_hide_sectors[MAX_ACTION_SECTORS] = {};
    bool action_render_params_use_render_params = false; // gates farz, states and both lists
    bool action_crouching_teleport_player_here = false;
    bool action_respawn_obe_after_death = false;
    bool action_switch_to_peaceful_mode = false;
    bool action_switch_to_combat_mode = false;
    float action_global_time_speed = 0.0f;
    bool action_respawn_forbid_obe_after_death = false;
    char action_camera_look_from_object[64] = "";
    char action_camera_look_from_socket[64] = "";
    float action_camera_look_from_time = 0.0f;
    bool action_loop_anim_for = false;
    char action_sound_ambient_sound[256] = "";
    float action_sound_volume_ambient_sound = 1.0f;
    char action_respawn_on_alert_action[64] = "";
    char action_respawn_enemy_type[64] = "";
    int action_respawn_num_enemies = 0;
    bool action_character_allow_sprint = false;
    bool action_character_forbid_sprint = false;
    float action_next_run_after = 0.0f; // seconds before the action may run again

    // Dialogues, objectives, jumping
    char action_start_hero_dialogue[64] = "";
    char action_start_dialogue0[64] = "";
    char action_start_dialogue_actor0[64] = "";
    char action_start_dialogue_actor1[64] = "";
    char action_start_dialogue_actor2[64] = "";
    bool action_character_high_jump_on = false;
    bool action_character_high_jump_off = false;
    bool action_character_allow_jumping = false;
    bool action_character_forbid_jumping = false;
    char action_add_new_objective[64] = "";
    char action_add_new_hint[64] = "";
    bool action_camera_look_from_character_not_object = false;
    bool action_respawn_forbid_models_other_than_first = false;
    char action_respawn_force_weapon[64] = "";
    bool action_respawn_can_throw_grenades = false;
    int action_respawn_agression_mode = 0;

    // The player's movement and view
    bool action_player_move_and_view_turn_on_movement_radius = false;
    bool action_player_move_and_view_turn_off_movement_radius = false;
    float action_player_move_and_view_movement_radius = 0.0f;
    bool action_player_move_and_view_turn_on_panoramic_screen = false;
    bool action_player_move_and_view_turn_off_panoramic_screen = false;
    bool action_player_move_and_view_turn_on_bezier_walk = false;
    char action_player_move_and_view_bezier_to_walk_on[64] = "";
    bool action_player_move_and_view_turn_off_bezier_walk = false;
    bool action_player_move_and_view_turn_on_look_at = false;
    char action_player_move_and_view_object_to_look_at[64] = "";
    bool action_player_move_and_view_turn_off_look_at = false;
    float action_player_move_and_view_look_at_angle_degrees = 0.0f;
    bool action_player_move_and_view_turn_on_bw_postprocess = false;
    bool action_player_move_and_view_turn_off_bw_postprocess = false;
    char action_player_move_and_view_add_object_to_bw_postprocess[64] = "";
    char action_player_move_and_view_add_character_to_bw_postprocess[64] = "";

    // Miscellaneous
    int action_render_params_delete_sector = 0;
    float action_fov_multiplier = 0.0f;
    bool action_checkpoint_checkpoint = false;
    char action_after_pickup[64] = "";
    bool action_respawn_shoots_only_above = false;
    struct {
        bool bWord1 = false;
        float fWord2 = 1.0f;
        bool bWord3 = false;
        float fWord4 = 1.0f;
    } action_player_move_and_view_fades;
    struct {
        bool bWord1 = false;
        bool bWord2 = false;
    } action_player_move_and_view_motion_blur;
    struct {
        bool bWord1 = false;
        float fWord2 = 0.3f;
        bool bWord3 = false;
    } action_player_move_and_view_mouse_inertia;
    bool action_player_move_and_view_turn_on_monochromatic = false;
    bool action_player_move_and_view_turn_off_monochromatic = false;
    bool action_full_ammo = false;
    bool action_end_game = false;
    bool action_respawn_ragdoll_physics_on_death = false;
    char action_direction_pointer_to[64] = "";
    bool action_respawn_forbid_hat = false;
    char action_radio_radio[64] = ""; // the station this object plays
    bool action_player_move_and_view_turn_on_bezier2_walk_use_running_mode = false;
    bool action_countdown_turn_on = false;
    float action_countdown_time_in_seconds = 60.0f;
    char action_countdown_action_on_finish[64] = "";
    bool action_countdown_turn_off = false;
    char action_respawn_force_skinmesh[256] = "";
    bool action_add_cockroaches = false;
    int action_num_cockroaches = 25;

    // Scripted vehicles
    bool action_vehicles_vehicle_target_me = false;
    char action_vehicles_vehicle_object_name_target_me[64] = "";
    bool action_vehicles_vehicle_stop_targetting = false;
    char action_vehicles_vehicle_object_name_stop_targetting[64] = "";
};
