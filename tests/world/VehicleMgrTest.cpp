/*
 * Drives the vehicle manager through the running engine, from description files on disk to the
 * placed wheels, turret and cannon. The fixture writes the meshes and socket files; Describe
 * writes a description and has the manager read it, and a cart created afterwards is bound to it
 * during its first frame. From then on a test moves the body with DriveTo, or just lets frames
 * pass, and compares the parts with the body's sockets. The manager takes the speed from how far
 * the body went in a frame, so the step sizes in the tests decide whether a vehicle counts as
 * moving.
 */
#include "world/VehicleMgr.h"

#include <cmath>
#include <string>

#include "render/Camera.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "shell/Text.h"
#include "tests/support/PhysicsCalls.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;

constexpr float FRAME = 0.02f;
constexpr float WHEEL_RADIUS = 0.5f;
// A wheel turns by distance / (radius * ROLL_FACTOR) radians. At radius 0.5 a step of 0.2 units
// gives 0.2 / (0.5 * 1.2566), about 0.318.
constexpr float ROLL_FACTOR = 3.1415927f * 0.4f;
constexpr float TWO_PI = 6.2831855f;
// Radians a second, so the turret turns by 0.4 * 0.02 = 0.008 in a frame.
constexpr float TURRET_RATE = 0.4f;
// Radians a second as well, about 0.044 in a frame.
constexpr float STEERING_RATE = 0.7f * 3.1415927f;

// A cart of 2 by 4 units, its wheels' sockets at its corners, half a unit up: a wheel of radius
// 0.5 there touches the ground the body stands on.
constexpr const char *CART_SOCKETS = "mesh_filename models\\t\\cart.x\n"
                                     "socket fl -1.2 0.5 1.5\n"
                                     "socket fr 1.2 0.5 1.5\n"
                                     "socket bl -1.2 0.5 -1.5\n"
                                     "socket br 1.2 0.5 -1.5\n"
                                     "socket top 0 1.5 0\n";
// This socket is on the turret and not on the cart, so the cannon has to follow the turret's turn
// as well as the body's place.
constexpr const char *TURRET_SOCKETS = "mesh_filename models\\t\\turret.x\n"
                                       "socket gun 0 0.2 0.6\n";
// An fx line belongs to the wheel line above it, so the dust is that of the wheel at bl. Plain and
// leading wheels are counted apart: bl and br are wheels 0 and 1, fl and fr are leading wheels 0
// and 1.
constexpr const char *CART = "vehicle models\\t\\cart.x\n"
                             "lead_wheel models\\t\\wheel.x fl\n"
                             "lead_wheel models\\t\\wheel.x fr\n"
                             "wheel models\\t\\wheel.x bl\n"
                             "fx dust 0.9\n"
                             "wheel models\\t\\wheel.x br\n"
                             "turret models\\t\\turret.x top\n"
                             "turret_cannon models\\t\\gun.x gun\n";

