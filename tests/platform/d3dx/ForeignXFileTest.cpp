// Text ".x" files written the way other exporters write them, each read for what it holds.
#include <gmock/gmock.h>

#include "platform/d3dx/XFile.h"
#include "platform/d3dx/XMesh.h"
#include "tests/platform/d3dx/StandardTemplates.h"

namespace {

using plat::XData;

// One exporter's habits: its comments, separators, names and the objects it adds.
struct strForeignFile {
    // Printed with each failure, to tell which of the files went wrong.
    const char *szName;
    // The text after the header; the tests put the standard templates in front of it before
    // reading.
    const char *szBody;
    // What the readers should find. Faces are counted as triangles, so the quad and the triangle
    // of the second file make 3. Frames are the named ones, bones are summed over the meshes, and
    // keys are summed over the AnimationKey objects.
    size_t uVertices, uFaces, uMaterials, uFrames, uBones, uKeys;
    // The texture of material 0, in the order of the mesh's material list.
    const char *szFirstTexture;
};

// clang-format off
const strForeignFile FOREIGN_FILES[] = {
    {"semicolons, // comments, names of every letter, exponents", R"(
// exported scene
Header { 1; 0; 1; }
Material emissive {
  1.000000;1.000000;1.000000;1.000000;;
  1e-3;
  0.000000;0.000000;0.000000;;
  -2.5E+2;0.0e0;0.25E-1;;
  TextureFilename { "engine.tga"; }
}
Frame Engine {
  FrameTransformMatrix {
    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,
    0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;
  }
  Frame Ear_L {
    Mesh E1 {
      4;
      -2.5E+2;0.0;1e-3;,
      2.5e2;0.0;1e-3;,
      2.5e2;1.0;1e-3;,
      -2.5E+2;1.0;1e-3;;
      2;
      3;0,1,2;,
      3;0,2,3;;
      MeshNormals { 1; 0.0;0.0;-1.0;; 2; 3;0,0,0;, 3;0,0,0;; }
      MeshMaterialList { 1; 2; 0, 0;; { emissive } }
    }
  }
}
AnimationSet Engine_idle {
  Animation eAnim { { Engine } AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 40;3;0.0,1e1,0.0;;; } }
}
)", 4, 2, 1, 2, 0, 2, "engine.tga"},

    {"commas, # comments, TextureFileName, DeclData, effects, no last separator", R"(
# written by a modelling tool
AnimTicksPerSecond { 4800; }
Frame emissive {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1 }
  Mesh ear_R {
    5;
    0.0, 0.0, 0.0,
    1.0, 0.0, 0.0,
    1.0, 1.0, 0.0,
    0.0, 1.0, 0.0,
    0.5, 1.5, 0.0;
    2;
    4; 0, 1, 2, 3,
    3; 3, 2, 4
    MeshNormals { 1; 0, 0, -1; 2; 4; 0, 0, 0, 0, 3; 0, 0, 0 }
    MeshTextureCoords { 5; 0, 1, 1, 1, 1, 0, 0, 0, 0.5, -0.5 }
    MeshMaterialList {
      2; 2; 0, 1
      Material Ear_L {
        0.8, 0.8, 0.8, 1.0; 20.0; 1, 1, 1; 0, 0, 0;
        TextureFileName { "ear_l.png"; }
        EffectInstance {
          "skin.fx";
          EffectParamString { "Diffuse"; "ear_l.png"; }
          EffectParamFloats { "Tint"; 4; 1.0, 0.5, 0.5, 1.0; }
          EffectParamDWord { "Passes"; 2; }
        }
      }
      Material E1 { 0.2, 0.2, 0.2, 1.0; 1.0; 0, 0, 0; 0, 0, 0; TextureFilename { "e1.dds"; } }
    }
    VertexDuplicationIndices { 5; 5; 0, 1, 2, 3, 4; }
    MeshFaceWraps { 2; 0, 0, 0, 0; }
    FVFData { 258; 1; 0; }
    DeclData {
      2; 2; 0; 6; 0;, 2; 0; 7; 0;;
      30;
      1065353216, 0, 0, 0, 1065353216, 0,
      1065353216, 0, 0, 0, 1065353216, 0,
      1065353216, 0, 0, 0, 1065353216, 0,
      1065353216, 0, 0, 0, 1065353216, 0,
      1065353216, 0, 0, 0, 1065353216, 0;
    }
  }
}
)", 5, 3, 2, 1, 0, 0, "ear_l.png"},

    {"a skinned mesh with its animation keys of every type", R"(
Frame Armature {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame Bone_Root {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    Frame Ear_L {
      FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; }
    }
  }
  Mesh Body {
    3; 0;0;0;, 1;0;0;, 0;2;0;;
    1; 3;0,1,2;;
    MeshNormals { 1; 0;0;-1;; 1; 3;0,0,0;; }
    MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0;; 0;0;0;; 0;0;0;; TextureFilename { "body.tga"; } } }
    XSkinMeshHeader { 2; 3; 2; }
    SkinWeights { "Bone_Root"; 2; 0, 1; 1.0, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Ear_L"; 2; 1, 2; 0.5, 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-2,0,1;; }
  }
}
AnimationSet E1 {
  Animation {
    { Ear_L }
    AnimationOptions { 1; 0; }
    AnimationKey { 0; 2; 0; 4; 1.0, 0.0, 0.0, 0.0;;, 100; 4; 0.7071, 0.0, 0.7071, 0.0;;; }
    AnimationKey { 1; 2; 0; 3; 1.0, 1.0, 1.0;;, 100; 3; 2.0, 2.0, 2.0;;; }
    AnimationKey { 2; 1; 0; 3; 0.0, 2.0, 0.0;;; }
    AnimationKey { 4; 1; 0; 16; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;;; }
  }
}
)", 3, 1, 1, 3, 2, 6, "body.tga"},
};
// clang-format on

