/*
 * Draws coloured rectangles and bitmap pictures, then checks the pixels read back, the vertices
 * built and the events that the recorder saw. The fixture writes a white texture and scans it in
 * before a test runs, so the colour of a rectangle's vertices is what reaches the screen. The
 * rectangles go through one batch helper that clears to black, so a pixel that nothing covered
 * reads black. The pictures are loaded from files written by the test and draw themselves without
 * that batch.
 */
#include "render/Rect.h"

#include "platform/d3dx/BmpWriter.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "render/ScreenPicture.h"
#include "tests/support/Graphics.h"
#include "tools/demo_assets/TextureWriter.h"

using testing::HasSubstr;

namespace {

// Encodes a picture of one colour. The width is widened to size_t before the multiplication, so
// the product is not computed in int, and the byte count is four per pixel.
std::string Bmp(int iWidth, int iHeight, uint32_t uColor) {
    const std::vector<uint32_t> pixels(size_t(iWidth) * iHeight, uColor);
    return plat::EncodeBmp(iWidth, iHeight,
                           {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
}

class RectTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The file has to exist before the scan, because Create later asks for the texture by its
        // bare name.
        WriteFile("textures\\white.tga", EncodeTga(SolidPicture(4, 4, WHITE)));
        g_Renderer.ScanTextures();
    }
    void TearDown() override {
        g_Renderer.Shutdown();
        GraphicsTest::TearDown();
    }

    void DrawBatch(ERect &rect) {
        m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
        m_pDevice->BeginScene();
        rect.BeginDraw(false);
        rect.Draw(true);
        rect.EndDraw();
        m_pDevice->EndScene();
    }
};

TEST_F(RectTest, CornersLandOnThePixelsOfWholeCoordinates) {
    ERect rect;
    ASSERT_TRUE(rect.Create("white.tga", 10.0f, 5.0f, 20.0f, 15.0f, RED));
    DrawBatch(rect);
    struct strCase {
        int iX, iY;
        bool bInside;
    };
    // The right and bottom edges are exclusive: from x 10 to 20 and y 5 to 15 the last pixel
    // inside is 19, 14, while column 20 and row 15 stay black.
    for (const strCase &c :
         {strCase{10, 5, true}, strCase{19, 14, true}, strCase{9, 5, false}, strCase{10, 4, false},
          strCase{20, 14, false}, strCase{19, 15, false}}) {
        EXPECT_THAT(ReadPixel(c.iX, c.iY), IsColor(c.bInside ? RED : BLACK))
            << c.iX << ", " << c.iY;
    }
    rect.Release();
}

TEST_F(RectTest, ARectangleWithoutTextureDrawsNothingAndTheBatchRestoresItsStates) {
    ERect rect;
    rect.SetColor(GREEN);
    EXPECT_FALSE(rect.Create("", 0.0f, 0.0f, 8.0f, 8.0f, RED)); // a name the table refuses
    EXPECT_EQ(rect.m_dwColor, GREEN);                           // no texture: nothing else is taken
    // Taken before the batch, so the comparison below shows that BeginDraw and EndDraw together
    // leave the render states as they found them.
    const gfx::RenderStates before = m_pDevice->GetState().render;
    m_pRecorder->Forget();
    DrawBatch(rect);
    EXPECT_TRUE(m_pRecorder->GetDraws("").empty());
    EXPECT_EQ(m_pDevice->GetState().render, before);
    // Released twice on purpose: a second release must be harmless.
    rect.Release();
    rect.Release();
}

TEST_F(RectTest, CreateTakesItsOwnColourAndSetQuadMapsTheCorners) {
    ERect rect;
    rect.SetColor(GREEN);
    ASSERT_TRUE(rect.Create("white.tga", 1.0f, 2.0f, 3.0f, 4.0f, RED));
    // The vertices are two triangles: 0 is top left, 1 bottom left, 2 bottom right and 4 top
    // right.
    const strRectVertex *pV = rect.GetVertices();
    EXPECT_EQ(pV[0].dwColor, RED);
    EXPECT_EQ(pV[0].fX, 1.0f);
    EXPECT_EQ(pV[1].fY, 4.0f);
    EXPECT_EQ(pV[2].fU, 1.0f);
    EXPECT_EQ(pV[4].fV, 0.0f);

    // The corners are x, y pairs running top left, top right, bottom right, bottom left. Vertex 4
    // therefore takes the second pair (10, 1) and vertex 1 the fourth (1, 11).
    const float fCorners[8] = {0, 0, 10, 1, 11, 12, 1, 11};
    rect.SetQuad(fCorners, 0.25f, 0.75f, 0.1f, 0.9f, 0.5f);
    pV = rect.GetVertices();
    EXPECT_EQ(pV[0].fZ, 0.5f);
    EXPECT_EQ(pV[0].fRhw, 0.5f);
    EXPECT_EQ(pV[4].fX, 10.0f); // top right
    EXPECT_EQ(pV[4].fU, 0.75f);
    EXPECT_EQ(pV[2].fV, 0.9f); // bottom right
    EXPECT_EQ(pV[1].fX, 1.0f); // bottom left
    EXPECT_EQ(pV[0].dwColor, RED);
    rect.Release();
}

TEST_F(RectTest, APictureWiderThanTheScreenIsCutAtItsEdge) {
    WriteFile("wide.bmp", Bmp(32, 8, 0xff0000ff));
    EScreenPicture picture;
    // The bitmap is 32 pixels wide but is loaded at twice the screen's width, so from x 10 it runs
    // past the right edge. Its 8 rows starting at 20 end at row 27.
    ASSERT_EQ(picture.Load("wide.bmp", WIDTH * 2, 8), 0);
    m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
    picture.DrawAt(10, 20);
    EXPECT_THAT(ReadPixel(10, 20), IsColor(BLUE));
    EXPECT_THAT(ReadPixel(WIDTH - 1, 27), IsColor(BLUE));
    EXPECT_THAT(ReadPixel(9, 20), IsColor(BLACK));
    EXPECT_THAT(ReadPixel(10, 28), IsColor(BLACK));
    EXPECT_TRUE(m_pRecorder->GetFaults().empty());
    picture.Release();
    picture.Release();
}

TEST_F(RectTest, APictureThatIsNoPictureLeavesNothingToDraw) {
    WriteFile("bad.bmp", "BM but nothing more");
    EScreenPicture picture;
    EXPECT_EQ(picture.Load("bad.bmp", 16, 16), -1);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.Load("bad name?.bmp", 16, 16), -1);
    EXPECT_THAT(ErrorLog(), HasSubstr("bad name?.bmp"));
    m_pRecorder->Forget();
    // Drawing after a failed load must not reach the device at all, so the recorder has no events
    // of any kind.
    picture.DrawAt(0, 0);
    EXPECT_TRUE(m_pRecorder->GetEvents().empty());
}

} // namespace
