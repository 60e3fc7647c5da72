// Each case pins a convention of the device in which OpenGL, left to itself, would differ.
#include <algorithm>
#include <bit>

#include "tests/support/Graphics.h"

using namespace gfx;

namespace {

// Five techniques share the "output" block, and each supplies its own expression through "define
// OUTPUT=". The "screen" vertex block passes on the position alone, so the vertex colour has no
// effect in techniques that use it. Both samplers name unit 5, and no technique reads both. In
// "clip_quad" one pixel is 2/width clip units wide, so 1/width is half a pixel; the texture
// coordinate comes from the position before that shift.
constexpr const char *EFFECT = R"(effect 1
param float4 vColor
param float fId
param float3 vDirection
param float4x3 mBones[2]
sampler sFlat 2d unit 5
sampler sCube cube unit 5

glsl screen
    void px_main() { gl_Position = px_ScreenToClip(in_PositionT); }
end
glsl skinned
    px_varying vec4 v_Color;
    void px_main() {
        vec3 position = px_TransformPoint(in_Position, mBones[int(in_BlendIndices.y)]);
        gl_Position = vec4(position * in_BlendWeight.x, 1.0);
        v_Color = in_Diffuse;
    }
end
glsl quad_varyings
    px_varying vec2 v_TexCoord;
end
glsl clip_quad uses quad_varyings
    void px_main() {
        gl_Position = vec4(in_Position.xy - vec2(1.0, -1.0) / px_Viewport.zw, 0.0, 1.0);
        v_TexCoord = in_Position.xy * vec2(0.5, -0.5) + 0.5;
    }
end
glsl sample_quad uses quad_varyings
    void px_main() { px_Color0 = texture(sFlat, v_TexCoord); }
end
glsl varying_color
    px_varying vec4 v_Color;
    void px_main() { px_Color0 = v_Color; }
end
glsl output
    void px_main() { px_Color0 = OUTPUT; }
end
glsl three_outputs
    void px_main() {
        px_Color0 = vec4(1, 0, 0, 1);
        px_Color1 = vec4(0, 1, 0, 1);
        px_Color2 = vec4(0, 0, 1, 1);
    }
end

technique Color
    pass vertex=screen fragment=output define OUTPUT=vColor
technique Id
    pass vertex=screen fragment=output define OUTPUT=vec4(fId)
technique Flat
    pass vertex=screen fragment=output define OUTPUT=texture(sFlat,vDirection.xy)
technique Cube
    pass vertex=screen fragment=output define OUTPUT=texture(sCube,vDirection)
technique Three
    pass vertex=screen fragment=three_outputs
technique Additive
    pass vertex=screen fragment=output define OUTPUT=vColor \
         state AlphaBlendEnable=true SrcBlend=One DestBlend=One
technique Skinned
    pass vertex=skinned fragment=varying_color layout=skinned
technique ClipQuad
    pass vertex=clip_quad fragment=sample_quad
)";

// Has to match the "unit 5" of both samplers in EFFECT. Cases that draw through the effect bind
// their textures and sampler states here, while draws without an effect use unit 0.
constexpr int EFFECT_UNIT = 5;

// Case takes the fixture by reference and the fixture takes Case as its parameter type, so one of
// them has to be declared ahead.
class Conformance;

// A function runs as a test when it has an entry in CASES. The name becomes part of the test's
// name in googletest, so it must be unique and made of letters, digits and underscores.
struct Case {
    const char *szName;
    void (*pfnRun)(Conformance &test, Device &device);
};

// A case starts inside a scene, on a black back buffer at depth 1.
class Conformance : public GraphicsTest, public testing::WithParamInterface<Case> {
public:
    // Parameters are set before this call; one set while the pass is open needs CommitChanges
    // before the next draw. If the technique is missing, the ASSERT leaves only this helper, and
    // the caller carries on without an open pass.
    void BeginTechnique(const char *szName) {
        ASSERT_TRUE(m_pEffect->SetTechnique(m_pEffect->GetTechniqueByName(szName)));
        m_pEffect->Begin();
        m_pEffect->BeginPass(0);
    }

    // Closes in the reverse order of BeginTechnique. After it the render states set by the pass
    // are back to their former values, which EndRestoresPassStates checks.
    void EndTechnique() {
        m_pEffect->EndPass();
        m_pEffect->End();
    }

    // The white is only a filler, because the "screen" vertex block drops the vertex colour. What
    // lands in the target is decided by the technique and the parameters set before the call.
    void FillWith(const char *szTechnique) {
        BeginTechnique(szTechnique);
        FillViewport(WHITE);
        EndTechnique();
    }

    Color ReadCentre() { return ReadPixel(WIDTH / 2, HEIGHT / 2); }

    // Made afresh in the test body for each case, so no parameter carries over, and released
    // before the body ends, which is before the fixture's TearDown.
    std::unique_ptr<fx::Effect> m_pEffect;
};

constexpr int W = GraphicsTest::WIDTH;
constexpr int H = GraphicsTest::HEIGHT;

// The order and sizes must match FVF_XYZ | FVF_DIFFUSE, a position of three floats and then a
// packed colour, since the struct's size is passed as the stride.
struct ColorVertex {
    plat::Vec3 vPosition;
    Color color;
};

// Covers the middle of the viewport.
void DrawTriangle(Device &device, bool bClockwise, Color color, float fZ = 0.5f) {
    // The corners run from the top to the lower right to the lower left, which is clockwise with Y
    // up. A negative side swaps the lower two, so the winding turns while the covered area stays
    // the same.
    const float fSide = bClockwise ? 1.0f : -1.0f;
    const ColorVertex vertices[] = {
        {{0, 1, fZ}, color}, {{fSide, -1, fZ}, color}, {{-fSide, -1, fZ}, color}};
    device.SetFvf(FVF_XYZ | FVF_DIFFUSE);
    // The count is of primitives, not vertices: one triangle reads three vertices.
    device.DrawPrimitiveUP(Primitive::TriangleList, 1, vertices, sizeof(ColorVertex));
}

// Checks the four outermost pixels, so the target must be W by H. An image upside down would swap
// red with blue, and a mirrored one red with green.
void ExpectQuadrants(Conformance &test, const Surface *pTarget = nullptr) {
    EXPECT_THAT(test.ReadPixel(0, 0, pTarget), IsColor(RED));
    EXPECT_THAT(test.ReadPixel(W - 1, 0, pTarget), IsColor(GREEN));
    EXPECT_THAT(test.ReadPixel(0, H - 1, pTarget), IsColor(BLUE));
    EXPECT_THAT(test.ReadPixel(W - 1, H - 1, pTarget), IsColor(WHITE));
}

// Four texels at a width of two make two rows, red and green above blue and white. The white fill
// leaves the texture's colours unchanged when the stages multiply. The texture stays bound to unit
// 0 afterwards.
void DrawQuadrants(Conformance &test, Device &device) {
    device.SetTexture(0, test.MakeTexture("Quadrants", 2, {RED, GREEN, BLUE, WHITE}));
    test.FillViewport(WHITE);
}

