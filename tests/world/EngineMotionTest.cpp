#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

namespace {

using testing::HasSubstr;

class EngineMotionTest : public RunningEngineTest {
protected:
    EngineMotionTest() {
        g_Engine.m_bWorldRunning = true;
        m_Game.m_dwFrame = 203;
    }

    // An object at (1, 2, 3) whose action is switched on.
    static HOBJECT AddWithAction(const char *szName) {
        const HOBJECT hObject = Add(OT_MESH, szName, DV(1.0f, 2.0f, 3.0f));
        hObject->m_pAction.Ensure().action_general_opt.bOn = true;
        return hObject;
    }

    // What an action's run hands to its motion.
    static void StartRun(HOBJECT hObject) {
        strObjectParams &params = *hObject->m_pParams;
        if (!params.m_bActionReturn) {
            std::fill(std::begin(params.m_fRotation), std::end(params.m_fRotation), 0.0f);
            params.m_vMoveOffset = DV();
            params.m_fMoveDistance = 0.0f;
        }
        params.m_fMoveTime = 0.0f;
        g_EngineObject.StartDoor(hObject);
        params.m_bActionRunning = true;
    }

    void Frame(double dSeconds) {
        m_Clock.Advance(dSeconds);
        ASSERT_TRUE(g_Engine.UpdateFrameTime());
        g_EngineObject.Update();
    }

    // Runs the motion frame by frame until it ends, giving what `read` reads after each frame.
    template <class Read>
    auto RunToEnd(HOBJECT hObject, double dSeconds, Read read) {
        std::vector<decltype(read())> values;
        StartRun(hObject);
        for (int i = 0; i < 20 && hObject->m_pParams->m_bActionRunning; i++) {
            Frame(dSeconds);
            values.push_back(read());
        }
        EXPECT_FALSE(hObject->m_pParams->m_bActionRunning) << "the motion does not end";
        return values;
    }

    GameStandIn m_Game;
};

using testing::ElementsAre;
using testing::FloatEq;

TEST_F(EngineMotionTest, ASlideGoesItsDistanceAndComesBack) {
    const HOBJECT hLift = AddWithAction("lift");
    hLift->m_pAction->action_moving = {DV(0.0f, 0.0f, 2.0f), 100.0f, 50.0f};
    m_Game.m_vPlayerPosition = DV(1.0f, 2.0f, 600.0f);
    const auto Z = [hLift] { return hLift->m_vPosition.z; };

    EXPECT_THAT(RunToEnd(hLift, 0.125, Z), ElementsAre(15.5f, 28.0f, 40.5f, 53.0f));
    EXPECT_TRUE(hLift->m_pParams->m_bActionReturn);
    EXPECT_EQ(hLift->m_pParams->m_vHomePos, DV(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(m_Game.m_bMovingObjectNearby);

    m_Game.m_vPlayerPosition = DV();
    EXPECT_THAT(RunToEnd(hLift, 0.125, Z), ElementsAre(40.5f, 28.0f, 15.5f, 3.0f));
    EXPECT_FALSE(hLift->m_pParams->m_bActionReturn);
    EXPECT_TRUE(m_Game.m_bMovingObjectNearby);
}

TEST_F(EngineMotionTest, TurnsRunAtTheirSpeedOrGatherIt) {
    const HOBJECT hWheel = AddWithAction("wheel");
    hWheel->m_pAction->action_rotation = {DV(90.0f, 0.0f, 0.0f), 45.0f};
    const auto Angle = [hWheel] { return hWheel->m_pParams->m_fRotation[0]; };
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(22.5f, 45.0f, 67.5f, 90.0f));
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(67.5f, 45.0f, 22.5f, 0.0f));

    // From rest, faster with the time since the start: (10 t) 0.5 at t = 0.5, 1, 1.5 ...
    hWheel->m_pAction->action_rotation = {DV(-25.0f, 0.0f, 0.0f), 0.0f};
    hWheel->m_pAction->action_rotation_acceleration = 10.0f;
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(-2.5f, -7.5f, -15.0f, -25.0f));

