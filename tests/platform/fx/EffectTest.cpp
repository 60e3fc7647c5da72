/*
 * Runs effect files through the reader, the compiler and the device. EffectTest writes an effect
 * into the sandbox, sets its parameters, draws a technique and judges it by one pixel, so a shader
 * reports its findings as a colour. EffectFileTest stops at ReadEffectFile and checks error
 * places, includes and the gathering of glsl blocks without a device. On the drawing side the
 * calls must nest: a technique is chosen, then Begin, BeginPass, EndPass and End follow, and one
 * test breaks that order on purpose.
 */
#include "platform/os/Number.h"
#include "tests/support/Graphics.h"

using namespace fx;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The vertex block shared by the techniques here. It leaves px_Color0 to the fragment block of
// each pass.
constexpr const char *SCREEN_SHADER = R"(
glsl screen
    void px_main() { gl_Position = px_ScreenToClip(in_PositionT); }
end
)";

class EffectTest : public GraphicsTest {
protected:
    std::unique_ptr<Effect> Make(const std::string &sBody) {
        // Written as Common.fxh and included as common.fxh, so each of these tests also relies on
        // paths being matched without regard to case.
        WriteFile("fx\\Common.fxh", SCREEN_SHADER);
        return MakeEffect("effect 1\ninclude \"common.fxh\"\n" + sBody);
    }

    // What the passes of the technique leave on the back buffer.
    gfx::Color Draw(Effect &effect, const char *szTechnique) {
        // Black is what stays if no pass draws, so tests take it for failure and use other colours
        // for success.
        m_pDevice->Clear(gfx::CLEAR_ALL, BLACK);
        m_pDevice->BeginScene();
        EXPECT_TRUE(effect.SetTechnique(effect.GetTechniqueByName(szTechnique)));
        // Begin gives the number of passes, or 0 when no technique is set, in which case the loop
        // draws nothing.
        const int iPasses = effect.Begin();
        for (int iPass = 0; iPass < iPasses; ++iPass) {
            effect.BeginPass(iPass);
            FillViewport(WHITE);
            effect.EndPass();
        }
        effect.End();
        m_pDevice->EndScene();
        return ReadPixel(1, 1);
    }
};

// Broken fails in its second pass although the first is good, Unlinked declares px_main without a
// body, and OneUnitTwice reads unit 1 both as a 2d and as a cube texture. The two samplers may
// share the unit in the file; it is using both in one pass that rules a technique out. Yellow
// draws red and then adds green over it.
TEST_F(EffectTest, TechniquesThatDoNotCompileArePassedOver) {
    const auto pEffect = Make(R"(sampler sFlat 2d unit 1
sampler sCube cube unit 1
glsl output
    void px_main() { px_Color0 = OUTPUT; }
end
glsl unlinked
    void px_main();
end
technique Broken
    pass vertex=screen fragment=output define OUTPUT=vec4(1)
    pass vertex=screen fragment=output define OUTPUT=undeclared
technique Yellow
    pass vertex=screen fragment=output define OUTPUT=vec4(1,0,0,1)
    pass vertex=screen fragment=output define OUTPUT=vec4(0,1,0,1) \
         state AlphaBlendEnable=true DestBlend=One
technique Unlinked
    pass vertex=screen fragment=unlinked
technique OneUnitTwice
    pass vertex=screen fragment=output define OUTPUT=texture(sFlat,vec2(0))+texture(sCube,vec3(1))
technique Blue
    pass vertex=screen fragment=output define OUTPUT=vec4(0,0,1,1)
)");
    // A null handle starts the search at the first technique; any other starts it after the one
    // given.
    const TechniqueHandle hYellow = pEffect->FindNextValidTechnique(nullptr);
    ASSERT_EQ(hYellow, pEffect->GetTechniqueByName("Yellow"));
    const std::string sLog = ErrorLog();
    EXPECT_THAT(sLog, AllOf(HasSubstr("fx\\test.fxc: technique Broken does not compile"),
                            HasSubstr(":6("), HasSubstr("undeclared")));

    // The failure is remembered: asking again refuses without compiling, so the log does not grow.
    EXPECT_FALSE(pEffect->SetTechnique(pEffect->GetTechniqueByName("Broken")));
    EXPECT_EQ(ErrorLog(), sLog) << "it is compiled once";
    // Technique names are matched with regard to case, so this finds nothing, and setting nothing
    // is refused.
    EXPECT_FALSE(pEffect->SetTechnique(pEffect->GetTechniqueByName("yellow")));

    const TechniqueHandle hBlue = pEffect->FindNextValidTechnique(hYellow);
    ASSERT_EQ(hBlue, pEffect->GetTechniqueByName("Blue"));
    // Unlinked and OneUnitTwice were skipped on the way to Blue, and after the last technique the
    // search ends with null.
    EXPECT_EQ(pEffect->FindNextValidTechnique(hBlue), nullptr);
    EXPECT_THAT(Draw(*pEffect, "Yellow"), IsColor(RED | GREEN));
    EXPECT_THAT(Draw(*pEffect, "Blue"), IsColor(BLUE));
}

