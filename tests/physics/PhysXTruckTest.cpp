// Drives a tractor built from hand-made sockets on flat ground, on the fixed step.
#include "physics/PhysXTruck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/PhysXConstants.h"
#include "physics/PhysXScene.h"
#include "platform/physics/PhysicsScene.h"

namespace {

using plat::Dot;
using plat::Length;

constexpr float RADIUS = 0.4f;
constexpr float SOCKET_Y = 0.4f;
// A motor force of 3000 on each wheel.
constexpr float DRIVE = 3e7f;

EOrientation FromPose(const plat::PhysicsPose &pose) {
    EOrientation o;
    o.SetQuaternion(&pose.qRotation);
    return o;
}

// A ground of two triangles that only the wheels touch, and one tractor at rest above it.
struct TruckFixture : ::testing::Test {
    void SetUp() override { Build(DV(0.0f, 0.0f, 0.0f), EOrientation()); }
    void TestBody() override {}

    // The ground passes through the origin; fSlope (radians) tilts it to rise along +X.
    void Build(const DV &vAt, const EOrientation &build, float fSlope = 0.0f) {
        ASSERT_TRUE(SetUpPhysXScene(&scene, &materials));
        const DV vUphill(std::cos(fSlope), std::sin(fSlope), 0.0f);
        const DV vAcross(0.0f, 0.0f, 1.0f);
        DV ground[4];
        const float corners[4][2] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
        for (int i = 0; i < 4; i++) {
            ground[i] = vUphill * corners[i][0] + vAcross * corners[i][1];
        }
        const uint32_t faces[6] = {0, 2, 1, 0, 3, 2};
        pGround = scene.CreateStaticMesh(ground, faces, {}, materials.iWorld, PX_GROUP_WORLD);
        ASSERT_NE(pGround, nullptr);
        // Sockets of the right, left, rear-right and rear-left wheels; the tractor faces -X and
        // its right is +Z.
        const DV local[4] = {{-1.0f, SOCKET_Y, 0.8f},
                             {-1.0f, SOCKET_Y, -0.8f},
                             {1.0f, SOCKET_Y, 0.8f},
                             {1.0f, SOCKET_Y, -0.8f}};
        for (int i = 0; i < 4; i++) {
            sockets[i] = vAt + build.m_vRight * local[i].x + build.m_vUp * local[i].y +
                         build.m_vForward * local[i].z;
        }
        const float radii[2] = {RADIUS, RADIUS};
        ASSERT_TRUE(truck.create(&scene, &materials, &vAt, &build, radii, sockets, sockets, 0));
        truck.IgnoreChassisPair(pGround);
    }

    void TearDown() override { truck.release(); }

    void Run(float fSeconds, float fDrive, float fSteer) {
        for (int i = 0; i < std::lround(fSeconds / PX_STEP); i++) {
            truck.SetControls(fDrive, fSteer, PX_STEP);
            scene.Step(PX_STEP);
        }
    }

    DV ChassisPos() const { return scene.GetPose(truck.GetChassis()).vPosition; }
    // The wheel's spin about its axle against the chassis, in radians a second.
    float AxleSpin(int iWheel) const {
        const DV vSpin = scene.GetAngularVelocity(truck.GetWheel(iWheel)) -
                         scene.GetAngularVelocity(truck.GetChassis());
        return std::fabs(Dot(vSpin, ChassisOrientation().m_vForward));
    }
    EOrientation ChassisOrientation() const { return FromPose(scene.GetPose(truck.GetChassis())); }
    // The tractor's forward, its local -X, in the world.
    DV Forward() const { return -ChassisOrientation().m_vRight; }
    float Heading() const {
        const DV f = Forward();
        return std::atan2(f.z, -f.x); // 0 along -X, growing towards +Z
    }