size_t CountFrames(const plat::XFrame &frame) {
    // A frame without a name is not counted, so a nameless root that merely holds the file's own
    // frames adds nothing. Its children are still visited.
    size_t uFrames = frame.sName.empty() ? 0 : 1;
    for (const plat::XFrame &child : frame.children) {
        uFrames += CountFrames(child);
    }
    return uFrames;
}

size_t CountBones(const plat::XFrame &frame) {
    size_t uBones = 0;
    for (const plat::LoadedMesh &mesh : frame.meshes) {
        // Bones belong to meshes, not to frames: a bone that weighted two meshes would count
        // twice. In the third file the mesh Body has two, Bone_Root and Ear_L.
        uBones += mesh.bones.size();
    }
    for (const plat::XFrame &child : frame.children) {
        uBones += CountBones(child);
    }
    return uBones;
}

// The keys of every AnimationKey, each checked to hold the values its type asks for.
size_t CountKeys(const std::vector<XData> &objects) {
    size_t uKeys = 0;
    for (const XData &data : objects) {
        // The children are counted before the template is looked at, because the keys sit inside
        // Animation objects inside an AnimationSet, and those are skipped themselves.
        uKeys += CountKeys(data.children);
        if (data.sTemplate != "AnimationKey") {
            continue;
        }
        std::string sError;
        // The reader hands out the values in file order, so the calls below must follow the layout
        // of the template: type, count, then time, value count and values for each key.
        plat::XValueReader reader(data, "keys", &sError);
        uint32_t uType = 0, uCount = 0;
        EXPECT_TRUE(reader.ReadInteger(&uType) && reader.ReadInteger(&uCount)) << sError;
        // Type 0 is a rotation of four values, types 1 and 2 are a scale and a position of three,
        // and what remains, such as type 4, is a matrix of sixteen.
        const uint32_t uValues = uType == 0 ? 4 : uType <= 2 ? 3 : 16;
        for (uint32_t k = 0; k < uCount; k++) {
            uint32_t uTime = 0, uGiven = 0;
            float values[16];
            EXPECT_TRUE(reader.ReadInteger(&uTime) && reader.ReadInteger(&uGiven) &&
                        reader.ReadFloats(values, static_cast<int>(uGiven)))
                << sError;
            EXPECT_EQ(uGiven, uValues) << "key type " << uType;
        }
        // Values left over would mean that the key count and the data disagree, or that separators
        // were taken for values.
        EXPECT_EQ(reader.GetRemaining(), 0u);
        // For the third file this adds 2, 2, 1 and 1 over its four AnimationKey objects, which
        // gives the 6 in the table.
        uKeys += uCount;
    }
    return uKeys;
}

TEST(ForeignXFileTest, FilesInOtherExportersStylesLoadWithAllTheyHold) {
    for (const strForeignFile &test : FOREIGN_FILES) {
        SCOPED_TRACE(test.szName);
        const std::string sFile = std::string(STANDARD_TEMPLATE_HEADER) + test.szBody;
        std::string sError;
        plat::LoadedMesh mesh;
        // The file is read twice by separate paths: here into a single mesh, further down as a
        // tree from which the frames, bones and keys are counted.
        ASSERT_EQ(plat::ReadMeshFromX(sFile, "foreign.x", &mesh, &sError), plat::XResult::Ok)
            << sError;
        // The expected numbers are the files' own vertex counts, so applying normals and materials
        // must not split any vertex.
        EXPECT_EQ(mesh.vertices.size(), test.uVertices);
        // There is one attribute for each triangle, so this counts faces after polygons have been
        // cut up.
        EXPECT_EQ(mesh.attributes.size(), test.uFaces);
        // This must stop the test on a mismatch, as the next line reads the first material.
        ASSERT_EQ(mesh.materials.size(), test.uMaterials);
        EXPECT_EQ(mesh.materials[0].sTextureFile, test.szFirstTexture);

        const std::optional<plat::XFileTree> tree = plat::ReadXFile(sFile, "foreign.x", &sError);
        ASSERT_TRUE(tree) << sError;
        plat::XFrame root;
        ASSERT_TRUE(plat::ReadFrameHierarchy(*tree, "foreign.x", &root, &sError)) << sError;
        EXPECT_EQ(CountFrames(root), test.uFrames);
        EXPECT_EQ(CountBones(root), test.uBones);
        EXPECT_EQ(CountKeys(tree->objects), test.uKeys);
    }
}

