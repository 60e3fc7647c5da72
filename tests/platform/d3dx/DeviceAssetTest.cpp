/*
 * Puts meshes and images on a graphics device and checks what was drawn or stored. The mesh test
 * draws subsets through a small effect and reads pixels back from the screen. The image tests
 * build files in memory, turn them into textures and compare format, size, level count and pixels.
 * One fixture takes the adapter of the graphics tests; the other opens a null adapter without DXT
 * formats and with a small size limit, so that decoding, dropping of levels and refusal can be
 * tested on every machine.
 */
#include "platform/d3dx/device/DeviceMesh.h"
#include "platform/d3dx/device/DeviceTexture.h"
#include "tests/platform/d3dx/ImageFiles.h"
#include "tests/support/Graphics.h"

namespace {

using plat::ImageFormat;

// Positions pass through untransformed, so mesh coordinates are clip coordinates, and colours come
// out unlit, so a pixel read back can be compared exactly.
constexpr const char *EFFECT = R"(effect 1
glsl placed
    px_varying vec4 v_Color;
    void px_main() { gl_Position = vec4(in_Position, 1.0); v_Color = in_Diffuse; }
end
glsl varying_color
    px_varying vec4 v_Color;
    void px_main() { px_Color0 = v_Color; }
end
technique Mesh
    pass vertex=placed fragment=varying_color layout=static
)";

// The left half of the screen in red as subset 0, the right half in green as subset 1.
plat::Mesh MakeHalves() {
    plat::Mesh mesh;
    for (int iHalf = 0; iHalf < 2; iHalf++) {
        // The left edge of the half: -1 for subset 0 and 0 for subset 1, each half being 1 wide.
        const float x = iHalf - 1.0f;
        for (const plat::Vec2 corner : {plat::Vec2(0, 1), {1, 1}, {1, -1}, {0, -1}}) {
            plat::PxVertex vertex;
            vertex.position = {x + corner.x, corner.y, 0.5f};
            vertex.color = iHalf == 0 ? RED : GREEN;
            mesh.vertices.push_back(vertex);
        }
        // Each half owns four vertices, so the second starts at 4 and its triangles are 4, 5, 6
        // and 4, 6, 7.
        const uint16_t a = uint16_t(iHalf * 4);
        mesh.indices.insert(mesh.indices.end(), {a, uint16_t(a + 1), uint16_t(a + 2), a,
                                                 uint16_t(a + 2), uint16_t(a + 3)});
        mesh.attributes.insert(mesh.attributes.end(), 2, iHalf);
    }
    mesh.uAttributeCount = 2;
    // Each row holds the subset, its first face and face count, then its first vertex and vertex
    // count. Subset 1 takes two faces from face 2 and four vertices from vertex 4. The rows must
    // agree with the order in which the loop appended.
    mesh.attributeTable = {{0, 0, 2, 0, 4}, {1, 2, 2, 4, 4}};
    return mesh;
}

class DeviceAssetTest : public GraphicsTest {};

TEST_F(DeviceAssetTest, ASubsetDrawsItsFacesAlone) {
    const auto pEffect = MakeEffect(EFFECT);
    plat::DeviceMesh mesh(*m_pDevice, MakeHalves());
    m_pDevice->Clear(gfx::CLEAR_ALL, BLUE);
    m_pDevice->BeginScene();
    ASSERT_TRUE(pEffect->SetTechnique(pEffect->GetTechniqueByName("Mesh")));
    pEffect->Begin();
    pEffect->BeginPass(0);
    EXPECT_EQ(mesh.DrawSubset(1), gfx::Result::Ok);
    // The middle of the left half still shows the clear colour, because subset 0 has not been
    // drawn yet.
    EXPECT_EQ(ReadPixel(WIDTH / 4, HEIGHT / 2), BLUE);
    EXPECT_EQ(ReadPixel(3 * WIDTH / 4, HEIGHT / 2), GREEN);
    EXPECT_EQ(mesh.DrawSubset(7), gfx::Result::Ok) << "an unknown subset draws nothing";

    // An edit reaches the device with the next upload.
    mesh.EditMesh().vertices[0].position.x = -0.5f;
    // Vertices 0 and 3 are the left corners of the red half, so moving both keeps its edge
    // upright.
    mesh.EditMesh().vertices[3].position.x = -0.5f;
    ASSERT_TRUE(mesh.Upload());
    EXPECT_EQ(mesh.DrawSubset(0), gfx::Result::Ok);
    // An edge at x = -0.5 falls on a quarter of the width, pixel 16 of 64. Looking four pixels to
    // each side keeps clear of rounding at the edge.
    EXPECT_EQ(ReadPixel(WIDTH / 4 - 4, HEIGHT / 2), BLUE);
    EXPECT_EQ(ReadPixel(WIDTH / 4 + 4, HEIGHT / 2), RED);
    pEffect->EndPass();
    pEffect->End();
    m_pDevice->EndScene();
    // Three subsets were asked for, but the unknown one must not reach the device as a draw.
    EXPECT_EQ(m_pRecorder->GetDraws("Mesh").size(), 2u);
}

