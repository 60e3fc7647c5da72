#include <numeric>

#include <gmock/gmock.h>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshBase.h"
#include "characters/SkinMeshMgr.h"
#include "render/EffectMgr.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "tests/characters/BarModel.h"
#include "tests/support/Graphics.h"
#include "tests/support/MathMatchers.h"

namespace {

using plat::Mat4;
using plat::Vec3;
using testing::HasSubstr;

// Rows of a turn of a quarter about Z, and one that moves only.
Mat4 TurnedAt(float x, float y) {
    return Mat4({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {x, y, 0, 1});
}

class SkinMeshMatricesTest : public SandboxTest {
protected:
    SkinMeshMatricesTest() {
        WriteBarModel([](const char *szPath, std::string_view bytes) { WriteFile(szPath, bytes); });
        g_SkinMeshMgr.Init();
    }
    ~SkinMeshMatricesTest() override { g_SkinMeshMgr.ReleaseAll(); }
};

TEST_F(SkinMeshMatricesTest, TheBentBarsPalettesAreTheHandWorkedOnes) {
    ESkinMesh bar;
    bar.Create(BAR_MODEL);
    ASSERT_TRUE(bar.IsCreated()) << ConsoleLog();
    const DV vAt(5, 0, 0);
    bar.SetPosition(&vAt);
    bar.StartAnimation("bend", true);
    bar.Advance(0.1);
    bar.UpdateMatrices();

    // Bar1 turns a quarter about Z at (1, 0, 0), and carries Bar2 with it: both palettes are
    // the offset T(-c) times the bone's world, R(90) about the joint then T(5, 0, 0).
    const Mat4 mAt5 = plat::MatrixTranslation({5, 0, 0});
    const Mat4 mTurned = TurnedAt(6, -1);
    ASSERT_EQ(bar.GetMeshes().size(), 1u);
    const strSkinMeshMeshEntry &entry = bar.GetMeshes()[0];
    const strSkinMeshContainer &container = *entry.pMeshContainer;
    ASSERT_EQ(container.uNumAttributeGroups, 1u);
    const std::vector<uint32_t> &bones = container.GetBoneCombinations()[0].boneIds;
    for (size_t m = 0; m < bones.size(); m++) {
        SCOPED_TRACE(m);
        const std::string &sBone = container.pSkinInfo->GetBoneName(bones[m]);
        EXPECT_THAT(entry.pBoneMatrices[0][m], IsNear(sBone == "Bar0" ? mAt5 : mTurned));
    }
    EXPECT_THAT(bar.FindNode("Bar2")->GetWorldPosition(), IsNear(Vec3(6, 1, 0)));
    EXPECT_THAT(bar.FindNode("Bar1")->mWorld, IsNear(TurnedAt(6, 0)));

    // The far upper corner of the tip, (2.5, 0.5, 0.5), moved by Bar2 alone.
    const plat::SkinnedVertex *pTip = nullptr;
    for (const plat::SkinnedVertex &vertex : container.skinnedMesh.vertices) {
        if (plat::Distance(vertex.position, Vec3(2.5f, 0.5f, 0.5f)) < 1e-5f) {
            pTip = &vertex;
        }
    }
    ASSERT_NE(pTip, nullptr);
    EXPECT_EQ(pTip->weights[0], 1.0f);
    EXPECT_THAT(plat::TransformAffine(pTip->position, entry.pBoneMatrices[0][pTip->indices[0]]),
                IsNear(Vec3(5.5f, 1.5f, 0.5f)));
    bar.Release();
}

// The bar seen from the front: world x from -1.67 to 3.67 and y from -1.5 to 2.5, twelve
// pixels to the unit.
class SkinMeshDrawTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        CopyDemoData();
        WriteBarModel([](const char *szPath, std::string_view bytes) { WriteFile(szPath, bytes); });
        WriteFile("fx\\small.fxc", SMALL_PALETTE_EFFECT);
        g_SkinMeshMgr.Init();
        m_pSkinned = g_EffectMgr.Load("skinnedmesh", "fx\\skinnedmesh.fxc");
        m_pWhite = MakeTexture("white", 1, {WHITE});
    }
    void TearDown() override {
        m_Meshes.clear();
        g_Renderer.FreeAllTextures();
        g_Renderer.Shutdown();
        g_SkinMeshMgr.ReleaseAll();
        g_EffectMgr.Release();
        m_pWhite = nullptr;
        GraphicsTest::TearDown();
    }

    ESkinMesh &Make(const char *szPath) {
        ESkinMesh &mesh = *m_Meshes.emplace_back(std::make_unique<ESkinMesh>());
        mesh.Create(szPath);
        return mesh;
    }

