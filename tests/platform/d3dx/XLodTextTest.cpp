/*
 * Writes a small LOD mesh as ".x" text and checks the result in two ways. The first test compares
 * it with TRIANGLE character by character, so a changed blank line or digit fails; the others feed
 * it to ReadMeshFromX. MakeTriangle supplies the mesh throughout, and the collapsed one is cut
 * down from it.
 */
#include "platform/d3dx/XLodText.h"

#include <gmock/gmock.h>

#include "platform/d3dx/XMesh.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

plat::XLodMesh MakeTriangle() {
    plat::XLodMesh mesh;
    // Each row is a position, a normal, texture coordinates and a colour as red, green, blue,
    // alpha. The second row is at 1.5 0 0, has coordinates 1 0 and is green at half alpha.
    mesh.vertices = {{0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 1},
                     {1.5, 0, 0, 0, 0, -1, 1, 0, 0, 1, 0, 0.5},
                     {0, -2, 0.25, 0, 0, -1, 0, 1, 0, 0, 1, 1}};
    // The three corners, then the number of the face's material.
    mesh.faces = {{{0, 1, 2}, 0}};
    mesh.textureNames = {"grass.tga"};
    mesh.bHasColors = true;
    return mesh;
}

constexpr const char *TRIANGLE = R"(xof 0303txt 0032





Material material_0000 {
 1.000000;1.000000;1.000000;1.000000;;
 1.000000;
 0.000000;0.000000;0.000000;;
 0.000000;0.000000;0.000000;;

 TextureFilename {
  "grass.tga";
 }
}






Frame Object0001 {

 FrameTransformMatrix {
    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;
 }

 Mesh {
   3;
   0.000000;0.000000;0.000000;,
   1.500000;0.000000;0.000000;,
   0.000000;-2.000000;0.250000;;

   1;
   3;0,1,2;;

   MeshNormals {
   3;
   0.000000;0.000000;-1.000000;,
   0.000000;0.000000;-1.000000;,
   0.000000;0.000000;-1.000000;;
   1;
   3;0,1,2;;
   }

   MeshMaterialList {
   1;
   1;
   0;
   { material_0000 }
   }

   MeshVertexColors  {
   3;
   0;1.000000;0.000000;0.000000;1.000000;;,
   1;0.000000;1.000000;0.000000;0.500000;;,
   2;0.000000;0.000000;1.000000;1.000000;;;
   }

   MeshTextureCoords {
   3;
   0.000000;0.000000;,
   1.000000;0.000000;,
   0.000000;1.000000;;
   }

 }

}
)";

TEST(XLodTextTest, TheLayoutIsKeptLineForLine) {
    // The header text passed in already starts as a ".x" file does, so it is used as it is and not
    // written twice.
    EXPECT_EQ(plat::WriteLodXText(MakeTriangle(), "xof 0303txt 0032\n"), TRIANGLE);
}

TEST(XLodTextTest, TheWrittenFileReadsBack) {
    const std::string sFile = plat::WriteLodXText(MakeTriangle(), "");
    EXPECT_THAT(sFile, StartsWith("xof 0303txt 0032\n\n"));
    plat::LoadedMesh loaded;
    std::string sError;
    ASSERT_EQ(plat::ReadMeshFromX(sFile, "temp.x", &loaded, &sError), plat::XResult::Ok) << sError;
    ASSERT_EQ(loaded.vertices.size(), 3u);
    EXPECT_EQ(loaded.vertices[2].position, plat::Vec3(0.0f, -2.0f, 0.25f));
    // The colour is packed as alpha, red, green, blue: alpha 0.5 is 127.5 of 255 and rounds up to
    // 0x80, and green 1 becomes 0xff.
    EXPECT_EQ(loaded.vertices[1].color, 0x8000ff00u);
    EXPECT_EQ(loaded.vertices[2].uv, plat::Vec2(0.0f, 1.0f));
    ASSERT_EQ(loaded.materials.size(), 1u);
    EXPECT_EQ(loaded.materials[0].sTextureFile, "grass.tga");

    // A header file that is not a ".x" header comes after the line that makes one.
    EXPECT_THAT(plat::WriteLodXText(MakeTriangle(), "// made by hand\n"),
                StartsWith("xof 0303txt 0032\n// made by hand\n\n"));
}

TEST(XLodTextTest, ACollapsedMeshFailsToLoadCleanly) {
    plat::XLodMesh collapsed = MakeTriangle();
    collapsed.vertices.resize(1);
    collapsed.faces.clear();
    plat::LoadedMesh loaded;
    std::string sError;
    // Writing a mesh without faces still gives text that parses; it is the mesh reader that
    // refuses it.
    EXPECT_EQ(plat::ReadMeshFromX(plat::WriteLodXText(collapsed, ""), "temp.x", &loaded, &sError),
              plat::XResult::InvalidData);
    EXPECT_THAT(sError, HasSubstr("the file has no faces"));
}

} // namespace
