/*
 * Builds meshes and ".x" files in memory, runs them through the writer and the reader, and checks
 * what comes back. Mesh tests go through ReadMesh, which gives one LoadedMesh with its vertices
 * already placed by their frames; the frame and skin tests take the XFileTree of ReadXFile and
 * hand it to ReadFrameHierarchy. MakeMesh and MakeMaterials supply the round trips and also the
 * good files that are then cut or damaged. A failure comes back as a result and a text, and the
 * tests pin parts of that text, so rewording a message in the reader breaks them.
 */
#include "platform/d3dx/XFile.h"

#include <gmock/gmock.h>

#include "platform/d3dx/XMesh.h"
#include "tests/platform/d3dx/TwoBoneXFile.h"
#include "tests/support/Sandbox.h"

namespace {

using plat::LoadedMesh;
using plat::Mesh;
using plat::XResult;
using testing::ElementsAre;
using testing::HasSubstr;

// Two quads of two materials, each vertex with its own normal, colour, coordinates and frame.
Mesh MakeMesh() {
    // The six vertices form a grid, 0 1 2 above 3 4 5, so vertices 1 and 4 are shared by both
    // quads and both materials.
    Mesh mesh;
    for (int i = 0; i < 6; i++) {
        plat::PxVertex vertex;
        // Tenths and thirds have no exact binary form, so a text writer that prints too few digits
        // changes them and the round trip fails.
        vertex.position = {float(i % 3) * 0.1f, float(i / 3) * -2.5f, 1.0f / 3.0f};
        // The product wraps at 32 bits, which is well defined for unsigned numbers: vertex 1 gets
        // 0x00804020 and vertex 2 gets 0x80C06030, so alpha varies too.
        vertex.color = 0x80402010u * uint32_t(i + 1);
        vertex.normal = plat::Normalize(plat::Vec3(1.0f, float(i), -2.0f));
        vertex.tangent = {1.0f, 0.0f, float(i)};
        vertex.binormal = {0.0f, -1.0f, 0.25f};
        vertex.uv = {float(i) / 7.0f, 1.0f - float(i) / 3.0f};
        vertex.fTessFactor = float(i) * 0.5f;
        mesh.vertices.push_back(vertex);
    }
    // Two triangles for the quad 0 1 4 3, then two for the quad 1 2 5 4.
    mesh.indices = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    // One entry per triangle, not per index: the first quad uses material 0 and the second
    // material 1.
    mesh.attributes = {0, 0, 1, 1};
    mesh.uAttributeCount = 2;
    return mesh;
}

std::vector<plat::Material> MakeMaterials() {
    plat::Material bark{{0.5f, 0.25f, 0.125f, 1.0f},
                        {0.1f, 0.2f, 0.3f, 1.0f},
                        {0.0f, 0.0f, 0.05f, 1.0f},
                        12.5f,
                        "bark.tga"};
    // The empty texture name has to survive as well: a material without a texture must read back
    // without one.
    plat::Material plain{{1.0f, 1.0f, 1.0f, 0.5f}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0f, ""};
    return {bark, plain};
}

// The bytes in a buffer of exactly their size, so that any read past them is caught.
XResult ReadMesh(const std::string &sFile, LoadedMesh *pMesh, std::string *psError) {
    // A std::string keeps a null after its last character, which would hide a read one past the
    // end. The vector holds no such extra byte.
    const std::vector<char> exact(sFile.begin(), sFile.end());
    return plat::ReadMeshFromX(exact, "mesh.x", pMesh, psError);
}

TEST(XFileTest, TextBinaryAndCompressedFilesGiveTheSameMesh) {
    const Mesh mesh = MakeMesh();
    const std::vector<plat::Material> materials = MakeMaterials();
    // The same mesh goes through every form in this list, so a difference between the text and the
    // binary path shows up as a failure of one format in the trace.
    for (const plat::XSaveFormat format : {plat::XSaveFormat::Text, plat::XSaveFormat::Binary,
                                           plat::XSaveFormat::CompressedBinary}) {
        SCOPED_TRACE(static_cast<int>(format));
        LoadedMesh loaded;
        std::string sError;
        ASSERT_EQ(ReadMesh(plat::WriteMeshToX(mesh, materials, format), &loaded, &sError),
                  XResult::Ok)
            << sError;
        // 63 is the six lowest bits, all set.
        EXPECT_EQ(loaded.uComponents, 63u);
        Mesh read;
        // LoadedMesh has 32-bit indices and Mesh has 16-bit ones, so the loaded mesh must be
        // cloned before the two can be compared.
        ASSERT_TRUE(plat::CloneToPxMesh(loaded, &read));
        // The vertices must come back in their old order and without copies, or the indices
        // compared next would no longer match.
        EXPECT_EQ(read.vertices, mesh.vertices);
        EXPECT_EQ(read.indices, mesh.indices);
        EXPECT_EQ(read.attributes, mesh.attributes);
        EXPECT_EQ(read.uAttributeCount, 2u);
        EXPECT_EQ(loaded.materials, materials);
    }
}

TEST(XFileTest, CompressedTextReadsLikeText) {
    // With false the writer makes text, and the true given to Finish compresses it, which is why
    // the tree reports CompressedText below.
    plat::XWriter writer(false);
    writer.BeginObject("Header");
    writer.Integer(1);
    writer.Integer(0);
    writer.Integer(1);
    writer.EndObject();
    std::string sError;
    const std::string sFile = writer.Finish(true);
    const std::optional<plat::XFileTree> tree = plat::ReadXFile(sFile, "h.x", &sError);
    ASSERT_TRUE(tree) << sError;
    EXPECT_EQ(tree->format, plat::XFormat::CompressedText);
    ASSERT_EQ(tree->objects.size(), 1u);
    // Separators are not values: the three integers written are the three entries found.
    EXPECT_EQ(tree->objects[0].values.size(), 3u);
}

// Written as an exporter writes: declared templates, comments, a frame that moves its mesh, a
// quad with normals of its own per corner, and a material by reference.
constexpr const char *EXPORTED = R"(xof 0303txt 0032
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
template Mesh {
 <3d82ab44-62da-11cf-ab39-0020af71e433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}
// the material lives outside the mesh
Material Bark {
  1.0;0.5;0.25;1.0;;
  8.0;
  0.0;0.0;0.0;;
  0.0;0.0;0.0;;
  TextureFilename { "textures\\bark.tga"; }
}
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }
  Mesh Quad {
    4;
    0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;
    1;
    4;0,1,2,3;;
    MeshNormals {  # one normal for two corners, another for the rest
      2; 0.0;0.0;-1.0;, 0.0;1.0;0.0;;
      1; 4;0,1,1,0;;
    }
    MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
    MeshMaterialList { 1; 1; 0;; { Bark } }
  }
}
)";