// The block check uses same both directly and through numbers. It must go into the program once,
// because GLSL refuses a function defined twice.
TEST_F(EffectTest, EveryTypeReachesEveryTechnique) {
    const auto pEffect = Make(R"(
param bool bDefault = true
param bool bFromFloat
param bool bFlags[2]
param int iCount
param float2 vTaps[2]
param float3 vLights[2]
param float4 vEye = 0 0 \
                    0 1   # w stays when three floats are set
param float4x4 mMatrices[2]
glsl same
    bool Same(vec4 a, vec4 b) { return a == b; }
end
glsl numbers uses same
    bool Numbers() {
        return bDefault && bFromFloat && !bFlags[0] && bFlags[1] && iCount == -3 &&
               Same(vec4(vTaps[0], vTaps[1]), vec4(1, 2, 5, 6)) && vLights[1] == vec3(4, 5, 6) &&
               Same(vEye, vec4(7, 8, 9, 1));
    }
end
glsl check uses numbers same
    void px_main() {
        bool matrix = Same(px_TransformPoint(vec3(1), mMatrices[1]), vec4(2, 3, 4, 1));
        px_Color0 = vec4(Numbers(), matrix, 0, 1);
    }
end
technique First
    pass vertex=screen fragment=check
technique Second
    pass vertex=screen fragment=check
)");
    // Both techniques are drawn before any value is set, so their programs exist already, and the
    // values set afterwards have to reach both. Black means that neither check in the shader holds
    // yet.
    EXPECT_THAT(Draw(*pEffect, "First"), IsColor(BLACK));
    EXPECT_THAT(Draw(*pEffect, "Second"), IsColor(BLACK));

    const plat::Vec3 lights[] = {{1, 2, 3}, {4, 5, 6}};
    // The parameter has two floats per element, so the first two of each vector are used: 1 2 and
    // 5 6. The rest is dropped.
    const plat::Vec4 taps[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const plat::Mat4 matrices[] = {{}, plat::MatrixTranslation({1, 2, 3})};
    // Anything other than zero counts as true; going through an integer first would turn 0.5 into
    // false.
    EXPECT_TRUE(pEffect->SetFloat("bFromFloat", 0.5f));
    // The array in the file has two elements; the third value here is left over and the call still
    // succeeds.
    EXPECT_TRUE(pEffect->SetBoolArray("bFlags", std::array{false, true, true}));
    EXPECT_TRUE(pEffect->SetInt("iCount", -3));
    EXPECT_TRUE(pEffect->SetVectorArray("vTaps", taps));
    // The bytes are copied as they lie, and their number must fit the parameter: two vectors of
    // three floats are 24 bytes.
    EXPECT_TRUE(pEffect->SetValue("vLights", lights, sizeof(lights)));
    // Three floats for a parameter of four leave the last at its default of 1, which the shader
    // checks.
    EXPECT_TRUE(pEffect->SetFloatArray("vEye", std::array{7.0f, 8.0f, 9.0f}));
    EXPECT_TRUE(pEffect->SetMatrixArray("mMatrices", matrices));
    // Red stands for the numbers and green for the matrix, so the colour of a failure tells which
    // half went wrong. The translation by 1 2 3 takes the point 1 1 1 to 2 3 4.
    EXPECT_THAT(Draw(*pEffect, "First"), IsColor(RED | GREEN));
    EXPECT_THAT(Draw(*pEffect, "Second"), IsColor(RED | GREEN));
}

TEST_F(EffectTest, SettersRefuseWhatTheFileDoesNotDeclare) {
    constexpr const char *BODY = R"(
param float2 vPixels[2] = 1 2 3 4
param float2 vTexels[2] annotation ConvertPixelsToTexels "vPixels"
param float4x4 mWorld
param texture tScene
)";
    const auto pEffect = Make(BODY);
    // A second effect from the same text has parameters of the same names, yet a handle from it
    // must be refused by the first.
    const auto pOther = Make(BODY);
    EXPECT_EQ(pEffect->GetParameterByName("vpixels"), nullptr);
    EXPECT_FALSE(pEffect->SetBoolArray("g_bUseSkyLightX", std::array{true, false}));
    EXPECT_FALSE(pEffect->SetFloat(ParameterHandle{}, 1.0f));
    EXPECT_FALSE(pEffect->SetFloat(pOther->GetParameterByName("vPixels"), 9.0f));
    EXPECT_FALSE(pEffect->SetFloat("tScene", 1.0f));
    EXPECT_FALSE(pEffect->SetVector("mWorld", {}));
    EXPECT_FALSE(pEffect->SetMatrix("vPixels", {}));
    EXPECT_FALSE(pEffect->SetTexture("vPixels", nullptr));
    // Three vectors are one more than vPixels has elements, and their 48 bytes are more than its
    // 16, so both calls below are refused.
    const plat::Vec4 three[3];
    EXPECT_FALSE(pEffect->SetVectorArray("vPixels", three));
    EXPECT_FALSE(pEffect->SetValue("vPixels", three, sizeof(three)));

    const Parameter &texels = pEffect->GetParameters()[1];
    // Two elements of two floats at four bytes each.
    EXPECT_EQ(texels.GetBytes(), 16);
    EXPECT_EQ(texels.FindAnnotation("ConvertPixelsToTexelsH"), nullptr);
    plat::Vec4 pixels[2];
    // The annotation's text is the name of another parameter, and it is looked up by that name.
    // Reading back 1 2 3 4 also proves that none of the refused calls above changed vPixels. The
    // components a float2 lacks are filled with 0.
    ASSERT_TRUE(pEffect->GetVectorArray(texels.FindAnnotation("ConvertPixelsToTexels"), pixels));
    EXPECT_THAT(pixels, ElementsAre(plat::Vec4(1, 2, 0, 0), plat::Vec4(3, 4, 0, 0)));
}