bool IsFinite(const DV &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class VehicleMgrTest : public RunningEngineTest {
protected:
    // Meshes and socket files have to be on disk first: LoadAll reads the sockets here, and the
    // meshes are loaded when a test creates its objects.
    VehicleMgrTest() {
        WriteShape("models\\t\\ground.x", MakeGrid(4, 2000.0f, {"box.tga"}, false));
        WriteShape("models\\t\\cart.x", MakeBox({-1, 0.5f, -2}, {1, 1.5f, 2}, "box.tga"));
        WriteShape("models\\t\\wheel.x", MakeBox({-0.2f, -WHEEL_RADIUS, -WHEEL_RADIUS},
                                                 {0.2f, WHEEL_RADIUS, WHEEL_RADIUS}, "box.tga"));
        // A grid without height, which gives a wheel of radius 0.
        WriteShape("models\\t\\flat_wheel.x", MakeGrid(1, 1.0f, {"box.tga"}, false));
        WriteShape("models\\t\\turret.x",
                   MakeBox({-0.6f, 0, -0.6f}, {0.6f, 0.4f, 0.6f}, "box.tga"));
        WriteShape("models\\t\\gun.x", MakeBox({-0.1f, -0.1f, 0}, {0.1f, 0.1f, 2}, "box.tga"));
        WriteFile("scripts\\mesh_sockets\\cart.txt", CART_SOCKETS);
        WriteFile("scripts\\mesh_sockets\\turret.txt", TURRET_SOCKETS);
        g_MeshSocketsMgr.LoadAll();
    }

    static void WriteShape(const char *szPath, const strMeshShape &shape) {
        WriteFile(szPath, WriteShapeX(shape));
    }

    // OnEnterWorld reads the whole folder, so other descriptions a test wrote beforehand are taken
    // in by the same call. Call this before the cart's first frame, when the body is matched with
    // a description.
    static void Describe(const std::string &sText, const char *szFile = "cart.txt") {
        WriteFile(("scripts\\vehicles\\" + std::string(szFile)).c_str(), sText);
        g_VehicleMgr.OnEnterWorld();
    }

    static HOBJECT AddGround(const DV &vPos = DV()) {
        const HOBJECT hGround = g_Engine.CreateObject(OT_MESH, "models\\t\\ground.x",
                                                      DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        CopyCut(hGround->m_pParams->m_szName, "ground");
        return hGround;
    }

    // A cart bound at its first frame, as the object pass binds it.
    HOBJECT AddCart(const DV &vPos, const char *szName = "cart") {
        const HOBJECT hCart = g_Engine.CreateObject(OT_MESH, "models\\t\\cart.x",
                                                    DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        // The name is set before the frame that binds the cart, as the tests look the vehicle up
        // by it.
        CopyCut(hCart->m_pParams->m_szName, szName);
        UpdateEngine(FRAME);
        return hCart;
    }

    // The ground, the description and a cart bound on it at the origin.
    std::pair<HOBJECT, strVehicle *> CartOnGround(const std::string &sDescription = CART) {
        AddGround();
        Describe(sDescription);
        const HOBJECT hCart = AddCart(DV(0, 0, 0));
        return {hCart, g_VehicleMgr.FindInstance("cart")};
    }

    // Moves the body as a mover would, then runs a frame.
    void DriveTo(HOBJECT hBody, const DV &vPos, const DV *pvForward = nullptr) {
        // The orientation is set before the position and both before the frame, so the manager
        // sees one finished move. Without a forward vector the body keeps the orientation it has,
        // including a tilt from an earlier frame.
        if (pvForward) {
            const EOrientation orientation = EOrientation().InitFromForward(pvForward);
            g_Engine.SetObjectOrientation(hBody, &orientation);
        }
        g_Engine.SetObjectPosition(hBody, &vPos, false);
        UpdateEngine(FRAME);
    }

    // Gives the socket's place for the body as it stands now, so it has to be asked after the
    // frame whose result is checked.
    static DV SocketOf(HOBJECT hBody, const char *szSocket) {
        DV vSocket;
        EXPECT_TRUE(g_Engine.GetSocketDV(hBody, szSocket, &vSocket, nullptr));
        return vSocket;
    }
};

TEST_F(VehicleMgrTest, DescriptionsKeepWhatIsSoundAndSayWhatIsNot) {
    std::string sMany = "vehicle many.x\n";
    for (int i = 0; i < MAX_VEHICLE_WHEELS + 2; i++) {
        sMany += "wheel w.x s" + std::to_string(i) + "\n";
    }
    // The leading wheels have a table of their own, so this one is kept although the other table
    // is full; its socket name alone is cut.
    sMany += "lead_wheel w.x " + std::string(100, 's') + "\n";
    WriteFile("scripts\\vehicles\\many.txt", sMany);
    WriteFile("scripts\\vehicles\\nameless.txt", "wheel w.x s\n");
    WriteFile("scripts\\vehicles\\.hidden.txt", "vehicle hidden.x\n");
    // Sound and faulty lines alternate, and the numbers in the expected messages count from the
    // first line here. A faulty line is dropped by itself: the spacings -1 and nan leave the wheel
    // free to take 2.5 later. The second line shows that the case of the key, extra blanks and a
    // carriage return do not matter.
    Describe("fx early 3\n"
             "VEHICLE   models\\t\\cart.x  \r\n"
             "wheel onlymesh.x\n"
             "wheel w.x bl\n"
             "fx\n"
             "fx dust -1\n"
             "fx dust nan\n"
             "fx dust 2.5\n"
             "lead_wheel w.x fl\n"
             "lead_fx mud 4\n"
             "shake_screen inf\n"
             "shake_screen 0.25\n"
             "steering_wheel w.x fr\n");

    ASSERT_EQ(g_VehicleMgr.GetDescriptionCount(), 2) << "no name, no description; no hidden one";
    const strVehicleDesc *pCart = g_VehicleMgr.FindDefinition("MODELS\\T\\CART.X");
    ASSERT_TRUE(pCart);
    ASSERT_EQ(pCart->wheels.count, 1u);
    EXPECT_STREQ(pCart->wheels.sockets[0], "bl");
    EXPECT_STREQ(pCart->wheels.effects[0], "dust");
    EXPECT_EQ(pCart->wheels.spacing[0], 2.5f);
    ASSERT_EQ(pCart->leadWheels.count, 1u);
    EXPECT_STREQ(pCart->leadWheels.effects[0], "mud");
    EXPECT_EQ(pCart->shakeScreen, 0.25f);
    for (const char *szFault :
         {"cart.txt(1): no wheel before it", "cart.txt(3): a mesh and a socket are needed",
          "cart.txt(5): an effect and a spacing of 0 or more are needed",
          "cart.txt(11): a number of 0 or more is needed", "cart.txt(13): no such key",
          "No vehicle line, description dropped: scripts\\vehicles\\nameless.txt",
          "many.txt(34): MAX_VEHICLE_WHEELS exceeded", "many.txt(36): text cut"}) {
        EXPECT_THAT(ConsoleLog(), HasSubstr(szFault));
    }

    const strVehicleDesc *pMany = g_VehicleMgr.FindDefinition("many.x");
    ASSERT_TRUE(pMany);
    EXPECT_EQ(pMany->wheels.count, static_cast<uint32_t>(MAX_VEHICLE_WHEELS));
    // One character of the array is kept for the terminator.
    EXPECT_EQ(std::string(pMany->leadWheels.sockets[0]), std::string(MAX_VEHICLE_SOCKET - 1, 's'));
}

TEST_F(VehicleMgrTest, NoMoreThanTheTableOfDescriptionsIsRead) {
    for (int i = 0; i <= MAX_VEHICLE_DESCS; i++) {
        // Starting at 100 keeps the names at three digits, so their alphabetical order is that of
        // the numbers. One file more than the table holds is written, v100 to v164, and the last
        // of them is the one left out.
        const std::string sName = "v" + std::to_string(100 + i);
        WriteFile(("scripts\\vehicles\\" + sName + ".txt").c_str(), "vehicle " + sName + ".x\n");
    }
    g_VehicleMgr.OnEnterWorld();
    EXPECT_EQ(g_VehicleMgr.GetDescriptionCount(), MAX_VEHICLE_DESCS);
    EXPECT_TRUE(g_VehicleMgr.FindDefinition("v163.x"));
    EXPECT_FALSE(g_VehicleMgr.FindDefinition("v164.x"));
}

TEST_F(VehicleMgrTest, ABodyNamedByADescriptionGetsItsPartsAndItsCorners) {
    AddGround();
    // The extra wheel names a mesh that does not exist. It becomes wheel 2 after bl and br, and
    // its entry stays in the table with a null object, so code that walks the wheels has to expect
    // null.
    Describe(std::string(CART) + "wheel models\\t\\missing.x bl\n");
    const uint32_t uObjectsBefore = g_Engine.GetObjectCount();
    const HOBJECT hCart = AddCart(DV(0, 0, 0));

    const strVehicle *pCart = g_VehicleMgr.FindInstance("CART");
    ASSERT_TRUE(pCart);
    EXPECT_TRUE(hCart->m_pParams->m_bScriptedVehicle);
    EXPECT_TRUE(hCart->m_dwFlags & FLAG_MOVABLE);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Failed wheel models\\t\\missing.x"));
    EXPECT_EQ(pCart->wheels.objects[2], nullptr);
    // The cart itself, four wheels, and the turret with its cannon; the failed wheel adds nothing.
    EXPECT_EQ(g_Engine.GetObjectCount(), uObjectsBefore + 1 + 4 + 2);

    for (const HOBJECT hPart : {pCart->wheels.objects[0], pCart->wheels.objects[1],
                                pCart->leadWheels.objects[0], pCart->turret, pCart->cannon}) {
        ASSERT_TRUE(hPart);
        EXPECT_EQ(hPart->m_dwKind, 0x2000u);
        EXPECT_EQ(hPart->m_dwFlags, FLAG_MOVABLE | FLAG_VISIBLE);
        EXPECT_TRUE(hPart->m_pParams->m_bVehiclePart);
    }
    EXPECT_FLOAT_EQ(pCart->wheels.radius[0], WHEEL_RADIUS);
    // A wheel may start at any angle within a turn, so the tests compare with the spin they read
    // before and never with 0.
    EXPECT_GE(pCart->wheels.spin[0], 0.0f);
    EXPECT_LT(pCart->wheels.spin[0], TWO_PI);

    EXPECT_TRUE(pCart->fourCorners);
    // The description does not say which wheel stands where; the corners are told from the
    // sockets, although two of them belong to leading wheels and two to plain ones.
    EXPECT_STREQ(pCart->corners[CORNER_FRONT_LEFT], "fl");
    EXPECT_STREQ(pCart->corners[CORNER_FRONT_RIGHT], "fr");
    EXPECT_STREQ(pCart->corners[CORNER_BACK_LEFT], "bl");
    EXPECT_STREQ(pCart->corners[CORNER_BACK_RIGHT], "br");

    g_Engine.DeleteObject(hCart);
    EXPECT_EQ(g_Engine.GetObjectCount(), uObjectsBefore) << "its parts go with the body";
    EXPECT_FALSE(g_VehicleMgr.FindInstance("cart"));
}

TEST_F(VehicleMgrTest, WithoutFourCornersTheBodyKeepsTheOrientationItIsGiven) {
    AddGround();
    Describe(
        "vehicle models\\t\\cart.x\nwheel models\\t\\wheel.x fl\nwheel models\\t\\wheel.x br\n");
    const HOBJECT hCart = AddCart(DV(0, 0, 0));
    ASSERT_FALSE(g_VehicleMgr.FindInstance("cart")->fourCorners);
    // The forward vector points up by 0.3 / 1.4457, about 0.21. With wheels at two corners only,
    // the manager does not level the body, so the slope must survive a frame in which the cart
    // moves 0.2 units.
    const DV vForward = plat::Normalize(DV(1, 0.3f, 1));
    DriveTo(hCart, DV(0, 0, 0.2f), &vForward);
    EXPECT_NEAR(hCart->m_Orientation.m_vForward.y, vForward.y, 1e-5f);
}

TEST_F(VehicleMgrTest, ABodyHangingFourUnitsOrMoreDropsToTheGround) {
    AddGround();
    Describe(CART);
    const struct {
        float fHeight;
        float fAfter;
    } CASES[] = {{3.0f, 3.0f}, {3.99f, 3.99f}, {4.0f, 0.0f}, {50.0f, 0.0f}, {-5.0f, 0.0f}};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.fHeight);
        const HOBJECT hCart = AddCart(DV(0, test.fHeight, 0));
        EXPECT_NEAR(hCart->m_vPosition.y, test.fAfter, 1e-4f);
        // The next case reuses the name and needs the place at the origin free.
        g_Engine.DeleteObject(hCart);
    }
}

TEST_F(VehicleMgrTest, TheFrontWheelsOnAStepTiltTheBodyNoseUp) {
    AddGround();
    // The step begins at z 1, so the front sockets at z 1.5 are over it and the back ones at z
    // -1.5 are not.
    WriteShape("models\\t\\step.x", MakeBox({-5, 0, 1}, {5, 0.5f, 10}, "box.tga"));
    const DV vOrigin;
    g_Engine.CreateObject(OT_MESH, "models\\t\\step.x", DEFAULT_OBJECT_FLAGS, 0, &vOrigin, nullptr);
    Describe(CART);
    const HOBJECT hCart = AddCart(DV(0, 0, 0));
    for (int i = 0; i < 5; i++) {
        UpdateEngine(FRAME); // each tilt finds the sockets where the last one put them
    }
    const DV &vForward = hCart->m_Orientation.m_vForward;
    // The front stands 0.5 higher over a wheelbase of 3 units, a slope of about 0.167. The right
    // vector stays level because both front wheels are on the step.
    EXPECT_NEAR(vForward.y / vForward.z, 0.5f / 3.0f, 0.01f);
    EXPECT_NEAR(hCart->m_Orientation.m_vRight.y, 0.0f, 1e-4f);
    EXPECT_GT(hCart->m_Orientation.m_vUp.y, 0.9f);
}

TEST_F(VehicleMgrTest, WheelsFollowTheirSocketsOnTheGroundAndRollWithTheDistance) {
    const auto [hCart, pCart] = CartOnGround();
    const HOBJECT hWheel = pCart->wheels.objects[0];
    PhysicsCalls calls;

    // Ten units a second. Four steps make 0.8 units, which is under the effect's spacing of 0.9,
    // and five make 1.0, so the dust is due on each fifth frame, about six times over the 6 units
    // driven.
    constexpr float STEP = 0.2f;
    std::vector<DV> drops;
    for (int iFrame = 1; iFrame <= 30; iFrame++) {
        const float fSpinBefore = pCart->wheels.spin[0];
        // Emptied before the frame, so that the rays compared below belong to this frame and its
        // socket position.
        calls.m_QueryPoints.clear();
        DriveTo(hCart, DV(0, 0, STEP * static_cast<float>(iFrame)));

        const DV vSocket = SocketOf(hCart, "bl");
        EXPECT_NEAR(plat::Distance(hWheel->m_vPosition, vSocket), 0.0f, 1e-4f);
        EXPECT_NEAR(hWheel->m_vPosition.y - WHEEL_RADIUS, 0.0f, 1e-4f) << "on the ground";
        // The spin is kept within one turn, hence the remainder. The value before the frame is
        // used because the starting angle is not fixed.
        const float fExpected =
            std::fmod(fSpinBefore + STEP / (WHEEL_RADIUS * ROLL_FACTOR), TWO_PI);
        EXPECT_NEAR(pCart->wheels.spin[0], fExpected, 1e-4f) << iFrame;

        // The wheel is expected to have the body's orientation turned about its own right vector
        // by the spin.
        EOrientation rolled = hCart->m_Orientation;
        rolled.RotateAxis(&rolled.m_vRight, pCart->wheels.spin[0]);
        EXPECT_NEAR(plat::Distance(hWheel->m_Orientation.m_vForward, rolled.m_vForward), 0.0f,
                    1e-4f);

        // The effect's ray is told from the others by its start: it leaves from the socket itself
        // and goes straight down 1024 units.
        for (const auto &[vFrom, vTo] : calls.m_QueryPoints) {
            if (vFrom == vSocket) {
                EXPECT_EQ(vTo, vSocket - DV(0, 1024, 0));
                drops.push_back(vFrom);
            }
        }
    }
    ASSERT_GE(drops.size(), 5u);
    for (size_t i = 1; i < drops.size(); i++) {
        EXPECT_NEAR(plat::Distance(drops[i], drops[i - 1]), 1.0f, 1e-3f) << "over 0.9 apart";
    }
    // The effect does not exist here, which is reported, but the distance between drops is still
    // kept.
    EXPECT_THAT(ConsoleLog(), HasSubstr("Effect dust not found"));
}

TEST_F(VehicleMgrTest, AStandingVehicleLeavesItsWheelsAlone) {
    const auto [hCart, pCart] = CartOnGround();
    const HOBJECT hWheel = pCart->wheels.objects[0];
    UpdateEngine(FRAME);
    const DV vWheel = hWheel->m_vPosition;
    const float fSpin = pCart->wheels.spin[0];

    DriveTo(hCart, DV(0, 0, 0.02f)); // 1 unit per second: below walking pace
    EXPECT_FALSE(pCart->moving);
    // The body has moved by 0.02 but the wheel has not been placed again, so below the moving
    // speed a wheel may trail its socket by a little.
    EXPECT_EQ(hWheel->m_vPosition, vWheel);
    EXPECT_EQ(pCart->wheels.spin[0], fSpin);
}

TEST_F(VehicleMgrTest, AFlatWheelDoesNotRollAndAMissingSocketIsReported) {
    // Rolling divides by the radius, and here it is 0. The spin has to stay as it was, because an
    // infinite or undefined angle would spread into the wheel's orientation. The third wheel names
    // a socket the cart does not have.
    const auto [hCart, pCart] = CartOnGround("vehicle models\\t\\cart.x\n"
                                             "wheel models\\t\\flat_wheel.x bl\n"
                                             "lead_wheel models\\t\\flat_wheel.x fl\n"
                                             "wheel models\\t\\wheel.x nowhere\n");
    EXPECT_EQ(pCart->wheels.radius[0], 0.0f);
    const float fSpin = pCart->wheels.spin[0];
    for (int iFrame = 1; iFrame <= 10; iFrame++) {
        // 25 units a second, well above the speed at which wheels begin to roll, so the unchanged
        // spin is due to the radius and not to standing still.
        DriveTo(hCart, DV(0, 0, 0.5f * static_cast<float>(iFrame)));
    }
    EXPECT_EQ(pCart->wheels.spin[0], fSpin);
    EXPECT_TRUE(std::isfinite(pCart->leadWheels.spin[0]));
    for (const HOBJECT hWheel : {pCart->wheels.objects[0], pCart->leadWheels.objects[0]}) {
        EXPECT_TRUE(IsFinite(hWheel->m_vPosition));
        EXPECT_TRUE(IsFinite(hWheel->m_Orientation.m_vForward));
        EXPECT_TRUE(IsFinite(hWheel->m_Orientation.m_vUp));
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Socket nowhere FAILED dla cart"));
}

TEST_F(VehicleMgrTest, SteeringWheelsTurnWithTheTrailAtABoundedRate) {
    const auto [hCart, pCart] = CartOnGround();
    const HOBJECT hFront = pCart->leadWheels.objects[0];

    // Round a circle of radius 40 clockwise seen from above, that is to the right, at 20 units a
    // second.
    constexpr float RADIUS = 40.0f;
    // 20 * 0.02 / 40 = 0.01 radians a frame, so 300 frames go round 3 radians, a little less than
    // half the circle.
    constexpr float TURN = 20.0f * FRAME / RADIUS;
    float fPrevious = pCart->steeringAngle;
    for (int iFrame = 1; iFrame <= 300; iFrame++) {
        const float fAngle = TURN * static_cast<float>(iFrame);
        // The centre is at x 40, so the cart starts at the origin heading along z and bends
        // towards positive x.
        const DV vPos(RADIUS - RADIUS * std::cos(fAngle), 0, RADIUS * std::sin(fAngle));
        const DV vForward(std::sin(fAngle), 0, std::cos(fAngle));
        DriveTo(hCart, vPos, &vForward);
        // The bound holds for every single frame, also for the first ones, where the trail changes
        // from straight to curved.
        ASSERT_LE(std::fabs(pCart->steeringAngle - fPrevious), STEERING_RATE * FRAME + 1e-5f);
        fPrevious = pCart->steeringAngle;
    }
    EXPECT_GT(pCart->steeringAngle, 0.1f) << "steers right";
    // Rolling turns the wheel about its own right, which steering alone turns.
    EXPECT_NEAR(plat::Dot(hFront->m_Orientation.m_vRight, hCart->m_Orientation.m_vForward),
                -std::sin(pCart->steeringAngle), 1e-4f);

    // Straight on again: the wheels come back to the middle.
    const DV vStart = hCart->m_vPosition;
    // A copy, since DriveTo writes the body's orientation and the path must stay on one straight
    // line.
    const DV vForward = hCart->m_Orientation.m_vForward;
    for (int iFrame = 1; iFrame <= 300; iFrame++) {
        DriveTo(hCart, vStart + vForward * (0.4f * static_cast<float>(iFrame)), &vForward);
    }
    EXPECT_NEAR(pCart->steeringAngle, 0.0f, 1e-3f);
}

TEST_F(VehicleMgrTest, TheTurretTurnsTowardsItsTargetAndBackWhenItIsCleared) {
    const auto [hCart, pCart] = CartOnGround();
    const HOBJECT hTurret = pCart->turret;
    const HOBJECT hCannon = pCart->cannon;
    // Both stand at 45 degrees, one to the right and one to the left, which gives the angles of
    // plus and minus 0.785 below.
    Add(OT_MESH, "scarecrow", DV(20, 0, 20));
    Add(OT_MESH, "crow", DV(-20, 0, 20));

    const struct {
        const char *szTarget;
        float fDesired; // radians; positive to the right
    } CASES[] = {{"scarecrow", 0.7853982f}, {"crow", -0.7853982f}, {"", 0.0f}};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szTarget);
        if (test.szTarget[0]) {
            g_VehicleMgr.SetTarget("Cart", test.szTarget);
        } else {
            g_VehicleMgr.ClearTarget("cart");
        }
        // At 0.008 a frame the first turn takes 99 frames and the one from right to left 197, so
        // 400 is ample and also ends the loop if the angle never arrives. The cart stands still
        // meanwhile: the turret turns without the body moving.
        for (int iFrame = 0; iFrame < 400 && pCart->turretAngle != test.fDesired; iFrame++) {
            const float fBefore = pCart->turretAngle;
            UpdateEngine(FRAME);
            // A full step each frame until less than a step remains, and then just the remainder,
            // so the turret does not swing past its target.
            ASSERT_NEAR(std::fabs(pCart->turretAngle - fBefore),
                        std::min(TURRET_RATE * FRAME, std::fabs(test.fDesired - fBefore)), 1e-5f);
        }
        EXPECT_NEAR(pCart->turretAngle, test.fDesired, 1e-5f);
        const float fSide =
            plat::Dot(hTurret->m_Orientation.m_vForward, hCart->m_Orientation.m_vRight);
        EXPECT_NEAR(fSide, std::sin(test.fDesired), 1e-4f);
    }
    EXPECT_NEAR(plat::Distance(hTurret->m_vPosition, SocketOf(hCart, "top")), 0.0f, 1e-4f);

    // The cannon sits on the turret's socket, facing as the turret faces.
    DriveTo(hCart, DV(0, 0, 1));
    EXPECT_NEAR(plat::Distance(hCannon->m_vPosition, SocketOf(hTurret, "gun")), 0.0f, 1e-4f);

    // An unknown vehicle is reported and nothing is aimed; a target name that is too long is cut
    // to fit.
    g_VehicleMgr.SetTarget("tank", "scarecrow");
    EXPECT_THAT(ConsoleLog(), HasSubstr("Vehicle tank not found!"));
    g_VehicleMgr.SetTarget("cart", std::string(100, 'x').c_str());
    EXPECT_EQ(std::string(pCart->target), std::string(MAX_VEHICLE_TARGET - 1, 'x'));
}

