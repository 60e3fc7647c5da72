effect 1

param texture tScene
sampler sScene 2d unit 1 texture tScene filter linear linear none address clamp clamp
glsl copy
    void px_main() { px_Color0 = texture(sScene, vec2(0.5)); }
end
technique Copy
    pass vertex=screen fragment=copy
