// What the object pass costs each frame over a full table: the plain pass over objects that have
// nothing to do, against a realistic mix of blinking, ties, sounds, lights and objects in view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "bench/TempStartDirectory.h"
#include "game/MainGame.h"
#include "physics/CollisionMgr.h"
#include "platform/os/Clock.h"
#include "platform/os/Path.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/Text.h"
#include "tools/demo_assets/SkinnedModelWriter.h"
#include "tools/demo_assets/TextureWriter.h"
#include "tools/demo_assets/WaveWriter.h"
#include "world/Blinking.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/LightControl.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int NUM_LIGHTS = FIRST_SPRITE_SLOT - FIRST_LIGHT_SLOT;

void WriteStartFile(const char *szPath, const std::string &sBytes) {
    const std::filesystem::path file = plat::StartDirectory() + "/" + szPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << sBytes;
}

// The engine running a level on a fake clock, with its sound on the null output.
class RunningLevel {
public:
    RunningLevel() {
        setenv("QUARLEN_SOUND_OUTPUT", "null", 1);
        // A box of two bones, which loads as a mesh and as a character.
        strSkinnedModel model = MakeBoneTree(2, "Bone");
        model.sTexture = "box.tga";
        WriteStartFile("prefabs/box.x", EncodeSkinnedModel(model));
        WriteStartFile("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
        WriteStartFile("sounds/hum.wav", EncodeToneWave({}));
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
        g_Engine.m_bWorldRunning = true;
        g_Engine.m_bWorldRendering = true;
        g_MainGame.m_dwFrame = 300;

        // In the middle of the grid, so that about half of it is ahead.
        const DV vCamera(3200.0f, 50.0f, 3100.0f);
        const DV vForward(0.0f, 0.0f, 1.0f);
        g_Camera.SetPosition(&vCamera);
        g_Camera.SetOrientation(&EOrientation().InitFromForward(&vForward));
        g_EngineObject.OnWorldStart();
    }
    ~RunningLevel() {
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
        unsetenv("QUARLEN_SOUND_OUTPUT");
    }

    void Frame() {
        m_Clock.Advance(FRAME_SECONDS);
        g_Engine.UpdateFrameTime();
        g_EngineObject.Update();
    }

private:
    TempStartDirectory m_StartDirectory;
    plat::FakeClock m_Clock;
};

constexpr float RANGE = 50.0f; // a crate, a fence post, a tree

// Each mesh gets a cube of its range to be seen by, in place of the small box of its file.
void GiveCubeRecord(HOBJECT hMesh) {
    const float h = RANGE;
    const DV corners[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                           {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    static const uint16_t FACES[36] = {0, 1, 2, 2, 3, 0, 5, 4, 7, 7, 6, 5, 4, 0, 3, 3, 7, 4,
                                       1, 5, 6, 6, 2, 1, 3, 2, 6, 6, 7, 3, 4, 5, 1, 1, 0, 4};
    g_CollisionMgr.AddObjectFrom(hMesh, {corners, FACES, {}, {}, corners[0], corners[6]});
    g_CollisionMgr.UpdateObject(hMesh);
}

HOBJECT CreateAt(ObjectType type, int iSlot) {
    const DV vPos(static_cast<float>(iSlot % 64) * 100.0f, 0.0f,
                  static_cast<float>(iSlot / 64) * 100.0f);
    const HOBJECT hObject =
        g_Engine.CreateObject(type, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
    CopyCut(hObject->m_pParams->m_szName, "o" + std::to_string(iSlot));
    hObject->m_fRange = RANGE;
    if (type == OT_MESH) {
        GiveCubeRecord(hObject);
    }
    return hObject;
}

void FillPlain() {
    for (int i = FIRST_MESH_SLOT; i < FIRST_SKINMESH_SLOT; i++) {
        CreateAt(OT_MESH, i);
    }
    for (int i = FIRST_SKINMESH_SLOT; i < FIRST_LIGHT_SLOT; i++) {
        CreateAt(OT_SKINMESH, i);
    }
    for (int i = FIRST_LIGHT_SLOT; i < FIRST_SPRITE_SLOT; i++) {
        CreateAt(OT_LIGHT, i);
    }
    for (int i = FIRST_SPRITE_SLOT; i < MAX_OBJECTS; i++) {
        CreateAt(OT_SPRITE, i);
    }
}

// A tenth of the meshes blink and a tenth sound, one in twenty is tied to its neighbour, one in
// fifty is knocked over by vehicles, a third are lit by three lights each; half the lights blink
// and one in ten casts shadows.
void GiveMix() {
    strBlinking blinking;
    blinking.bOn = true;
    blinking.Power[1] = {1.0f, 0.5f};
    blinking.PhaseLength = {0.2f, 0.1f};
    strLightControl control;
    control.object_light_control_params.bOn = true;

    for (int i = FIRST_MESH_SLOT; i < FIRST_SKINMESH_SLOT; i++) {
        const HOBJECT hMesh = &g_Engine.m_hObjects[i];
        if (i % 10 == 0) {
            g_Engine.SetBlinking(hMesh, &blinking);
        }
        if (i % 10 == 5) {
            g_Engine.SetObjectSound(hMesh, "sounds\\hum.wav", 600.0f, nullptr);
        }
        if (i % 20 == 1) {
            g_Engine.Tie(hMesh, true, g_Engine.m_hObjects[i - 1].m_pParams->m_szName, "top");
        }
        if (i % 50 == 2) {
            g_Engine.SetObjectFlags(hMesh, FLAG_KNOCKABLE, FLAG_KNOCKABLE);
        }
        if (i % 3 == 0) {
            for (int j = 0; j < 3; j++) {
                const int iLight = FIRST_LIGHT_SLOT + (i / 3 + j) % NUM_LIGHTS;
                CopyCut(control.object_light_control2_light[j],
                        g_Engine.m_hObjects[iLight].m_pParams->m_szName);
            }
            g_Engine.SetLightControl(hMesh, &control);
        }
    }
    for (int i = FIRST_LIGHT_SLOT; i < FIRST_SPRITE_SLOT; i++) {
        const HOBJECT hLight = &g_Engine.m_hObjects[i];
        hLight->m_fRange = 400.0f;
        if (i % 2 == 0) {
            g_Engine.SetBlinking(hLight, &blinking);
        }
        if (i % 10 == 0) {
            g_Engine.SetObjectFlags(hLight, FLAG_CASTS_SHADOW, FLAG_CASTS_SHADOW);
        }
    }
}

void ReportFrameShare(benchmark::State &state) {
    constexpr int VISITED = FIRST_SPRITE_SLOT;
    state.counters["ns_per_object"] =
        benchmark::Counter(VISITED * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.counters["share_of_16.7ms"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunPass(benchmark::State &state, bool bMix) {
    RunningLevel level;
    FillPlain();
    if (bMix) {
        GiveMix();
    }
    for (int i = 0; i < 30; i++) {
        level.Frame(); // past the first frames, which prepare every object once
    }
    int iInView = 0;
    for (const strObject &object : g_Engine.m_hObjects) {
        iInView += object.m_bUsed && object.m_bInView;
    }
    for (auto _ : state) {
        level.Frame();
    }
    ReportFrameShare(state);
    state.counters["in_view"] = iInView;
    state.counters["processed"] = g_EngineObject.m_iObjectsProcessed;
}

// Every object with nothing to do: the pass takes distances, copies and visibility only.
void ObjectPassPlain(benchmark::State &state) {
    RunPass(state, false);
}
BENCHMARK(ObjectPassPlain)->Unit(benchmark::kMicrosecond);

void ObjectPassMix(benchmark::State &state) {
    RunPass(state, true);
}
BENCHMARK(ObjectPassMix)->Unit(benchmark::kMicrosecond);

// The camera's finder moved past its margin, so that its touch list is made anew from the whole
// table: what a camera pays every 65 units it travels.
void FinderRelinkOfAFullTable(benchmark::State &state) {
    RunningLevel level;
    FillPlain();
    level.Frame();
    const EOrientation ahead;
    const DV vPositions[2] = {{3200.0f, 50.0f, 3100.0f}, {3200.0f, 50.0f, 3300.0f}};
    strFinder *pFinder = g_CollisionMgr.AddProjectorFinder(&vPositions[0], &ahead, 10000.0f,
                                                           std::numbers::pi_v<float> / 2);
    int iMove = 0;
    for (auto _ : state) {
        iMove ^= 1;
        g_CollisionMgr.SetProjectorFinder(pFinder, &vPositions[iMove], &ahead, 10000.0f,
                                          std::numbers::pi_v<float> / 2);
    }
    state.counters["touches"] = g_CollisionMgr.CountTouches(pFinder);
    g_CollisionMgr.RemoveFinder(pFinder);
}
BENCHMARK(FinderRelinkOfAFullTable)->Unit(benchmark::kMillisecond);

} // namespace
