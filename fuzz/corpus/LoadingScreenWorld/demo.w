world_general_properties
fog 12109792 5000 1000 1
farz 8000
global_ambient_light 5263440
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16774368
sky_light_power 1.2
lens_flare_direction 45 30
bloom_params 5 0.3

mesh prefabs\demo\ground.x
pesel 1 1001 0
name ground
flags 67108877

mesh prefabs\demo\box.x
pesel 1 1002 1
name level_start
ypos 1
invisible_in_game 1
action_general_opt 1 0
action_default_set started
action_console_print Welcome to the farm.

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
action_sounds_activate sounds\demo\creak.wav
action_sounds_range 400

mesh prefabs\demo\box.x
pesel 1 1005 4
name lift
xpos -15
zpos 30
action_general_opt 1 0
action_moving 0 1 0 2 4
action_rotation 0 90 0 45

mesh prefabs\demo\box.x
pesel 1 1006 5
name crate
xpos 10
ypos 0.5
zpos 15
rotation_angles 0 30 0
rigid_body_physics_general 1 12 1
object_light_control_params 1 0
object_light_control2_light 0 lamp
death_params_1 1 0 0 0 0 1 1 1 1 1 100
death_params_SoundName sounds\demo\crash.wav
death_params_SetWhenDead crate_dead
death_params_CreateMeshOnDeath prefabs\demo\box.x
death_params_created_mesh_name crate_broken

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
ypos 6
zpos 15
flags 29
range 40
power 1.5
diffuse 1 0.9 0.7
blinking1 1 1.5 0.2 0.3 0.1 0.5 0.2
