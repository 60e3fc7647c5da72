#include "game/TractorEngine.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const strTractorTuning TRACTOR_0; // no upgrades

strEngineInput Input(float fThrottle, float fBrake, float fSpeed, bool bMovingForward = true) {
    strEngineInput in;
    in.fThrottle = fThrottle;
    in.fBrake = fBrake;
    in.fSpeed = fSpeed;
    in.fFrameTime = FRAME;
    in.bMovingForward = bMovingForward;
    in.bRacing = true;
    return in;
}

CTractorEngine InGear(int iGear) {
    CTractorEngine engine;
    engine.m_iGear = iGear;
    return engine;
}

struct strTorqueCase {
    float fRevolutions;
    bool bBoost;
    float fTorque;
};

TEST(TractorEngineTest, TheTorqueCurveTakesTheUpperPointAsItsBase) {
    const strTorqueCase cases[] = {
        {0.0f, false, 368.0f},                         // T2 + 0 x (T2 - T1)
        {900.0f, false, 496.0f + 0.8f * 128.0f},       // between 500 and 1000
        {4100.0f, false, 608.0f - 0.2f * 42.4f},        // past the peak
        {5500.0f, false, 2.0f},                        // falls to the last point
        {5900.0f, false, 2.0f + 0.8f * (2.0f - 485.6f)}, // and runs below zero past it
        {5500.0f, true, 382.0f},
        {1000.0f, true, 1348.0f * 0.6f},
    };
    for (const strTorqueCase &c : cases) {
        EXPECT_NEAR(CTractorEngine::GetTorque(c.fRevolutions, c.bBoost), c.fTorque, 0.01f)
            << c.fRevolutions << " rpm, boost " << c.bBoost;
    }
}

TEST(TractorEngineTest, RevolutionsFollowTheSpeedInGearAndTheThrottleInNeutral) {
    // Standing in neutral at full throttle: 6000 rpm, and no drive through the neutral ratio.
    CTractorEngine engine;
    engine.UpdateEngine(Input(1.0f, 0.0f, 0.0f, false), TRACTOR_0);
    EXPECT_FLOAT_EQ(engine.m_fRevolutions, 6000.0f);
    EXPECT_FLOAT_EQ(engine.m_fDriveTorque, 0.0f);
    EXPECT_EQ(engine.m_iTargetGear, GEAR_FORWARD) << "past 4450 rpm with throttle";

    // In gear: 0.7 x 0.9 x 32 x v / 2.356 x 60 of the physics speed as the engine reads it,
    // never below idle.
    engine = InGear(GEAR_FORWARD);
    engine.UpdateEngine(Input(1.0f, 0.0f, 8.0f), TRACTOR_0);
    EXPECT_NEAR(engine.m_fRevolutions,
                20.16f * 8.0f * PHYSICS_TO_ENGINE_SPEED / 2.3561945f * 60.0f, 0.1f);
    engine.UpdateEngine(Input(0.0f, 0.0f, 0.5f), TRACTOR_0);
    EXPECT_FLOAT_EQ(engine.m_fRevolutions, 900.0f);

    // While a shift is pending: the throttle's revolutions under 0.3, else none (so idle).
    engine.m_iTargetGear = GEAR_FORWARD;
    engine.UpdateEngine(Input(0.2f, 0.0f, 8.0f), TRACTOR_0);
    EXPECT_FLOAT_EQ(engine.m_fRevolutions, 1200.0f);
    engine.UpdateEngine(Input(0.5f, 0.0f, 8.0f), TRACTOR_0);
    EXPECT_FLOAT_EQ(engine.m_fRevolutions, 900.0f);
    EXPECT_FLOAT_EQ(engine.m_fDriveTorque, 0.0f);
}

TEST(TractorEngineTest, SmoothedRevolutionsSetTheEnginePitch) {
    CTractorEngine engine;
    EXPECT_FLOAT_EQ(engine.GetSoundFrequency(), 26000.0f);
    for (int i = 0; i < 600; i++) {
        engine.m_iTargetGear = GEAR_NONE; // keep neutral
        engine.UpdateEngine(Input(1.0f, 0.0f, 0.0f, false), TRACTOR_0);
    }
    const float fTop = 5900.0f / 6000.0f; // the copy limited for the torque
    EXPECT_NEAR(engine.m_fSmoothedRevolutions, fTop, 1e-3f);
    EXPECT_NEAR(engine.GetSoundFrequency(), fTop * fTop * 64000.0f + 26000.0f, 50.0f);
}