// The frame moves the mesh by 10, 20, 30, the face of four corners becomes two triangles, and the
// material is found by its name outside the mesh. The corners take normals 0, 1, 1, 0 in turn.
TEST(XFileTest, AnExportedFileIsPlacedSplitAndTriangulated) {
    LoadedMesh loaded;
    std::string sError;
    ASSERT_EQ(ReadMesh(EXPORTED, &loaded, &sError), XResult::Ok) << sError;
    // Each vertex has one normal, so none is copied.
    ASSERT_EQ(loaded.vertices.size(), 4u);
    // The quad is cut as a fan around its first corner: 0 1 2, then 0 2 3. Both triangles inherit
    // the material of the one face, hence the two equal attributes.
    EXPECT_EQ(loaded.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(loaded.attributes, (std::vector<uint32_t>{0, 0}));
    // The file has 1, 1, 0 for this vertex; the translation in the last row of the frame's matrix
    // adds 10, 20, 30.
    EXPECT_EQ(loaded.vertices[2].position, plat::Vec3(11.0f, 21.0f, 30.0f));
    // The frame only translates, so the normals come through unchanged.
    EXPECT_EQ(loaded.vertices[0].normal, plat::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(loaded.vertices[1].normal, plat::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(loaded.vertices[3].normal, plat::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(loaded.vertices[2].uv, plat::Vec2(1.0f, 1.0f));
    // The file has no MeshVertexColors, so the vertices get the default colour.
    EXPECT_EQ(loaded.vertices[1].color, plat::PxVertex::DEFAULT_COLOR);
    ASSERT_EQ(loaded.materials.size(), 1u);
    // The raw string above holds two backslashes and so does this literal: the reader keeps the
    // pair as it stands and does not fold it into one.
    EXPECT_EQ(loaded.materials[0].sTextureFile, "textures\\\\bark.tga");
    EXPECT_EQ(loaded.materials[0].fPower, 8.0f);
}

// Both faces use the same three positions, but the first takes normal 0 and the second normal 1.
// The first face keeps vertices 0, 1, 2; the corners 0, 2, 1 of the second then need copies, which
// are appended as 3, 4, 5.
TEST(XFileTest, AVertexUsedWithTwoNormalsIsCopied) {
    constexpr const char *FILE = R"(xof 0303txt 0032
Mesh {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,1;;
  MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 3;0,0,0;, 3;1,1,1;; }
}
)";
    LoadedMesh loaded;
    std::string sError;
    ASSERT_EQ(ReadMesh(FILE, &loaded, &sError), XResult::Ok) << sError;
    ASSERT_EQ(loaded.vertices.size(), 6u);
    EXPECT_EQ(loaded.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    // For every loaded vertex, the number it had in the file. Vertex 4 is the copy of the file's
    // vertex 2, made for the second face.
    EXPECT_EQ(loaded.sourceVertices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 1}));
    EXPECT_EQ(loaded.vertices[4].normal, plat::Vec3(0.0f, 0.0f, 1.0f));
    // A mesh without a MeshMaterialList still loads; its list of materials is just empty.
    EXPECT_TRUE(loaded.materials.empty());
}

// A binary file by hand: the writer has only 32-bit floats.
std::string MakeDoubleBinaryFile() {
    // The header takes 16 bytes, and its last field, 0064, announces floats of 64 bits.
    std::string sFile = "xof 0303bin 0064";
    // Both helpers append a number as the machine holds it, so the file is little-endian, as the
    // reader expects it, on a little-endian machine.
    const auto Word = [&](uint16_t u) { sFile.append(reinterpret_cast<const char *>(&u), 2); };
    const auto Dword = [&](uint32_t u) { sFile.append(reinterpret_cast<const char *>(&u), 4); };
    // A name token, its length and its letters, with no null after them. Then 10 opens the object
    // and the 11 near the end closes it.
    Word(1);
    Dword(4);
    sFile += "Mesh";
    Word(10);
    // An integer list: its token, how many numbers follow, and the numbers. This one holds the
    // vertex count alone, because the coordinates need a float list.
    Word(6);
    Dword(1);
    Dword(3);
    Word(7);
    Dword(9);
    // Nine values make three vertices. They start at byte 44 of the file, so the reader meets
    // eight-byte floats that are not aligned to eight.
    for (const double f : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.5, 2.0, 0.0}) {
        sFile.append(reinterpret_cast<const char *>(&f), 8);
    }
    Word(6);
    Dword(5);
    // One face of three corners, 0 2 1: the face count, the corner count and the indices share a
    // single list.
    for (const uint32_t u : {1, 3, 0, 2, 1}) {
        Dword(u);
    }
    Word(11);
    return sFile;
}

