// The demo's two figures, run by the game's frames: the farmer waves, and the farmhand falls as
// his rag doll when the level script kills him.
#include <cmath>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "game/MainGame.h"
#include "render/TextMgr.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/RunningEngine.h"
#include "world/GameAI.h"
#include "world/Object.h"

using testing::HasSubstr;
using testing::Not;

namespace {

constexpr double FRAME = 0.02;

class DemoCharactersTest : private NullGraphics, public RunningEngineTest {
protected:
    DemoCharactersTest() {
        CopyDemoData();
        g_TextMgr.Init();
        g_GameAI.Load();
    }

    void StartDemo() {
        ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
        g_MainGame.m_bRunning = true;
        g_MainGame.SetStarted();
    }

    void RunFor(double dSeconds) {
        for (double t = 0.0; t < dSeconds; t += FRAME) {
            UpdateEngine(FRAME);
            g_MainGame.Update();
        }
    }

    static ESkinMesh &SkinMeshOf(const char *szName) {
        const HOBJECT hObject = g_Engine.FindObject(szName, true);
        EXPECT_TRUE(hObject) << szName;
        return *hObject->GetSkinMesh();
    }
};

TEST_F(DemoCharactersTest, TheFarmerWavesAndTheFarmhandFallsAsARagDollOntoTheGround) {
    StartDemo();
    ESkinMesh &farmer = SkinMeshOf("farmer");
    ESkinMesh &farmhand = SkinMeshOf("farmhand");
    RunFor(1.0);
    EXPECT_FALSE(farmhand.IsRagDollDriven());
    // The level script has the farmer wave on and on: his right hand goes up past his shoulder
    // and comes down again, round after round.
    float fHighestHand = -1e9f;
    float fLowestHand = 1e9f;
    for (int i = 0; i < 160; i++) {
        RunFor(FRAME);
        farmer.UpdateMatrices();
        const float fHand = farmer.FindNode("Bip01_R_Hand")->GetWorldPosition().y;
        fHighestHand = std::max(fHighestHand, fHand);
        fLowestHand = std::min(fLowestHand, fHand);
    }
    EXPECT_GT(fHighestHand, farmer.FindNode("Bip01_R_UpperArm")->GetWorldPosition().y);
    EXPECT_GT(fHighestHand - fLowestHand, 0.5f);
    EXPECT_FALSE(farmer.IsAnimationFinished());

    // A few seconds later the script kills the farmhand, who falls and comes to rest on the
    // ground, lying down, with no particle under it.
    const float fHeadStanding = farmhand.FindNode("Bip01_Head")->GetWorldPosition().y;
    float fLowest = 1e9f;
    for (int i = 0; i < 900 && (!farmhand.IsRagDollDriven() || farmhand.GetRagDoll()->IsActive());
         i++) {
        RunFor(FRAME);
        const ECharacterRagDoll &ragDoll = *farmhand.GetRagDoll();
        for (int p = 0; farmhand.IsRagDollDriven() && p < ragDoll.GetNumParticles(); p++) {
            const DV &v = ragDoll.GetParticle(p).position;
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            fLowest = std::min(fLowest, v.y);
        }
    }
    ASSERT_TRUE(farmhand.IsRagDollDriven()) << ConsoleLog();
    EXPECT_FALSE(farmhand.GetRagDoll()->IsActive()) << "it comes to rest";
    EXPECT_FLOAT_EQ(farmhand.GetRagDoll()->GetScale(), 0.01f);
    EXPECT_GT(fLowest, -0.01f);
    farmhand.UpdateMatrices();
    const float fHeadLying = farmhand.FindNode("Bip01_Head")->GetWorldPosition().y;
    EXPECT_GT(fHeadStanding, 1.5f);
    EXPECT_LT(fHeadLying, 0.5f);
    EXPECT_GT(fHeadLying, -0.01f);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("No rag doll to fall as")));
}

} // namespace
