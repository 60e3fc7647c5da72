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