TEST(XFileTest, BinaryFilesMayHold64BitFloats) {
    LoadedMesh loaded;
    std::string sError;
    ASSERT_EQ(ReadMesh(MakeDoubleBinaryFile(), &loaded, &sError), XResult::Ok) << sError;
    ASSERT_EQ(loaded.vertices.size(), 3u);
    // 0.5 and 2 are exact in 32 bits as well, so nothing is lost when the doubles are narrowed and
    // equality can be asked for.
    EXPECT_EQ(loaded.vertices[2].position, plat::Vec3(0.5f, 2.0f, 0.0f));
    EXPECT_EQ(loaded.indices, (std::vector<uint32_t>{0, 2, 1}));
}

std::string Text(const std::string &sBody) {
    return "xof 0303txt 0032\n" + sBody;
}

TEST(XFileTest, MalformedFilesAreRefusedWithTheirReason) {
    const std::string sBinary =
        plat::WriteMeshToX(MakeMesh(), MakeMaterials(), plat::XSaveFormat::Binary);
    const std::string sCompressed =
        plat::WriteMeshToX(MakeMesh(), MakeMaterials(), plat::XSaveFormat::CompressedBinary);
    std::string sBadToken = sBinary;
    // Byte 16 is the first after the header and so the low byte of the first token, which turns
    // into 99.
    sBadToken[16] = 99;
    std::string sDamagedBlock = sCompressed;
    // The header ends at 16, the declared size at 20, the two sizes of the block at 24 and its CK
    // mark at 26. Byte 30 therefore lies in the deflated data, and the sizes stay right.
    sDamagedBlock[30] ^= 0x55;
    std::string sDeep = Text("");
    // 70 frames pass the limit of 64. None is closed, so the depth has to be reported on the way
    // down, before the end of the text is reached.
    for (int i = 0; i < 70; i++) {
        sDeep += "Frame {";
    }

    // The counts in these cases sit just past what the data holds, or at the boundary: a colour
    // for vertex 3 of 3 is refused, as numbers run from 0 to 2. The binary cuts are placed by
    // bytes: 17 leaves half of the first token, 22 keeps a token and its four-byte count but
    // nothing counted, and 18 leaves two of the four bytes of the compressed size.
    const struct {
        const char *szName;
        std::string sFile;
        const char *szReason;
    } cases[] = {
        {"vertex count beyond the data", Text("Mesh { 5; 0;0;0;, 1;0;0;; 1; 3;0,1,0;; }"),
         "Mesh: the vertex count 5 is larger than its data"},
        {"face count beyond the data", Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 9; 3;0,1,2;; }"),
         "the face count 9 is larger than its data"},
        {"corner count beyond the data", Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 9;0,1,2;; }"),
         "the corner count 9 is larger than its data"},
        {"index past the vertices", Text("Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,7,2;; }"),
         "Mesh M: face 0 uses vertex 7 past the 3"},
        {"normal index past the normals",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }"),
         "MeshNormals: face 0 uses normal 1 past the 1"},
        {"normals for other faces",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshNormals { 1; 0;0;1;; 0;; } }"),
         "the normals have 0 faces for the mesh's 1"},
        {"coordinates for other vertices",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshTextureCoords { 2; 0;0;, 1;1;; } }"),
         "it has 2 coordinates for 3 vertices"},
        {"colour past the vertices",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshVertexColors { 1; 3;1;1;1;1;;; } }"),
         "a colour for vertex 3 past the 3"},
        {"material past the materials",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshMaterialList { 1; 1; 4;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"),
         "material 4 past the 1"},
        {"fewer materials than counted",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"),
         "it has 1 of its 2 materials"},
        {"a reference to nothing",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshMaterialList { 1; 1; 0;; { Gone } } }"),
         "material Gone is missing"},
        {"a material too short",
         Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
              "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; } } }"),
         "Material: the data ends early"},
        {"a string for a number", Text("Mesh { \"three\"; }"), "a value of the wrong kind"},
        {"an unclosed brace", Text("Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"),
         "Mesh M is not closed"},
        {"an unclosed template", Text("template Mesh { <3d82ab44-62da-11cf-ab39-0020af71e433>"),
         "template Mesh is not closed"},
        {"a missing template", Text("Wheel { 1; }"), "(2): the template Wheel is missing"},
        {"an object without a template", Text("{ 1; }"), "an object without a template"},
        {"an unclosed string", Text("Mesh { \"abc"), "an unclosed string"},
        {"a bad number", Text("Mesh { 1.2.3; }"), "a bad number '1.2.3'"},
        {"nested too deep", sDeep, "objects are nested deeper than 64"},
        {"no faces", Text("Frame {}"), "the file has no faces"},
        {"binary token cut", sBinary.substr(0, 17), "a token is cut short"},
        {"binary list cut", sBinary.substr(0, 40), "a token's count is larger than the file"},
        {"binary name cut", sBinary.substr(0, 22), "a token's count is larger than the file"},
        {"binary unknown token", sBadToken, "(byte 16): an unknown token 99"},
        {"compressed block cut", sCompressed.substr(0, sCompressed.size() - 3),
         "a compressed block is cut short"},
        {"compressed block damaged", sDamagedBlock, "a compressed block is damaged"},
        {"compressed size cut", sCompressed.substr(0, 18), "the compressed size is cut short"},
        {"not a .x file", "xof0303txt 0032 Mesh {}", "not a .x file"},
        {"header cut", "xof 0303txt", "not a .x file"},
        {"an unknown form", "xof 0303zip 0032", "an unknown form of .x file"},
        {"an unknown float size", "xof 0303txt 0016", "an unknown float size"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        // Mesh and error text are new for each case, so a text left by the case before cannot
        // satisfy the checks.
        LoadedMesh loaded;
        std::string sError;
        EXPECT_EQ(ReadMesh(test.sFile, &loaded, &sError), XResult::InvalidData);
        EXPECT_THAT(sError, HasSubstr(test.szReason));
        // The name given in ReadMesh leads every message, whichever layer of the reader found the
        // fault.
        EXPECT_THAT(sError, testing::StartsWith("mesh.x"));
    }
}

