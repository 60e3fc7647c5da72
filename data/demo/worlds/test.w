world_general_properties
sky_mesh prefabs\demo\sky.x
fog 12109792 5000 1000 1
farz 8000
global_ambient_light 5263440
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16774368

mesh prefabs\demo\ground.x
pesel 1 1500 0
name ground
flags 67108877

mesh models\demo\road_field.x
pesel 1 1501 1
name road_field
flags 129

mesh prefabs\demo\box.x
pesel 1 1502 2
name field_finish
ypos 0.3
zpos 185
scaling_axis 8 0.6 0.4
flags 13
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 1503 3
name Blokada0
ypos 1
zpos 215
scaling_axis 8 2 0.4
flags 13
invisible_in_game 1

mesh prefabs\demo\edge_x.x
pesel 1 1504 4
name edge_north
xpos 0
ypos 6
zpos 1995
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_x.x
pesel 1 1505 5
name edge_south
xpos 0
ypos 6
zpos -1995
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_z.x
pesel 1 1506 6
name edge_east
xpos 1995
ypos 6
zpos 0
flags 268435469
invisible_in_game 1

mesh prefabs\demo\edge_z.x
pesel 1 1507 7
name edge_west
xpos -1995
ypos 6
zpos 0
flags 268435469
invisible_in_game 1
