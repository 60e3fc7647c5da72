/*
 * Writes small effect files and loads them through the global effect manager, either all at once
 * with Init or one by one with Load. The tests then check which names can be found, which handles
 * a record carries, what reaches the logs and how the effects behave around a device reset. The
 * manager is shared by all the tests, so the fixture empties it after each one.
 */
#include "render/EffectMgr.h"

#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "tests/support/Graphics.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// COLOR is not defined anywhere in this text, so the fragment shader of the technique Broken
// cannot be built.
const std::string BROKEN_EFFECT = R"(effect 1
param float g_fFarClip
param float4x4 g_mWorld
param float g_fVertIncrease
param texture g_Texture
glsl vertex
    void px_main() { gl_Position = vec4(in_Position, 1.0) * g_mWorld; }
end
glsl fragment
    void px_main() { px_Color0 = COLOR; }
end
technique Broken
    pass vertex=vertex fragment=fragment
)";

// Keeps the broken technique and adds one whose pass defines COLOR. One technique that builds is
// enough for the file to load.
const std::string SOUND_EFFECT = BROKEN_EFFECT + R"(
technique RenderSceneBase
    pass vertex=vertex fragment=fragment define COLOR=vec4(1)
)";

class EffectMgrTest : public GraphicsTest {
protected:
    // The effects go before the base class takes the graphics down.
    void TearDown() override {
        g_EffectMgr.Release();
        GraphicsTest::TearDown();
    }
};

TEST_F(EffectMgrTest, LoadsEveryEffectFileOnce) {
    g_Config.SystemDebug = true;
    // Two of the five count: x.fxc and Sky.v2.FXC, whose extension matches in any case and whose
    // name keeps its inner dot. The others have no name before the extension, another extension,
    // or lie in a folder that merely looks like an effect file.
    for (const char *szPath : {"fx\\x.fxc", "fx\\Sky.v2.FXC", "fx\\.hidden.fxc", "fx\\other.txt",
                               "fx\\y.fxc\\inner.fxc"}) {
        WriteFile(szPath, SOUND_EFFECT);
    }
    g_EffectMgr.Init();
    EXPECT_EQ(g_Debug.GetAllocationCount("efekt"), 2);
    EXPECT_TRUE(g_EffectMgr.Find("sky.V2"));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("create error")));

    const HEFFECT hEffect = g_EffectMgr.Find("X");
    ASSERT_TRUE(hEffect);
    EXPECT_STREQ(hEffect->szFile, "fx\\x.fxc");
    // A name already loaded returns its existing record, so the absent path does not matter.
    EXPECT_EQ(g_EffectMgr.Load("X", "fx\\absent.fxc"), hEffect);

    g_EffectMgr.Release();
    EXPECT_FALSE(g_EffectMgr.Find("x"));
    EXPECT_EQ(g_Debug.GetTotalAllocationCount(), 0);
}

TEST_F(EffectMgrTest, ARecordHoldsTheHandlesThatItsFileDeclares) {
    fx::ParameterHandle hParameter = nullptr;
    // With no effect loaded there is nowhere to look the name up, and the handle stays null.
    g_EffectMgr.AddEffectParam(&hParameter, "g_mWorld");
    EXPECT_FALSE(hParameter);

    WriteFile("fx\\a.fxc", SOUND_EFFECT);
    g_EffectMgr.Load("older", "fx\\a.fxc");
    const HEFFECT hEffect = g_EffectMgr.Load("newer", "fx\\a.fxc");
    ASSERT_TRUE(hEffect);
    // The file declares Broken first, so the chosen technique is the first valid one and not
    // simply the first.
    EXPECT_EQ(hEffect->hTechnique->sName, "RenderSceneBase");
    EXPECT_EQ(hEffect->RenderSceneBase, hEffect->hTechnique);
    EXPECT_FALSE(hEffect->RenderScene);
    EXPECT_TRUE(hEffect->pEffect->SetFloat(hEffect->g_fFarClip, 1.0f));
    EXPECT_TRUE(hEffect->pEffect->SetFloat(hEffect->g_fVertIncrease, 1.0f));
    EXPECT_FALSE(hEffect->g_SkyLightDir);
    // The file does not declare g_mView, so its handle is null and setting it reports failure.
    EXPECT_FALSE(hEffect->pEffect->SetMatrix(hEffect->g_mView, {}));

    g_EffectMgr.AddEffectParam(&hParameter, "g_mWorld");
    // A null name is logged and leaves the handle as the call before set it, to that of the effect
    // loaded last.
    g_EffectMgr.AddEffectParam(&hParameter, nullptr);
    EXPECT_EQ(hParameter, hEffect->g_mWorld);
    EXPECT_THAT(ConsoleLog(), HasSubstr("AddEffectParam: one of params is NULL"));
}

TEST_F(EffectMgrTest, FaultyFilesAreReportedAndLeftOut) {
    WriteFile("fx\\broken.fxc", BROKEN_EFFECT);
    WriteFile("fx\\syntax.fxc", "effect 1\nparam float");
    WriteFile("fx\\water.fxc", SOUND_EFFECT);
    g_EffectMgr.Init();
    EXPECT_FALSE(g_EffectMgr.Find("broken"));
    EXPECT_FALSE(g_EffectMgr.Find("syntax"));
    EXPECT_TRUE(g_EffectMgr.Find("water"));
    EXPECT_FALSE(g_EffectMgr.Load("absent", "fx\\absent.fxc"));
    // Refused without any line in the console, unlike the absent file.
    EXPECT_FALSE(g_EffectMgr.Load("short", "a.b"));
    // The file itself loads under Init above, so the failure of this load comes from the missing
    // device alone.
    g_pD3DInterface = nullptr;
    EXPECT_FALSE(g_EffectMgr.Load("early", "fx\\water.fxc"));

    EXPECT_THAT(
        ConsoleLog(),
        AllOf(HasSubstr("effect broken - no valid technique!"),
              HasSubstr("effect syntax (fx\\syntax.fxc) create error D3DXERR_INVALIDDATA (2905)!"),
              HasSubstr("effect absent (fx\\absent.fxc) create error D3DXERR_INVALIDDATA (2905)!"),
              HasSubstr("effect early (fx\\water.fxc) create error D3DERR_INVALIDCALL (2156)!"),
              Not(HasSubstr("effect short"))));
    EXPECT_THAT(ErrorLog(),
                AllOf(HasSubstr("fx\\syntax.fxc(2): expected a name"), HasSubstr("COLOR")));
}

// Direct3D 9 refuses a reset while a render target is still held. Two effects hold one each, so
// letting go of just one would make Reset fail. The order is OnLostDevice, Reset, OnResetDevice.
TEST_F(EffectMgrTest, EveryEffectLetsGoOfItsTargetsForAReset) {
    WriteFile("fx\\a.fxc", SOUND_EFFECT);
    for (const char *szName : {"first", "second"}) {
        const HEFFECT hEffect = g_EffectMgr.Load(szName, "fx\\a.fxc");
        ASSERT_TRUE(hEffect->pEffect->SetTexture(hEffect->g_Texture, MakeTarget(szName)));
    }
    EXPECT_EQ(g_EffectMgr.OnLostDevice(), gfx::Result::Ok);
    EXPECT_EQ(m_pDevice->Reset(PARAMS), gfx::Result::Ok);
    g_EffectMgr.OnResetDevice();
}

} // namespace