TEST(ForeignXFileTest, NumbersAndStandardNamesReadAsExportersMeanThem) {
    // The files are picked by position, so reordering the table would break the values checked
    // here.
    const std::string sFile = std::string(STANDARD_TEMPLATE_HEADER) + FOREIGN_FILES[0].szBody;
    std::string sError;
    plat::LoadedMesh mesh;
    ASSERT_EQ(plat::ReadMeshFromX(sFile, "foreign.x", &mesh, &sError), plat::XResult::Ok) << sError;
    // The x is written as -2.5E+2 and the z as 1e-3, so a sign, a capital E and a signed exponent
    // all have to be understood.
    EXPECT_EQ(mesh.vertices[0].position, plat::Vec3(-250.0f, 0.0f, 1e-3f));
    EXPECT_EQ(mesh.vertices[1].position.x, 250.0f);
    EXPECT_FLOAT_EQ(mesh.materials[0].fPower, 1e-3f);
    // Far outside the usual range of a colour, which shows that the value is kept as written and
    // not clamped.
    EXPECT_EQ(mesh.materials[0].emissive.r, -250.0f);
    // Written as 0.25E-1. The file's material is itself named emissive, so the word must serve as
    // an object name too.
    EXPECT_FLOAT_EQ(mesh.materials[0].emissive.b, 0.025f);

    // The second file's tangents and binormals come through its declared elements.
    const std::string sSecond = std::string(STANDARD_TEMPLATE_HEADER) + FOREIGN_FILES[1].szBody;
    // The same mesh variable is filled again, so the checks below also show that the first file's
    // contents were replaced.
    ASSERT_EQ(plat::ReadMeshFromX(sSecond, "foreign.x", &mesh, &sError), plat::XResult::Ok)
        << sError;
    // DeclData holds floats as the integers of their bits, 1065353216 being 1.0. Its 30 numbers
    // are six for each of five vertices: three of the tangent, then three of the binormal.
    // Checking the last vertex shows that the step between vertices is right.
    EXPECT_EQ(mesh.vertices[4].tangent, plat::Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.vertices[4].binormal, plat::Vec3(0.0f, 1.0f, 0.0f));
    // Coordinates outside 0 to 1 are legal, as textures may repeat, so the negative one has to
    // survive.
    EXPECT_EQ(mesh.vertices[4].uv, plat::Vec2(0.5f, -0.5f));
    // This material spells its texture object TextureFilename while the one before it uses
    // TextureFileName; both spellings have to be accepted.
    EXPECT_EQ(mesh.materials[1].sTextureFile, "e1.dds");
}

// Words that only look like numbers to a careless reader, and numbers that only look like words.
TEST(ForeignXFileTest, TheLexerTellsNamesFromNumbers) {
    struct strCase {
        const char *szBody;
        bool bReads;
        const char *szReason;
    };
    // An exponent needs digits, so 1e is a bad number. In 1e5e3 the number ends after 1e5 and e3
    // becomes a name, which inside an object would have to open a child with a brace. A name may
    // contain a minus and a point, as Ee-1.5 does, but a minus alone is no number.
    const strCase CASES[] = {
        {"Frame e {} Frame E {} Frame _e1 {} Frame Ee-1.5 {}", true, ""},
        {"Header { 1e; 0; 1; }", false, "a bad number '1e'"},
        {"Header { 1e5e3; 0; 1; }", false, "a '{' should follow e3"},
        {"Header { -; 0; 1; }", false, "a bad number '-'"},
        {"Header { .5E-2; +1; 1; }", true, ""},
    };
    for (const strCase &test : CASES) {
        SCOPED_TRACE(test.szBody);
        std::string sError;
        // Only the bare file header goes in front, without any templates, so Frame and Header have
        // to be known to the reader already.
        const std::string sFile = std::string("xof 0303txt 0032\n") + test.szBody;
        EXPECT_EQ(plat::ReadXFile(sFile, "w.x", &sError).has_value(), test.bReads);
        EXPECT_THAT(sError, testing::HasSubstr(test.szReason));
    }
}

} // namespace
