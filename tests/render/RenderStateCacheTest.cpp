/*
 * Runs the render state cache on a null device and compares what it remembers with what the device
 * and the effect hold. Techniques are begun on the effect itself, while the blending modes take
 * the handle of the record that owns it, because they set switches in the effect as well as device
 * states. Several tests change the device's states behind the cache's back, which shows whether a
 * call writes to the device or trusts its own memory.
 */
#include "render/RenderStateCache.h"

#include "shell/Config.h"
#include "tests/support/Graphics.h"

using namespace gfx;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The two switches are the parameters that the blending modes set. The shaders are empty because
// the tests look at states and at the order of techniques, not at pixels.
constexpr const char *EFFECT = R"(effect 1
param bool g_bDrawTransparent
param bool g_bDrawTranslucent
glsl empty
end
technique A
    pass vertex=empty fragment=empty
technique B
    pass vertex=empty fragment=empty
)";

class RenderStateCacheTest : public NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        m_pRecord = std::make_unique<strEffect>(MakeEffect(EFFECT));
        // Both raw pointers lead into the record, so they are valid only until TearDown resets it.
        m_hEffect = m_pRecord.get();
        m_pEffect = m_pRecord->pEffect.get();
    }

    void TearDown() override {
        m_pRecord.reset();
        NullGraphicsTest::TearDown();
    }

    // Gives a reference to the device's own states, so a test can read them and also change them
    // without the cache noticing.
    RenderStates &States() { return m_pDevice->EditRenderStates(); }

    // The switch is read back through the vector interface, where x carries its value and anything
    // but zero means on.
    bool IsSet(const char *szSwitch) const {
        plat::Vec4 vValue;
        EXPECT_TRUE(m_pEffect->GetVectorArray(szSwitch, {&vValue, 1}));
        return vValue.x != 0.0f;
    }

    ERenderStateCache m_Cache;
    std::unique_ptr<strEffect> m_pRecord;
    HEFFECT m_hEffect = nullptr;
    fx::Effect *m_pEffect = nullptr;
};

TEST_F(RenderStateCacheTest, ATechniqueEndsBeforeTheNextAndAFailedOneDrawsNothing) {
    const plat::Vec3 vertices[3];
    const auto Draw = [&] {
        return m_pDevice->DrawPrimitiveUP(Primitive::TriangleList, 1, vertices, sizeof(plat::Vec3));
    };
    m_pDevice->BeginScene();
    m_pDevice->SetVertexDeclaration(
        m_pDevice->CreateVertexDeclaration("Mesh", GetFvfElements(FVF_XYZ)));
    // Technique A is never ended here; beginning B has to do it. The recorded sequence would
    // otherwise not show both in turn.
    for (const char *szName : {"A", "B"}) {
        ASSERT_TRUE(m_Cache.BeginTechniqueByName(m_pEffect, szName, false));
        Draw();
    }
    EXPECT_THAT(m_pRecorder->GetTechniqueSequence(), ElementsAre("A", "B"));

    // Null effects are refused without side effects: B is still the current technique after both
    // calls.
    EXPECT_FALSE(m_Cache.BeginTechniqueByName(nullptr, "A", false));
    m_Cache.EndTechnique(nullptr);
    EXPECT_EQ(m_Cache.GetTechnique(), m_pEffect->GetTechniqueByName("B"));

    // An unknown name is different from a null effect: it fails, but B has been ended by then. A
    // draw that ignores the failure is rejected by the device instead of being drawn with B, and
    // that is the one fault expected below.
    EXPECT_FALSE(m_Cache.BeginTechniqueByName(m_pEffect, "Unknown", false));
    EXPECT_FALSE(m_Cache.IsTechniqueActive());
    EXPECT_EQ(Draw(), Result::InvalidCall);
    m_Cache.EndTechnique(m_pEffect);
    m_pDevice->EndScene();
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("neither a pass")));
}

