fog0 1 2 3
fog_in_game 0
fog 1056816 5000.5 1000.5 1
fog1 1122867 5001.5 1001.5
fog2 2241348 5002.5 1002.5
fog3 3359829 5003.5 1003.5
farz 8000.5
ambient_occlusion_depth 11
ambient_occlusion_intensity 12
global_ambient_light0 1
global_ambient_light 66051
global_ambient_light1 263430
global_ambient_light2 460809
global_ambient_light3 658188
background_color 4478310
lensflare_script sun
lens_flare_direction 0 90
sounds_world_bank meadow
vertex_ambient_brightness 1.25
vertex_ambient_contrast 1.75
vertex_ambient_color 0.1 0.2 0.3
vertex_ambient_inside_brightness 13
vertex_ambient_inside_contrast 14
vertex_ambient_inside_color 15 16 17
sky_light_use 0
sky_light_direction 30 180
sky_light_color 5596791
sky_light_power 2.5
sky_mesh prefabs\sky.x
sky_light_projector 1024 6000 4000 0.5
skinmesh_skylight_coef 3.5
skinmesh_ambient_coef 18
bloom_params 4.5 0.75

mesh prefabs\box.x
pesel 11 22 33
container_pesel 44 55 66
editor_undo_pesel 77 88 99
name the mesh
xpos 1.5
ypos -2.5
zpos 3.5
rotation_angles 30 90 270
scaling_axis 2 3 4
flags 77
flag2 4104
invisible_in_game 1
disappear_range 600
ambient_light_idx 1
fog_idx 2
sector_idx 200
env_texture_idx 3
sound_for_mesh 450.5 sounds\hum.wav more
sound_for_mes_ifset engine  running
bush_sound 7.5 sounds\bush.wav more
land_mine 1
green_point 1
is_it_tree 1
mesh_link_by_socket 1 cart hook more
set_fx smoke  trail
blinking1 1 1.5 2.5 3.5 4.5 5.5 6.5
bezier_moving_____start_node_name first  node
bezier_moving_____params0 3 1 4.5 5.5 0 1 0
bezier_moving_____params1 1 0
mesh_light_control_params 1 0
mesh_light_control2_light 31 last more
mesh_light_control_light0 lamp  0
mesh_light_control_light1 lamp1
mesh_light_control_light2 lamp2
mesh_light_control_light3 lamp3
mesh_light_control_light4 lamp4
mesh_light_control_light5 lamp5
mesh_light_control_light6 lamp6
plotek_use 0 1
plotek_prefab 1 9 prefabs\fence.x more
texture_paint_slot_used 2 1
texture_paint_texture_name 1 textures\mud.tga more
texture_paint_texture_density 1.5 2.5 3.5
texture_paint_texture_sharpness 4.5 5.5 6.5
texture_paint_texture_brightness 7.5 8.5 9.5
texture_paint_texture_add_color_saturation 10.5 11.5 12.5
texture_paint_texture_additional_color 1 0.25 0.5 0.75
texture_paint_subset_used 15 32773
path_generation 1 10.5 20.5 30.5 40