constexpr const char *TEXTURED = R"(
param texture tScene
sampler sScene 2d unit 1 texture tScene filter linear linear none address clamp clamp
glsl copy
    void px_main() { px_Color0 = texture(sScene, vec2(0.5)); }
end
technique Copy
    pass vertex=screen fragment=copy
)";

// The sampler is bound to unit 1, where the device already has a texture of its own. The effect
// puts its texture and sampler states there for its passes, and the device's must be back
// afterwards.
TEST_F(EffectTest, ItsSamplersBorrowTheirUnitUntilTheEnd) {
    const auto pEffect = Make(TEXTURED);
    const auto pDevices = MakeTexture("Device's", 1, {WHITE});
    const gfx::DeviceState &state = m_pDevice->GetState();
    m_pDevice->SetTexture(1, pDevices);
    pEffect->SetTexture("tScene", MakeTexture("First", 2, {RED, BLUE}));
    // The sample falls midway between the red and the blue texel, so the linear filter gives half
    // of each.
    EXPECT_THAT(Draw(*pEffect, "Copy"), IsColor(0xff800080));
    EXPECT_EQ(state.pTextures[1], pDevices);
    EXPECT_EQ(state.samplers[1], gfx::SamplerStates{});

    pEffect->Begin();
    pEffect->BeginPass(0);
    EXPECT_EQ(state.pTextures[1]->GetName(), "First");
    pEffect->SetTexture("tScene", MakeTarget("Second"));
    // A texture set inside an open pass reaches the device with this call.
    pEffect->CommitChanges();
    EXPECT_EQ(state.pTextures[1]->GetName(), "Second");
    pEffect->EndPass();
    pEffect->End();

    // The effect still holds the target Second. As in Direct3D 9, such resources are let go before
    // the reset, so this call has to come first.
    pEffect->OnLostDevice();
    EXPECT_EQ(m_pDevice->Reset(PARAMS), gfx::Result::Ok);
}