// OpenGL puts the origin of a framebuffer at the bottom left. Reading the target directly checks
// how it was drawn, and drawing from it checks how it is sampled; a flip in just one of the two
// shows up here.
void TopLeftTexelLandsTopLeft(Conformance &test, Device &device) {
    const Ref<Texture> pTarget = test.MakeTarget("Target");
    device.SetRenderTarget(0, pTarget->GetSurface());
    DrawQuadrants(test, device);
    ExpectQuadrants(test, pTarget->GetSurface());

    // A target is sampled the same way up as an image.
    device.SetRenderTarget(0, device.GetBackBuffer());
    device.SetTexture(0, pTarget);
    test.FillViewport(WHITE);
    ExpectQuadrants(test);
}

void ClipSpaceHasYUpAndDepthFromZero(Conformance &test, Device &device) {
    // Depths below 0 and above 1 must be clipped. By default OpenGL keeps -1 to 1, so the triangle
    // at -0.1 would show.
    DrawTriangle(device, true, RED, -0.1f);
    DrawTriangle(device, true, RED, 1.1f);
    EXPECT_THAT(test.ReadCentre(), IsColor(BLACK));

    DrawTriangle(device, true, GREEN, 0.25f);
    // The triangle's base is at y = -1, so the lower left pixel is covered and the one at the top
    // left is not. With Y pointing down the two results would change places.
    EXPECT_THAT(test.ReadPixel(2, H - 1), IsColor(GREEN));
    EXPECT_THAT(test.ReadPixel(2, 0), IsColor(BLACK));

    // Checks that clip depth reaches the buffer unscaled: 0.24 passes against 0.25 and 0.26 does
    // not. OpenGL's default mapping would store 0.24 as (0.24 + 1) / 2 = 0.62, and the blue
    // triangle would be rejected.
    device.Clear(CLEAR_ALL, BLACK, 0.25f);
    DrawTriangle(device, true, BLUE, 0.24f);
    DrawTriangle(device, true, RED, 0.26f);
    EXPECT_THAT(test.ReadCentre(), IsColor(BLUE));
}

void TransformsApplyWorldFirst(Conformance &test, Device &device) {
    // World shrinks the triangle to a tenth, view moves it to (1, 1) and projection halves that to
    // (0.5, 0.5), which is the pixel at three quarters of the width and one quarter of the height.
    // In the opposite order it would end up near (0.1, 0.1).
    device.EditTransforms() = {plat::MatrixScaling({0.1f, 0.1f, 1}),
                               plat::MatrixTranslation({1, 1, 0}),
                               plat::MatrixScaling({0.5f, 0.5f, 1})};
    DrawTriangle(device, true, GREEN);
    EXPECT_THAT(test.ReadPixel(W * 3 / 4, H / 4), IsColor(GREEN));
    EXPECT_THAT(test.ReadCentre(), IsColor(BLACK));
}

void CullModes(Conformance &test, Device &device) {
    // Other helpers rely on this default: they draw clockwise shapes without setting a cull mode.
    // OpenGL starts with culling off.
    EXPECT_EQ(device.GetState().render.cullMode, Cull::CounterClockwise);
    for (const Cull cull : {Cull::None, Cull::Clockwise, Cull::CounterClockwise}) {
        for (const bool bClockwise : {false, true}) {
            // Cleared for every combination, so that a triangle left from the previous one can't
            // pass for a drawn one.
            device.Clear(CLEAR_ALL, BLACK);
            device.EditRenderStates().cullMode = cull;
            DrawTriangle(device, bClockwise, GREEN);
            // A triangle is dropped when the mode names its own winding. Cull::None equals
            // neither, so both windings are kept.
            const bool bDropped = cull == (bClockwise ? Cull::Clockwise : Cull::CounterClockwise);
            EXPECT_THAT(test.ReadCentre(), IsColor(bDropped ? BLACK : GREEN))
                << static_cast<int>(cull) << " " << bClockwise;
        }
    }
}

