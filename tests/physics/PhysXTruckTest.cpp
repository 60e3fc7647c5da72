// Drives a tractor built from hand-made sockets on flat ground, on the fixed step.
#include "physics/PhysXTruck.h"

#include <gtest/gtest.h>

#include <cmath>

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

    void Build(const DV &vAt, const EOrientation &build) {
        ASSERT_TRUE(SetUpPhysXScene(&scene, &materials));
        const DV ground[4] = {{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}};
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
} // namespace