    // Draws the material 0 groups of the mesh additively in white over black.
    void Draw(ESkinMesh &mesh, HEFFECT pEffect, const char *szTechnique = "Additive") {
        mesh.UpdateMatrices();
        ASSERT_NE(pEffect, nullptr);
        fx::Effect &effect = *pEffect->pEffect;
        effect.SetMatrix("g_mView", plat::MatrixLookAtLH({1, 0.5f, -10}, {1, 0.5f, 0}, {0, 1, 0}));
        effect.SetMatrix("g_mProj", plat::MatrixOrthoLH(16.0f / 3.0f, 4.0f, 1.0f, 100.0f));
        effect.SetTexture("g_Texture", m_pWhite);
        m_pDevice->EditRenderStates().cullMode = gfx::Cull::None;
        m_pDevice->BeginScene();
        m_pDevice->Clear(gfx::CLEAR_ALL, BLACK);
        ASSERT_TRUE(effect.SetTechnique(effect.GetTechniqueByName(szTechnique)));
        ASSERT_EQ(effect.Begin(), 1);
        effect.BeginPass(0);
        const TextureID textureID = mesh.GetNode(mesh.GetMeshes()[0].iNode).pTextureIDs[0];
        mesh.RenderSubsets(textureID, 0, pEffect);
        effect.EndPass();
        effect.End();
        m_pDevice->EndScene();
    }

    // The pixel over a point of the world's z = 0 plane.
    uint32_t PixelAt(float x, float y) {
        return ReadPixel(static_cast<int>(12.0f * (x + 5.0f / 3.0f)),
                         static_cast<int>(12.0f * (2.5f - y)));
    }

    static constexpr const char *SMALL_PALETTE_EFFECT = R"(effect 1
param float4x3 mWorldMatrixArray[2]
param int CurNumBones
param float4x4 g_mView
param float4x4 g_mProj
glsl vs
    void px_main() {
        vec3 p = px_TransformPoint(in_Position, mWorldMatrixArray[0]);
        gl_Position = vec4(p, 1.0) * g_mView * g_mProj;
    }
end
glsl fs
    void px_main() { px_Color0 = vec4(1.0); }
end
technique Additive
    pass vertex=vs fragment=fs layout=skinned
)";

    std::vector<std::unique_ptr<ESkinMesh>> m_Meshes;
    HEFFECT m_pSkinned = nullptr;
    gfx::Ref<gfx::Texture> m_pWhite;
};

TEST_F(SkinMeshDrawTest, TheBentBarIsDrawnWhereThePosePutsIt) {
    ESkinMesh &bar = Make(BAR_MODEL);
    ASSERT_TRUE(bar.IsCreated());
    bar.Advance(0.1);
    Draw(bar, m_pSkinned);
    EXPECT_THAT(PixelAt(0, 0), IsColor(WHITE));
    EXPECT_THAT(PixelAt(2, 0), IsColor(WHITE)); // the tip lies straight out
    EXPECT_THAT(PixelAt(1, 1), IsColor(BLACK));
    EXPECT_THAT(PixelAt(3.2f, 0), IsColor(BLACK));

    bar.SetAnimation("bend", true, 0.0);
    bar.Advance(0.1);
    Draw(bar, m_pSkinned);
    EXPECT_THAT(PixelAt(0, 0), IsColor(WHITE));
    EXPECT_THAT(PixelAt(1, 0), IsColor(WHITE));
    EXPECT_THAT(PixelAt(1, 1), IsColor(WHITE)); // the tip stands up
    EXPECT_THAT(PixelAt(2, 0), IsColor(BLACK));
    EXPECT_THAT(PixelAt(2, 1), IsColor(BLACK));

    // Models off: nothing is drawn, while the pose goes on.
    g_Config.DrawModels = false;
    bar.SetAnimation("straight", true, 0.0);
    bar.Advance(0.1);
    Draw(bar, m_pSkinned);
    g_Config.DrawModels = true;
    EXPECT_THAT(PixelAt(0, 0), IsColor(BLACK));
    EXPECT_THAT(bar.FindNode("Bar2")->GetWorldPosition(), IsNear(Vec3(2, 0, 0)));
}

TEST_F(SkinMeshDrawTest, TheStainMultipliesAndTheDepthPassWritesTheDepth) {
    ESkinMesh &bar = Make(BAR_MODEL);
    bar.Advance(0.1);
    Draw(bar, m_pSkinned, "Stain");
    EXPECT_THAT(PixelAt(0, 0), IsColor(BLACK)); // black times white
    m_pSkinned->pEffect->SetFloat("g_fFarZ", 20.0f);
    Draw(bar, m_pSkinned, "RenderDepth");
    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("RenderDepth");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0].render.bAlphaBlendEnable);
    // The front of the bar stands 9.5 units from the eye, of a far distance of 20.
    EXPECT_NEAR(static_cast<float>((PixelAt(0, 0) >> 16) & 0xff), 9.5f / 20.0f * 255.0f, 1.5f);
    EXPECT_THAT(PixelAt(3.2f, 0), IsColor(BLACK));
}