// Green at the same depth replaces red, which OpenGL's default comparison, less, would refuse.
// Blue lies farther away and shows that the depth test is on at all.
void EqualDepthPassesByDefault(Conformance &test, Device &) {
    test.FillViewport(RED, 0.5f);
    test.FillViewport(GREEN, 0.5f);
    test.FillViewport(BLUE, 0.6f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
}

// A decal drawn a little behind the surface it lies on still wins with a bias towards the eye.
void DepthBiasMovesFragments(Conformance &test, Device &device) {
    test.FillViewport(RED, 0.5f);
    // The bias is in units of depth: 0.505 - 0.01 = 0.495, in front of the red at 0.5. OpenGL's
    // polygon offset counts in the smallest steps of the depth buffer instead, so the value can't
    // be handed over as it is.
    device.EditRenderStates().fDepthBias = -0.01f;
    test.FillViewport(GREEN, 0.505f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
    // A positive bias pushes away: 0.49 + 0.02 = 0.51 is behind the stored 0.495, so blue is
    // rejected although its own depth is nearer.
    device.EditRenderStates().fDepthBias = 0.02f;
    test.FillViewport(BLUE, 0.49f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
    // Blue at 0.45 would also be rejected if the last bias were still in force, as 0.45 + 0.02 =
    // 0.47 passes only narrowly; the plain draw confirms that ordinary depth testing goes on.
    device.EditRenderStates().fDepthBias = 0.0f;
    test.FillViewport(BLUE, 0.45f);
    EXPECT_THAT(test.ReadCentre(), IsColor(BLUE));
}

// A shape marks the stencil; a later draw keeps only to the marked pixels, and a clear ignores
// the write mask.
void StencilTestAndOps(Conformance &test, Device &device) {
    // The reference is kept across several draws, so each draw has to notice changes made through
    // it without another call to EditRenderStates.
    RenderStates &states = device.EditRenderStates();
    states.bStencilEnable = true;
    states.stencilFunc = Compare::Always;
    states.uStencilRef = 3;
    states.stencilPass = StencilOp::Replace;
    DrawTriangle(device, true, RED);
    // The reference value stays 3, the mark left by the triangle. The fills come ever nearer, 0.1,
    // 0.05 and then 0.01, so depth can't be what rejects a pixel.
    states.stencilFunc = Compare::Equal;
    states.stencilPass = StencilOp::Keep;
    test.FillViewport(GREEN, 0.1f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
    EXPECT_THAT(test.ReadPixel(1, 1), IsColor(BLACK));

    // The opposite comparison reaches exactly the pixels the last fill missed: the corner turns
    // blue and the centre keeps its green.
    states.stencilFunc = Compare::NotEqual;
    test.FillViewport(BLUE, 0.05f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
    EXPECT_THAT(test.ReadPixel(1, 1), IsColor(BLUE));

    // In OpenGL a clear obeys the stencil write mask. With a mask of 0 the corner would keep its
    // old value, differ from 3, and the white fill below would miss it.
    states.uStencilWriteMask = 0;
    device.Clear(CLEAR_STENCIL | CLEAR_ZBUFFER, BLACK, 1.0f, 3);
    states.stencilFunc = Compare::Equal;
    test.FillViewport(WHITE, 0.01f);
    EXPECT_THAT(test.ReadPixel(1, 1), IsColor(WHITE));
    states.bStencilEnable = false;
}

void ClearIgnoresDepthWritesOff(Conformance &test, Device &device) {
    test.FillViewport(RED, 0.1f);
    device.EditRenderStates().bZWriteEnable = false;
    // This draw at equal depth uses the state with writes off before the clear comes. The clear
    // then has to write depth all the same, and to leave the colour alone although blue is passed.
    test.FillViewport(RED, 0.1f);
    device.Clear(CLEAR_ZBUFFER, BLUE);
    EXPECT_THAT(test.ReadCentre(), IsColor(RED));

    // The second draw shows that the writes are still off.
    test.FillViewport(BLUE, 0.5f);
    // Green at 0.9 shows only if two things hold: the clear removed the 0.1 stored first, and blue
    // at 0.5 left no depth behind. Without the clear, red would remain.
    test.FillViewport(GREEN, 0.9f);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
}

// Right and bottom are exclusive. Two opposite corners inside the rectangle must have the colour
// and one neighbour beyond each side must be black, so the rectangle needs a margin of one pixel
// all round.
void ExpectOnlyRect(Conformance &test, const Rect &rect, Color color) {
    EXPECT_THAT(test.ReadPixel(rect.iLeft, rect.iTop), IsColor(color));
    EXPECT_THAT(test.ReadPixel(rect.iRight - 1, rect.iBottom - 1), IsColor(color));
    EXPECT_THAT(test.ReadPixel(rect.iLeft - 1, rect.iTop), IsColor(BLACK));
    EXPECT_THAT(test.ReadPixel(rect.iLeft, rect.iTop - 1), IsColor(BLACK));
    EXPECT_THAT(test.ReadPixel(rect.iRight, rect.iBottom - 1), IsColor(BLACK));
    EXPECT_THAT(test.ReadPixel(rect.iRight - 1, rect.iBottom), IsColor(BLACK));
}

void ClearAndDrawRespectTheViewport(Conformance &test, Device &device) {
    // The arguments are left, top, width and height, so the edges lie at 4 + 10 = 14 and 2 + 6 =
    // 8. OpenGL's clear ignores the viewport and would fill the whole target.
    device.SetViewport({4, 2, 10, 6});
    device.Clear(CLEAR_TARGET, GREEN);
    ExpectOnlyRect(test, {4, 2, 14, 8}, GREEN);

    // Screen positions count from the target's corner, not the viewport's.
    test.DrawRect({0, 0, 6, H}, BLUE);
    // The blue rectangle ends at x = 6 counted from the target. Counted from the viewport it would
    // reach x = 10 and cover (6, 7). Row 8 is just below the viewport, so it stays black.
    EXPECT_THAT(test.ReadPixel(5, 7), IsColor(BLUE));
    EXPECT_THAT(test.ReadPixel(6, 7), IsColor(GREEN));
    EXPECT_THAT(test.ReadPixel(5, 8), IsColor(BLACK));
}

void TargetZeroResetsTheViewport(Conformance &test, Device &device) {
    const Ref<Texture> pSmall = test.MakeTarget("Small", 16, 8);
    device.SetViewport({1, 1, 2, 2, 0.2f, 0.3f});
    // Changing a target other than 0 must leave the viewport as it was set.
    device.SetRenderTarget(1, nullptr);
    EXPECT_EQ(device.GetViewport().iWidth, 2);

    device.SetRenderTarget(0, pSmall->GetSurface());
    // Now the viewport covers the new target, and the two depth values, omitted here, are expected
    // at their defaults.
    EXPECT_EQ(device.GetViewport(), (Viewport{0, 0, 16, 8}));
    test.DrawRect({0, 0, W, H}, GREEN);
    EXPECT_THAT(test.ReadPixel(15, 7, pSmall->GetSurface()), IsColor(GREEN));
}

void SmallDepthBufferDoesNotCropTheTarget(Conformance &test, Device &device) {
    // Twice the size of the back buffer in each direction. OpenGL limits drawing to the area
    // shared by all attachments, so a smaller depth buffer left attached would cut off the pixel
    // read below, the last of the target. Depth testing is off, so none is needed.
    const Ref<Texture> pLarge = test.MakeTarget("Large", W * 2, H * 2);
    device.SetRenderTarget(0, pLarge->GetSurface());
    device.EditRenderStates().bZEnable = false;
    test.FillViewport(GREEN);
    EXPECT_THAT(test.ReadPixel(W * 2 - 1, H * 2 - 1, pLarge->GetSurface()), IsColor(GREEN));
}

void AlphaTestBoundaries(Conformance &test, Device &device) {
    // The rows stand on both sides of each comparison's edge: with a reference of 6, GreaterEqual
    // drops an alpha of 5 and keeps 6. A reference or alpha that is rounded on its way to the
    // shader would move that edge.
    const struct {
        Compare func;
        uint8_t uRef;
        // Wider than a byte because it is shifted left by 24 below; a uint8_t would be promoted to
        // a signed int, too small for 255 << 24.
        uint32_t uAlpha;
        bool bKept;
    } CASES[] = {
        {Compare::Greater, 128, 128, false},  {Compare::Greater, 128, 129, true},
        {Compare::GreaterEqual, 6, 5, false}, {Compare::GreaterEqual, 6, 6, true},
        {Compare::Less, 6, 6, false},         {Compare::Less, 6, 5, true},
        {Compare::Never, 0, 255, false},      {Compare::Always, 255, 0, true},
    };
    RenderStates &render = device.EditRenderStates();
    for (const auto &c : CASES) {
        render.alphaFunc = c.func;
        render.uAlphaRef = c.uRef;
        // Each row also runs with the test switched off, where every fragment must be kept, even
        // under Compare::Never.
        for (const bool bTest : {true, false}) {
            render.bAlphaTestEnable = bTest;
            device.Clear(CLEAR_ALL, BLACK);
            test.FillViewport(c.uAlpha << 24 | 0x00ff00);
            EXPECT_THAT(test.ReadCentre(), IsColor(c.bKept || !bTest ? GREEN : BLACK))
                << &c - CASES;
        }
    }
}

void CommonBlends(Conformance &test, Device &device) {
    // With source 40 80 00 at alpha 0x40 over 80 80 40, the first row gives red 0.25 * 0x40 + 0.75
    // * 0x80 = 0x70, green 0x80 and blue 0.75 * 0x40 = 0x30. RevSubtract takes the source from the
    // destination: 0x80 - 0x40 = 0x40 in red.
    const struct {
        Blend src;
        Blend dest;
        BlendOp op;
        Color expected;
    } CASES[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add, 0xff708030},
        {Blend::SrcColor, Blend::One, BlendOp::Add, 0xff90c040},
        {Blend::Zero, Blend::SrcColor, BlendOp::Add, 0xff204000},
        {Blend::DestColor, Blend::Zero, BlendOp::Add, 0xff204000},
        {Blend::One, Blend::One, BlendOp::RevSubtract, 0xff400040},
        {Blend::DestAlpha, Blend::Zero, BlendOp::Add, 0xff408000}, // the back buffer is opaque
    };
    RenderStates &render = device.EditRenderStates();
    render.bAlphaBlendEnable = true;
    for (const auto &c : CASES) {
        render.srcBlend = c.src;
        render.destBlend = c.dest;
        render.blendOp = c.op;
        // The alpha of 0 is deliberate input for the DestAlpha row: the back buffer must still
        // read as alpha 1, which leaves the source colour unchanged.
        device.Clear(CLEAR_ALL, 0x00808040);
        test.FillViewport(0x40408000);
        EXPECT_THAT(test.ReadCentre(), IsColor(c.expected)) << &c - CASES;
    }
}

void TextureStages(Conformance &test, Device &device) {
    using enum StageOp;
    using enum StageArg;
    // Each stage holds a colour operation and then an alpha operation. By default colour is
    // texture times diffuse, 0x80 * 0x80 giving 0x40, and alpha is the texture's. Without a
    // texture the diffuse colour passes through. Disabling a stage's colour ends the chain, so the
    // Add after it has no effect. In the last row Modulate2X gives 80 40 00, and adding the
    // diffuse 80 80 80 gives ff c0 80, with red capped.
    const struct {
        TextureStage stage0;
        TextureStage stage1;
        bool bTexture;
        Color expected;
    } CASES[] = {
        {device.GetState().stages[0], {}, true, 0x80402000},
        {device.GetState().stages[0], {}, false, 0x40808080},
        {{{Modulate, Texture, Diffuse}, {Modulate, Texture, Diffuse}}, {}, true, 0x20402000},
        {{{SelectArg1, Texture}, {Disable}}, {}, true, 0x40804000},
        {{{SelectArg2, Texture, Diffuse}, {SelectArg1}}, {}, true, 0x80808080},
        {{{Disable}, {SelectArg1}}, {{Add, Diffuse}, {}}, true, 0x40808080},
        {{{Modulate2X}, {}}, {{Add, Diffuse, Current}, {}}, true, 0x40ffc080},
    };
    // Drawn into a target of its own because alpha is compared too, and the back buffer is opaque.
    const auto pTarget = test.MakeTarget("Target");
    const auto pTexture = test.MakeTexture("Texture", 1, {0x80804000});
    device.SetRenderTarget(0, pTarget->GetSurface());
    for (const auto &c : CASES) {
        device.EditTextureStage(0) = c.stage0;
        device.EditTextureStage(1) = c.stage1;
        device.SetTexture(0, c.bTexture ? pTexture : nullptr);
        test.FillViewport(0x40808080);
        EXPECT_THAT(test.ReadPixel(1, 1, pTarget->GetSurface()), IsColor(c.expected)) << &c - CASES;
    }
}

void SamplerStatesBelongToTheUnit(Conformance &test, Device &device) {
    const auto Sample = [&](float u) {
        test.m_pEffect->SetVector("vDirection", {u, 0.5f, 0, 0});
        test.FillWith("Flat");
        return test.ReadCentre();
    };
    EXPECT_THAT(Sample(0), IsColor(BLACK)) << "nothing is bound";

    device.SetTexture(EFFECT_UNIT, test.MakeTexture("Texture", 2, {RED, BLUE}));
    // Set on unit 0, so it must not reach unit 5. At u = 1.45, wrapped to 0.45, a linear filter
    // would mix some blue into the red.
    device.EditSampler(0).SetFilters(Filter::Linear);
    EXPECT_THAT(Sample(1.45f), IsColor(RED));
    // Clamping takes 1.45 to the right edge, which is blue, where wrapping gave red.
    device.EditSampler(EFFECT_UNIT).addressU = Address::Clamp;
    EXPECT_THAT(Sample(1.45f), IsColor(BLUE));
    device.EditSampler(EFFECT_UNIT).SetFilters(Filter::Linear);
    // The middle lies halfway between the centres of the two texels, hence equal parts of red and
    // blue.
    EXPECT_THAT(Sample(0.5f), IsColor(0xff800080));
}

void MipLevelsAndBias(Conformance &test, Device &device) {
    const auto pTexture =
        device.CreateTexture("Mips", {.iWidth = 4, .iHeight = 2, .iLevels = FULL_MIP_CHAIN});
    // The levels are 4x2, 2x1 and 1x1. The first is filled red and the last blue; the middle one
    // is not filled, and no row below should need it.
    ASSERT_EQ(pTexture->GetDesc().iLevels, 3);
    SetPixels(*pTexture->GetSurface(0), std::vector(8, RED));
    SetPixels(*pTexture->GetSurface(2), {BLUE});
    device.SetTexture(0, pTexture);

    // Four texels across one pixel call for level log2(4) = 2, the blue one. Without a mip filter
    // the first level is used. OpenGL refuses a maximum anisotropy below 1, so 0 can't go through
    // unchanged, and a huge negative bias must end at level 0.
    const struct {
        SamplerStates sampler;
        Color expected;
    } CASES[] = {
        {{}, RED},
        {{.mipFilter = Filter::Point}, BLUE},
        {{.mipFilter = Filter::Anisotropic, .iMaxAnisotropy = 0}, BLUE},
        {{.mipFilter = Filter::Linear, .fMipLodBias = -2000.0f}, RED},
    };
    for (const auto &c : CASES) {
        device.EditSampler(0) = c.sampler;
        test.DrawRect({0, 0, 1, 1}, WHITE);
        EXPECT_THAT(test.ReadPixel(0, 0), IsColor(c.expected)) << &c - CASES;
    }
}

void CompressedTexture(Conformance &test, Device &device) {
    const auto pTexture =
        device.CreateTexture("Blocks", {4, 4, Format::DXT1, Usage::Managed, FULL_MIP_CHAIN});
    // One block holds two 16-bit colours, the first in the low half, then two bits for each texel
    // with the top rows in the low bytes. Zero bits select red and 01 selects blue. The 2x2 and
    // 1x1 levels of the chain still take a whole block each.
    SetPixels(*pTexture->GetSurface(), {0x001ff800, 0x55550000}); // red above, blue below
    device.SetTexture(0, pTexture);
    test.FillViewport(WHITE);
    EXPECT_THAT(test.ReadPixel(0, 0), IsColor(RED));
    EXPECT_THAT(test.ReadPixel(0, H - 1), IsColor(BLUE));
}

void MultipleRenderTargets(Conformance &test, Device &device) {
    const Ref<Texture> pFloats = test.MakeTarget("Floats", W, H, Format::A16B16G16R16F);
    const Ref<Texture> pThird = test.MakeTarget("Third");
    device.SetRenderTarget(1, pFloats->GetSurface());
    device.SetRenderTarget(2, pThird->GetSurface());
    // One clear must reach each bound target, not just target 0.
    device.Clear(CLEAR_TARGET, WHITE);
    EXPECT_THAT(test.ReadPixel(1, 1, pThird->GetSurface()), IsColor(WHITE));

    test.FillWith("Three");
    EXPECT_THAT(test.ReadCentre(), IsColor(RED));
    // Unbinding first keeps the black clear away from the other two, so the blue found in the
    // third must come from the draw. The black back buffer also proves that the green read last
    // was copied there.
    device.SetRenderTarget(1, nullptr);
    device.SetRenderTarget(2, nullptr);
    device.Clear(CLEAR_TARGET, BLACK);
    EXPECT_THAT(test.ReadPixel(1, 1, pThird->GetSurface()), IsColor(BLUE));

    device.StretchRect(pFloats->GetSurface(), device.GetBackBuffer(), Stretch::Point);
    EXPECT_THAT(test.ReadCentre(), IsColor(GREEN));
}

void R32FRoundTripIsExact(Conformance &test, Device &device) {
    const Ref<Texture> pIds = test.MakeTarget("Ids", W, H, Format::R32F);
    device.SetRenderTarget(0, pIds->GetSurface());
    device.Clear(CLEAR_TARGET, WHITE);
    // The pixel of an R32F target comes back as the raw bits of a float, so it is cast and
    // compared exactly rather than as a colour.
    EXPECT_EQ(std::bit_cast<float>(test.ReadPixel(1, 1, pIds->GetSurface())), 1.0f);

    // Above 65504, the largest half float, and below 2^24, up to which a float holds every whole
    // number. A step through fewer bits would change it.
    test.m_pEffect->SetFloat("fId", 972799.0f);
    test.FillWith("Id");
    EXPECT_EQ(std::bit_cast<float>(test.ReadPixel(1, 1, pIds->GetSurface())), 972799.0f);

    // With red at 0, the expected cyan can come only from the channels the format lacks; OpenGL
    // would read green and blue as 0. All texels are equal, so the sampling position doesn't
    // matter.
    device.Clear(CLEAR_TARGET, 0);
    device.SetRenderTarget(0, device.GetBackBuffer());
    device.SetTexture(EFFECT_UNIT, pIds);
    test.FillWith("Flat");
    EXPECT_THAT(test.ReadCentre(), IsColor(0xff00ffff)) << "absent channels read as 1";
}

// A queued read shows the target as it was when it was queued, however long it takes to come.
void QueuedReadKeepsTheTargetAsItWas(Conformance &test, Device &device) {
    const Ref<Texture> pLuminance = test.MakeTarget("Luminance", 4, 2, Format::R32F);
    const Ref<Surface> pMeasure = device.CreateSystemSurface("Measure", 4, 2, Format::R32F);
    device.SetRenderTarget(0, pLuminance->GetSurface());
    EXPECT_FALSE(device.CollectRenderTargetData(pMeasure)) << "nothing is queued";

    test.m_pEffect->SetFloat("fId", 0.75f);
    test.FillWith("Id");
    // Only the last pixel becomes 1. Together with the first pixel, at 0.75, it shows whether rows
    // or columns arrive reversed.
    test.DrawRect({3, 1, 4, 2}, WHITE);
    ASSERT_EQ(device.QueueRenderTargetData(pLuminance->GetSurface(), pMeasure), Result::Ok);
    // The clear comes between queueing and collecting, so a read that looks at the target late
    // would find 0.
    device.Clear(CLEAR_TARGET, 0);
    ASSERT_TRUE(device.CollectRenderTargetData(pMeasure, true));
    EXPECT_EQ(std::bit_cast<float>(GetPixel(*pMeasure, 0, 0)), 0.75f);
    EXPECT_EQ(std::bit_cast<float>(GetPixel(*pMeasure, 3, 1)), 1.0f);
    EXPECT_FALSE(device.CollectRenderTargetData(pMeasure)) << "it is collected once";

    // The formats differ, so the request is refused with a fault, which is taken here as an
    // expected one.
    const Ref<Surface> pWrong = device.CreateSystemSurface("Wrong", 4, 2, Format::A8R8G8B8);
    EXPECT_EQ(device.QueueRenderTargetData(pLuminance->GetSurface(), pWrong), Result::InvalidCall);
    EXPECT_THAT(test.TakeFaults(), testing::ElementsAre(testing::HasSubstr("system surface")));
}

// Each face is drawn as a camera would see it, and must be found again in that direction.
void CubeFaces(Conformance &test, Device &device) {
    using plat::AXIS_X, plat::AXIS_Y, plat::AXIS_Z;
    // Direction and up vector of the camera for each face, in the order of the face indices. The
    // up vectors of the two Y faces lie along Z, since Y is their viewing direction.
    const plat::Vec3 LOOKS[CUBE_FACES] = {AXIS_X, -AXIS_X, AXIS_Y, -AXIS_Y, AXIS_Z, -AXIS_Z};
    const plat::Vec3 UPS[CUBE_FACES] = {AXIS_Y, AXIS_Y, -AXIS_Z, AXIS_Z, AXIS_Y, AXIS_Y};
    // Gives each face its own blue, from 0x20 for face 0 to 0xc0 for face 5, so a swapped pair
    // shows up. Red is left free for the corner mark.
    const auto FaceColor = [](int iFace) { return BLACK | 0x20 * (iFace + 1); };

    const auto pCube =
        device.CreateTexture("Cube", {8, 8, Format::A8R8G8B8, Usage::RenderTarget, 1, true});
    for (int iFace = 0; iFace < CUBE_FACES; ++iFace) {
        device.SetRenderTarget(0, pCube->GetCubeSurface(iFace));
        device.Clear(CLEAR_ALL, FaceColor(iFace));
        test.DrawRect({0, 0, 2, 2}, RED | FaceColor(iFace));
    }

    device.SetRenderTarget(0, device.GetBackBuffer());
    device.SetTexture(EFFECT_UNIT, pCube);
    const auto Sample = [&](const plat::Vec3 &vDirection) {
        test.m_pEffect->SetVector("vDirection", {vDirection, 0});
        test.FillWith("Cube");
        return test.ReadCentre();
    };
    for (int iFace = 0; iFace < CUBE_FACES; ++iFace) {
        const plat::Vec3 vRight = Cross(UPS[iFace], LOOKS[iFace]);
        // Moves 0.8 left and up from the centre of the face, which is (1 - 0.8) / 2 * 8 = 0.8
        // texels from its corner and so inside the 2x2 mark. A face that is turned or mirrored
        // would show its plain colour there.
        const plat::Vec3 vTopLeft = LOOKS[iFace] + (UPS[iFace] - vRight) * 0.8f;
        EXPECT_THAT(Sample(LOOKS[iFace]), IsColor(FaceColor(iFace))) << iFace;
        EXPECT_THAT(Sample(vTopLeft), IsColor(RED | FaceColor(iFace))) << iFace;
    }
}

// A quad that is off by a fraction of a pixel would blur a chequerboard through a linear filter.
void ScreenQuadCoversTheTargetExactly(Conformance &test, Device &device) {
    // One texel for each pixel, with neighbours always different, so any shift makes the linear
    // filter mix red and white.
    std::vector<Color> texels;
    for (int i = 0; i < W * H; ++i) {
        texels.push_back((i % W + i / W) % 2 ? WHITE : RED);
    }
    device.SetTexture(0, test.MakeTexture("Chequers", W, texels));
    device.EditSampler(0).SetFilters(Filter::Linear);
    test.FillViewport(WHITE);

    const Ref<Surface> pCopy = device.CreateSystemSurface("Copy", W, H, Format::X8R8G8B8);
    // The whole buffer is copied once and then compared in memory. The ASSERT stops at the first
    // wrong pixel instead of reporting each one.
    device.GetRenderTargetData(device.GetBackBuffer(), pCopy);
    for (int i = 0; i < W * H; ++i) {
        ASSERT_THAT(GetPixel(*pCopy, i % W, i / W), IsColor(texels[i])) << i;
    }
}

// A post-processing shader takes a quad of -1..1 to the pixels' corners by moving it half a pixel
// left and up.
void ClipSpaceQuadCoversTheTargetExactly(Conformance &test, Device &device) {
    std::vector<Color> texels;
    for (int i = 0; i < W * H; ++i) {
        texels.push_back((i % W + i / W) % 2 ? WHITE : RED);
    }
    // Same pattern as in the case above, but at the effect's unit, because here the corners go
    // through a shader in clip space rather than as screen positions.
    device.SetTexture(EFFECT_UNIT, test.MakeTexture("Chequers", W, texels));
    device.EditSampler(EFFECT_UNIT).SetFilters(Filter::Linear);
    test.BeginTechnique("ClipQuad");
    // In strip order the first triangle runs clockwise, so the default culling keeps it.
    const plat::Vec3 corners[] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    device.SetFvf(FVF_XYZ);
    device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, corners, sizeof(plat::Vec3));
    test.EndTechnique();

    const Ref<Surface> pCopy = device.CreateSystemSurface("Copy", W, H, Format::X8R8G8B8);
    device.GetRenderTargetData(device.GetBackBuffer(), pCopy);
    for (int i = 0; i < W * H; ++i) {
        ASSERT_THAT(GetPixel(*pCopy, i % W, i / W), IsColor(texels[i])) << i;
    }
}

// Corners on whole coordinates lie on pixel centres: the top and left edges are in.
void WholeCoordinatesFollowTheTopLeftRule(Conformance &test, Device &device) {
    // Columns 3 to 8 and rows 2 to 6 are covered, while 9 and 7 are out. The vertices carry no
    // colour, so the device has to supply white. Their depth of 1 equals the cleared depth and
    // passes because equal depth passes.
    const plat::Vec4 corners[] = {{3, 2, 1, 1}, {9, 2, 1, 1}, {3, 7, 1, 1}, {9, 7, 1, 1}};
    device.SetFvf(FVF_XYZRHW);
    device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, corners, sizeof(plat::Vec4));
    ExpectOnlyRect(test, {3, 2, 9, 7}, WHITE);

    // Runs exactly through the pixel centres of row 20, so that row must be the one that is lit.
    const plat::Vec4 line[] = {{10, 20, 0, 1}, {30, 20, 0, 1}};
    device.DrawPrimitiveUP(Primitive::LineList, 1, line, sizeof(plat::Vec4));
    EXPECT_THAT(test.ReadPixel(15, 20), IsColor(WHITE));
}

void IndexedSkinnedVertices(Conformance &test, Device &device) {
    // The offsets in ELEMENTS, 0, 12, 16 and 20, follow this layout and must change with it. The
    // shader picks its bone from the second index, which is 1, and the red and blue of the colour
    // differ so that swapped channels are seen.
    struct Vertex {
        plat::Vec3 vPosition;
        float fWeight = 1.0f;
        uint8_t bones[4] = {0, 1, 0, 0};
        Color color = 0xff2080c0;
    };
    const VertexElement ELEMENTS[] = {{0, ElementType::Float3, ElementUsage::Position},
                                      {12, ElementType::Float1, ElementUsage::BlendWeight},
                                      {16, ElementType::UByte4, ElementUsage::BlendIndices},
                                      {20, ElementType::Argb, ElementUsage::Diffuse}};
    // The first vertex is a spare, as are the first two indices. They give the base vertex and the
    // start index of the draw something to skip.
    const Vertex VERTICES[] = {{}, {{0, 0.3f, 0}}, {{0.3f, -0.3f, 0}}, {{-0.3f, -0.3f, 0}}};
    const Index INDICES[] = {0, 0, 0, 1, 2};

    const auto pVertices = device.CreateVertexBuffer("Vertices", sizeof(VERTICES));
    std::ranges::copy(VERTICES, pVertices->Lock<Vertex>().begin());
    pVertices->Unlock();
    const auto pIndices = device.CreateIndexBuffer("Indices", std::size(INDICES));
    std::ranges::copy(INDICES, pIndices->Lock<Index>().begin());
    pIndices->Unlock();

    device.SetVertexDeclaration(device.CreateVertexDeclaration("Skinned", ELEMENTS));
    device.SetStreamSource(pVertices, sizeof(Vertex));
    device.SetIndices(pIndices);
    // Bone 0 is the identity and bone 1 moves by half a unit. If the shader got bone 0, the
    // triangle would stay at the centre, which is checked to be black.
    const plat::Mat4 bones[] = {{}, plat::MatrixTranslation({0.5f, 0.5f, 0.5f})};
    test.m_pEffect->SetMatrixArray("mBones", bones);
    test.BeginTechnique("Skinned");
    // Base vertex 1, start index 2, one triangle: the indices 0, 1, 2 at the end of the list
    // select vertices 1, 2 and 3.
    device.DrawIndexedPrimitive(Primitive::TriangleList, 1, 2, 1);
    test.EndTechnique();
    EXPECT_THAT(test.ReadPixel(W * 3 / 4, H / 4), IsColor(0xff2080c0));
    EXPECT_THAT(test.ReadCentre(), IsColor(BLACK));
}

// OpenGL keeps the index buffer with the vertex layout, so it must follow either one's change.
void BuffersAndIndicesSwitchIndependently(Conformance &test, Device &device) {
    // Each buffer holds a red triangle at the left edge and a green one at the right, 0.4 high
    // from fY down. The vertex buffer thus decides top or bottom, and the index buffer decides
    // left or right with its colour.
    const auto MakeVertices = [&](float fY) {
        const ColorVertex vertices[] = {{{-1, fY, 0}, RED},         {{-0.5f, fY - 0.4f, 0}, RED},
                                        {{-1, fY - 0.4f, 0}, RED},  {{1, fY, 0}, GREEN},
                                        {{1, fY - 0.4f, 0}, GREEN}, {{0.5f, fY - 0.4f, 0}, GREEN}};
        const auto pVertices = device.CreateVertexBuffer("Vertices", sizeof(vertices));
        std::ranges::copy(vertices, pVertices->Lock<ColorVertex>().begin());
        pVertices->Unlock();
        return pVertices;
    };
    const auto MakeIndices = [&](Index uFirst) {
        const auto pIndices = device.CreateIndexBuffer("Indices", 3);
        // std::array deduces a single element type, so the sums are cast back to Index.
        std::ranges::copy(std::array{uFirst, Index(uFirst + 1), Index(uFirst + 2)},
                          pIndices->Lock<Index>().begin());
        pIndices->Unlock();
        return pIndices;
    };
    const Ref<VertexBuffer> pTop = MakeVertices(1.0f);
    const Ref<VertexBuffer> pBottom = MakeVertices(-0.6f);
    const Ref<IndexBuffer> pLeft = MakeIndices(0);
    const Ref<IndexBuffer> pRight = MakeIndices(3);
    device.SetFvf(FVF_XYZ | FVF_DIFFUSE);

    // The third draw changes the vertices but not the indices, and the last repeats the one before
    // it with nothing changed. The buffers are held by reference, so the four above must outlive
    // this table.
    const struct {
        const Ref<VertexBuffer> &pVertices;
        const Ref<IndexBuffer> &pIndices;
        int iX;
        int iY;
        Color expected;
    } DRAWS[] = {
        {pTop, pLeft, 2, 2, RED},        {pBottom, pRight, W - 3, H - 3, GREEN},
        {pTop, pRight, W - 3, 2, GREEN}, {pBottom, pLeft, 2, H - 3, RED},
        {pBottom, pLeft, 2, H - 3, RED},
    };
    for (const auto &draw : DRAWS) {
        device.Clear(CLEAR_ALL, BLACK);
        device.SetStreamSource(draw.pVertices, sizeof(ColorVertex));
        device.SetIndices(draw.pIndices);
        device.DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 1);
        EXPECT_THAT(test.ReadPixel(draw.iX, draw.iY), IsColor(draw.expected)) << &draw - DRAWS;
        // The mirrored pixel belongs to the other triangle of the same buffer; black means that
        // only the chosen one was drawn.
        EXPECT_THAT(test.ReadPixel(W - 1 - draw.iX, draw.iY), IsColor(BLACK)) << &draw - DRAWS;
    }
}

// The source has one pixel for each colour. Corners must stay pure even with a linear filter, so
// it has to clamp at the edges and not blend in the opposite side.
void StretchRectFilters(Conformance &test, Device &device) {
    const Ref<Texture> pSmall = test.MakeTarget("Small", 2, 2);
    device.SetRenderTarget(0, pSmall->GetSurface());
    DrawQuadrants(test, device);

    device.StretchRect(pSmall->GetSurface(), device.GetBackBuffer(), Stretch::Point);
    ExpectQuadrants(test);
    EXPECT_THAT(test.ReadPixel(W / 2, 0), IsColor(GREEN));

    device.StretchRect(pSmall->GetSurface(), device.GetBackBuffer(), Stretch::Linear);
    ExpectQuadrants(test);
    // The centre of this pixel lies 1/W of a source pixel to the right of the midpoint, so green
    // weighs 0.5 + 1/W and comes out slightly above red.
    EXPECT_THAT(test.ReadPixel(W / 2, 0), IsColor(0xff7c8300));
}

// Lower levels of a target are averages of its first, and a target copies into a smaller one.
void TargetMipChainAndShrinkingStretch(Conformance &test, Device &device) {
    const auto pChain = device.CreateTexture(
        "Chain", {2, 2, Format::A8R8G8B8, Usage::RenderTarget, FULL_MIP_CHAIN});
    ASSERT_EQ(pChain->GetDesc().iLevels, 2);
    // Both calls are refused: drawing goes to the first level only, and levels are generated only
    // for a target. Each refusal leaves a fault, hence the two taken below.
    EXPECT_EQ(device.SetRenderTarget(0, pChain->GetSurface(1)), Result::InvalidCall);
    EXPECT_EQ(device.GenerateMipSubLevels(test.MakeTexture("Image", 1, {RED})),
              Result::InvalidCall);
    EXPECT_THAT(test.TakeFaults(), testing::SizeIs(2));

    device.SetRenderTarget(0, pChain->GetSurface());
    DrawQuadrants(test, device);
    ASSERT_EQ(device.GenerateMipSubLevels(pChain), Result::Ok);
    device.SetRenderTarget(0, device.GetBackBuffer());
    device.SetTexture(0, pChain);
    // The large bias forces the last level, 1x1. Each channel is full in two of the four colours,
    // which gives 0x80.
    device.EditSampler(0) = {.mipFilter = Filter::Point, .fMipLodBias = 8.0f};
    test.DrawRect({0, 0, 1, 1}, WHITE);
    EXPECT_THAT(test.ReadPixel(0, 0), IsColor(0xff808080)) << "the mean of the four";

    const Ref<Texture> pSmall = test.MakeTarget("Small", 1, 1);
    device.StretchRect(device.GetBackBuffer(), pSmall->GetSurface(), Stretch::Point);
    // Only pixel (0, 0) of the back buffer is grey. Point sampling takes the middle of the source,
    // which is black; a copy that was cut off instead of shrunk would bring the grey corner.
    EXPECT_THAT(test.ReadPixel(0, 0, pSmall->GetSurface()), IsColor(BLACK));
}

void UpdateSurfaceCopiesAndClips(Conformance &test, Device &device) {
    const Ref<Surface> pPicture = device.CreateSystemSurface("Picture", 2, 2, Format::X8R8G8B8);
    SetPixels(*pPicture, {RED, GREEN, BLUE, WHITE});
    // The source rectangle reaches beyond the picture, which is two pixels wide, so only the green
    // pixel at (1, 0) is left to copy.
    device.UpdateSurface(pPicture, {1, 0, 5, 1}, device.GetBackBuffer(), 10, 4);
    ExpectOnlyRect(test, {10, 4, 11, 5}, GREEN);

    // At (-1, -1) just the last pixel, white, falls inside the back buffer, and it must land at
    // (0, 0). At the far corner just the first, red, does.
    device.UpdateSurface(pPicture, {0, 0, 2, 2}, device.GetBackBuffer(), -1, -1);
    device.UpdateSurface(pPicture, {0, 0, 2, 2}, device.GetBackBuffer(), W - 1, H - 1);
    EXPECT_THAT(test.ReadPixel(0, 0), IsColor(WHITE));
    EXPECT_THAT(test.ReadPixel(W - 1, H - 1), IsColor(RED));
}

void EndRestoresPassStates(Conformance &test, Device &device) {
    test.FillViewport(RED);
    test.m_pEffect->SetVector("vColor", {0, 1, 0, 1});
    test.BeginTechnique("Additive");
    test.FillViewport(WHITE);
    device.EditRenderStates().cullMode = Cull::None; // not the pass's, so it stays
    test.EndTechnique();
    EXPECT_THAT(test.ReadCentre(), IsColor(RED | GREEN));

    // Blending and its factors must be back at their defaults. Lighting is off because the test
    // body turned it off, and the cull mode was changed by the case itself.
    EXPECT_EQ(device.GetState().render, (RenderStates{.cullMode = Cull::None, .bLighting = false}));
    // If additive blending were still active, blue over yellow would give white.
    test.FillViewport(BLUE);
    EXPECT_THAT(test.ReadCentre(), IsColor(BLUE));
}

void SetByNameAndByHandle(Conformance &test, Device &) {
    fx::Effect &effect = *test.m_pEffect;
    test.BeginTechnique("Color");
    EXPECT_TRUE(effect.SetVector("vColor", {1, 0, 0, 1}));
    // The pass is already open, so the new value needs this call to reach the draw that follows.
    effect.CommitChanges();
    test.FillViewport(WHITE);
    EXPECT_THAT(test.ReadCentre(), IsColor(RED));

    EXPECT_TRUE(effect.SetVector(effect.GetParameterByName("vColor"), {0, 0, 1, 1}));
    effect.CommitChanges();
    test.FillViewport(WHITE);
    EXPECT_THAT(test.ReadCentre(), IsColor(BLUE));
    test.EndTechnique();
}

void ResetIsRefusedWhileATargetLives(Conformance &test, Device &device) {
    const Ref<Texture> pManaged = test.MakeTexture("Managed", 1, {GREEN});
    Ref<Texture> pTarget = test.MakeTarget("Forgotten");
    // The test body opened a scene and will end one, so the case closes it before Reset and opens
    // another after it.
    device.EndScene();
    EXPECT_EQ(device.Reset(test.PARAMS), Result::InvalidCall);
    EXPECT_THAT(test.TakeFaults(), testing::ElementsAre(testing::HasSubstr("Forgotten")));

    // Dropping the last reference lets the same device be reset after the refusal. The managed
    // texture is still held and must keep its content.
    pTarget = nullptr;
    ASSERT_EQ(device.Reset({W * 2, H, Format::D16}), Result::Ok);
    device.BeginScene();
    device.Clear(CLEAR_ALL, BLACK); // D16 has no stencil to clear
    device.SetTexture(0, pManaged);
    test.FillViewport(WHITE);
    // This column exists only at the new width, so the viewport must have grown with the back
    // buffer.
    EXPECT_THAT(test.ReadPixel(W * 2 - 1, H - 1), IsColor(GREEN));
}

void MultisampledBackBuffer(Conformance &test, Device &device) {
    ASSERT_EQ(device.Reset({W, H, Format::D24S8, 4}), Result::Ok);
    device.BeginScene();
    device.Clear(CLEAR_ALL, BLACK);
    // The right edge at x = 8 passes through the centre of pixel 8, so half of its samples are
    // covered and white over black gives 0x80. The other edges start at -1 to keep them off the
    // target.
    const plat::Vec4 corners[] = {{-1, -1, 0, 1}, {8, -1, 0, 1}, {-1, 8, 0, 1}, {8, 8, 0, 1}};
    device.SetFvf(FVF_XYZRHW);
    device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, corners, sizeof(plat::Vec4));
    EXPECT_THAT(test.ReadPixel(8, 2), IsColor(0xff808080));

    const Ref<Surface> pPicture = device.CreateSystemSurface("Picture", 1, 1, Format::X8R8G8B8);
    SetPixels(*pPicture, {GREEN});
    // Copying into a back buffer with several samples per pixel takes another path in OpenGL than
    // a plain one, and the pixel must still appear in what is shown.
    device.UpdateSurface(pPicture, {0, 0, 1, 1}, device.GetBackBuffer(), 20, 10);
    const Ref<Surface> pShown = device.CreateSystemSurface("Shown", W, H, Format::X8R8G8B8);
    device.GetFrontBufferData(pShown);
    EXPECT_THAT(GetPixel(*pShown, 20, 10), IsColor(GREEN));
}