// A call out of order is recorded as a fault and refused, and the effect stays usable. The first
// four calls have no technique to work on and give one fault each.
TEST_F(EffectTest, CallsOutOfOrderAreReportedAndSurvived) {
    const auto pEffect = Make(TEXTURED);
    EXPECT_EQ(pEffect->Begin(), 0);
    EXPECT_FALSE(pEffect->BeginPass(0));
    EXPECT_FALSE(pEffect->EndPass());
    EXPECT_FALSE(pEffect->End());
    EXPECT_EQ(TakeFaults().size(), 4u);

    pEffect->SetTechnique(pEffect->GetTechniqueByName("Copy"));
    pEffect->Begin();
    EXPECT_FALSE(pEffect->BeginPass(1));
    pEffect->BeginPass(0);
    pEffect->SetTexture("tScene", MakeTexture("Green", 1, {GREEN}));
    // Draw begins the effect and pass 0 again while both are still open. That adds the last two
    // faults, but the picture is still right, and Draw's own EndPass and End close everything.
    EXPECT_THAT(Draw(*pEffect, "Copy"), IsColor(GREEN));
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("does not exist"), HasSubstr("before the End"),
                                          HasSubstr("before the end of the pass")));
}

using EffectFileTest = SandboxTest;

TEST_F(EffectFileTest, AnErrorNamesItsPlace) {
    const std::string START = "effect 1\nglsl a\nend\ntechnique T\npass vertex=a fragment=a";
    std::string sLongPath;
    for (int i = 0; i < 200'000; i++) {
        // The path grows to 800,000 characters, more than a file system takes, and has to end in
        // an ordinary error.
        sLongPath += "sub\\";
    }
    // The case with null bytes gives its length, as a plain literal would end at the first of
    // them. Faults that belong to no one line, such as an empty file or a technique without a
    // pass, name the file alone.
    const struct {
        std::string sText;
        const char *szError;
    } CASES[] = {
        {"", "bad.fxc: is empty"},
        {std::string("\x01\x09\xff\xfe\0\0\"", 7), "bad.fxc(1): expected 'effect'"},
        {"# note\r\neffect 2", "bad.fxc(2): expected '1', not '2'"},
        {START + "\nshader x", "(6): there is no statement 'shader'"},
        {START + "\nparam float5 x", "(6): expected one of bool int"},
        {START + "\nparam float 1x", "(6): expected a name"},
        {START + "\nparam float x[0]", "(6): expected a number from 1 to 1024"},
        {START + "\nparam float x[2", "(6): expected ']'"},
        {START + "\nparam float2 x = 1", "(6): 'x' takes 2 values"},
        {START + "\nparam float x = nan", "(6): expected a number, not 'nan'"},
        {START + "\nparam float x annotation A \"open", "(6): expected a text in double quotes"},
        {START + "\nparam int x\nsampler x 2d unit 0", "(7): 'x' is declared twice"},
        {START + "\nsampler s 2d unit 16", "(6): expected a number from 0 to 15"},
        {START + "\nparam int x\nsampler s 2d unit 0 texture x", "(7): no texture parameter 'x'"},
        {START + "\nglsl b\nvoid f() {}", "(6): 'b' has no 'end'"},
        {START + "\nglsl b uses b\nend", "(6): no glsl block 'b'"},
        {START + "\ntechnique T", "(6): 'T' is declared twice"},
        {START + "\ntechnique U", "bad.fxc: 'U' has no pass"},
        {START + " state ZEnable=maybe", "(5): a pass cannot set ZEnable to maybe"},
        {START + " state AlphaRef=256", "(5): a pass cannot set AlphaRef to 256"},
        {START + " define A=", "(5): expected a value"},
        {START + " extra \\", "(5): expected the end of the line, not 'extra'"},
        {"effect 1\npass vertex=a fragment=a", "(2): a pass must follow a technique"},
        {START + "\ninclude \"none.fxh\"", "(6): fx\\none.fxh cannot be read"},
        {START + "\ninclude \"chain0.fxh\"", "too many includes"},
        {START + "\ninclude \"faulty.fxh\"", "fx\\faulty.fxh(2): expected"},
        {START + "\ninclude \"" + sLongPath + "x.fxh\"", "x.fxh cannot be read"},
    };
    // Each file includes the next, and the last includes chain64, which is not written. The limit
    // has to stop the chain before that, or the message would be about a file that cannot be read.
    for (int iLink = 0; iLink < 64; ++iLink) {
        WriteFile(plat::Format("fx\\chain%i.fxh", iLink).c_str(),
                  plat::Format("include \"chain%i.fxh\"", iLink + 1));
    }
    // The file includes itself under another spelling, which is passed over as already read. The
    // error on its second line must then name this file and not bad.fxc.
    WriteFile("fx\\faulty.fxh", "include \"FAULTY.fxh\"\nparam");
    for (const auto &c : CASES) {
        WriteFile("fx\\bad.fxc", c.sText);
        std::string sError;
        EXPECT_FALSE(ReadEffectFile("fx\\bad.fxc", &sError)) << c.szError;
        EXPECT_THAT(sError, HasSubstr(c.szError));
    }
}

