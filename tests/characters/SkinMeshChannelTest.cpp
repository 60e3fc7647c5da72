/*
 * Runs the animation channel of a skinned mesh on a small bar model written to the sandbox.
 * SetAnimation and StartAnimation choose a clip by name, Advance moves the channel's time and
 * poses the nodes, and UpdateMatrices is called before world positions are read. The frame time,
 * the global speed setting and the held time together decide where the channel stands. The tests
 * compare the resulting node positions with values worked out from the "slide" clip, which moves
 * Bar0 by 3 units in one second.
 */
#include <functional>

#include <gmock/gmock.h>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "shell/Config.h"
#include "tests/characters/BarModel.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/Sandbox.h"

namespace {

using plat::Vec3;
using testing::HasSubstr;

class SkinMeshChannelTest : public SandboxTest {
protected:
    SkinMeshChannelTest() {
        // The model files must exist before Create, which loads the mesh and starts its default
        // animation.
        WriteBarModel([](const char *szPath, std::string_view bytes) { WriteFile(szPath, bytes); });
        g_SkinMeshMgr.Init();
        m_Bar.Create(BAR_MODEL);
    }
    ~SkinMeshChannelTest() override {
        // The mesh is released before the manager that serves it. The speed is a global that some
        // steps change, so it is put back for the tests that follow.
        m_Bar.Release();
        g_SkinMeshMgr.ReleaseAll();
        g_Config.SkinMeshSpeed = 1.0f;
    }

    // Reads the node's own translation, which is up to date right after Advance, without
    // UpdateMatrices.
    float Bar0X() const { return m_Bar.FindNode("Bar0")->vTranslation.x; }

