world_general_properties
sky_mesh prefabs\demo\sky.x
fog 12109792 5000 1000 1
farz 8000
global_ambient_light 5263440
sky_light_use 1
sky_light_direction 45 -60
sky_light_color 16774368
sky_light_power 1.2
sky_light_projector 2048 256 600 1
lens_flare_direction 45 -60
bloom_params 5 0.3

mesh prefabs\demo\ground.x
pesel 1 1001 0
name ground
flags 67108877
object_light_control_params 1 0
object_light_control2_light 0 lamp

mesh prefabs\demo\box.x
pesel 1 1002 1
name level_start
ypos 1
invisible_in_game 1
action_general_opt 1 0
action_camera_position_mesh 1 camera_eye
action_moving 0 1 0 0.01 0.04
action_default_set started
action_console_print Welcome to the farm.
action_give_action_to___mesh lift
action_give_action_to___delay 1
action_vehicles_vehicle_target_me 1
action_vehicles_vehicle_object_name_target_me wagon

mesh prefabs\demo\box.x
pesel 1 1003 2
name gate_trigger
ypos 1
zpos 20
scaling_axis 8 2 1
invisible_in_game 1
action_general_opt 1 1
action_general_2 1 1
action_give_action_to___mesh gate
action_give_action_to___delay 1.5

mesh prefabs\demo\box.x
pesel 1 1004 3
name gate
ypos 1
zpos 40
scaling_axis 6 2 0.2
action_general_opt 1 0
action_door 1 1 80 40 0
action_knob_general 1 45 90
action_knob_object gate_knob
action_knob_socket knob
action_sounds_activate sounds\demo\creak.wav
action_sounds_range 400

mesh prefabs\demo\box.x
pesel 1 1020 10
name gate_knob
xpos 2
ypos 1
zpos 40.2
scaling_axis 0.2 0.2 0.2

mesh prefabs\demo\box.x
pesel 1 1005 4
name lift
xpos -15
zpos 30
action_general_opt 1 0
action_moving 0 1 0 2 4
action_rotation 0 90 0 45
action_give_action_to___mesh gate

mesh prefabs\demo\box.x
pesel 1 1006 5
name crate
xpos 10
ypos 0.5
zpos 15
rotation_angles 0 30 0
set_fx emitter
rigid_body_physics_general 1 12 1
object_light_control_params 1 0
object_light_control2_light 0 lamp
death_params_1 1 0 0 0 0 1 1 1 1 1 100
death_params_FX_On_Death blast
death_params_SoundName sounds\demo\crash.wav
death_params_SetWhenDead crate_dead
death_params_CreateMeshOnDeath prefabs\demo\box.x
death_params_created_mesh_name crate_broken
death_params_2 0 1 0
death_params_AddSpeed 0 200 0

mesh prefabs\demo\box.x
pesel 1 1007 6
name cart
xpos 25
ypos 0.5
bezier_moving_____start_node_name loop_a
bezier_moving_____params0 0 1 2 0 1 0 1
bezier_moving_____params1 0 1
sound_for_mesh 600 sounds\demo\hum.wav
sound_for_mes_ifset started

light
pesel 1 1008 3800
name lamp
xpos 10
ypos 9
zpos 15
flags 29
range 40
power 1.5
diffuse 1 0.9 0.7
blinking1 1 1.5 0.2 0.3 0.1 0.5 0.2

mesh prefabs\demo\box.x
pesel 1 1009 7
name cart_flag
xpos 25
ypos 1.5
scaling_axis 0.1 1 0.1
link_by_socket 1 cart top
object_light_control_params 1 0
object_light_control2_light 0 cart_lamp
object_light_control2_light 1 yard_light

light
pesel 1 1010 3801
name cart_lamp
xpos 25
ypos 2
flags 29
range 60
power 1.2
diffuse 1 0.6 0.2
light_link_by_socket 1 cart top
blinking1 1 1.2 0 0 0 0.4 0

light
pesel 1 1011 3802
name yard_light
ypos 12
zpos 30
range 80
power 1
diffuse 0.8 0.9 1

mesh prefabs\demo\box.x
pesel 1 1021 11
name barrel
xpos 14
ypos 0.5
zpos 15
scaling_axis 0.6 1 0.6
death_params_1 1 0 0 0 0 1 1 1 1 1 50
death_params_console_print The barrel went up.

mesh prefabs\demo\visibility_blocker.x
pesel 1 1022 12
name barn_wall
xpos -5
zpos 25

mesh prefabs\demo\ramp_nocenter.x
pesel 1 1030 13
name ramp
xpos 60
zpos -40
flags 67108877

mesh prefabs\demo\box.x
pesel 1 1031 14
name knock_box_1
xpos 48
ypos 1
zpos -41.5
flags 4109

mesh prefabs\demo\box.x
pesel 1 1032 15
name knock_box_2
xpos 48
ypos 1
zpos -38.5
flags 4109

mesh prefabs\demo\box.x
pesel 1 1033 16
name knock_box_3
xpos 46
ypos 1
zpos -40
flags 4109

mesh prefabs\demo\verge.x
pesel 1 1023 17
name verge_left
xpos -30
ypos 1.5
zpos 10
flags 67108877

mesh prefabs\demo\verge.x
pesel 1 1024 18
name verge_right
xpos -12
ypos 1.5
zpos 10
flags 67108877

