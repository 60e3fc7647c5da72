// The demo world's physics run twice in one process with the same tractor inputs: the second
// world must move every body exactly as the first did, whatever the first left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/PhysXEngineMgr.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "tests/support/RunningEngine.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES = 15 * 60;
constexpr float DRIVE = 3e7f;
constexpr const char *KNOCK_BOXES[] = {"knock_box_1", "knock_box_2", "knock_box_3"};

// Every number of a frame that the physics wrote: the tractor's and the boxes' poses.
using Frame = std::vector<float>;

class WorldRepeatTest : public RunningEngineTest {
protected:
    WorldRepeatTest() {
        CopyDemoData();
        g_Renderer.ScanTextures();
        g_MeshSocketsMgr.LoadAll();
    }

    static void Append(Frame *pFrame, const DV &v) {
        pFrame->insert(pFrame->end(), {v.x, v.y, v.z});
    }

    static Frame Record(const strTruckSlot *pSlot) {
        Frame frame;
        Append(&frame, pSlot->m_hVehicle->m_vPosition);
        Append(&frame, pSlot->m_ChassisOrientation.m_vRight);
        Append(&frame, pSlot->m_ChassisOrientation.m_vUp);
        for (const HOBJECT hWheel : pSlot->m_hWheels) {
            Append(&frame, hWheel->m_vPosition);
        }
        for (const char *szName : KNOCK_BOXES) {
            Append(&frame, g_Engine.FindObject(szName, true)->m_vPosition);
        }
        return frame;
    }

    // A world from its start to its end: the tractor drives off the ramp and through the boxes,
    // then weaves about, with a braking push now and then.
    std::vector<Frame> RunWorld() {
        std::vector<Frame> frames;
        EXPECT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
        EXPECT_TRUE(g_PhysXEngineMgr.Init());
        g_PhysXEngineMgr.AddWorldObjects();
        for (const char *szName : KNOCK_BOXES) {
            strBoxActorParams params;
            params.m_fMass = 50.0f;
            g_PhysXEngineMgr.AddObject(g_Engine.FindObject(szName, true), &params);
        }
        const HOBJECT hRamp = g_Engine.FindObject("ramp", true);
        const DV vAt = hRamp->m_vPosition + DV(3.0f, 1.5f, 0.0f);
        const EOrientation level;
        const HOBJECT hVehicle = g_Engine.CreateObject(
            OT_MESH, "prefabs\\traktory\\artus_nocenter.X", DEFAULT_OBJECT_FLAGS, 0, &vAt, &level);
        strTruckSlot *pSlot = g_PhysXEngineMgr.AddTruck(hVehicle);
        EXPECT_NE(pSlot, nullptr);
        for (int i = 0; pSlot && i < FRAMES; i++) {
            const float fSteer = i < 240 ? 0.0f : 0.4f * std::sin(static_cast<float>(i) * 0.03f);
            g_PhysXEngineMgr.SetTruckDrive(pSlot, i % 240 < 200 ? DRIVE : 0.0f, fSteer);
            if (i % 240 >= 200) {
                g_PhysXEngineMgr.PushTruck(pSlot, 4e5f);
            }
            g_PhysXEngineMgr.UpdateWithFrameTime(FRAME);
            frames.push_back(Record(pSlot));
        }
        g_PhysXEngineMgr.ReleaseAll();
        g_Engine.EndWorld();
        return frames;
    }
};

// The first frame whose numbers differ in a single bit, or -1.
int FirstDifferentFrame(const std::vector<Frame> &a, const std::vector<Frame> &b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); i++) {
        if (a[i].size() != b[i].size() ||
            std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(float)) != 0) {
            return static_cast<int>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

// Between the worlds the heap is stirred, so that nothing can follow where things were made.
TEST_F(WorldRepeatTest, TheSecondWorldOfAProcessMovesBitForBitAsTheFirst) {
    const std::vector<Frame> first = RunWorld();
    ASSERT_EQ(first.size(), static_cast<size_t>(FRAMES));
    const size_t iLastBox = first.back().size() - 3;
    const DV vBoxFrom(first.front()[iLastBox], 0.0f, first.front()[iLastBox + 2]);
    const DV vBoxTo(first.back()[iLastBox], 0.0f, first.back()[iLastBox + 2]);
    EXPECT_GT(plat::Length(vBoxTo - vBoxFrom), 1.0f) << "the tractor must knock the boxes";

    // Small blocks given back out of order, as a world's end leaves the heap, and others kept.
    std::vector<std::unique_ptr<char[]>> stir;
    for (size_t i = 0; i < 20000; i++) {
        stir.push_back(std::make_unique<char[]>(i * 7 % 96 + 16));
    }
    for (size_t i = 0; i < stir.size(); i += 2) {
        stir[(i * 7919) % stir.size() & ~size_t{1}].reset();
    }
    const std::vector<Frame> second = RunWorld();
    const int iFrame = FirstDifferentFrame(first, second);
    EXPECT_EQ(iFrame, -1);
    if (iFrame >= 0 && iFrame < FRAMES) {
        const Frame &a = first.back();
        const Frame &b = second.back();
        ADD_FAILURE() << "at the end, " << std::hypot(a[0] - b[0], a[2] - b[2]) << " apart";
    }
}

} // namespace
