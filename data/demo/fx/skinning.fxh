# The bone palette of the skinned meshes, for every skinned effect to include. A palette holds
# at most 64 bones; as float4x3 they take 768 uniform components, within the 1024 a card must
# offer the vertex stage.

param float4x3 mWorldMatrixArray[64]
param int CurNumBones

# Skinned positions and normals come out in world space: every palette matrix holds the bone's
# offset and its world matrix. The weight of the last bone is what the others leave.
glsl skinning
    const int PX_PALETTE_SIZE = 64;
    mat3x4 px_Bone(int i) {
        return mWorldMatrixArray[clamp(int(in_BlendIndices[i] + 0.5), 0, PX_PALETTE_SIZE - 1)];
    }
    void px_Skin(out vec3 vPosition, out vec3 vNormal) {
        int iLast = clamp(CurNumBones, 0, 3);
        float fLeft = 1.0;
        vPosition = vec3(0.0);
        vNormal = vec3(0.0);
        for (int i = 0; i < iLast; ++i) {
            float fWeight = in_BlendWeight[i];
            vPosition += px_TransformPoint(in_Position, px_Bone(i)) * fWeight;
            vNormal += px_TransformNormal(in_Normal, px_Bone(i)) * fWeight;
            fLeft -= fWeight;
        }
        vPosition += px_TransformPoint(in_Position, px_Bone(iLast)) * fLeft;
        vNormal += px_TransformNormal(in_Normal, px_Bone(iLast)) * fLeft;
    }
    // A direction of the vertex (its tangent or binormal) posed with the same weights.
    vec3 px_SkinDirection(vec3 vDirection) {
        int iLast = clamp(CurNumBones, 0, 3);
        float fLeft = 1.0;
        vec3 vPosed = vec3(0.0);
        for (int i = 0; i < iLast; ++i) {
            vPosed += px_TransformNormal(vDirection, px_Bone(i)) * in_BlendWeight[i];
            fLeft -= in_BlendWeight[i];
        }
        return vPosed + px_TransformNormal(vDirection, px_Bone(iLast)) * fLeft;
    }
end
