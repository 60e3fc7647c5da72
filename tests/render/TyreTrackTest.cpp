/*
 * Lays cross-sections of a tyre track, lets them age on a fake clock and checks how many remain,
 * how faint they are and what is drawn. Time passes only when a test advances m_Clock and calls
 * g_Engine.UpdateFrameTime; m_Track.Update then applies the new frame length. DrawnTriangles puts
 * Render between the scene and ribbon calls and reads the count from m_pRecorder.
 */
#include "render/TyreTrack.h"

#include "platform/os/Clock.h"
#include "render/D3DMain.h"
#include "tests/support/Graphics.h"
#include "world/Engine.h"

namespace {

class TyreTrackTest : public GraphicsTest {
protected:
    // Every frame of the engine is then half a second.
    TyreTrackTest() {
        // The first call sets the starting time and the second measures the half second advanced
        // in between.
        g_Engine.UpdateFrameTime();
        m_Clock.Advance(0.5);
        g_Engine.UpdateFrameTime();
    }

    void TearDown() override {
        m_Track.Release();
        GraphicsTest::TearDown();
    }

    // Frames of the engine's clock, each of the given length.
    void PassTime(int iFrames, double dSeconds) {
        for (int i = 0; i < iFrames; i++) {
            m_Clock.Advance(dSeconds);
            g_Engine.UpdateFrameTime();
            m_Track.Update();
        }
    }

    void Lay(int iSections, float fY = 0.0f) {
        for (int i = 0; i < iSections; i++) {
            const DV vA(-1.0f, fY + i, 0.5f), vB(1.0f, fY + i, 0.5f);
            m_Track.AddSegment(&vA, &vB);
        }
    }

    int DrawnTriangles() {
        // Earlier draws are forgotten so that draws[0] belongs to this Render.
        m_pRecorder->Forget();
        m_pDevice->BeginScene();
        ETyreTrack::BeginRender();
        m_Track.Render();
        ETyreTrack::EndRender();
        m_pDevice->EndScene();
        const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
        return draws.empty() ? 0 : draws[0].iPrimitives;
    }

    plat::FakeClock m_Clock;
    ETyreTrack m_Track;
};

TEST_F(TyreTrackTest, DrawsAQuadForEachPairOfNeighboursUpToItsBuffer) {
    ASSERT_TRUE(m_Track.Create("opona_tyl.tga", 0.05f, 0x40ffffff));
    // Each quad needs two neighbours, so 2 sections give 1 quad and 65 give 64. At 70 the count
    // stays at 64.
    const struct {
        int iSections, iQuads;
    } CASES[] = {{0, 0}, {1, 0}, {2, 1}, {64, 63}, {65, 64}, {70, 64}};
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.iSections);
        // Creating the track again empties it; otherwise the sections of the previous case would
        // be counted too.
        m_Track.Create("opona_tyl.tga", 0.05f, 0x40ffffff);
        Lay(c.iSections);
        m_Track.Update();
        EXPECT_EQ(m_Track.GetSegmentCount(), c.iQuads);
        EXPECT_EQ(DrawnTriangles(), 2 * c.iQuads);
    }
    const DV vPoint;
    // A section with a null end is not added, so the newest is still the 70th of the last case,
    // laid at height 69.
    m_Track.AddSegment(&vPoint, nullptr);
    m_Track.AddSegment(nullptr, &vPoint);
    EXPECT_EQ(m_Track.GetSections().front().vA.y, 69.0f + TRACK_LIFT); // the newest, raised
}

TEST_F(TyreTrackTest, ACrossSectionLivesAsLongAsItsFadeRateAllows) {
    m_Track.Create("opona_przod.tga", 0.05f, 0x40ffffff);
    Lay(3);
    // The fade is 0.05 a second, so 19.5 seconds leave 1 - 0.975 = 0.025. Of the alpha 0x40, which
    // is 64, that is 1.6, stored as 1.
    PassTime(39, 0.5); // 19.5 seconds
    ASSERT_EQ(m_Track.GetSections().size(), 3u);
    EXPECT_NEAR(m_Track.GetSections().back().fAlpha, 0.025f, 1e-4);
    EXPECT_EQ(m_Track.GetSections().back().dwColor >> 24, 1u); // 0x40 faded to 2.5 %
    EXPECT_EQ(m_Track.GetSegmentCount(), 2);

    // The newest runs out with the rest: it alone stays, and nothing is drawn.
    PassTime(2, 0.5); // just past 20 seconds
    ASSERT_EQ(m_Track.GetSections().size(), 1u);
    // 20.5 seconds would take the alpha to -0.025; it stops at zero.
    EXPECT_EQ(m_Track.GetSections().front().fAlpha, 0.0f);
    EXPECT_EQ(m_Track.GetSegmentCount(), 0);
}

TEST_F(TyreTrackTest, TheDrawnRibbonFadesAndTheStatesComeBack) {
    m_Track.Create("opona_tyl.tga", 0.5f, 0xffffffff);
    // Two cross-sections across the whole view, which the identity transforms leave in place.
    Lay(1, -1.2f);
    Lay(1, 0.8f);
    const gfx::RenderStates before = m_pDevice->GetState().render;
    for (const int iRed : {191, 128}) { // alpha 0.75, then 0.5
        SCOPED_TRACE(iRed);
        PassTime(1, 0.5);
        // Each round starts from black, so the red read back comes from this frame's ribbon alone
        // and follows its alpha: 0.75 of 255 is 191.
        m_pDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, BLACK);
        EXPECT_EQ(DrawnTriangles(), 2);
        EXPECT_NEAR(static_cast<int>((ReadPixel(WIDTH / 2, HEIGHT / 2) >> 16) & 0xff), iRed, 2);
    }
    EXPECT_EQ(m_pDevice->GetState().render, before);
}

} // namespace