    ESkinMesh m_Bar;
};

// Each row acts, or not, then runs one frame of dFrame seconds and looks at the channel.
struct strChannelStep {
    // The rows share one mesh, so each starts from the state the row before it left, and moving or
    // removing one changes what the later ones must expect.
    const char *szWhat;
    std::function<void(ESkinMesh &)> act;
    double dFrame;
    float fBar0X;
    EChannelState state;
    bool bFinished;
};

TEST_F(SkinMeshChannelTest, PlaysBlendsAndHoldsFrameByFrame) {
    ASSERT_TRUE(m_Bar.IsCreated()) << ConsoleLog();
    // The folder's default started at once, looping, and only it loaded.
    EXPECT_EQ(m_Bar.GetChannelState(), CHANNEL_RUNNING);
    EXPECT_STREQ(m_Bar.GetChannel().szName, "straight");
    EXPECT_TRUE(m_Bar.GetChannel().sampling.bLoop);

    const auto Start = [](const char *szName, bool bLoop) {
        return [=](ESkinMesh &bar) { bar.StartAnimation(szName, bLoop); };
    };
    const auto Blend = [](const char *szName, double dTime) {
        return [=](ESkinMesh &bar) { EXPECT_EQ(bar.SetAnimation(szName, false, dTime), 0); };
    };
    // With bAdvance false the channel stands at dTime however long the frame is: held at 0.3 s,
    // Bar0 is at 3 * 0.3 = 0.9.
    const auto Hold = [](bool bAdvance, double dTime) {
        return [=](ESkinMesh &bar) {
            bar.m_bAdvance = bAdvance;
            bar.m_dHeldTime = dTime;
        };
    };
    // Declared as std::function so that both branches of the conditional in the blending loop have
    // the same type.
    const std::function<void(ESkinMesh &)> Nothing = [](ESkinMesh &) {};
    const auto Speed = [](float fSpeed) {
        return [=](ESkinMesh &) { g_Config.SkinMeshSpeed = fSpeed; };
    };
    // "slide" reaches x = 3 at exactly 1.0 s and is still unfinished; only the next frame, which
    // goes past the end, reports it finished.
    std::vector<strChannelStep> steps = {
        {"default", Nothing, 0.02, 0.0f, CHANNEL_RUNNING, false},
        {"start", Start("slide", false), 0.5, 1.5f, CHANNEL_RUNNING, false},
        {"at the end", Nothing, 0.5, 3.0f, CHANNEL_RUNNING, false},
        {"past the end", Nothing, 0.02, 3.0f, CHANNEL_RUNNING, true},
    };
    // Back to "straight" over half a second at 50 frames a second: weights 0.04, 0.08 ... 1.
    // The engine's frame time is a float, a hair under 0.02, so the 25th frame still blends.
    constexpr double FRAME = 0.02f;
    for (int k = 1; k <= 25; k++) {
        const auto act =
            k == 1 ? std::function<void(ESkinMesh &)>(Blend("straight", 0.5)) : Nothing;
        // The old pose fades from x = 3 towards the 0 of "straight": frame 1 has weight 0.04 and
        // gives 2.88, and frame 25 has weight 1 and gives 0.
        steps.push_back(
            {"blending", act, FRAME, 3.0f * (1.0f - 0.04f * k), CHANNEL_BLENDING_IN, false});
    }
    // Once freed, the channel goes on from the held 0.3 s, so 0.1 s more gives 3 * 0.4 = 1.2 and
    // the 0.0 passed to Hold is not used. Double speed turns the next 0.1 s into 0.2, giving 1.8,
    // and speed 0 keeps it there. The loop row restores the speed before 2.5 s wrap to 0.5, giving
    // 1.5.
    const std::vector<strChannelStep> more = {
        {"blend over", Nothing, 0.02, 0.0f, CHANNEL_RUNNING, false},
        {"no blend", Blend("slide", 0.0), 0.1, 0.3f, CHANNEL_RUNNING, false},
        {"held", Hold(false, 0.3), 0.25, 0.9f, CHANNEL_RUNNING, false},
        {"still held", Nothing, 0.25, 0.9f, CHANNEL_RUNNING, false},
        {"freed", Hold(true, 0.0), 0.1, 1.2f, CHANNEL_RUNNING, false},
        {"twice as fast", Speed(2.0f), 0.1, 1.8f, CHANNEL_RUNNING, false},
        {"console speed 0", Speed(0.0f), 0.1, 1.8f, CHANNEL_RUNNING, false},
        {"loop",
         [](ESkinMesh &bar) { g_Config.SkinMeshSpeed = 1.0f, bar.StartAnimation("slide", true); },
         2.5, 1.5f, CHANNEL_RUNNING, false},
        {"speed 0 freezes", Start("frozen", true), 0.5, 0.0f, CHANNEL_RUNNING, false},
        {"still frozen", Nothing, 0.5, 0.0f, CHANNEL_RUNNING, false},
    };
    steps.insert(steps.end(), more.begin(), more.end());
    for (const strChannelStep &step : steps) {
        SCOPED_TRACE(step.szWhat);
        step.act(m_Bar);
        m_Bar.Advance(step.dFrame);
        EXPECT_NEAR(Bar0X(), step.fBar0X, 1e-4f);
        EXPECT_EQ(m_Bar.GetChannelState(), step.state);
        EXPECT_EQ(m_Bar.IsAnimationFinished(), step.bFinished);
    }
    EXPECT_EQ(m_Bar.GetChannel().dStep, 0.0); // frozen: the time does not move
    EXPECT_EQ(m_Bar.GetBase()->m_Animations.Find("frozen")->dSpeed, 0.0);
}

TEST_F(SkinMeshChannelTest, ALoopCountsItsRoundsAndNeverFinishes) {
    m_Bar.StartAnimation("slide", true);
    m_Bar.Advance(2.5);
    EXPECT_EQ(m_Bar.GetChannel().sampling.iLoopCount, 2);
    EXPECT_NEAR(m_Bar.GetChannel().sampling.dLocalTime, 0.5, 1e-9);
    // Ten frames of 0.37 s add 3.7 s, so the loop passes its end several times, and no pass may
    // set the finished flag.
    for (int i = 0; i < 10; i++) {
        m_Bar.Advance(0.37);
        EXPECT_FALSE(m_Bar.IsAnimationFinished());
    }
    // A node that the animation has no track for stands at the identity.
    m_Bar.StartAnimation("bend", true);
    m_Bar.Advance(0.1);
    EXPECT_EQ(m_Bar.FindNode("Body")->mLocal, plat::Mat4());
}

TEST_F(SkinMeshChannelTest, BadNamesLeaveTheChannelAndThePoseAsTheyWere) {
    // Advance poses the nodes and UpdateMatrices carries the pose into world space, so both must
    // run before GetWorldPosition means anything.
    m_Bar.Advance(0.1);
    m_Bar.UpdateMatrices();
    const Vec3 vTip = m_Bar.FindNode("Bar2")->GetWorldPosition();
    EXPECT_THAT(vTip, IsNear(Vec3(2, 0, 0)));
    // A null name returns 0 and changes nothing, unlike an unknown name, which returns -1 and
    // writes to the console.
    EXPECT_EQ(m_Bar.SetAnimation(nullptr, true, 0.5), 0);
    EXPECT_EQ(m_Bar.SetAnimation("nothing", true, 0.5), -1);
    EXPECT_THAT(ConsoleLog(), HasSubstr("SkinMesh models\\bar\\bar.x has no animation nothing"));
    m_Bar.StartAnimation("nothing", true);
    EXPECT_EQ(m_Bar.SetAnimation("stray", true, 0.5), -1);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Animation stray moves bone Tail, which skinmesh "
                                        "models\\bar\\bar.x lacks\n"
                                        "Animation stray is left out"));
    // A refused request must not even begin its half-second blend, so the state stays running and
    // not blending in.
    EXPECT_EQ(m_Bar.GetChannelState(), CHANNEL_RUNNING);
    EXPECT_STREQ(m_Bar.GetChannel().szName, "straight");
    m_Bar.Advance(0.1);
    m_Bar.UpdateMatrices();
    EXPECT_THAT(m_Bar.FindNode("Bar2")->GetWorldPosition(), IsNear(vTip));

    // An animation with a bone too many plays the bones there are.
    EXPECT_EQ(m_Bar.SetAnimation("partial", true, 0.0), 0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Animation partial moves bone Wing, which skinmesh "
                                        "models\\bar\\bar.x lacks"));
    m_Bar.Advance(0.1);
    m_Bar.UpdateMatrices();
    EXPECT_THAT(m_Bar.FindNode("Bar2")->GetWorldPosition(), IsNear(Vec3(1, 1, 0)));

    // A model whose folder offers nothing stays at rest and reports finished.
    WriteFile("models\\plain\\plain.x", EncodeSkinnedModel(MakeBar()));
    ESkinMesh plain;
    plain.Create("models\\plain\\plain.x");
    EXPECT_EQ(plain.GetChannelState(), CHANNEL_NONE);
    EXPECT_TRUE(plain.IsAnimationFinished());
    // "slide" belongs to the bar's folder, so this model cannot play it even though the other mesh
    // can.
    EXPECT_EQ(plain.SetAnimation("slide", true, 0.0), -1);
    plain.Advance(0.1);
    plain.UpdateMatrices();
    EXPECT_THAT(plain.FindNode("Bar2")->GetWorldPosition(), IsNear(Vec3(2, 0, 0)));
    // The fixture releases only m_Bar, so this mesh has to be released here, before the manager is
    // emptied.
    plain.Release();
}

} // namespace
