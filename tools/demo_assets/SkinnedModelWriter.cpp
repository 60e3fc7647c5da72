/*
 * Turns a list of bones into the text of a skinned ".x" model. The mesh is built first as one
 * string, then the frame tree is written by recursion from bone 0, with that string set inside the
 * root's frame. Vertex numbers tie the parts together: bone b owns vertices b * 8 to b * 8 + 7, so
 * positions, faces, texture coordinates and skin weights must all go through bones and corners in
 * the same order.
 */
#include "tools/demo_assets/SkinnedModelWriter.h"

#include <cstdio>

#include "platform/os/Number.h"

namespace {

struct strCorner {
    int x, y, z;
};
// Signs of the offsets from a box's centre, scaled by half the box size. FACES and the skin
// weights refer to corners by their place here; 0, 1, 4 and 5 are the lower ones.
constexpr strCorner CORNERS[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Two triangles a side, clockwise seen from outside in a left-handed space; swapping two indices
// would turn a triangle inside out.
constexpr int FACES[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

std::string Number(float f) {
    return plat::Format("%.6f", static_cast<double>(f));
}

// Row by row, with the translation in the last row, as Direct3D lays out its matrices.
std::string Matrix(const plat::Vec3 &vTranslation) {
    return "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0," + Number(vTranslation.x) + "," +
           Number(vTranslation.y) + "," + Number(vTranslation.z) + ",1.0;;";
}

// Children are found by their iParent, so a bone whose chain of parents doesn't lead to iBone is
// not written. Only the outermost call carries a body; the recursion passes an empty one.
void WriteFrames(const strSkinnedModel &model, int iBone, int iDepth, const std::string &sBody,
                 std::string *psOut) {
    const std::string sIndent(iDepth * 2, ' ');
    const strModelBone &bone = model.bones[iBone];
    *psOut += sIndent + "Frame " + bone.sName + " {\n";
    *psOut += sIndent + "  FrameTransformMatrix { " + Matrix(bone.vOffset) + " }\n";
    for (size_t i = 0; i < model.bones.size(); i++) {
        if (model.bones[i].iParent == iBone) {
            WriteFrames(model, static_cast<int>(i), iDepth + 1, "", psOut);
        }
    }
    *psOut += sBody;
    *psOut += sIndent + "}\n";
}

std::string Mesh(const strSkinnedModel &model) {
    const std::vector<plat::Vec3> rest = RestPositions(model);
    const size_t uBones = model.bones.size();
    const float h = model.fBoxSize * 0.5f;
    std::string sMesh = "    Mesh BodyMesh {\n      " + std::to_string(uBones * 8) + ";\n";
    for (size_t b = 0; b < uBones; b++) {
        for (int c = 0; c < 8; c++) {
            const plat::Vec3 v =
                rest[b] + plat::Vec3(CORNERS[c].x * h, CORNERS[c].y * h, CORNERS[c].z * h);
            sMesh += "      " + Number(v.x) + ";" + Number(v.y) + ";" + Number(v.z) + ";" +
                     (b + 1 == uBones && c == 7 ? ";\n" : ",\n");
        }
    }
    sMesh += "      " + std::to_string(uBones * 12) + ";\n";
    for (size_t b = 0; b < uBones; b++) {
        for (int f = 0; f < 12; f++) {
            const size_t uBase = b * 8;
            sMesh += "      3;" + std::to_string(uBase + FACES[f][0]) + "," +
                     std::to_string(uBase + FACES[f][1]) + "," +
                     std::to_string(uBase + FACES[f][2]) +
                     (b + 1 == uBones && f == 11 ? ";;\n" : ";,\n");
        }
    }
    sMesh += "      MeshTextureCoords {\n        " + std::to_string(uBones * 8) + ";\n";
    for (size_t b = 0; b < uBones; b++) {
        for (int c = 0; c < 8; c++) {
            // Taken from x and y alone, -1 giving 0 and 1 giving 1, so corners 0 and 4 share (0,
            // 0).
            sMesh += "        " + Number(CORNERS[c].x * 0.5f + 0.5f) + ";" +
                     Number(CORNERS[c].y * 0.5f + 0.5f) + ";" +
                     (b + 1 == uBones && c == 7 ? ";\n" : ",\n");
        }
    }
    sMesh += "      }\n";
    sMesh += "      MeshMaterialList { 1; " + std::to_string(uBones * 12) + "; ";
    for (size_t f = 0; f < uBones * 12; f++) {
        sMesh += f + 1 == uBones * 12 ? "0;;\n" : "0,";
    }
    sMesh += "        Material { 0.8;0.7;0.6;1.0;; 10.0; 0.2;0.2;0.2;; 0.0;0.0;0.0;;\n";
    if (!model.sTexture.empty()) {
        sMesh += "          TextureFilename { \"" + model.sTexture + "\"; }\n";
    }
    sMesh += "        }\n      }\n";
    // The 2 is the most bones that move one vertex: its box's own and that bone's parent.
    sMesh += "      XSkinMeshHeader { 2; 4; " + std::to_string(uBones) + "; }\n";
    for (size_t b = 0; b < uBones; b++) {
        // Its own box's corners, and the lower corners of its children's boxes.
        std::string sVertices;
        std::string sWeights;
        int iCount = 0;
        for (size_t o = 0; o < uBones; o++) {
            const bool bOwn = o == b;
            const bool bChild = model.bones[o].iParent == static_cast<int>(b);
            for (int c = 0; c < 8 && (bOwn || bChild); c++) {
                const bool bLower = CORNERS[c].y < 0 && model.bones[o].iParent >= 0;
                if (!bOwn && !bLower) {
                    continue;
                }
                // The root's corners have no parent to share with and keep 1; elsewhere the two
                // shares of a lower corner add up to 1. With bone 1 a child of bone 0, vertices 8,
                // 9, 12 and 13 weigh 0.7 for bone 1 and 0.3 for bone 0, whose list then has 8 + 4
                // = 12 entries.
                const float fWeight = !bLower ? 1.0f : bOwn ? 0.7f : 0.3f;
                sVertices += (iCount ? "," : "") + std::to_string(o * 8 + c);
                sWeights += (iCount ? "," : "") + Number(fWeight);
                iCount++;
            }
        }
        // Bones at rest are only translated, so the negated rest position is the whole inverse
        // that takes a vertex into the bone's space.
        sMesh += "      SkinWeights { \"" + model.bones[b].sName + "\"; " + std::to_string(iCount) +
                 "; " + sVertices + "; " + sWeights + "; " + Matrix(rest[b] * -1.0f) + " }\n";
    }
    sMesh += "    }\n";
    return sMesh;
}

} // namespace

std::vector<plat::Vec3> RestPositions(const strSkinnedModel &model) {
    std::vector<plat::Vec3> positions;
    for (const strModelBone &bone : model.bones) {
        const plat::Vec3 vParent = bone.iParent >= 0 ? positions[bone.iParent] : plat::Vec3();
        positions.push_back(vParent + bone.vOffset);
    }
    return positions;
}

std::string EncodeSkinnedModel(const strSkinnedModel &model) {
    std::string sOut = "xof 0303txt 0032\n";
    // WriteFrames reads bone 0 at once, so a model without bones ends as the bare header.
    if (model.bones.empty()) {
        return sOut;
    }
    const std::string sBody = "  Frame Body {\n    FrameTransformMatrix { " + Matrix(plat::Vec3()) +
                              " }\n" + Mesh(model) + "  }\n";
    WriteFrames(model, 0, 0, sBody, &sOut);
    return sOut;
}

strSkinnedModel MakeBoneTree(int iBones, const char *szPrefix) {
    constexpr int ARM = 10;
    strSkinnedModel model;
    for (int i = 0; i < iBones; i++) {
        // Bone 1 and every tenth bone after it start an arm at the root. Bone 10 still hangs from
        // bone 9, while bone 11 hangs from bone 0 at x = 2 * (1 + 10 / 10) = 4.
        const bool bArmStart = i > 0 && (i - 1) % ARM == 0;
        const int iParent = i == 0 ? -1 : bArmStart ? 0 : i - 1;
        const plat::Vec3 vOffset = i == 0      ? plat::Vec3()
                                   : bArmStart ? plat::Vec3(2.0f * (1 + (i - 1) / ARM), 1.0f, 0.0f)
                                               : plat::Vec3(0.0f, 1.0f, 0.0f);
        model.bones.push_back({std::string(szPrefix) + std::to_string(i), iParent, vOffset});
    }
    return model;
}
