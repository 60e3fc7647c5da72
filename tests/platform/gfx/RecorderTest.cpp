/*
 * Draws small scenes and checks what the recorder keeps of them and which broken rules are
 * reported, once on the null backend and once on OpenGL. The techniques come from one effect text;
 * DrawWith opens a pass of it around a draw that fills the viewport, while bare draws go without a
 * technique. Tests then look up draws by technique name or take the faults, where ElementsAre
 * makes an unexpected extra fault fail as well.
 */
#include "tests/support/Graphics.h"

using namespace gfx;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Base reads only fPower. ToScreen samples tScene through unit 2 and turns depth testing off. Skin
// asks for the skinned layout although its shader reads screen vertices, so drawing it with
// FillViewport is a deliberate mismatch.
constexpr const char *EFFECT = R"(effect 1
param float fPower
param texture tScene
sampler sScene 2d unit 2 texture tScene
glsl screen
    void px_main() { gl_Position = px_ScreenToClip(in_PositionT); }
end
glsl flat
    void px_main() { px_Color0 = vec4(fPower); }
end
glsl copy
    void px_main() { px_Color0 = texture(sScene, vec2(0.5)); }
end
technique Base
    pass vertex=screen fragment=flat layout=screen
technique ToScreen
    pass vertex=screen fragment=copy state ZEnable=false
technique Skin
    pass vertex=screen fragment=flat layout=skinned
)";

// The parameter says whether the backend is OpenGL.
class RecorderTest : public GraphicsTest, public testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<Adapter> OpenAdapter() override {
        return GetParam() ? Adapter::Open(nullptr) : Adapter::OpenNull();
    }

    // Needs an open scene. The draw must fall between BeginPass and EndPass to be recorded under
    // the technique, and a failed ASSERT leaves only this helper, not the calling test.
    void DrawWith(fx::Effect &effect, const char *szTechnique) {
        ASSERT_TRUE(effect.SetTechnique(effect.GetTechniqueByName(szTechnique)));
        effect.Begin();
        effect.BeginPass(0);
        FillViewport(WHITE);
        effect.EndPass();
        effect.End();
    }
};

TEST_P(RecorderTest, GivesTheTechniquesAndTargetsOfAScene) {
    const auto pEffect = MakeEffect(EFFECT);
    const Ref<Texture> pMain = MakeTarget("Main");
    pEffect->SetTexture("tScene", pMain);
    // Must be on before the draws, because the values of fPower are looked up in their events
    // below.
    m_pRecorder->KeepParameters(true);

    m_pDevice->Clear(CLEAR_ALL, BLUE);
    m_pDevice->BeginScene();
    m_pDevice->SetRenderTarget(0, pMain->GetSurface());
    for (const float fPower : {0.25f, 0.5f}) {
        pEffect->SetFloat("fPower", fPower);
        DrawWith(*pEffect, "Base");
    }
    m_pDevice->SetRenderTarget(0, m_pDevice->GetBackBuffer());
    DrawWith(*pEffect, "ToScreen");
    DrawRect({0, 0, 4, 4}, RED);
    m_pDevice->EndScene();
    m_pDevice->Present();

    // The two Base draws in a row give a single entry, and the plain DrawRect appears as the empty
    // name.
    EXPECT_THAT(m_pRecorder->GetTechniqueSequence(), ElementsAre("Base", "ToScreen", ""));
    // The Clear comes before the switch to Main, so the back buffer heads the list even though
    // nothing was drawn to it yet.
    EXPECT_THAT(m_pRecorder->GetTargetSequence(), ElementsAre("BackBuffer", "Main", "BackBuffer"));
    EXPECT_EQ(m_pRecorder->GetEvents().front().clear.color, BLUE);
    EXPECT_EQ(m_pRecorder->GetEvents().back().type, EventType::Present);

    const std::vector<Event> base = m_pRecorder->GetDraws("Base");
    ASSERT_EQ(base.size(), 2u);
    EXPECT_THAT(base[0].parameters.at("fPower"), ElementsAre(0.25f));
    EXPECT_THAT(base[1].parameters.at("fPower"), ElementsAre(0.5f));
    // Index 2 is the unit of sScene. The texture was set on the effect beforehand, but Base never
    // samples it.
    EXPECT_EQ(base[0].textures[2], "") << "only the samplers that a pass reads are bound";

    const Event toScreen = m_pRecorder->GetDraws("ToScreen").at(0);
    EXPECT_EQ(toScreen.pass.sEffect, "fx\\test.fxc");
    EXPECT_EQ(toScreen.iPrimitives, 2);
    EXPECT_EQ(toScreen.textures[2], "Main");
    // The state comes from the pass line of ToScreen, not from a call in this test.
    EXPECT_FALSE(toScreen.render.bZEnable);
}