TEST_F(EffectFileTest, AFileIsIncludedOnceHoweverItsPathIsSpelt) {
    // The path is taken from the folder of the file that includes it, so this one means itself.
    // Reading it twice would declare x twice, which is an error.
    WriteFile("fx\\Sub\\Shared.fxh", "include \".\\shared.fxh\"\nparam float x");
    WriteFile("fx\\main.fxc", R"(effect 1
include "sub\shared.fxh"
include "./sub/shared.fxh"
include "SUB\Shared.FXH"
include "sub\..\sub\shared.fxh"
)");
    std::string sError;
    const std::optional<EffectFile> file = ReadEffectFile("fx\\main.fxc", &sError);
    ASSERT_TRUE(file) << sError;
    // The main file and the shared one, however many spellings led to it.
    EXPECT_EQ(file->paths.size(), 2u);
    EXPECT_EQ(file->parameters.size(), 1u);
}

// Each block uses the one before it, so the chain is as deep as the file is long.
TEST_F(EffectFileTest, AChainOfUsesAsLongAsTheFileIsGatheredInOrder) {
    // A gatherer that called itself for each block used would go 70000 calls deep here and could
    // run out of stack.
    constexpr int LINKS = 70000;
    std::string sText = "effect 1\nglsl b0\n// b0\nend\n";
    for (int iLink = 1; iLink < LINKS; ++iLink) {
        sText += plat::Format("glsl b%i uses b%i\n// b%i\nend\n", iLink, iLink - 1, iLink);
    }
    sText += plat::Format("technique T\npass vertex=b%i fragment=b0\n", LINKS - 1);
    WriteFile("fx\\chain.fxc", sText);

    std::string sError;
    const std::optional<EffectFile> file = ReadEffectFile("fx\\chain.fxc", &sError);
    ASSERT_TRUE(file) << sError;
    // The pass names only the last block, and its code must hold the whole chain with every block
    // after the one it uses, since GLSL wants a function declared before its use.
    const std::string &sCode = *file->techniques[0].passes[0].pVertexCode;
    const size_t uFirst = sCode.find("// b0\n");
    // The newline in the search text keeps b1 from being found in b10.
    const size_t uSecond = sCode.find("// b1\n");
    const size_t uLast = sCode.find(plat::Format("// b%i\n", LINKS - 1));
    EXPECT_LT(uFirst, uSecond);
    EXPECT_LT(uSecond, uLast);
    // npos is the largest size_t, so the comparison above would also pass if the last block were
    // absent.
    EXPECT_NE(uLast, std::string::npos);
}

// The 1000 passes each need a vertex and a fragment text of at least 100,000 characters, about 200
// million in all if every pass had its own copy.
TEST_F(EffectFileTest, PassesShareTheTextOfTheirBlocks) {
    std::string sText = "effect 1\nglsl big\n" + std::string(100000, '/') + "\nend\n";
    sText += "glsl small uses big\nend\n";
    for (int iTechnique = 0; iTechnique < 1000; ++iTechnique) {
        sText += plat::Format("technique T%i\npass vertex=small fragment=big define N=%i\n",
                              iTechnique, iTechnique);
    }
    WriteFile("fx\\many.fxc", sText);

    std::string sError;
    const std::optional<EffectFile> file = ReadEffectFile("fx\\many.fxc", &sError);
    ASSERT_TRUE(file) << sError;
    const Pass &first = file->techniques.front().passes[0];
    const Pass &last = file->techniques.back().passes[0];
    // These compare pointers, not text: both passes must refer to the very same string.
    EXPECT_EQ(first.pVertexCode, last.pVertexCode);
    EXPECT_EQ(first.pFragmentCode, last.pFragmentCode);
    // small uses big, so its code contains all of big and its own part besides.
    EXPECT_GT(first.pVertexCode->size(), first.pFragmentCode->size());
    // The defines differ from pass to pass, so they are kept apart from the shared text.
    EXPECT_EQ(last.sDefines, "#define N 999\n");
}

} // namespace