mesh models\demo\wagon.x
pesel 1 1025 19
name wagon
xpos 60
bezier_moving_____start_node_name wagon_a
bezier_moving_____params0 0 1 0 0 1 0 1
bezier_moving_____params1 0 1

mesh prefabs\special\marker.x
pesel 1 1040 20
name camera_eye
xpos -9
ypos 3
zpos -12
invisible_in_game 1

mesh prefabs\demo\fence.x
pesel 1 1041 21
name fence
xpos 3
zpos 9
flags 4194317
rotation_angles 0 20 0

mesh prefabs\demo\glass.x
pesel 1 1042 22
name window_glass
xpos -3
zpos 4

mesh prefabs\demo\water_nocenter.x
pesel 1 1043 23
name water
xpos 7
ypos 0.05
zpos 3
scaling_axis 0.02 1 0.02

mesh prefabs\demo\box.x
pesel 1 1036 24
name crate_stack_a
xpos 10
ypos 0.5
zpos 18
rigid_body_physics_general 1 10 1
rigid_body_physics_sound_filename sounds\demo\clank.wav
rigid_body_physics_sound_params 1 40

mesh prefabs\demo\box.x
pesel 1 1037 25
name crate_stack_b
xpos 10
ypos 2.5
zpos 18
rigid_body_physics_general 1 10 1
rigid_body_physics_sound_filename sounds\demo\clank.wav
rigid_body_physics_sound_params 1 40

skinmesh models\farmer\farmer.x
pesel 1 1400 26
name farmer
xpos -5
zpos -6.5
rotation_angles 0 200 0

skinmesh models\farmer\farmer.x
pesel 1 1401 27
name farmhand
xpos -2.5
zpos -6
rotation_angles 0 160 0
action_general_opt 1 0
action_respawn_ragdoll_physics_on_death 1
death_params_1 1 0 0 0 0 0 1 0 0 0 100

mesh prefabs\special\marker.x
pesel 1 1200 200
name r0
xpos 25
ypos 3
zpos 4
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1201 201
name r1
xpos 25
ypos 3
zpos 12
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1202 202
name r2
xpos 25
ypos 3
zpos 20
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1203 203
name r3
xpos 27
ypos 3
zpos 28
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1204 204
name r4
xpos 33
ypos 3
zpos 31
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1205 205
name r5
xpos 39
ypos 3
zpos 30
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1206 206
name r6
xpos 42
ypos 3
zpos 26
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1207 207
name r7
xpos 39
ypos 3
zpos 17
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1208 208
name r8
xpos 35
ypos 3
zpos 10
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1209 209
name r9
xpos 30
ypos 3
zpos 4
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 1090 28
name road_finish
xpos -340
ypos 0.3
zpos 260
scaling_axis 0.4 0.6 8
flags 13
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 1050 1050
name stacja_paliw
xpos -95
ypos 1
zpos -202
scaling_axis 1 2 1
flags 137

mesh prefabs\demo\box.x
pesel 1 1300 300
name birdhouse
xpos 7
ypos 5
zpos 15
scaling_axis 0.6 0.6 0.6
object_light_control_params 1 0
object_light_control2_light 0 lamp

mesh prefabs\demo\box.x
pesel 1 1301 301
name birdhouse_pole
xpos 7
ypos 2.2
zpos 15
scaling_axis 0.05 2.2 0.05
object_light_control_params 1 0
object_light_control2_light 0 lamp

mesh models\demo\road_race_loop.x
pesel 1 1600 400
name road_race_loop
flags 129

mesh models\demo\road_farm.x
pesel 1 1601 401
name road_farm
flags 129

mesh models\demo\road_yard.x
pesel 1 1602 402
name road_yard
flags 129

mesh models\demo\road_traffic.x
pesel 1 1603 403
name road_traffic
flags 129

mesh models\demo\road_traffic_back.x
pesel 1 1604 404
name road_traffic_back
flags 129

mesh models\demo\road_field_loop.x
pesel 1 1605 405
name road_field_loop
flags 129

mesh prefabs\demo\box.x
pesel 1 1610 410
name traffic_finish
xpos 300
ypos 0.3
zpos 385
scaling_axis 6 0.6 0.4
flags 13
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 1611 411
name Blokada0
xpos -385
ypos 1
zpos 260
scaling_axis 0.4 2 8
flags 13
invisible_in_game 1

mesh prefabs\demo\edge_x.x
pesel 1 1620 420
name edge_north
xpos 0
ypos 6
zpos 1995
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_x.x
pesel 1 1621 421
name edge_south
xpos 0
ypos 6
zpos -1995
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_z.x
pesel 1 1622 422
name edge_east
xpos 1995
ypos 6
zpos 0
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_z.x
pesel 1 1623 423
name edge_west
xpos -1995
ypos 6
zpos 0
flags 268435469
invisible_in_game 1

mesh prefabs\special\marker.x
pesel 1 1630 430
name pvs
xpos 300
ypos 5
zpos -310
scaling_axis 100 20 220
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 1631 431
name shed
xpos 330
ypos 3
zpos -350
scaling_axis 4 3 4

mesh prefabs\demo\box.x
pesel 1 1632 432
name shed_tools
xpos 330
ypos 1.5
zpos -350
scaling_axis 0.8 0.8 0.8