    plat::PhysicsScene scene;
    strPxMaterials materials;
    plat::PhysicsActor *pGround = nullptr;
    DV sockets[4];
    EPhysXTruck truck;
};

TEST_F(TruckFixture, SettlesOnItsWheelsWithTheJointsHeld) {
    Run(3.0f, 0.0f, 0.0f);

    EXPECT_LT(truck.GetSpeed(), 0.05f);
    EXPECT_GT(ChassisOrientation().m_vUp.y, 0.999f);
    const plat::PhysicsPose chassis = scene.GetPose(truck.GetChassis());
    const EOrientation o = FromPose(chassis);
    for (int i = 0; i < TW_COUNT; i++) {
        const DV vWheel = scene.GetPose(truck.GetWheel(i)).vPosition;
        EXPECT_NEAR(vWheel.y, RADIUS, 0.03f) << "wheel " << i;
        // Where the wheel sits in the chassis frame, against where it was built.
        const DV d = vWheel - chassis.vPosition;
        const DV inFrame(Dot(d, o.m_vRight), Dot(d, o.m_vUp), Dot(d, o.m_vForward));
        EXPECT_LT(Length(inFrame - sockets[i]), 0.02f) << "wheel " << i;
        EXPECT_LE(std::fabs(truck.GetWheelSlide(i)), PX_WHEEL_TRAVEL + 0.002f) << "wheel " << i;
    }
}

TEST_F(TruckFixture, AcceleratesForwardAndRolls) {
    Run(1.0f, 0.0f, 0.0f);
    const DV vStart = ChassisPos();
    Run(1.0f, DRIVE, 0.0f);
    const float fSpeedAt1 = truck.GetSpeed();
    Run(4.0f, DRIVE, 0.0f);
    const float fSpeedAt5 = truck.GetSpeed();

    EXPECT_GT(fSpeedAt1, 0.5f);
    EXPECT_GT(fSpeedAt5, fSpeedAt1);
    const DV vTravel = ChassisPos() - vStart;
    const float fDistance = Length(vTravel);
    EXPECT_GT(Dot(vTravel, Forward()) / fDistance, 0.98f);
    EXPECT_LT(std::fabs(Dot(vTravel, ChassisOrientation().m_vForward)), 0.02f * fDistance);
    for (int i = 0; i < TW_COUNT; i++) {
        const float fSpin = Length(scene.GetAngularVelocity(truck.GetWheel(i)));
        EXPECT_NEAR(fSpin, fSpeedAt5 / RADIUS, 0.15f * fSpeedAt5 / RADIUS) << "wheel " << i;
    }
}

// Positive steer turns the tractor towards its right, negative towards its left.
TEST_F(TruckFixture, SteersTheWayOfTheSteerFollowingItsTarget) {
    for (const float fSteer : {0.5f, -0.5f}) {
        SCOPED_TRACE(fSteer);
        truck.release();
        scene.ReleaseActor(pGround);
        Build(DV(), EOrientation());
        Run(1.0f, 0.0f, 0.0f);
        while (truck.GetSpeed() < 6.0f) {
            Run(0.1f, DRIVE, 0.0f);
        }
        float fLastHeading = Heading();
        float fAngleSum = 0.0f;
        int iSamples = 0;
        for (int i = 0; i < 120; i++) {
            Run(PX_STEP, DRIVE * 0.2f, fSteer);
            const float fHeading = Heading();
            // While the wheels swing round, their turn kicks the chassis the other way a little.
            if (i >= 15) {
                EXPECT_GE((fHeading - fLastHeading) * fSteer, 0.0f) << "step " << i;
            }
            fLastHeading = fHeading;
            if (i >= 60) {
                fAngleSum += truck.GetSteerAngle(TW_FRONT_RIGHT);
                iSamples++;
            }
        }
        EXPECT_GT(fLastHeading * fSteer, 0.1f);
        EXPECT_NEAR(fAngleSum / iSamples, fSteer, 0.05f);
    }
}

TEST_F(TruckFixture, StopsUnderTheBrakingPushAndTheHandbrake) {
    Run(1.0f, 0.0f, 0.0f);
    while (truck.GetSpeed() < 6.0f) {
        Run(0.1f, DRIVE, 0.0f);
    }
    // Braking pushes back along +X, whatever the way the tractor goes.
    for (int i = 0; i < 600 && truck.GetSpeed() > 0.5f; i++) {
        truck.Push(400000.0f);
        Run(PX_STEP, 0.0f, 0.0f);
    }
    EXPECT_LT(truck.GetSpeed(), 0.5f);

    truck.m_bHandbrake = true;
    const DV vBefore = ChassisPos();
    truck.Push(1e7f);
    Run(1.0f, DRIVE, 0.0f);
    EXPECT_LT(Length(ChassisPos() - vBefore), 0.05f);
    for (int i = 0; i < TW_COUNT; i++) {
        EXPECT_LT(AxleSpin(i), 0.01f) << "wheel " << i;
    }
}

// Above 9.5 the handbrake locks only the rear wheels and shoves the front ones sideways.
TEST_F(TruckFixture, AFastHandbrakeLocksTheRearAndLetsTheFrontTurn) {
    Run(1.0f, 0.0f, 0.0f);
    while (truck.GetSpeed() < 12.0f) {
        Run(0.1f, DRIVE * 5.0f, 0.0f);
    }
    truck.m_bHandbrake = true;
    truck.SetControls(DRIVE, 0.5f, PX_STEP);
    const DV vBefore = scene.GetLinearVelocity(truck.GetWheel(TW_FRONT_LEFT));
    scene.Step(PX_STEP);
    // Locked within the step, the rear wheels slide; the front ones roll on.
    EXPECT_LT(AxleSpin(TW_REAR_LEFT), 0.01f);
    EXPECT_LT(AxleSpin(TW_REAR_RIGHT), 0.01f);
    EXPECT_GT(AxleSpin(TW_FRONT_LEFT), 20.0f);
    // The shove is along the wheels' axle, the tractor's right for a positive steer.
    const DV vAfter = scene.GetLinearVelocity(truck.GetWheel(TW_FRONT_LEFT));
    EXPECT_GT(Dot(vAfter - vBefore, ChassisOrientation().m_vForward), 0.0f);
}

// Parked nose down a slope with the handbrake on, it stays where it stopped; on the flat, with
// the handbrake let off, it drives away.
TEST(TruckParkingTest, TheHandbrakeHoldsItOnSlopesAndLetsItGoOnTheFlat) {
    const float DEGREES = std::numbers::pi_v<float> / 180.0f;
    for (const float fDegrees : {0.0f, 5.0f, 9.5f, 15.0f}) {
        SCOPED_TRACE(fDegrees);
        const float fSlope = fDegrees * DEGREES;
        const DV vUp(-std::sin(fSlope), std::cos(fSlope), 0.0f);
        const DV vAxle(0.0f, 0.0f, 1.0f);
        EOrientation onSlope;
        onSlope.SetForwardUp(&vAxle, &vUp);
        TruckFixture park;
        park.Build(DV(), onSlope, fSlope);
        park.truck.m_bHandbrake = true;
        park.Run(2.0f, 0.0f, 0.0f); // down onto its wheels
        const DV vParked = park.ChassisPos();
        park.Run(30.0f, 0.0f, 0.0f);
        EXPECT_LT(Length(park.ChassisPos() - vParked), 0.01f);

        if (fDegrees == 0.0f) {
            park.truck.m_bHandbrake = false;
            park.Run(2.0f, DRIVE, 0.0f);
            EXPECT_GT(park.truck.GetSpeed(), 1.0f);
            EXPECT_GT(Dot(park.ChassisPos() - vParked, park.Forward()), 1.0f);
        }
        park.TearDown();
    }
}

// A block of each wheel material thrown along the ground slides further on the low-friction one.
TEST_F(TruckFixture, LowFrictionWheelMaterialGripsLess) {
    auto slide = [this](int iMaterial) {
        plat::PhysicsShapeDesc box;
        box.vHalfExtents = {0.5f, 0.5f, 0.5f};
        box.iMaterial = iMaterial;
        plat::PhysicsBodyDesc desc;
        desc.pose.vPosition = {50.0f, 0.5f, 50.0f};
        desc.shapes = {&box, 1};
        desc.vLinearVelocity = {20.0f, 0.0f, 0.0f};
        plat::PhysicsActor *pBox = scene.CreateBody(desc);
        for (int i = 0; i < 120; i++) {
            scene.Step(PX_STEP);
        }
        const float fDistance = scene.GetPose(pBox).vPosition.x - 50.0f;
        scene.ReleaseActor(pBox);
        return fDistance;
    };
    const float fGrip = slide(materials.iWheel);
    const float fLow = slide(materials.iLowFrictionWheel);
    // The means with the world's material are 2.2 and 1.26.
    EXPECT_GT(fLow, 1.3f * fGrip) << fGrip;
}

struct RunRecord {
    bool operator==(const RunRecord &) const = default;
    DV vPosition;
    plat::Quat qRotation;
    DV vWheel;
};

RunRecord DriveOnce(const DV &vAt, const EOrientation &build) {
    TruckFixture run;
    run.Build(vAt, build);
    run.Run(1.0f, 0.0f, 0.0f);
    run.Run(2.0f, DRIVE, 0.3f);
    run.Run(1.0f, DRIVE, -0.6f);
    const plat::PhysicsPose pose = run.scene.GetPose(run.truck.GetChassis());
    RunRecord record{pose.vPosition, pose.qRotation,
                     run.scene.GetPose(run.truck.GetWheel(TW_REAR_LEFT)).vPosition};
    run.TearDown();
    return record;
}

TEST(TruckRunTest, TwoIdenticalRunsGiveIdenticalPoses) {
    EOrientation turned;
    turned.InitFromYawPitchRoll(0.7f, 0.0f, 0.0f);
    const DV vAt(10.0f, 0.1f, -5.0f);
    EXPECT_EQ(DriveOnce(vAt, turned), DriveOnce(vAt, turned));
}

TEST(TruckRunTest, ChassisSizeFollowsTheSockets) {
    struct Case {
        float fLength, fWidth, fWheelbase, fTrack;
    };
    for (const Case &c : {Case{1.0f, 1.0f, 0.67f, 0.55f}, Case{0.3f, 0.4f, 0.3f, 0.4f}}) {
        const DV s[4] = {{0, 0, c.fWidth}, {0, 0, 0}, {c.fLength, 0, c.fWidth}, {c.fLength, 0, 0}};
        float fW = 0.0f;
        float fT = 0.0f;
        EPhysXTruck::GetChassisSize(s, &fW, &fT);
        EXPECT_NEAR(fW, c.fWheelbase, 1e-5f);
        EXPECT_NEAR(fT, c.fTrack, 1e-5f);
    }
}

TEST(TruckRunTest, SteerIsClampedTighterWhenSlow) {
    struct Case {
        float fSteer, fSpeed, fExpected;
    };
    for (const Case &c : {Case{1.0f, 3.0f, 0.49f}, Case{1.0f, 5.0f, 0.75f}, Case{1.0f, 6.0f, 0.75f},
                          Case{-1.0f, 3.0f, -0.49f}, Case{0.2f, 3.0f, 0.2f}}) {
        EXPECT_EQ(EPhysXTruck::ClampSteer(c.fSteer, c.fSpeed), c.fExpected)
            << c.fSteer << " at " << c.fSpeed;
    }
}

} // namespace