TEST_F(RenderStateCacheTest, TheTwoBlendingModesExcludeEachOther) {
    RenderStates expected = {.bZWriteEnable = false,
                             .bAlphaBlendEnable = true,
                             .srcBlend = Blend::SrcAlpha,
                             .destBlend = Blend::InvSrcAlpha};
    m_Cache.AlphaTestOn(m_hEffect);
    m_Cache.TranslucentOn(m_hEffect);
    // The alpha test set first is gone from the device, from the effect's switch and from the
    // cache's flag.
    EXPECT_EQ(States(), expected);
    EXPECT_TRUE(IsSet("g_bDrawTranslucent") && m_Cache.IsTranslucentOn());
    EXPECT_FALSE(IsSet("g_bDrawTransparent") || m_Cache.IsAlphaTestOn());

    // Depth writes stay off.
    m_Cache.AlphaTestOn(m_hEffect);
    // Blending stays enabled from the translucent mode, since these fields are added to the same
    // expected states. With Greater and 128, an alpha of 128 is dropped and 129 passes.
    expected.bAlphaTestEnable = true;
    expected.alphaFunc = Compare::Greater;
    expected.uAlphaRef = 128;
    EXPECT_EQ(States(), expected);
    EXPECT_TRUE(IsSet("g_bDrawTransparent") && m_Cache.IsAlphaTestOn());
    EXPECT_FALSE(IsSet("g_bDrawTranslucent") || m_Cache.IsTranslucentOn());

    // Without an effect there is no switch to set, but the device states must still be turned off.
    m_Cache.AlphaTestOff(nullptr);
    EXPECT_FALSE(States().bAlphaBlendEnable || States().bAlphaTestEnable);
}

TEST_F(RenderStateCacheTest, AResetForgetsTheAlphaTestButLeavesItOn) {
    m_Cache.AlphaTestOn(m_hEffect);
    m_Cache.BeginTechniqueByName(m_pEffect, "A", false);
    EXPECT_TRUE(m_Cache.IsAlphaTestOn());
    // The last argument asks for the reset. It clears the cache's flag without touching the
    // device, so the flag and the device disagree from here on.
    m_Cache.BeginTechniqueByName(m_pEffect, "A", true);
    EXPECT_FALSE(m_Cache.IsAlphaTestOn());
    EXPECT_TRUE(States().bAlphaTestEnable);
}

TEST_F(RenderStateCacheTest, OnlyChangesOfCullingReachTheDevice) {
    m_Cache.ResetCulling();
    m_Cache.SetCulling(false);
    EXPECT_EQ(States().cullMode, Cull::None);

    // Culling is already off for the cache, so the repeated call writes nothing and the foreign
    // value survives. The change to true does reach the device.
    States().cullMode = Cull::Clockwise;
    m_Cache.SetCulling(false);
    EXPECT_EQ(States().cullMode, Cull::Clockwise);
    m_Cache.SetCulling(true);
    EXPECT_EQ(States().cullMode, Cull::CounterClockwise);

    States().cullMode = Cull::Clockwise;
    // A reset writes even though culling already counts as on, which makes it the way to bring the
    // device back in step.
    m_Cache.ResetCulling();
    EXPECT_EQ(States().cullMode, Cull::CounterClockwise);
}

TEST_F(RenderStateCacheTest, StagesEndAtSixteen) {
    const DeviceState &state = m_pDevice->GetState();
    m_pDevice->EditSampler(15) = {.addressU = Address::Clamp, .fMipLodBias = -1.0f};
    // The argument is a count of stages. 20 is more than there are, so stages 0 to 15 are set and
    // the rest is ignored; the clamping and the bias given to sampler 15 are overwritten.
    m_Cache.SetupSamplers(20);
    g_Config.ModelTextureQuality = 1;
    // A count of 15 covers stages 0 to 14. Sampler 14 turns linear with the new quality, while 15
    // keeps the anisotropic setup of the first call.
    m_Cache.SetupSamplers(15);
    EXPECT_EQ(state.samplers[14].minFilter, Filter::Linear);
    EXPECT_EQ(state.samplers[15],
              (SamplerStates{Filter::Anisotropic, Filter::Anisotropic, Filter::Anisotropic,
                             Address::Wrap, Address::Wrap, 0.0f, 4}));

    const Ref<Texture> pTexture = MakeTexture("Texture", 1, {RED});
    m_Cache.SetTextureB(15, pTexture);
    // Stage 16 is one past the end; the call must leave stage 15 and its texture alone.
    m_Cache.SetTexture(16, pTexture);
    EXPECT_EQ(state.pTextures[15], pTexture);
}

} // namespace