std::string MakeDxt1File() {
    // The length is needed because the literal starts with a zero byte, at which a plain string
    // conversion would stop.
    std::string sBlock("\x00\xf8\x1f\x00", 4); // red and blue
    sBlock.append(4, '\0');                    // every pixel red
    return MakeDdsHeader(ImageFormat::DXT1, 4, 4) + sBlock;
}

TEST_F(DeviceAssetTest, CompressedImagesStayCompressedWhereTheCardHasThem) {
    WriteFile("red.dds", MakeDxt1File());
    const gfx::Ref<gfx::Texture> pTexture = plat::CreateTextureFromFile(
        *m_pDevice, "red.dds", {.bFullMipChain = true, .bKeepCompressed = true});
    ASSERT_TRUE(pTexture);
    const bool bCompressed = plat::CanKeepCompressed(*m_pDevice);
    // Either format is right here, depending on the adapter the test runs on.
    EXPECT_EQ(pTexture->GetDesc().format, bCompressed ? gfx::Format::DXT1 : gfx::Format::A8R8G8B8);
    // A full chain from 4 x 4 has the levels 4, 2 and 1.
    EXPECT_EQ(pTexture->GetDesc().iLevels, 3);
}

class NoCompressionTest : public NullGraphicsTest {
protected:
    std::unique_ptr<gfx::Adapter> OpenAdapter() override {
        gfx::Caps caps;
        caps.missingFormats = {gfx::Format::DXT1, gfx::Format::DXT3, gfx::Format::DXT5};
        // The limit is the screen width of the graphics tests, 64, so small images are enough to
        // go past it.
        caps.iMaxTextureSize = GraphicsTest::WIDTH;
        return gfx::Adapter::OpenNull(caps);
    }
};

TEST_F(NoCompressionTest, CompressedImagesAreDecodedAndOversizedLevelsLeftOut) {
    std::optional<plat::Image> image = plat::ReadImage(
        AsBytes(MakeDxt1File()), "red.dds", {.bFullMipChain = true, .bKeepCompressed = true});
    ASSERT_TRUE(image);
    const gfx::Ref<gfx::Texture> pTexture =
        plat::CreateTextureFromImage(*m_pDevice, "red.dds", *image);
    ASSERT_TRUE(pTexture);
    EXPECT_EQ(pTexture->GetDesc().format, gfx::Format::A8R8G8B8);
    EXPECT_EQ(pTexture->GetDesc().iLevels, 3);
    EXPECT_EQ(GetPixel(*pTexture->GetSurface(0), 3, 3), RED);

    plat::Image wide;
    // Four bytes a pixel: 128 pixels in one row take 512 bytes.
    wide.levels = {{WIDTH * 2, 1, std::vector<std::byte>(WIDTH * 8)}};
    // The only level is too wide, so there is nothing smaller to fall back on.
    EXPECT_FALSE(plat::CreateTextureFromImage(*m_pDevice, "wide", wide));
    plat::CompleteMipChain(&wide);
    const gfx::Ref<gfx::Texture> pWide = plat::CreateTextureFromImage(*m_pDevice, "wide", wide);
    ASSERT_TRUE(pWide);
    EXPECT_EQ(pWide->GetDesc().iWidth, WIDTH);
    // The chain runs from 128 down to 1 in eight levels; the texture leaves out the first and
    // keeps seven.
    EXPECT_EQ(pWide->GetDesc().iLevels, wide.iLevelCount - 1);
}