// The shared file has one triangle drawn from both sides. Its first face uses vertices 0, 1, 2
// with normals 0, 1, 1 and its second 2, 1, 0 with normal 0 throughout. Vertex 0 has the same
// normal twice and is shared; 2 and then 1 get a copy each, numbered 3 and 4.
TEST(XFileTest, FramesAndSkinsAreKept) {
    std::string sError;
    const std::optional<plat::XFileTree> tree =
        plat::ReadXFile(std::string_view(TWO_BONE_X), "s.x", &sError);
    ASSERT_TRUE(tree) << sError;
    plat::XFrame root;
    ASSERT_TRUE(plat::ReadFrameHierarchy(*tree, "s.x", &root, &sError)) << sError;
    // A file with a single frame at the top gives that frame as the root itself, with no unnamed
    // parent around it.
    EXPECT_EQ(root.sName, "Hips");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].sName, "Spine");
    // The translation is in the fourth row of the matrix, so m[3][1] is the shift along y.
    EXPECT_EQ(root.children[0].transform.m[3][1], 5.0f);
    ASSERT_EQ(root.meshes.size(), 1u);

    const LoadedMesh &body = root.meshes[0];
    EXPECT_TRUE(body.bSkinned);
    EXPECT_EQ(body.skinHeader.uMaxWeightsPerFace, 4u);
    EXPECT_EQ(body.skinHeader.uBones, 2u);
    ASSERT_EQ(body.bones.size(), 2u);
    EXPECT_EQ(body.bones[1].sBoneName, "Spine");
    // These are the file's own vertex numbers. The copies 3 and 4 are not listed, so whoever
    // applies the weights has to go through sourceVertices to reach them.
    EXPECT_EQ(body.bones[1].vertices, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(body.bones[1].weights, (std::vector<float>{0.75f, 1.0f}));
    // The offset undoes the 5 units that the Spine's frame adds, taking the body's vertices into
    // the space of the bone.
    EXPECT_EQ(body.bones[1].offset.m[3][1], -5.0f);
    // Vertices 1 and 2 are used with two normals each; their copies tell where their weights are.
    EXPECT_EQ(body.sourceVertices, (std::vector<uint32_t>{0, 1, 2, 2, 1}));

    std::string sBad = TWO_BONE_X;
    // The search includes the weight 0.75 so that it lands in the list of the Spine; the four
    // characters replaced are the two vertex numbers, and the weights stay.
    sBad.replace(sBad.find("1, 2; 0.75"), 4, "1, 9");
    const std::optional<plat::XFileTree> bad = plat::ReadXFile(sBad, "s.x", &sError);
    // The changed text is still well formed, so ReadXFile accepts it. The vertex number is checked
    // against the mesh only when the hierarchy is built.
    ASSERT_TRUE(bad);
    EXPECT_FALSE(plat::ReadFrameHierarchy(*bad, "s.x", &root, &sError));
    EXPECT_THAT(sError, HasSubstr("SkinWeights: a weight for vertex 9 past the 3"));
}