TEST(TractorEngineTest, GearsChangeOnlyAfterTheShiftDelay) {
    CTractorEngine engine;
    engine.UpdateEngine(Input(1.0f, 0.0f, 0.0f, false), TRACTOR_0);
    ASSERT_TRUE(engine.IsShifting());
    engine.UpdateGearShift(0.05f);
    EXPECT_EQ(engine.m_iGear, GEAR_NEUTRAL);
    engine.UpdateGearShift(0.05f);
    EXPECT_EQ(engine.m_iGear, GEAR_FORWARD);
    EXPECT_EQ(engine.m_iTargetGear, GEAR_NONE);
    EXPECT_FLOAT_EQ(engine.m_fShiftTimer, 0.0f);

    // Braking hard below 1000 rpm selects reverse; throttle takes it back to gear 1.
    engine.UpdateEngine(Input(0.0f, 1.0f, 0.5f), TRACTOR_0);
    EXPECT_EQ(engine.m_iTargetGear, GEAR_REVERSE);
    for (int i = 0; i < 7; i++) {
        engine.UpdateGearShift(FRAME);
    }
    EXPECT_EQ(engine.m_iGear, GEAR_REVERSE) << "some 0.1 s later";
    engine.UpdateEngine(Input(0.5f, 0.0f, 0.5f), TRACTOR_0);
    EXPECT_EQ(engine.m_iTargetGear, GEAR_FORWARD);

    // The gearbox sleeps before the race, and with the automatic switch off.
    CTractorEngine waiting;
    strEngineInput in = Input(1.0f, 0.0f, 0.0f, false);
    in.bRacing = false;
    waiting.UpdateEngine(in, TRACTOR_0);
    in.bRacing = true;
    in.bAutomaticGearbox = false;
    waiting.UpdateEngine(in, TRACTOR_0);
    EXPECT_FALSE(waiting.IsShifting());
}

struct strDriveCase {
    const char *szName;
    int iGear;
    strEngineInput in;
    bool bDrive;
    float fDrive; // a factor of the drive force base when fBase, else the force itself
    bool bBase;
    bool bPush;
};

TEST(TractorEngineTest, TheDriveForceAndBrakePushByGearAndSpeed) {
    const strDriveCase cases[] = {
        {"standing start", GEAR_FORWARD, Input(1.0f, 0.0f, 0.0f, false), true, 9e6f, false, false},
        {"below 2 m/s", GEAR_FORWARD, Input(1.0f, 0.0f, 1.5f), true, 3.9f * 6.0f, true, false},
        {"below 3 m/s", GEAR_FORWARD, Input(1.0f, 0.0f, 2.5f), true, 3.9f * 4.0f, true, false},
        {"at 4.8 m/s", GEAR_FORWARD, Input(1.0f, 0.0f, 4.8f), true, 3.9f * 2.0f, true, false},
        {"at 5 m/s", GEAR_FORWARD, Input(1.0f, 0.0f, 5.0f), true, 3.9f * 1.4f, true, false},
        {"coasting brakes", GEAR_FORWARD, Input(0.0f, 1.0f, 6.0f), true, 0.0f, false, true},
        {"over the limit", GEAR_FORWARD, Input(1.0f, 0.0f, 13.0f), true, 0.0f, false, true},
        {"neutral", GEAR_NEUTRAL, Input(1.0f, 1.0f, 3.0f), false, 0.0f, false, false},
        {"reverse, slow", GEAR_REVERSE, Input(0.0f, 1.0f, 1.0f), true, 0.39f, true, true},
        {"reverse, fast", GEAR_REVERSE, Input(0.0f, 1.0f, 5.0f), true, 5000.0f, false, false},
    };
    for (const strDriveCase &c : cases) {
        CTractorEngine engine = InGear(c.iGear);
        strEngineInput in = c.in;
        in.bRacing = false; // no shift in between
        engine.UpdateEngine(in, TRACTOR_0);
        const strDriveCommand cmd = engine.GetDrive(in, TRACTOR_0);
        const float fDrive = c.bBase ? engine.m_fDriveForceBase * c.fDrive : c.fDrive;
        EXPECT_EQ(cmd.bDrive, c.bDrive) << c.szName;
        EXPECT_NEAR(cmd.fDrive, fDrive * DRIVE_TO_PHYSICS, std::fabs(fDrive) * 1e-5f + 1e-3f)
            << c.szName;
        EXPECT_EQ(cmd.bPush, c.bPush) << c.szName;
    }

    // Over the limit the push grows with the excess speed.
    CTractorEngine engine = InGear(GEAR_FORWARD);
    const float fOneOver = engine.GetDrive(Input(1.0f, 0.0f, 13.0f), TRACTOR_0).fPush;
    EXPECT_NEAR(fOneOver, 0.5f * 6e6f * FRAME * DRIVE_TO_PHYSICS, 1.0f);
    EXPECT_NEAR(engine.GetDrive(Input(1.0f, 0.0f, 14.0f), TRACTOR_0).fPush, 2.0f * fOneOver, 1.0f);

    // Near the revolution limit the torque runs out in gear 1: past 5500 rpm, below the limit of
    // 13 m/s that the first engine upgrade gives.
    strTractorTuning upgraded = TRACTOR_0;
    upgraded.iEngineLevel = 1;
    engine.UpdateEngine(Input(1.0f, 0.0f, 12.8f), upgraded);
    EXPECT_GT(engine.m_fRevolutions, 5500.0f);
    EXPECT_FLOAT_EQ(engine.GetDrive(Input(1.0f, 0.0f, 12.8f), upgraded).fDrive, 0.0f);
    engine.UpdateEngine(Input(1.0f, 0.0f, 11.5f), upgraded);
    EXPECT_GT(engine.GetDrive(Input(1.0f, 0.0f, 11.5f), upgraded).fDrive, 0.0f);

    // With the automatic switch off the tractor gets nothing.
    strEngineInput manual = Input(1.0f, 0.0f, 3.0f);
    manual.bAutomaticGearbox = false;
    EXPECT_FALSE(engine.GetDrive(manual, TRACTOR_0).bDrive);
}