// The skinned casters of a light's cube map write how close the posed bar comes to the light.
TEST_F(SkinMeshDrawTest, TheCubeCasterWritesTheClosenessOfThePosedBar) {
    ESkinMesh &bar = Make(BAR_MODEL);
    bar.SetAnimation("bend", true, 0.0);
    bar.Advance(0.1);
    HEFFECT pCubeDepth = g_EffectMgr.Load("CubeDepth", "fx\\CubeDepth.fxc");
    ASSERT_NE(pCubeDepth, nullptr);
    fx::Effect &effect = *pCubeDepth->pEffect;
    // The light where the other draws have their eye, looking the same way.
    const plat::Vec3 vLight = {1, 0.5f, -10};
    effect.SetVector("cLightPositionWorld", {vLight, 0.0f});
    effect.SetMatrix("cCubemapViewProjection",
                     plat::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}) *
                         plat::MatrixOrthoLH(16.0f / 3.0f, 4.0f, 1.0f, 100.0f));
    effect.SetFloat("cLightRange", 20.0f);
    effect.SetFloat("cZBias", 50.0f);
    effect.SetFloat("g_fEpsilonStaly", 0.0f);
    effect.SetFloat("g_fEpsilonZmienny", 0.0f);
    Draw(bar, pCubeDepth, "GenShadowMapSkinmesh");
    // The upright tip's front face is 9.5 in front of the light and 0.5 to its side; the bias
    // counts in thousandths of the range.
    const float fDistance = plat::Distance(plat::Vec3(1, 1, -0.5f), vLight);
    const float fCloseness = 1.0f - fDistance / 20.0f - 50.0f / 1000.0f;
    EXPECT_NEAR(static_cast<float>((PixelAt(1, 1) >> 16) & 0xff), fCloseness * 255.0f, 2.0f);
    EXPECT_THAT(PixelAt(2, 0), IsColor(BLACK)); // where the straight tip would have been
}

TEST_F(SkinMeshDrawTest, AModelOfMoreThanSixtyFourBonesDrawsEveryCombination) {
    ESkinMesh &chain = Make("models\\chain\\chain.x");
    ASSERT_TRUE(chain.IsCreated());
    const strSkinMeshContainer &container = *chain.GetMeshes()[0].pMeshContainer;
    ASSERT_EQ(container.uNumAttributeGroups, 2u);
    m_pRecorder->KeepParameters(true);
    Draw(chain, m_pSkinned);
    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("Additive");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].iPrimitives + draws[1].iPrimitives,
              static_cast<int>(container.skinnedMesh.GetFaceCount()));
    // Each with a whole palette: 64 matrices of 12 numbers.
    for (const gfx::Event &draw : draws) {
        EXPECT_EQ(draw.parameters.at("mWorldMatrixArray").size(), 64u * 12u);
    }
}

TEST_F(SkinMeshDrawTest, APaletteTooLargeForTheEffectIsDrawnAtRest) {
    ESkinMesh &bar = Make(BAR_MODEL);
    bar.SetAnimation("bend", true, 0.0);
    bar.Advance(0.1);
    Draw(bar, g_EffectMgr.Load("small", "fx\\small.fxc"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Skinmesh bar.x: a palette of 3 matrices is more than the "
                                        "2 the effect small holds; it is drawn at rest"));
    EXPECT_THAT(PixelAt(2, 0), IsColor(WHITE));
    EXPECT_THAT(PixelAt(1, 1), IsColor(BLACK));

    // Without an effect nothing is drawn, with a line.
    bar.RenderSubsets(bar.GetNode(bar.GetMeshes()[0].iNode).pTextureIDs[0], 0, nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Nie ma wlasciwego efektu!"));
}

TEST_F(SkinMeshDrawTest, InstancesStepThroughTheSubstitutesOfATexture) {
    strSkinnedModel model = MakeBar();
    model.sTexture = "bar.tga";
    WriteFile("models\\painted\\painted.x", EncodeSkinnedModel(model));
    WriteFile("scripts\\texture_substitutes.txt",
              "texture bar.tga\nsubstitute bialy.tga\n"
              "substitute czarne.tga\nsubstitute tc_clouds.tga\n");
    g_Renderer.ScanTextures();
    const std::vector<std::string> substitutes = {"bialy", "czarne", "tc_clouds"};
    std::vector<std::string> chosen;
    for (int i = 0; i < 4; i++) {
        const ESkinMesh &mesh = Make("models\\painted\\painted.x");
        const strtexture *pTexture =
            g_Renderer.GetTexture(mesh.GetNode(mesh.GetMeshes()[0].iNode).pTextureIDs[0]);
        ASSERT_NE(pTexture, nullptr);
        chosen.emplace_back(pTexture->name);
    }
    // From a random start k: k, k + 1, k + 2 and k again, counted modulo 3.
    const auto k = std::ranges::find_if(substitutes,
                                        [&](const std::string &sName) {
                                            return chosen[0].find(sName) != std::string::npos;
                                        }) -
                   substitutes.begin();
    ASSERT_LT(k, 3) << chosen[0];
    for (int i = 0; i < 4; i++) {
        EXPECT_THAT(chosen[i], HasSubstr(substitutes[(k + i) % 3]));
    }
    EXPECT_THAT(ConsoleLog(), testing::Not(HasSubstr("does not exist")));
}

} // namespace