// With several objects at the top no one of them can be the root, so a root with an empty name
// takes the frames as children, in file order, and the mesh as its own. Frames with nothing in
// them are kept.
TEST(XFileTest, TopLevelFramesAndMeshesShareAnUnnamedRoot) {
    std::string sError;
    const std::optional<plat::XFileTree> tree = plat::ReadXFile(
        Text("Frame A {} Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } Frame B {}"), "r.x",
        &sError);
    ASSERT_TRUE(tree) << sError;
    plat::XFrame root;
    ASSERT_TRUE(plat::ReadFrameHierarchy(*tree, "r.x", &root, &sError));
    EXPECT_EQ(root.sName, "");
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[1].sName, "B");
    EXPECT_EQ(root.meshes.size(), 1u);
}

TEST(XFileTest, ExtraObjectsTravelWithTheirDeclaredTemplate) {
    plat::XData stamp;
    stamp.sTemplate = "PxCacheSource";
    // Strings are stored apart from the values: a value of kind String holds its index in this
    // list, here 0.
    stamp.strings = {"prefabs\\barn.x"};
    stamp.values.resize(3);
    stamp.values[0].kind = plat::XValueKind::String;
    stamp.values[0].uString = 0;
    // The kind is left at its default here and below, and both values have to be written as
    // integers for ReadInteger to accept them later.
    stamp.values[1].iInteger = 1234;
    stamp.values[2].iInteger = 0x7fffffff;
    // The reader refuses an object whose template it does not know, as the Wheel case above shows,
    // so the writer is given the name and id to declare with it.
    const plat::XExtraTemplate templates[] = {
        {"PxCacheSource", "6b8e3f0a-2c41-4d8e-9a57-1f2e3d4c5b6a"}};
    for (const plat::XSaveFormat format : {plat::XSaveFormat::Text, plat::XSaveFormat::Binary}) {
        const std::string sFile =
            plat::WriteMeshToX(MakeMesh(), MakeMaterials(), format, templates, {&stamp, 1});
        std::string sError;
        const std::optional<plat::XFileTree> tree = plat::ReadXFile(sFile, "c.x", &sError);
        ASSERT_TRUE(tree) << sError;
        // The mesh with its materials counts as one top-level object; the extra object comes after
        // it.
        ASSERT_EQ(tree->objects.size(), 2u);
        const plat::XData &read = tree->objects[1];
        EXPECT_EQ(read.sTemplate, "PxCacheSource");
        // The reader hands out the values in the order they were stored, so the calls must follow
        // the order of stamp.values.
        plat::XValueReader reader(read, "c.x", &sError);
        std::string sSource;
        uint32_t uSize, uTime;
        // The chain stops at the first read that fails and the assertion then ends the test, so
        // uSize and uTime are not looked at before they are set.
        ASSERT_TRUE(reader.ReadString(&sSource) && reader.ReadInteger(&uSize) &&
                    reader.ReadInteger(&uTime))
            << sError;
        EXPECT_EQ(sSource, "prefabs\\barn.x");
        EXPECT_EQ(uSize, 1234u);
        EXPECT_EQ(uTime, 0x7fffffffu);
    }
}