TEST_P(RecorderTest, FindsBrokenRules) {
    const auto pEffect = MakeEffect(EFFECT);
    const Ref<Texture> pMain = MakeTarget("Main");
    m_pDevice->BeginScene();

    // Main is now both the target and the texture that ToScreen samples, so the draw would read
    // what it is writing.
    m_pDevice->SetRenderTarget(0, pMain->GetSurface());
    pEffect->SetTexture("tScene", pMain);
    DrawWith(*pEffect, "ToScreen");
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("ToScreen samples its own target \"Main\"")));

    m_pDevice->SetTexture(1, pMain);
    FillViewport(RED);
    EXPECT_THAT(TakeFaults(), IsEmpty()) << "stage 1 is disabled";
    // Stage 0 is sampled by a draw without an effect, so the same binding that was harmless at
    // stage 1 is now a fault.
    m_pDevice->SetTexture(0, pMain);
    FillViewport(RED);
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("samples its own target")));

    // Main is still bound at stage 0 while being the target, but this pass samples nothing, so
    // only the vertex layout is reported.
    DrawWith(*pEffect, "Skin");
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("not written for the vertices")));

    // One draw breaks three rules at once: the second target differs in size from the first, the
    // depth buffer is too small for a target twice as wide, and fog is on. All three must be
    // reported, in this order.
    m_pDevice->SetRenderTarget(0, MakeTarget("Large", WIDTH * 2)->GetSurface());
    m_pDevice->SetRenderTarget(1, m_pDevice->GetBackBuffer());
    m_pDevice->EditRenderStates().bFogEnable = true;
    FillViewport(RED);
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("\"BackBuffer\" does not match"),
                                          HasSubstr("\"DepthBuffer\" does not cover"),
                                          HasSubstr("lighting or fog")));

    // Begin is left without its End on purpose, and EndScene is what notices.
    pEffect->Begin();
    m_pDevice->EndScene();
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("still open")));
}

TEST_P(RecorderTest, FindsStatesThatNoPixelShows) {
    const struct {
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*pfnSet)(RenderStates &render);
        const char *szFault;
    } CASES[] = {
        {[](RenderStates &render) { render.uClipPlaneEnable = 1; }, "clip planes"},
        {[](RenderStates &render) { render.shadeMode = Shade::Flat; }, "flat shading"},
    };
    m_pDevice->EditRenderStates().bLighting = false;
    m_pDevice->BeginScene();
    for (const auto &c : CASES) {
        // This is a copy, not a reference; putting it back after the check keeps one case's state
        // out of the next.
        const RenderStates saved = m_pDevice->GetState().render;
        c.pfnSet(m_pDevice->EditRenderStates());
        FillViewport(RED);
        EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr(c.szFault))) << c.szFault;
        m_pDevice->EditRenderStates() = saved;
    }
    FillViewport(RED);
    m_pDevice->EndScene();
}

// A multisampled back buffer cannot lend its depth to the targets of post-processing.
TEST_P(RecorderTest, RefusesADepthBufferOfOtherSamples) {
    // The reset comes before Main is created, since a resource held from outside can make a reset
    // fail. The back buffer's depth now has 4 samples and Main does not.
    ASSERT_EQ(m_pDevice->Reset({WIDTH, HEIGHT, Format::D24S8, 4}), Result::Ok);
    m_pDevice->EditRenderStates().bLighting = false;
    const Ref<Texture> pMain = MakeTarget("Main");
    m_pDevice->BeginScene();
    m_pDevice->SetRenderTarget(0, pMain->GetSurface());
    EXPECT_EQ(FillViewport(RED), Result::InvalidCall);
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("another number of samples")));
    EXPECT_THAT(ErrorLog(), HasSubstr("another number of samples"));

    // With both testing and writing off, the depth buffer is not used and its sample count no
    // longer matters.
    m_pDevice->EditRenderStates().bZEnable = false;
    m_pDevice->EditRenderStates().bZWriteEnable = false;
    EXPECT_EQ(FillViewport(RED), Result::Ok) << "without depth the pair does not matter";
    m_pDevice->EditRenderStates().bZEnable = true;
    // Depth testing is on again, but with no depth buffer bound there is no pair left to mismatch.
    m_pDevice->SetDepthStencilSurface(nullptr);
    EXPECT_EQ(FillViewport(RED), Result::Ok);
    m_pDevice->EndScene();
}

// Bool() yields false and true, so every test above runs twice, and the lambda gives each run a
// readable name.
INSTANTIATE_TEST_SUITE_P(Backends, RecorderTest, testing::Bool(),
                         [](const auto &test) { return test.param ? "OpenGL" : "Null"; });

} // namespace
