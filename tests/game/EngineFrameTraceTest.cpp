// The engine's frame and world change with the game's calls among their steps, in order.
#include "shell/Console.h"
#include "tests/support/CallTrace.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::ElementsAre;

// Both tests record the engine's calls through the CallTrace hook and compare the sequence with a
// fixed list. One follows a single update, the other the restart of a world that is already
// running. The hook runs in the middle of the traced steps, so it can act on the engine there and
// tag each call with the state it finds.
constexpr const char *WORLD = "worlds\\a.w";

class EngineFrameTest : public RunningEngineTest {
protected:
    EngineFrameTest() { WriteFile(WORLD, "light\r\nname lamp\r\n"); }
};

TEST_F(EngineFrameTest, TheUpdateRunsItsStepsInOrder) {
    const HOBJECT hDoomed = Add(OT_MESH);
    Add(OT_MESH);
    CallTrace trace;
    std::vector<std::string> steps;
    trace.m_OnCall = [&](const std::string &sMethod) {
        if (sMethod == "EEngineObject::Update") {
            g_Engine.DeleteObject(hDoomed);
        }
        // Deletion is deferred: the slot stays marked as used or deleted through
        // EVehicleMgr::Update and reads as free from ECubeShadowMgr::Update on. Moving the point
        // where slots are freed changes which entries carry the suffix.
        const bool bSlotTaken = hDoomed->m_bUsed || hDoomed->m_bDeleted;
        steps.push_back(sMethod + (bSlotTaken ? "" : " after the deletions"));
    };
    UpdateEngine();

    EXPECT_THAT(steps,
                ElementsAre("CMainGame::PreUpdate", "EEnvironment::Update", "EEngineObject::Update",
                            "ERenderer::Update", "EPostProcess::StopMotionBlur",
                            "EVehicleMgr::Update", "ECubeShadowMgr::Update after the deletions",
                            "EPVS::InitIfNeeded after the deletions"));
    // Two meshes were added and one deleted, so the total must already leave out the deleted one.
    EXPECT_EQ(g_Console.GetVariable("TotalObjects"), 1.0f);
}

TEST_F(EngineFrameTest, AWorldChangeEndsLoadsAndStartsInOrder) {
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));
    // Two updates move the clock to about 0.02, so the zeros checked at the end prove a reset.
    UpdateEngine();
    UpdateEngine();
    EXPECT_NEAR(g_Engine.GetGameClock(), 0.02f, 1e-6);

    CallTrace trace;
    std::vector<std::string> steps;
    trace.m_OnCall = [&](const std::string &sMethod) {
        // The lamp comes from the world's own text. The first five calls still find the old one,
        // the next nine find none, and from ERigidBodyMgr::Reset on the new one exists.
        steps.push_back(sMethod + (g_Engine.FindObject("lamp", true) ? "" : " (empty)"));
    };
    ASSERT_TRUE(g_Engine.StartWorld(WORLD));

    const std::vector<std::string> EXPECTED = {
        "EVehicleMgr::ReleaseAll",
        "ERenderOccluder::Release",
        "EEngine::ReleaseKeyboard",
        "EEnvironment::DeleteSkyMesh",
        "CMainGame::ReleaseWorld",
        "ESpriteMgr::ReleaseAll (empty)",
        "EBezierMgr::Clear (empty)",
        "EEngineObject::OnWorldEnd (empty)",
        "CSoundMgr::ReleaseAllSounds (empty)",
        "CSoundMgr::ClearSoundCache (empty)",
        "EMeshMgr::ReleaseAll (empty)",
        "ERenderer::FreeAllTextures (empty)",
        "CSoundMgr::ClearSoundCache (empty)",
        "CMainGame::OnStartWorld (empty)",
        "ERigidBodyMgr::Reset",
        "ERenderOccluder::Create",
        "ERenderer::Init",
        "EEngineObject::OnWorldStart",
        "CMainGame::InitWorld",
        "EEngine::AcquireKeyboard",
        "EVehicleMgr::OnEnterWorld",
        "CLoadingScreen::OnWorldLoaded",
    };
    EXPECT_EQ(steps, EXPECTED);
    EXPECT_EQ(g_Engine.GetFrameCounter(), 0u);
    EXPECT_EQ(g_Engine.GetGameClock(), 0.0f);
}

} // namespace