    // The second and third words turn the third and second angles.
    hWheel->m_pAction->action_rotation = {DV(0.0f, 30.0f, 60.0f), 1000.0f};
    RunToEnd(hWheel, 0.5, Angle);
    RunToEnd(hWheel, 0.5, Angle);
    EXPECT_THAT(hWheel->m_pParams->m_fRotation, ElementsAre(0.0f, 60.0f, 30.0f));
}

// A part whose speed is 0 or below could never arrive, and its action never run again: it arrives
// at once, with a line naming it. A huge speed arrives within the frame. Either way each frame is
// one step of each part, and the motion ends in as many frames as at a sound speed.
TEST_F(EngineMotionTest, APartOfNoSpeedArrivesAtOnceAndAHugeSpeedWithinAFrame) {
    enum Part { SLIDE, TURN, DOOR, KNOB };
    using State = std::array<float, 4>; // slid, turned, door, knob
    const struct {
        const char *szName;
        Part part;
        size_t uOpening, uShutting; // frames of 0.5 s
        State opened;
    } PARTS[] = {
        {"slide", SLIDE, 1, 1, {50.0f, 0.0f, 0.0f, 0.0f}},
        {"turn", TURN, 1, 1, {0.0f, 90.0f, 0.0f, 0.0f}},
        {"door", DOOR, 1, 2, {0.0f, 0.0f, 80.0f, 0.0f}},  // then the knob phase it asks for
        {"knob", KNOB, 4, 4, {0.0f, 0.0f, 80.0f, 45.0f}}, // the door at its default speed
    };
    const struct {
        float fSpeed;
        int iLines; // one each way
    } SPEEDS[] = {{0.0f, 2}, {-1.0f, 2}, {1e6f, 0}, {1e9f, 0}};

    for (const auto &part : PARTS) {
        for (const auto &speed : SPEEDS) {
            const std::string sName = part.szName + std::to_string(speed.fSpeed);
            SCOPED_TRACE(sName);
            const HOBJECT hObject = AddWithAction(sName.c_str());
            strActionParams &action = *hObject->m_pAction;
            const float fDoorSpeed = part.part == DOOR ? speed.fSpeed : 80.0f;
            switch (part.part) {
            case SLIDE:
                action.action_moving = {DV(0.0f, 0.0f, 1.0f), speed.fSpeed, 50.0f};
                break;
            case TURN:
                action.action_rotation = {DV(90.0f, 0.0f, 0.0f), speed.fSpeed};
                break;
            case KNOB:
                action.action_knob_general = {true, 45.0f, speed.fSpeed};
                [[fallthrough]];
            case DOOR:
                action.action_door = {true, false, 80.0f, fDoorSpeed, 0.0f};
                break;
            }
            const auto Read = [hObject] {
                const strObjectParams &params = *hObject->m_pParams;
                return State{hObject->m_vPosition.z - 3.0f, params.m_fRotation[0],
                             params.m_fDoorAngle, params.m_fKnobAngle};
            };

            const std::vector<State> opening = RunToEnd(hObject, 0.5, Read);
            EXPECT_EQ(opening.size(), part.uOpening);
            EXPECT_EQ(opening.back(), part.opened);
            const std::vector<State> shutting = RunToEnd(hObject, 0.5, Read);
            EXPECT_EQ(shutting.size(), part.uShutting);
            EXPECT_EQ(shutting.back(), State{});
            const std::string sLog = ConsoleLog();
            const std::string sLine = "Object " + sName + ": ";
            int iLines = 0;
            for (size_t at = sLog.find(sLine); at != std::string::npos;
                 at = sLog.find(sLine, at + 1)) {
                iLines++;
            }
            EXPECT_EQ(iLines, speed.iLines);
            g_Engine.DeleteObject(hObject);
        }
    }
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("Object slide0.000000: action_moving speed 0 is not above 0, it arrives "
                          "at once\n"));
}

