# The skinned casters of the sky light's cascades, for the end of SkyDepth, whose varyings and
# fragment code they share: the palette poses a character in world space, and the cascade's view
# and projection take it to the depth the map holds.
include "skinning.fxh"

glsl vs_skinned_shadow uses varyings skinning
    void px_main() {
        vec3 vWorld, vNormal;
        px_Skin(vWorld, vNormal);
        gl_Position = vec4(vWorld, 1.0) * g_mView * g_mProj;
        v_Depth = gl_Position.z / gl_Position.w;
        v_TexCoord = in_TexCoord;
    }
end

technique RenderSkinMeshShadow
    pass vertex=vs_skinned_shadow fragment=fs_shadow layout=skinned \
         state ZEnable=true ZWriteEnable=true AlphaBlendEnable=false AlphaTestEnable=false CullMode=None