action_general_opt 1 1
action_partner_can_use 2
action_ifset text101  more
action_default_set text102  more
action_default_unset text103  more
action_dest_set text104  more
action_dest_unset text105  more
action_sounds_activate text106  more
action_sounds_deactivate text107  more
action_sounds_range 108.5
action_camera_position_mesh 1 text109 more
action_moving 110.5 111.5 112.5 113.5 114.5
action_rotation 115.5 116.5 117.5 118.5
action_give_action_to___mesh text119  more
action_give_action_to___delay 120.5
action_switch_moving_on_action 2
action_can_be_held_up 2
action_target_name text121  more
action_set_if_pickedup text122  more
action_set_if_ontarget text123  more
action_general_2 1 1
action_respawn_character_name text124  more
action_respawn_params 125.5 126.9
action_respawn_character_phase0 text127  more
action_respawn_character_phase1 text128  more
action_respawn_character_do_not_respawn_if text129  more
action_respawn_character_action_after_last_respawn text130  more
action_general_3 1 1 1
action_take_health_away 131.5
action_kill_object text132  more
action_push_object text133  more
action_push_obj_force 134.5
action_switch_light 2
action_kill_delay 135.5
action_set_phase_for text136  more
action_phase_name text137  more
action_teleport_player_here 2
action_allow_passing_blockers text138  more
action_forbid_passing_blockers text139  more
action_action_if_not_set text140  more
action_activate_ai_action text141  more
action_play_music text142  more
action_rotation_acceleration 143.5
action_start_world text144  more
action_emit_bullet_hit_effects 2
action_run_script text145  more
action_console_print text146  more
action_door 1 0 147.5 148.5 149.5
action_knob_general 1 150.5 151.5
action_knob_object text152  more
action_knob_socket text153  more
action_2door_enemy_can_open_this_door 2
action_default_set_fx text154  more
action_default_unset_fx text155  more
action_shoot_general 1 156.9 157.9
action_shoot_target text158  more
action_shoot_weapon text159  more
action_default_set_animation text160  more
action_destination_set_animation text161  more
action_ladder 2
action_teleport_character_here text162  more
action_set_anim_for_object_name text163  more
action_set_anim_for_animation_name text164  more
action_start_moving_on_different_bezier text165  more
action_remove_joints_for text166  more
action_make_object_move_on_bezier_object_name text167  more
action_make_object_move_on_bezier_bezier_name text168  more
action_voice_hero0 text169  more
action_voice_hero1 text170  more
action_voice_other text171  more
action_control_blackout 2
action_blackout 2
action_switch_blinking 2
action_camera_positioning 1 172.5 173.5 174.5 175.5 176.5 177.5 1
action_camera1_positioning_motion_blur 1
action_kill_character text178  more
action_teleport_object_here text179  more
action_teleport_with_my_rotation 2
action_set_default_animation_loop 2
action_set_destination_animation_loop 2
action_teleport_multi_partner_here 2
action_make_object_move_on_bezier_loop 2
action_voice_enemy text180  more
action_action_if_aimed_and_shot_with_rocket 2
action_switch_green_point_for text181  more
action_switch_red_point_for text182  more
action_hide_icon_if_action_invalid 2
action_multi_check_point 2
action_action_on_look 2
action_shake_screen 2
action_constant_shake_screen 2
action_constant_shake_params 183.5 184.5 185.5 186.5 187.5 188.5
action_constant_shake_range 189.5
action_short_shake_screen 2
action_short_shake_params 190.5 191.5 192.5 193.5 194.5 195.5 196.5 197.5
action_render_params_farz 198.5
action_render_params_states 1 1 1 1 1 1 1 1
action_default_set_fx_tie_to_me 2
action_default_unset_fx_tie_to_me 2
action_spread_attachments_for_object text199  more
action_spread_attachments_force 200.5
action_character_name_runs_to text201  more
action_character_runs_to_target text202  more
action_character_uses_bezier text203  more
action_character_set_phase_on_target text204  more
action_character_runs_to_animation_name text205  more
action_move_camera_to_object_name text206  more
action_move_camera_to_object_time 207.5
action_render_params_show_sectors 0 208
action_render_params_hide_sectors 31 209
action_render_params_use_render_params 2
action_crouching_teleport_player_here 2
action_respawn_obe_after_death 2
action_switch_to_peaceful_mode 2
action_switch_to_combat_mode 2
action_global_time_speed 210.5
action_respawn_forbid_obe_after_death 2
action_camera_look_from_object text211  more
action_camera_look_from_socket text212  more
action_camera_look_from_time 213.5
action_loop_anim_for 2
action_sound_ambient_sound text214  more
action_sound_volume_ambient_sound 215.5
action_respawn_on_alert_action text216  more
action_respawn_enemy_type text217  more
action_respawn_num_enemies 218.9
action_character_allow_sprint 2
action_character_forbid_sprint 2
action_next_run_after 219.5
action_start_hero_dialogue text220  more
action_start_dialogue0 text221  more
action_start_dialogue_actor0 text222  more
action_start_dialogue_actor1 text223  more
action_start_dialogue_actor2 text224  more
action_character_high_jump_on 2
action_character_high_jump_off 2
action_character_allow_jumping 2
action_character_forbid_jumping 2
action_add_new_objective text225  more
action_add_new_hint text226  more
action_camera_look_from_character_not_object 2
action_respawn_forbid_models_other_than_first 2
action_respawn_force_weapon text227  more
action_respawn_can_throw_grenades 2
action_respawn_agression_mode 228.9
action_player_move_and_view_turn_on_movement_radius 2
action_player_move_and_view_turn_off_movement_radius 2
action_player_move_and_view_movement_radius 229.5
action_player_move_and_view_turn_on_panoramic_screen 2
action_player_move_and_view_turn_off_panoramic_screen 2
action_player_move_and_view_turn_on_bezier_walk 2
action_player_move_and_view_bezier_to_walk_on text230  more
action_player_move_and_view_turn_off_bezier_walk 2
action_player_move_and_view_turn_on_look_at 2
action_player_move_and_view_object_to_look_at text231  more
action_player_move_and_view_turn_off_look_at 2
action_player_move_and_view_look_at_angle_degrees 232.5
action_player_move_and_view_turn_on_bw_postprocess 2
action_player_move_and_view_turn_off_bw_postprocess 2
action_player_move_and_view_add_object_to_bw_postprocess text233  more
action_player_move_and_view_add_character_to_bw_postprocess text234  more
action_render_params_delete_sector 235.9
action_fov_multiplier 236.5
action_checkpoint_checkpoint 2
action_after_pickup text237  more
action_respawn_shoots_only_above 2
action_player_move_and_view_fades 1 238.5 1 239.5
action_player_move_and_view_motion_blur 1 1
action_player_move_and_view_mouse_inertia 1 240.5 1
action_player_move_and_view_turn_on_monochromatic 2
action_player_move_and_view_turn_off_monochromatic 2
action_full_ammo 2
action_end_game 2
action_respawn_ragdoll_physics_on_death 2
action_direction_pointer_to text241  more
action_respawn_forbid_hat 2
action_radio_radio text242  more
action_player_move_and_view_turn_on_bezier2_walk_use_running_mode 2
action_countdown_turn_on 2
action_countdown_time_in_seconds 243.5
action_countdown_action_on_finish text244  more
action_countdown_turn_off 2
action_respawn_force_skinmesh text245  more
action_add_cockroaches 2
action_num_cockroaches 246.9
action_vehicles_vehicle_target_me 2
action_vehicles_vehicle_object_name_target_me text247  more
action_vehicles_vehicle_stop_targetting 2
action_vehicles_vehicle_object_name_stop_targetting text248  more