// The size a compressed file says it inflates to is its first word after the header.
std::string WithDeclaredSize(std::string sFile, uint32_t uBytes) {
    // The word is overwritten in place, at bytes 16 to 19, and the blocks after it are left as
    // they were.
    sFile.replace(16, 4, reinterpret_cast<const char *>(&uBytes), 4);
    return sFile;
}

// Two checks are at work. A declared size above the limit is refused at once, and the blocks may
// not inflate to more than the declared size. Together they bound the memory that a file can ask
// for, whatever its blocks hold.
TEST(XFileTest, ACompressedFileIsHeldToTheSizeItMayInflateTo) {
    plat::XWriter writer(false);
    writer.BeginObject("Header");
    writer.Integer(1);
    writer.EndObject();
    const std::string sSmall = writer.Finish(true);
    // One block of 32 KiB of zeros, repeated until the contents pass the limit by one block.
    const std::string sZeros = plat::DeflateMsZip(std::string(32768, '\0'));
    // The first four bytes are the declared size, which belongs once at the head of the file and
    // not in front of every block.
    const std::string sBlock = sZeros.substr(4);
    // The 16 bytes of the header and the four of the size, without any block.
    std::string sBomb = sSmall.substr(0, 20);
    // The bound is included on purpose: 67108864 / 32768 is 2048, so the loop appends 2049 blocks,
    // one more than the limit allows.
    for (size_t uBytes = 0; uBytes <= plat::MAX_X_INFLATED_BYTES; uBytes += 32768) {
        sBomb += sBlock;
    }
    // The block says that it inflates to 16 bytes and that 8 follow: the mark CK and six letters
    // in place of deflated data.
    const char JUNK_BLOCK[] = {16, 0, 8, 0, 'C', 'K', 'j', 'u', 'n', 'k', '!', '!'};
    // The array holds zeros and has no terminator, so its length must be given.
    const std::string sJunk = sSmall.substr(0, 20) + std::string(JUNK_BLOCK, sizeof JUNK_BLOCK);
    // The declared size counts the 16 bytes of the header too, so the largest one accepted is
    // 67108880.
    const uint32_t uLimit = static_cast<uint32_t>(plat::MAX_X_INFLATED_BYTES + 16);
    struct strCase {
        const char *szName;
        std::string sFile;
        const char *szReason;
    };
    const strCase CASES[] = {
        // Refused on its word alone: the junk after it is never inflated.
        {"says too much", WithDeclaredSize(sJunk, uLimit + 1), "more than the 67108864 of MAX_X_"},
        {"says too little", WithDeclaredSize(sSmall, 20), "larger than the file says"},
        {"inflates past the limit", WithDeclaredSize(sBomb, uLimit), "larger than the file says"},
    };
    for (const strCase &test : CASES) {
        SCOPED_TRACE(test.szName);
        std::string sError;
        EXPECT_FALSE(plat::ReadXFile(test.sFile, "zip.x", &sError));
        EXPECT_THAT(sError, HasSubstr(test.szReason));
    }
    std::string sError;
    // A declared size larger than the contents is accepted: the word is an upper bound, and at
    // exactly the limit it still passes.
    EXPECT_TRUE(plat::ReadXFile(WithDeclaredSize(sSmall, uLimit), "zip.x", &sError)) << sError;
}

