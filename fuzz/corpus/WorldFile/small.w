mesh prefabs\box.x
name a
action_general_opt 1
object_light_control2_light -1 a
light
range 400skinmesh models\farmer.x