// As a paint program saves a grey picture of 16384 x 16384 in runs of 128: 4 MB that would
// take gigabytes once decoded.
std::string MakeHugeGreyRunsTga() {
    constexpr int SIDE = 16384;
    constexpr int RUN = 128;
    std::string sFile(18, '\0');
    sFile[2] = 11; // run-length grey
    // Sizes are stored low byte first. 16384 is 0x4000, so the low bytes are 0 and the high bytes
    // 0x40.
    sFile[12] = sFile[14] = static_cast<char>(SIDE & 0xff);
    sFile[13] = sFile[15] = static_cast<char>(SIDE >> 8);
    sFile[16] = 8;
    for (int i = 0; i < SIDE / RUN * SIDE; i++) {
        // The top bit marks a run and the other seven hold its length less one: 127 stands for 128
        // pixels.
        sFile += "\xff\x80"; // 128 times mid grey
    }
    return sFile;
}

TEST_F(NoCompressionTest, APictureLargerThanTheCardIsRefusedBeforeItIsDecoded) {
    WriteFile("huge.tga", MakeHugeGreyRunsTga());
    EXPECT_FALSE(plat::CreateTextureFromFile(*m_pDevice, "huge.tga", {}));
    EXPECT_THAT(ConsoleLog(),
                testing::HasSubstr("huge.tga: 16384 x 16384 is larger than the 64 pixels the "
                                   "card takes"));

    // What the card takes still loads, and a ".dds" file keeps the levels the card takes.
    WriteFile(
        "small.tga",
        MakeTga({.iWidth = WIDTH, .iHeight = 1, .pixels = std::vector<uint32_t>(WIDTH, RED)}));
    EXPECT_TRUE(plat::CreateTextureFromFile(*m_pDevice, "small.tga", {}));
    std::string sWide = MakeDdsHeader(ImageFormat::A8R8G8B8, WIDTH * 2, 1, 2);
    // Two levels of 128 and 64 pixels make the 192 that WIDTH * 3 gives. The second is the one the
    // card can take.
    sWide += EncodeDdsPixels(ImageFormat::A8R8G8B8, std::vector<uint32_t>(WIDTH * 3, RED));
    WriteFile("wide.dds", sWide);
    const gfx::Ref<gfx::Texture> pWide =
        plat::CreateTextureFromFile(*m_pDevice, "wide.dds", {.bFullMipChain = false});
    ASSERT_TRUE(pWide);
    EXPECT_EQ(pWide->GetDesc().iWidth, WIDTH);
}

TEST_F(NoCompressionTest, ACubeImageBecomesACubeTexture) {
    std::string sFile = MakeDdsHeader(ImageFormat::A8R8G8B8, 1, 1, 0, true);
    for (uint32_t i = 0; i < 6; i++) {
        // The low byte carries the face number, so faces swapped or repeated on the way to the
        // texture would show.
        const uint32_t pixel = 0xff000000 | i;
        sFile += EncodeDdsPixels(ImageFormat::A8R8G8B8, {&pixel, 1});
    }
    const std::optional<plat::Image> image =
        plat::ReadImage(AsBytes(sFile), "sky.dds", {.bFullMipChain = true});
    ASSERT_TRUE(image);
    const gfx::Ref<gfx::Texture> pTexture = plat::CreateTextureFromImage(*m_pDevice, "sky", *image);
    ASSERT_TRUE(pTexture);
    EXPECT_TRUE(pTexture->GetDesc().bCube);
    for (int iFace = 0; iFace < 6; iFace++) {
        EXPECT_EQ(GetPixel(*pTexture->GetCubeSurface(iFace), 0, 0), 0xff000000u | iFace);
    }
}

} // namespace