class XFileOnDiskTest : public SandboxTest {};

// The path is matched without regard to case, and its backslashes work as separators. A file that
// is not there gives InvalidCall, where one with bad contents gives InvalidData.
TEST_F(XFileOnDiskTest, MeshesAreSavedAndLoadedByDataPath) {
    ASSERT_TRUE(plat::SaveMeshToX("!opt\\barn.xvx.x", MakeMesh(), MakeMaterials(),
                                  plat::XSaveFormat::Binary));
    LoadedMesh loaded;
    EXPECT_EQ(plat::LoadMeshFromX("!OPT\\barn.xvx.x", &loaded), XResult::Ok);
    EXPECT_EQ(loaded.vertices.size(), 6u);
    EXPECT_EQ(plat::LoadMeshFromX("!opt\\missing.x", &loaded), XResult::InvalidCall);
}

// One vertex over the limit is refused, and taking that one away is enough for the same mesh to
// pass. Index 65535, the highest a uint16_t can hold, must then come through the narrowing
// unchanged.
TEST(XFileTest, CloningRefusesMoreVerticesThan16BitIndicesReach) {
    LoadedMesh loaded;
    loaded.vertices.resize(plat::MAX_MESH_VERTICES + 1);
    loaded.indices = {0, 1, 65535};
    loaded.attributes = {0};
    Mesh mesh;
    EXPECT_FALSE(plat::CloneToPxMesh(loaded, &mesh));
    loaded.vertices.pop_back();
    EXPECT_TRUE(plat::CloneToPxMesh(loaded, &mesh));
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 65535}));
}

} // namespace
