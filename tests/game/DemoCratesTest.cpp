// The demo's stacked crates, woken by the game's frames.
#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "physics/RigidBodyMgr.h"
#include "physics/RigidBodyPhysics.h"
#include "render/TextMgr.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/GameAI.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// NullGraphics is the first base, so it is constructed before the engine fixture and destroyed
// after it.
class DemoCratesTest : private NullGraphics, public RunningEngineTest {
protected:
    // Writes the three body shapes as files before a test loads a world; the box runs from -0.5 to
    // 0.5, so its edges are 1 long. The woken count and the body manager are global, so they are
    // reset here for each test.
    DemoCratesTest() {
        const std::string sCube =
            WriteShapeX(MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "box.tga"));
        WriteFile(RIGID_BODY_BOX_PREFAB, sCube);
        WriteFile(RIGID_BODY_CYLINDER_PREFAB, WriteShapeX(MakeUnitCylinder()));
        WriteFile(RIGID_BODY_SPHERE_PREFAB, WriteShapeX(MakeUnitSphere()));
        ERigidBodyPhysics::ResetWokenCount();
        g_RigidBodyMgr.Reset();
    }

    // Gives null if FindBody leaves the pointer unset, which is why the caller below tests it
    // before use.
    static const ERigidBodyPhysics *BodyOf(HOBJECT hObject) {
        ERigidBodyPhysics *pBody = nullptr;
        g_RigidBodyMgr.FindBody(hObject, &pBody);
        return pBody;
    }
};

// The demo's crate breaks a few seconds into the level, and its broken mesh falls with a body:
// the push wakes the two crates stacked beside it, which clank.
TEST_F(DemoCratesTest, TheDemoCratesClankWhenTheirNeighbourBreaks) {
    CopyDemoData();
    g_TextMgr.Init();
    g_GameAI.Load();
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    g_MainGame.m_bRunning = true;
    g_MainGame.SetStarted();
    const auto clanked = [](const char *szName) {
        const ERigidBodyPhysics *pBody = BodyOf(g_Engine.FindObject(szName, true));
        return pBody && pBody->IsAwake() && g_SoundMgr.IsSoundPlaying(pBody->GetCollisionSound());
    };
    int iFrame = 0;
    // Gives up after 600 frames of 0.02 s, which is 12 s. It stops on the first frame where
    // crate_stack_a clanks, because the sound is only seen while it plays; crate_stack_b must be
    // awake and sounding at that same moment.
    for (; iFrame < 600 && !clanked("crate_stack_a"); iFrame++) {
        UpdateEngine(0.02);
        g_MainGame.Update();
    }
    EXPECT_TRUE(g_GameAI.IsVariableSet("crate_dead", nullptr));
    EXPECT_TRUE(clanked("crate_stack_a"));
    EXPECT_TRUE(clanked("crate_stack_b"));
    EXPECT_TRUE(BodyOf(g_Engine.FindObject("crate_broken", true))->IsAwake());
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("ERROR in ERigidBodyPhysics")));
}

} // namespace