void GammaChangesOnlyWhatIsShown(Conformance &test, Device &device) {
    GammaRamp ramp;
    // Nearly all of red goes to 0, so looking up a neighbouring entry shows at once: 228 gives 0
    // while 229 gives 0x40. In the same way blue 0x10 becomes 0xc0 and 0x11 stays. The entries
    // have 16 bits, of which the upper eight are seen.
    ramp.red.fill(0);
    ramp.red[229] = 0x4040;
    ramp.red[255] = 0xffff;
    ramp.blue[0x10] = 0xc0c0;
    device.SetGammaRamp(ramp);

    const std::pair<Color, Color> COLORS[] = {
        {0xffe48011, 0xff008011}, {0xffe50010, 0xff4000c0}, {WHITE, WHITE}};
    const Ref<Surface> pShown = device.CreateSystemSurface("Shown", W, H, Format::X8R8G8B8);
    for (const auto &[drawn, shown] : COLORS) {
        test.DrawRect({0, 0, 1, 1}, drawn);
        ASSERT_EQ(device.GetFrontBufferData(pShown), Result::Ok);
        EXPECT_EQ(GetPixel(*pShown, 0, 0), shown);
        // The back buffer keeps the colour as drawn; the ramp applies only on the way to the
        // screen.
        EXPECT_EQ(test.ReadPixel(0, 0), drawn);
    }
}

