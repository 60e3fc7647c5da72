/*
 * Draws the debug pages, the profiler and view arrows on a recording device and checks both the
 * texts and the draw calls. The two font managers append each text to m_Drawn, while the recorder
 * keeps the device events. Drawing happens inside the scene that SetUp opens and TearDown closes.
 */
#include "platform/gfx/Device.h"
#include "render/Font.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "shell/Profiler.h"
#include "shell/ViewLines.h"
#include "tests/support/Graphics.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class DebugPagesTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        CopyDemoData();
        g_Config.screenwidth = WIDTH;
        g_Config.screenheight = HEIGHT;
        g_Config.ApplyInterfaceScale();
        g_TTFontMgr.InstallFonts();
        ASSERT_TRUE(g_TTFontMgr.CreateFonts());
        g_Font.BuildGlyphSheets();
        // Both managers write to the same list, so the order of texts holds across the two fonts.
        g_TTFontMgr.m_pDrawnTexts = &m_Drawn;
        g_Font.m_pDrawnTexts = &m_Drawn;
        m_pDevice->EditRenderStates().bLighting = false;
        m_pDevice->BeginScene();
        // Drops the events recorded during setup, so that draw counts start at 0.
        m_pRecorder->Forget();
    }
    void TearDown() override {
        m_pDevice->EndScene();
        // The managers are global and outlive the fixture, so they must let go of m_Drawn before
        // it is destroyed. Fonts are released before they are removed, and the base, which
        // provides the device, comes last.
        g_TTFontMgr.m_pDrawnTexts = nullptr;
        g_Font.m_pDrawnTexts = nullptr;
        g_Profiler.Disable();
        g_ViewLines.Release();
        g_Font.Release();
        g_TTFontMgr.ReleaseFonts();
        g_TTFontMgr.RemoveFonts();
        GraphicsTest::TearDown();
    }

    size_t CountDraws() const { return m_pRecorder->GetDraws("").size(); }

    std::vector<std::string> m_Drawn;
};

TEST_F(DebugPagesTest, EachPageDrawsItsLinesWithAShadowAndNothingWhileOff) {
    g_Debug.DrawPages();
    EXPECT_THAT(m_Drawn, IsEmpty());
    EXPECT_EQ(CountDraws(), 0u);

    g_Config.DebugVM = true;
    g_Debug.DrawPages();
    g_Config.DebugVM = false;
    // Each line is drawn twice, shadow and text, so 8 entries are 4 lines and neighbours 0 and 1
    // are equal.
    ASSERT_EQ(m_Drawn.size(), 8u);
    EXPECT_EQ(m_Drawn[0], "Render targets (sky+projectors): 0");
    EXPECT_EQ(m_Drawn[1], m_Drawn[0]);
    EXPECT_EQ(m_Drawn[7], "Total video memory taken: 0");

    m_Drawn.clear();
    g_Config.PrintPolygonCount = true;
    g_Config.DebugLights = 1;
    g_Debug.DrawPages();
    g_Config.PrintPolygonCount = false;
    g_Config.DebugLights = 0;
    // Two pages are on at once and both must be drawn: 12 lines, twice each.
    EXPECT_EQ(m_Drawn.size(), 24u);
    EXPECT_THAT(m_Drawn, Contains("Technique switches: 0"));
    EXPECT_THAT(m_Drawn, Contains("Total FX rendered: 0"));
    EXPECT_THAT(m_Drawn, Contains("Total lights rendered: 0"));
    EXPECT_GT(CountDraws(), 0u);
}

TEST_F(DebugPagesTest, TheProfilerDrawsItsNamedSlotsOnlyWhileOn) {
    g_Profiler.SetupSlots();
    // Named slots alone draw nothing; the profiler also has to be enabled.
    g_Profiler.Draw();
    EXPECT_THAT(m_Drawn, IsEmpty());

    g_Profiler.SetEnabled(1);
    g_Profiler.BeginFrame();
    g_Profiler.EndFrame();
    g_Profiler.Draw();
    EXPECT_EQ(m_Drawn.front(), "Engine Update:  ");
    EXPECT_THAT(m_Drawn[1], testing::StartsWith("  0.0"));
    EXPECT_THAT(m_Drawn[1], testing::EndsWith("%"));
    EXPECT_EQ(m_Drawn.back(), "Objects updated: 0:  ");
    // 41 slots give a name and a percentage each, and the object count adds a single text at the
    // end: 2 * 41 + 1 = 83.
    EXPECT_EQ(m_Drawn.size(), 2 * 41u + 1u);
    EXPECT_GT(CountDraws(), 0u);
}

TEST_F(DebugPagesTest, AnArrowIsThreeLinesAndNothingBetweenClosePoints) {
    g_ViewLines.Create();
    const DV vFrom{0.0f, 0.0f, 0.0f};
    const DV vNear{0.5f, 0.0f, 0.0f};
    const DV vFar{0.0f, 0.0f, 100.0f};
    // Points half a unit apart are too close for an arrow, so not even an empty draw call may be
    // made.
    g_ViewLines.DrawArrow(&vFrom, &vNear, WHITE, nullptr);
    EXPECT_EQ(CountDraws(), 0u);
    g_ViewLines.DrawArrow(&vFrom, &vFar, WHITE, nullptr);
    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, gfx::Primitive::LineList);
    // All three lines go out in one call.
    EXPECT_EQ(draws[0].iPrimitives, 3);
    // Drawing an arrow must leave this cull mode in force for whatever is drawn next.
    EXPECT_EQ(m_pDevice->GetState().render.cullMode, gfx::Cull::CounterClockwise);
}

} // namespace