// A turn from a speed below 0 that gathers speed waits for it; one that only loses speed arrives
// once it has none.
TEST_F(EngineMotionTest, ATurnThatLosesItsSpeedArrivesOnceItHasNone) {
    const HOBJECT hWheel = AddWithAction("wheel");
    strActionParams &action = *hWheel->m_pAction;
    action.action_rotation = {DV(1.0f, 0.0f, 0.0f), -1.0f};
    action.action_rotation_acceleration = 2.0f;
    const auto Angle = [hWheel] { return hWheel->m_pParams->m_fRotation[0]; };
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(1.0f, 0.5f, 0.0f));
    EXPECT_THAT(ConsoleLog(), testing::Not(HasSubstr("Object wheel")));

    action.action_rotation = {DV(90.0f, 0.0f, 0.0f), 15.0f};
    action.action_rotation_acceleration = -10.0f; // from 10 a second at the first frame to none
    EXPECT_THAT(RunToEnd(hWheel, 0.5, Angle), ElementsAre(5.0f, 7.5f, 90.0f));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Object wheel: action_rotation speed 0 is not above 0"));
}

TEST_F(EngineMotionTest, AMeshTurnsByItsAnglesAboutTheAxesItStartedWith) {
    const HOBJECT hHatch = AddWithAction("hatch");
    // A quarter turn about the forward axis, then one about the up axis it had before the first.
    hHatch->m_pAction->action_rotation = {DV(90.0f, 90.0f, 0.0f), 1000.0f};
    RunToEnd(hHatch, 0.5, [] { return 0; });
    const EOrientation &turned = hHatch->m_Orientation;
    EXPECT_NEAR(std::fabs(turned.m_vForward.x), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(turned.m_vRight.y), 1.0f, 1e-5f);
    plat::Mat4 world;
    hHatch->GetMesh()->GetWorldMatrix(&world);
    EXPECT_NEAR(std::fabs(world.m[2][0]), 1.0f, 1e-5f) << "the drawn mesh turns with it";

    // Coming back leaves it as it was, not turned twice.
    RunToEnd(hHatch, 0.5, [] { return 0; });
    EXPECT_NEAR(hHatch->m_Orientation.m_vForward.z, 1.0f, 1e-5f);
    EXPECT_NEAR(hHatch->m_Orientation.m_vRight.x, 1.0f, 1e-5f);
}

TEST_F(EngineMotionTest, ADoorTurnsItsKnobThenSwingsAwayFromThePlayer) {
    const HOBJECT hDoor = AddWithAction("door");
    strActionParams &action = *hDoor->m_pAction;
    action.action_door.bOn = true;
    action.action_knob_general.bOn = true;
    CopyCut(action.action_knob_object, "no such knob");
    m_Game.m_vPlayerPosition = DV(1.0f, 2.0f, -10.0f); // behind it

    // Frames of 0.5 s: the knob at 45 degrees a second, then the door from half its speed on.
    const auto Angles = [hDoor] {
        return std::vector<float>{hDoor->m_pParams->m_fKnobAngle, hDoor->m_pParams->m_fDoorAngle};
    };
    EXPECT_THAT(RunToEnd(hDoor, 0.5, Angles),
                ElementsAre(ElementsAre(22.5f, 0.0f), ElementsAre(45.0f, 0.0f),
                            ElementsAre(45.0f, 20.0f), ElementsAre(45.0f, 50.0f),
                            ElementsAre(45.0f, 80.0f)));
    const DV vForward = hDoor->m_Orientation.m_vForward;
    EXPECT_NEAR(vForward.x, -std::sin(80.0f * 0.017453292f), 1e-5f);
    EXPECT_NEAR(vForward.z, std::cos(80.0f * 0.017453292f), 1e-5f);

    // Shut at 1.5 times its speed, slowing to half; then the knob turns back.
    EXPECT_THAT(RunToEnd(hDoor, 0.5, Angles),
                ElementsAre(ElementsAre(45.0f, 60.0f), ElementsAre(45.0f, 30.0f),
                            ElementsAre(45.0f, 0.0f), ElementsAre(22.5f, 0.0f),
                            ElementsAre(0.0f, 0.0f)));
    EXPECT_FALSE(hDoor->m_pParams->m_bKnobPhase);
    EXPECT_EQ(hDoor->m_Orientation.m_vForward, plat::AXIS_Z);

    m_Game.m_vPlayerPosition = DV(1.0f, 2.0f, 10.0f); // in front
    RunToEnd(hDoor, 0.5, Angles);
    EXPECT_EQ(hDoor->m_pParams->m_fDoorAngle, -80.0f);
}

