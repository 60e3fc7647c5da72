/*
 * Adds sprites to the sprite manager and follows them through a frame: visibility is decided
 * first, then the vertex buffers are filled, then the blocks are drawn. Sprites of one texture
 * share a block, which has a limited number of places and whose buffers and skip byte depend on
 * the sprites added to it. The tests read the results from the sprite that hangs on the object,
 * from the block's buffers and from the blend of the recorded draws. The camera stays at the
 * origin, so a sprite's position is also its offset from the camera.
 */
#include "render/SpriteMgr.h"

#include <memory>

#include "platform/gfx/Device.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "tests/support/Graphics.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

// The camera at the origin looks along +Z, 1000 units far.
const DV CAMERA{0.0f, 0.0f, 0.0f};
const DV FORWARD = plat::AXIS_Z;
constexpr float FAR = 1000.0f;

class SpriteMgrTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        WriteFile("textures\\glow.tga", EncodeTga(SolidPicture(2, 2, WHITE)));
        WriteFile("textures\\lamp.tga", EncodeTga(SolidPicture(2, 2, WHITE)));
        g_Renderer.ScanTextures();
        // One object more than a block has places, so a test can try to overfill it. The array is
        // value-initialised, so an object without a sprite has a null pointer.
        m_pObjects = std::make_unique<strObject[]>(MAX_SPRITES_IN_BLOCK + 1);
        g_SpriteMgr.Init();
        m_pDevice->EditRenderStates().bLighting = false; // as the game's default states have it
    }
    void TearDown() override {
        // The sprites go before the objects, because manager and objects are tied together through
        // the object's sprite pointer.
        g_SpriteMgr.ReleaseAll();
        m_pObjects.reset();
        g_Renderer.Shutdown();
        GraphicsTest::TearDown();
    }

    strSingleSprite *Add(int iObject, const char *szTexture, uint32_t dwFlags2,
                         DV vPosition = {0.0f, 0.0f, 100.0f}, uint32_t dwFlags = 0x1) {
        strObjectDesc desc;
        std::snprintf(desc.m_szFileName, sizeof(desc.m_szFileName), "%s", szTexture);
        desc.m_dwFlags = dwFlags;
        desc.m_dwFlags2 = dwFlags2;
        desc.m_vPosition = vPosition;
        HOBJECT hObject = &m_pObjects[iObject];
        g_SpriteMgr.AddSprite(hObject, &desc);
        // A refused sprite shows as the null pointer still in the object; AddSprite's own result
        // is not used.
        return hObject->Object.pSprite;
    }

    // One frame, and the blend of each draw.
    std::vector<gfx::Blend> DrawFrame(float fFrameTime = 0.0f, const DV &vForward = FORWARD) {
        // The order matters: FillBuffers works from the visibility decided just before, and Render
        // draws what was filled. The recorder forgets after the filling, so the blends returned
        // come from Render alone.
        g_SpriteMgr.UpdateVisibility(fFrameTime, CAMERA, vForward, FAR);
        g_SpriteMgr.FillBuffers(CAMERA, plat::AXIS_Y, plat::AXIS_X, FAR);
        m_pRecorder->Forget();
        m_pDevice->BeginScene();
        g_SpriteMgr.Render();
        m_pDevice->EndScene();
        std::vector<gfx::Blend> blends;
        for (const gfx::Event &draw : m_pRecorder->GetDraws("")) {
            blends.push_back(draw.render.srcBlend);
        }
        return blends;
    }

    std::unique_ptr<strObject[]> m_pObjects;
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(SpriteMgrTest, TheBlockOfATextureHoldsSixHundredAndFortySprites) {
    for (int i = 0; i < MAX_SPRITES_IN_BLOCK; ++i) {
        ASSERT_TRUE(Add(i, "glow.tga", 0)) << i;
    }
    // The block is full, so one more sprite of the same texture is refused, while another texture
    // still gets a place.
    EXPECT_FALSE(Add(MAX_SPRITES_IN_BLOCK, "glow.tga", 0));
    EXPECT_TRUE(Add(MAX_SPRITES_IN_BLOCK, "lamp.tga", 0)); // a block of its own
    // Removing a sprite frees its place, and the same object can then be added again to the block
    // that was full.
    g_SpriteMgr.RemoveSprite(&m_pObjects[5]);
    EXPECT_TRUE(Add(5, "glow.tga", 0));
}

TEST_F(SpriteMgrTest, EdgeCasesOfBlocksAgainstWhatIsDrawn) {
    struct strCase {
        const char *szName;
        std::vector<uint32_t> flags2; // of the sprites added, in order, all of one texture
        std::vector<gfx::Blend> draws;
    };
    const strCase cases[] = {
        {"a normal sprite", {0x0}, {gfx::Blend::SrcAlpha}},
        {"an additive one", {0x1}, {gfx::Blend::SrcColor}},
        {"a multiplying one", {0x2}, {gfx::Blend::Zero}},
        // The first sprite chose the block's buffers: there is no additive one.
        {"additive after normal", {0x0, 0x1}, {gfx::Blend::SrcAlpha}},
        {"normal after additive", {0x1, 0x0}, {gfx::Blend::SrcColor}},
        // The last sprite added sets the block's skip byte.
        {"skip", {0x10}, {}},
        {"skip, then not", {0x10, 0x0}, {gfx::Blend::SrcAlpha}},
        {"not, then skip", {0x0, 0x10}, {}},
    };
    for (const strCase &c : cases) {
        // Starts the case without the blocks of the one before. A block left over would keep the
        // buffers chosen by its first sprite and spoil the expected blends.
        g_SpriteMgr.Init();
        for (size_t i = 0; i < c.flags2.size(); ++i) {
            ASSERT_TRUE(Add(int(i), "glow.tga", c.flags2[i])) << c.szName;
        }
        EXPECT_EQ(DrawFrame(), c.draws) << c.szName;
    }
}

