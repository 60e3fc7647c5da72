effect 1

param float4x4 g_mWorldViewProjection
param float4 g_vTint = 1 1 1 1
param texture g_Texture

sampler sBase 2d unit 0                     # whatever the engine has bound there
sampler sMask 2d unit 1 texture g_Texture filter linear linear none address clamp clamp

glsl varyings
    px_varying vec2 v_TexCoord;
end

glsl mesh uses varyings
    void px_main() {
        gl_Position = vec4(in_Position, 1.0) * g_mWorldViewProjection;
        v_TexCoord = in_TexCoord;
    }
end

glsl tinted uses varyings
    void px_main() {
        px_Color0 = texture(sBase, v_TexCoord) * g_vTint;
    #if MASKED
        px_Color0 *= texture(sMask, v_TexCoord);
    #endif
    }
end

technique Plain
    pass vertex=mesh fragment=tinted layout=static define MASKED=0
technique Stain
    pass vertex=mesh fragment=tinted layout=static define MASKED=1 \
         state AlphaBlendEnable=true SrcBlend=DestColor DestBlend=Zero