TEST_F(EngineMotionTest, MotionsWithNothingToDoEndAtOnce) {
    const HOBJECT hDoor = AddWithAction("door");
    strActionParams &action = *hDoor->m_pAction;
    action.action_door = {true, false, -30.0f, 60.0f, 0.0f};
    action.action_knob_general = {true, 0.0f, 45.0f}; // a knob that needs no turning
    const auto Door = [hDoor] { return hDoor->m_pParams->m_fDoorAngle; };
    EXPECT_THAT(RunToEnd(hDoor, 0.5, Door), ElementsAre(0.0f, -15.0f, -30.0f));

    const HOBJECT hPlain = AddWithAction("plain");
    EXPECT_EQ(RunToEnd(hPlain, 0.5, Door).size(), 1u);
    EXPECT_TRUE(hPlain->m_pParams->m_bActionReturn);

    // A dead object stays where it is.
    const HOBJECT hDead = AddWithAction("dead");
    hDead->m_pAction->action_moving = {DV(1.0f, 0.0f, 0.0f), 10.0f, 5.0f};
    hDead->m_pParams->m_bDead = true;
    StartRun(hDead);
    Frame(0.5);
    EXPECT_TRUE(hDead->m_pParams->m_bActionRunning);
    EXPECT_EQ(hDead->m_vPosition, DV(1.0f, 2.0f, 3.0f));
}

TEST_F(EngineMotionTest, AGivenActionWaitsItsDelay) {
    const HOBJECT hTrigger = AddWithAction("trigger");
    CopyCut(hTrigger->m_pAction->action_give_action_to___mesh, "gate");
    hTrigger->m_pAction->action_give_action_to___delay = 2.0f;
    const HOBJECT hGate = AddWithAction("gate");
    CopyCut(hGate->m_pAction->action_console_print, "the gate runs");

    hTrigger->m_pParams->m_bGiveActionPending = true;
    for (int i = 0; i < 3; i++) {
        Frame(0.5);
    }
    EXPECT_FALSE(hGate->m_pParams->m_bActionDone);
    Frame(0.5);
    EXPECT_TRUE(hGate->m_pParams->m_bActionDone);
    EXPECT_FALSE(hTrigger->m_pParams->m_bGiveActionPending);
    EXPECT_THAT(ConsoleLog(), HasSubstr("the gate runs\n"));

    // Nothing moves before the player does.
    hTrigger->m_pParams->m_bGiveActionPending = true;
    m_Game.m_dwFrame = 202;
    Frame(5.0);
    EXPECT_TRUE(hTrigger->m_pParams->m_bGiveActionPending);
}

// A look forced from a marker at a moving object shows its motion and ends with it; another
// object's motion ending leaves it.
TEST_F(EngineMotionTest, AForcedLookEndsWhenTheMotionOfTheObjectLookedAtEnds) {
    const HOBJECT hA = AddWithAction("a");
    const HOBJECT hMarker = Add(OT_MESH, "marker", DV(0.0f, 2.0f, -10.0f));
    const HOBJECT hOther = AddWithAction("other");
    const uint32_t dwMarkerFlags = hMarker->m_dwFlags;
    strActionParams &action = *hA->m_pAction;
    action.action_camera_position_mesh.bOn = true;
    CopyCut(action.action_camera_position_mesh.szLookFromObject, "marker");
    action.action_moving = {DV(0.0f, 1.0f, 0.0f), 1.0f, 0.5f};
    g_EngineObject.RunAction(hA, false);
    ASSERT_EQ(g_Engine.GetForcedLookFrom(), hMarker);

    StartRun(hOther);
    Frame(0.1);
    EXPECT_FALSE(hOther->m_pParams->m_bActionRunning);
    EXPECT_EQ(g_Engine.GetForcedLookFrom(), hMarker) << "held while the object moves";
    for (int i = 0; i < 10 && hA->m_pParams->m_bActionRunning; ++i) {
        Frame(0.1);
    }
    EXPECT_FALSE(hA->m_pParams->m_bActionRunning);
    EXPECT_EQ(g_Engine.GetForcedLookFrom(), nullptr);
    EXPECT_EQ(hMarker->m_dwFlags, dwMarkerFlags) << "the marker's flags are given back";
}

} // namespace