TEST(TractorEngineTest, TheSpeedLimitByTractorUpgradeAndBoost) {
    struct {
        int iModel, iEngine;
        bool bBoost;
        float fLimit;
    } const cases[] = {
        {0, 0, false, 12.0f}, {4, 0, false, 14.0f}, {0, 2, false, 14.0f},
        {0, 0, true, 16.0f},  {4, 2, true, 21.0f},
    };
    for (const auto &c : cases) {
        strTractorTuning tractor;
        tractor.iModel = c.iModel;
        tractor.iEngineLevel = c.iEngine;
        EXPECT_FLOAT_EQ(CTractorEngine::GetSpeedLimit(tractor, c.bBoost), c.fLimit)
            << c.iModel << " " << c.iEngine << " " << c.bBoost;
    }
}

TEST(TractorEngineTest, SteeringIsLimitedBySpeedAndReturnsFaster) {
    // At rest the limit is 0.55 x 1.2; the rate toward it is 0.55 x (0.5 x 3 + 0.1).
    float fSteer = 0.0f;
    fSteer = SteerTowards(fSteer, 1.0f, 0.0f, false, 0.5f, 0.5f, 0.1f);
    EXPECT_NEAR(fSteer, 0.1f * 0.55f * 1.6f, 1e-6f);
    for (int i = 0; i < 100; i++) {
        fSteer = SteerTowards(fSteer, 1.0f, 0.0f, false, 0.5f, 0.5f, 0.1f);
    }
    EXPECT_NEAR(fSteer, 0.66f, 1e-6f);
    // Letting go, it returns at 0.5 x 48 + 5 instead.
    const float fBack = SteerTowards(fSteer, 0.0f, 0.0f, false, 0.5f, 0.5f, 0.01f);
    EXPECT_NEAR(fBack, 0.66f - 0.01f * 0.55f * 29.0f, 1e-6f);
    // Fast, the limit narrows to 0.2 x 1.2 (0.35 x 1.2 on a boost).
    fSteer = -1.0f;
    for (int i = 0; i < 100; i++) {
        fSteer = SteerTowards(fSteer, -1.0f, 30.0f, false, 0.5f, 0.5f, 0.1f);
    }
    EXPECT_NEAR(fSteer, -0.24f, 1e-6f);
    EXPECT_NEAR(SteerTowards(0.5f, 1.0f, 30.0f, true, 0.5f, 0.5f, 1.0f), 0.42f, 1e-6f);
}

} // namespace
