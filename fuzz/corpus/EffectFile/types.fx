effect 1
include "common.fxh"

param bool bDefault = true
param bool bFromFloat
param bool bFlags[2]
param int iCount
param float2 vTaps[2]
param float3 vLights[2]
param float4 vEye = 0 0 \
                    0 1   # w stays when three floats are set
param float4x4 mMatrices[2]
glsl same
    bool Same(vec4 a, vec4 b) { return a == b; }
end
glsl numbers uses same
    bool Numbers() {
        return bDefault && bFromFloat && !bFlags[0] && bFlags[1] && iCount == -3 &&
               Same(vec4(vTaps[0], vTaps[1]), vec4(1, 2, 5, 6)) && vLights[1] == vec3(4, 5, 6) &&
               Same(vEye, vec4(7, 8, 9, 1));
    }
end
glsl check uses numbers same
    void px_main() {
        bool matrix = Same(px_TransformPoint(vec3(1), mMatrices[1]), vec4(2, 3, 4, 1));
        px_Color0 = vec4(Numbers(), matrix, 0, 1);
    }
end
technique First
    pass vertex=screen fragment=check
technique Second
    pass vertex=screen fragment=check