TEST_F(VehicleMgrTest, AMovingVehicleShakesTheCameraLessWithDistance) {
    const auto [hCart, pCart] = CartOnGround(std::string(CART) + "shake_screen 0.5\n");
    const struct {
        float fCamera; // its distance from the cart
        float fShake;
    } CASES[] = {{0.0f, 1.0f}, {300.0f, 0.875f}, {599.0f, 0.75f}, {601.0f, 0.0f}};
    // Carried on from case to case, because going back to the start would itself be a fast move.
    float fZ = 0.0f;
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.fCamera);
        // Several frames, so that the shake has time to settle. The camera goes along z with the
        // cart and is placed before the frame, which keeps the distance between them at the value
        // of the case.
        for (int iFrame = 0; iFrame < 20; iFrame++) {
            fZ += 0.2f;
            const DV vCamera(test.fCamera, 0, fZ);
            g_Camera.SetPosition(&vCamera);
            DriveTo(hCart, DV(0, 0, fZ));
        }
        EXPECT_NEAR(g_VehicleMgr.GetScreenShake(), test.fShake, 2e-3f);
    }
    for (int iFrame = 0; iFrame < 20; iFrame++) {
        UpdateEngine(FRAME);
    }
    EXPECT_EQ(g_VehicleMgr.GetScreenShake(), 0.0f) << "standing still";
}