TEST_F(SpriteMgrTest, VisibilityIsTestedAgainEveryDistanceOver5120Seconds) {
    // 1024 units ahead: tested again after 0.2 s.
    strSingleSprite *pSprite = Add(0, "glow.tga", 0, {0.0f, 0.0f, 1024.0f});
    // The extra bit 0x100 asks for a single visibility test; both sprites are otherwise alike.
    strSingleSprite *pOnce = Add(1, "glow.tga", 0, {0.0f, 0.0f, 1024.0f}, 0x101);
    ASSERT_TRUE(pSprite && pOnce);
    const DV vBack = -FORWARD;
    // The far distance is doubled to 2000, since 1024 would lie beyond 1000 and the sprites would
    // be hidden for the wrong reason. The new timer is 1024 / 5120 = 0.2 seconds.
    g_SpriteMgr.UpdateVisibility(0.0f, CAMERA, vBack, FAR * 2);
    EXPECT_FALSE(pSprite->m_bVisible); // behind the camera
    EXPECT_FLOAT_EQ(pSprite->m_fVisibilityTimer, 0.2f);

    // The camera now faces the sprites, but 0.15 of the 0.2 seconds leave 0.05 to wait. The next
    // 0.1 uses that up and the test is made again.
    g_SpriteMgr.UpdateVisibility(0.15f, CAMERA, FORWARD, FAR * 2);
    EXPECT_FALSE(pSprite->m_bVisible); // the old result stands
    g_SpriteMgr.UpdateVisibility(0.1f, CAMERA, FORWARD, FAR * 2);
    EXPECT_TRUE(pSprite->m_bVisible);
    EXPECT_FALSE(pOnce->m_bVisible); // tested once, never again
}

TEST_F(SpriteMgrTest, FarAndBehindHideASpriteUnlessItIsAlwaysVisible) {
    struct strCase {
        DV vPosition;
        uint32_t dwFlags2;
        bool bVisible;
    };
    // The angle is measured from the view direction: 100 aside at 50 ahead is about 63 degrees and
    // hidden, 20 aside at 100 ahead is about 11 and visible. Flag 0x20 overrides the far distance
    // of 1000.
    const strCase cases[] = {
        {{0.0f, 0.0f, 500.0f}, 0x0, true},
        {{0.0f, 0.0f, 1500.0f}, 0x0, false}, // beyond the far distance
        {{0.0f, 0.0f, 1500.0f}, 0x20, true}, // but always visible
        {{0.0f, 0.0f, -10.0f}, 0x0, false},  // behind
        {{0.0f, 0.5f, 0.0f}, 0x0, false},    // beside the camera, nearer than a step ahead
        {{100.0f, 0.0f, 50.0f}, 0x0, false}, // more than 60 degrees aside
        {{20.0f, 0.0f, 100.0f}, 0x0, true},
    };
    for (const strCase &c : cases) {
        g_SpriteMgr.Init();
        strSingleSprite *pSprite = Add(0, "glow.tga", c.dwFlags2, c.vPosition);
        // A sprite just added is tested at once, even with a frame time of zero.
        g_SpriteMgr.UpdateVisibility(0.0f, CAMERA, FORWARD, FAR);
        EXPECT_EQ(pSprite->m_bVisible, c.bVisible) << c.vPosition.x << " " << c.vPosition.z;
    }
}

TEST_F(SpriteMgrTest, AQuadFacesTheCameraWithHalfItsScale) {
    strSingleSprite *pSprite = Add(0, "glow.tga", 0, {0.0f, 0.0f, 100.0f});
    // The scale is the full size, so the corners lie 2 to the side and 1 up or down from the
    // centre: vertex 0 at (-2, 1) and vertex 2 at (2, -1).
    pSprite->m_vScale = {4.0f, 2.0f, 1.0f};
    pSprite->m_dwColor = RED;
    EXPECT_THAT(DrawFrame(), ElementsAre(gfx::Blend::SrcAlpha));
    const strSprites *pBlock = g_SpriteMgr.GetBlocks();
    const auto vertices = pBlock->m_pVB[SPRITE_NORMAL]->GetData<strSpriteVertex>();
    // One visible sprite makes one quad, stored as two triangles; that is why indices up to 5 are
    // read below.
    EXPECT_EQ(pBlock->m_dwQuads[SPRITE_NORMAL], 1u);
    EXPECT_FLOAT_EQ(vertices[0].fX, -2.0f); // p + U - W
    EXPECT_FLOAT_EQ(vertices[0].fY, 1.0f);
    EXPECT_FLOAT_EQ(vertices[2].fX, 2.0f); // p + W - U
    EXPECT_FLOAT_EQ(vertices[2].fY, -1.0f);
    EXPECT_EQ(vertices[2].fU, 1.0f);
    EXPECT_EQ(vertices[4].fV, 1.0f);
    EXPECT_EQ(vertices[5].dwColor, RED);
}

TEST_F(SpriteMgrTest, WithoutDrawSpritesNoSpriteIsMade) {
    g_Config.DrawSprites = false;
    EXPECT_FALSE(Add(0, "glow.tga", 0));
    // Object 0 got no sprite from the refused call, so it can be used again once the switch is
    // back on.
    g_Config.DrawSprites = true;
    strSingleSprite *pSprite = Add(0, "", 0);
    ASSERT_TRUE(pSprite);
    EXPECT_EQ(pSprite->m_pBlock->m_TextureID, NO_TEXTURE);
}

} // namespace
