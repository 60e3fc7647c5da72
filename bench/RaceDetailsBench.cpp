// What the details of a race add to its frame: 512 pickups spinning, a flock of hens with some
// running, a tractor sliding and laying marks, and the drifting leaves, against the same frame's
// object pass without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/TempStartDirectory.h"
#include "game/Dust.h"
#include "game/HenMgr.h"
#include "game/ItemMgr.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "game/SkidMarks.h"
#include "physics/TruckSlot.h"
#include "platform/os/Clock.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/Config.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/SkinnedModelWriter.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// The data paths keep their backslashes; the host's are slashes.
void WriteStartFile(const char *szPath, const std::string &sBytes) {
    std::string sRelative = szPath;
    std::ranges::replace(sRelative, '\\', '/');
    const std::filesystem::path file = plat::StartDirectory() + "/" + sRelative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << sBytes;
}

// The engine running a level on a fake clock, with the pickups' prefabs, a hen and the textures
// of the marks and the leaves.
class DetailedLevel {
public:
    DetailedLevel() {
        setenv("QUARLEN_SOUND_OUTPUT", "null", 1);
        const std::string sBox = WriteShapeX(MakeBox({-0.4f, -0.4f, -0.4f}, {0.4f, 0.4f, 0.4f},
                                                    "box.tga"));
        for (int iKind = ITEM_BARREL; iKind <= ITEM_MILK_CAN; iKind++) {
            WriteStartFile(ItemMgr::GetPrefab(iKind), sBox);
        }
        WriteStartFile("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
        WriteStartFile(SKID_TEXTURE, EncodeTga(SolidPicture(4, 4, 0x80303030)));
        WriteStartFile(LEAF_TEXTURE, EncodeTga(SolidPicture(8, 8, 0xff806020)));
        WriteStartFile(HEN_MODEL, EncodeSkinnedModel(MakeBoneTree(4, "Hen")));
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
        g_Engine.m_bWorldRunning = true;
        g_Engine.m_bWorldRendering = true;
        g_MainGame.m_dwFrame = 300;
        const DV vCamera(0.0f, 2.0f, -5.0f);
        const DV vForward(0.0f, 0.0f, 1.0f);
        g_Camera.SetPosition(&vCamera);
        g_Camera.SetOrientation(&EOrientation().InitFromForward(&vForward));
        g_EngineObject.OnWorldStart();
    }
    ~DetailedLevel() {
        g_ItemMgr.RemoveAll();
        g_HenMgr.Release();
        g_SkidMarks.Release();
        g_Dust.Release();
        g_Player.m_pTruck = nullptr;
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
        unsetenv("QUARLEN_SOUND_OUTPUT");
    }

    // Pickups in three lanes every 6 units, the flock beside the tractor, a hard slide.
    void AddDetails() {
        const EOrientation level;
        for (int i = 0; i < MAX_ITEMS; i++) {
            const DV vAt(static_cast<float>(i % 3 - 1) * 7.0f, 1.5f, static_cast<float>(i / 3) * 6);
            g_ItemMgr.AddItem(i % 7, &vAt, &level);
        }
        g_HenMgr.InitWorld();
        for (int i = 0; i < MAX_HENS; i++) {
            g_HenMgr.m_Hens[i].vPosition = DV(static_cast<float>(i) * 2.0f - 7.0f, 0.0f, 3.0f);
        }
        g_HenMgr.m_fReplaceTimer = -1e9f; // the flock stays where it is put
        for (DV &vWheel : m_Truck.m_vWheelPoints) {
            vWheel = DV(0.0f, 0.0f, 0.0f);
        }
        g_Player.m_pTruck = &m_Truck;
        g_Player.m_fSpeed = 10.0f;
        g_Player.m_vForward = plat::AXIS_Z;
        g_Player.m_vVelocity = DV(0.0f, 0.0f, 10.0f);
        g_Player.m_fSteering = 0.5f;
        g_SkidMarks.InitWorld();
        g_Config.DrawDust = true;
        g_Dust.Init();
        m_bDetails = true;
    }

    void Frame() {
        m_Clock.Advance(FRAME_SECONDS);
        g_Engine.UpdateFrameTime();
        g_EngineObject.Update();
        if (m_bDetails) {
            g_ItemMgr.Update();
            g_Dust.Update();
            g_HenMgr.Update();
            g_SkidMarks.Update();
        }
    }

private:
    TempStartDirectory m_StartDirectory;
    plat::FakeClock m_Clock;
    strTruckSlot m_Truck;
    bool m_bDetails = false;
};

void RunRaceFrame(benchmark::State &state, bool bDetails) {
    DetailedLevel level;
    if (bDetails) {
        level.AddDetails();
    }
    for (int i = 0; i < 30; i++) {
        level.Frame();
    }
    for (auto _ : state) {
        level.Frame();
    }
    state.counters["share_of_16.7ms"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The plain frame: the object pass over an empty level.
void RaceFramePlain(benchmark::State &state) {
    RunRaceFrame(state, false);
}
BENCHMARK(RaceFramePlain)->Unit(benchmark::kMicrosecond);

void RaceFrameWithDetails(benchmark::State &state) {
    RunRaceFrame(state, true);
}
BENCHMARK(RaceFrameWithDetails)->Unit(benchmark::kMicrosecond);

} // namespace