TEST_F(VehicleMgrTest, TheTableOfVehiclesIsFullAfterItsLastVehicle) {
    AddGround();
    // No wheels or turret, so the vehicles create no further objects and the table of vehicles is
    // what runs out.
    Describe("vehicle models\\t\\cart.x\n");
    const DV vFar(0, 0, 0);
    // One cart more than the table holds, all made before the one frame that binds them.
    for (int i = 0; i < MAX_VEHICLES + 1; i++) {
        g_Engine.CreateObject(OT_MESH, "models\\t\\cart.x", DEFAULT_OBJECT_FLAGS, 0, &vFar,
                              nullptr);
    }
    UpdateEngine(FRAME);
    EXPECT_THAT(ConsoleLog(), HasSubstr("MAX_VEHICLES exceeded!"));
    int iBound = 0;
    for (const strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        iBound += object.m_bUsed && object.m_pParams->m_bScriptedVehicle;
    }
    // The cart left over stays in the world as a plain mesh that is not marked as a vehicle.
    EXPECT_EQ(iBound, MAX_VEHICLES);
}

TEST_F(VehicleMgrTest, TheWorldsEndTakesEveryPartAway) {
    AddGround();
    Describe(CART);
    AddCart(DV(0, 0, 0));
    // Makes sure that no part failed to load, as the count below would say less about a cart with
    // parts missing.
    EXPECT_EQ(ConsoleLog().find("Failed"), std::string::npos);
    g_Engine.EndWorld();
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
    EXPECT_FALSE(g_VehicleMgr.FindInstance("cart"));
}

} // namespace