// clang-format off
#define CASE(function) Case{#function, function}
// clang-format on

constexpr Case CASES[] = {
    CASE(TopLeftTexelLandsTopLeft),
    CASE(ClipSpaceHasYUpAndDepthFromZero),
    CASE(TransformsApplyWorldFirst),
    CASE(CullModes),
    CASE(EqualDepthPassesByDefault),
    CASE(ClearIgnoresDepthWritesOff),
    CASE(DepthBiasMovesFragments),
    CASE(StencilTestAndOps),
    CASE(ClearAndDrawRespectTheViewport),
    CASE(TargetZeroResetsTheViewport),
    CASE(SmallDepthBufferDoesNotCropTheTarget),
    CASE(AlphaTestBoundaries),
    CASE(CommonBlends),
    CASE(TextureStages),
    CASE(SamplerStatesBelongToTheUnit),
    CASE(MipLevelsAndBias),
    CASE(CompressedTexture),
    CASE(MultipleRenderTargets),
    CASE(R32FRoundTripIsExact),
    CASE(QueuedReadKeepsTheTargetAsItWas),
    CASE(CubeFaces),
    CASE(ScreenQuadCoversTheTargetExactly),
    CASE(ClipSpaceQuadCoversTheTargetExactly),
    CASE(WholeCoordinatesFollowTheTopLeftRule),
    CASE(IndexedSkinnedVertices),
    CASE(BuffersAndIndicesSwitchIndependently),
    CASE(StretchRectFilters),
    CASE(TargetMipChainAndShrinkingStretch),
    CASE(UpdateSurfaceCopiesAndClips),
    CASE(EndRestoresPassStates),
    CASE(SetByNameAndByHandle),
    CASE(ResetIsRefusedWhileATargetLives),
    CASE(MultisampledBackBuffer),
    CASE(GammaChangesOnlyWhatIsShown),
};

// An ASSERT that fails inside a case returns from that case's function only, so the scene is still
// ended and presented afterwards.
TEST_P(Conformance, Holds) {
    m_pEffect = MakeEffect(EFFECT);
    ASSERT_TRUE(m_pEffect);
    // The vertices carry no normals and the cases compare colours as given, so lighting has to be
    // off for all of them.
    m_pDevice->EditRenderStates().bLighting = false;
    m_pDevice->Clear(CLEAR_ALL, BLACK);
    m_pDevice->BeginScene();

    // A case may end the scene or reset the device, but has to return with a scene open, as the
    // next step ends it.
    GetParam().pfnRun(*this, *m_pDevice);

    m_pDevice->EndScene();
    EXPECT_EQ(m_pDevice->Present(), Result::Ok);
    m_pEffect.reset();
}

// Names each test after its function, as in Device/Conformance.Holds/CullModes, so that a single
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Device, Conformance, testing::ValuesIn(CASES),
                         [](const auto &test) { return test.param.szName; });

} // namespace