death_params_1 1 1 1 1 1 0 0 0 0 1 249.5
death_params_HandleDeathIf text250  more
death_params_kill_if_player_closer_than 251.5
death_params_SetWhenHit text252  more
death_params_UnsetWhenHit text253  more
death_params_SetWhenDead text254  more
death_params_UnsetWhenDead text255  more
death_params_remove_joints_when_dead 2
death_params_SoundName text256  more
death_params_HitAnimName text257  more
death_params_DeadAnimName text258  more
death_params_ActivateObjectName text259  more
death_params_DestroyObjectName text260  more
death_params_2 0 1 0 1 1
death_params_ExplosionPowerCoef 261.5
death_params_CreateMeshOnDeath text262  more
death_params_CreateMeshOnGroundHit text263  more
death_params_4 2
death_params_AddSpeed 264.5 265.5 266.5
death_params_5 2
death_params_DestroyOtherPause 267.5
death_params_6 1 1 268.5 269.5 270.5
death_params_created_mesh_name text271  more
death_params_created_mesh_disappears 2
death_params_time_to_disappear_created_mesh 272.5
death_params_console_print text273  more
death_params_FX_On_Hit text274  more
death_params_FX_On_Death text275  more
death_params_FX_On_GroundHit text276  more
death_params_FX_In_HighestPoint text277  more
death_params_kill_other_object_if_hp_less_than_object text278  more
death_params_kill_other_object_if_hp_less_than_hp 279.5
death_params_sound_when_hit 2
death_params_sound_name_when_hit text280  more
death_params_teleport_objects_here_use 2
death_params_teleport_objects_here_list 9 text281 more
death_params_teleport_objects_here_copy 2
death_params_shake_screen 2
death_params_pane_crash_on 2
death_params_pane_crash_params 282.9 0 0 283.5 284.5 285.5 286.5 287.5
death_params_pane_crash_parameters2 288.9 289.9
death_params_activate_object_on_hit text290  more
death_params_physics_hit_teleported_objects_on 2
death_params_physics_hit_teleported_objects_hit_force 291.5 292.5 293.5
death_params_move_to_object_before_death_object text294  more
death_params_move_to_object_before_death_speed 295.5

rigid_body_physics_general 296.9 297.5 0
rigid_body_physics_react_after_bullet_hit 0
rigid_body_physics_react_after_explosion 0
rigid_body_physics_not_important 2
rigid_body_physics_friction_coef 298.5
rigid_body_physics_joint_general 1 299.5
rigid_body_physics_joint_my_socket text300  more
rigid_body_physics_joint_to_object text301  more
rigid_body_physics_joint_object_socket text302  more
rigid_body_physics_give_action_to text303  more
rigid_body_physics_sound_filename text304  more
rigid_body_physics_sound_params 1 305.5
rigid_body_physics_silence_between_sounds 306.5
rigid_body_physics_collision_sound 307.5 text308 more
rigid_body_physics_disable_all_collisions 2
rigid_body_physics_disable_collisions_with_other_physics 2
rigid_body_physics_disable_collision_with_1 first more
rigid_body_physics_disable_collision_with_list 24 last more
rigid_body_physics_construction_prefab_filename text309  more

skinmesh models\farmer.x
name the skinmesh
xpos 4.5
invisible_in_edytor 1
skinmesh_sound_range_and_filename 250.5 sounds\cough.wav more
skinmesh_sound_ifset dusty more
link_by_socket 1 tractor seat more
object_light_control_params 1 1
object_light_control2_light 7 lamp7 more
action_general_opt 1 0
action_voice_brannoc hello more
action_voice_tuvell goodbye more

light
name the light
ypos 5.5
range 400.5
power 1.5
diffuse 0.25 0.5 0.75
ignore_calculating_player_visibility 1
light_link_by_socket 1 barn roof more
death_params_1 1 0 0 0 0 1 1 1 1 0 25

light
name second light
light_linear_scatter 1

mesh prefabs\box.x
name second mesh
red_point 1
item_dropped 1
world_general_properties
