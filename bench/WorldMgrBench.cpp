// bench/WorldMgrBench.cpp: loading and running worlds of thousands of objects, among them
// hundreds of characters, and reading long object blocks
#include <chrono>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchMesh.h"
#include "bench/TempStartDirectory.h"
#include "characters/SkinMesh.h"
#include "game/MainGame.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "tools/demo_assets/Assets.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/Object.h"
#include "world/WorldMgr.h"

namespace {

constexpr const char *WORLD = "worlds\\full.w";

// A world file has no line for sprites, so their slots stay empty.
constexpr int NUM_OBJECTS = FIRST_SPRITE_SLOT;
constexpr int NUM_MESHES = FIRST_SKINMESH_SLOT;
constexpr int NUM_CHARACTERS = FIRST_LIGHT_SLOT - FIRST_SKINMESH_SLOT;

enum EObjectKind { KIND_BOX, KIND_FARMER, KIND_LIGHT };

// A world of any size keeps the full world's mix: boxes first, then farmers, then lights.
EObjectKind KindOf(int iObject, int iObjects) {
    const int iMeshes = iObjects * NUM_MESHES / NUM_OBJECTS;
    const int iCharacters = iObjects * NUM_CHARACTERS / NUM_OBJECTS;
    return iObject < iMeshes                 ? KIND_BOX
           : iObject < iMeshes + iCharacters ? KIND_FARMER
                                             : KIND_LIGHT;
}

// Every object is placed; one in ten also has an action, and another a body and a death.
std::string ObjectLines(int iSlot, EObjectKind kind) {
    std::string sLines = kind == KIND_BOX      ? "mesh prefabs\\box.x\r\n"
                         : kind == KIND_FARMER ? "skinmesh models\\farmer\\farmer.x\r\n"
                                               : "light\r\nrange 400\r\ndiffuse 1 0.9 0.7\r\n";
    sLines +=
        plat::Format("pesel 123456 %d %d\r\nname object%d\r\n"
                     "xpos %f\r\nypos 2.500000\r\nzpos %f\r\n"
                     "rotation_angles 0.000000 %f 0.000000\r\n"
                     "scaling_axis 1.000000 1.500000 1.000000\r\n"
                     "flags 13\r\nflag2 0\r\ndisappear_range 3000\r\n"
                     "ambient_light_idx 0\r\nfog_idx 0\r\nsector_idx 1\r\n",
                     iSlot * 7, iSlot, iSlot, iSlot % 64 * 20.0, iSlot / 64 * 20.0, iSlot * 0.1);
    if (iSlot % 10 == 0) {
        sLines += "action_general_opt 1 1\r\naction_general_2 1 0\r\naction_default_set passed\r\n"
                  "action_moving 0 1 0 20 40\r\naction_sounds_activate sounds\\creak.wav\r\n";
    }
    if (iSlot % 10 == 5) {
        sLines += "rigid_body_physics_general 1 12 1\r\ndeath_params_1 1 0 0 0 0 1 1 1 1 1 100\r\n"
                  "death_params_SoundName sounds\\crash.wav\r\n";
    }
    return sLines;
}

void WriteWorld(int iObjects) {
    plat::SaveFile(WORLD, [iObjects](FILE *pFile) {
        for (int i = 0; i < iObjects; i++) {
            std::fputs(ObjectLines(i, KindOf(i, iObjects)).c_str(), pFile);
        }
    });
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The plain baseline of a load: every line of the same file read and its key split off, which
// any reader of the file does before it makes anything.
void ReadEveryWorldLine() {
    const plat::FilePtr pFile = plat::OpenFile(WORLD, "rb");
    size_t uKeys = 0;
    for (std::string sLine; plat::ReadWholeLine(pFile.get(), &sLine);) {
        uKeys += sLine.find(' ');
    }
    benchmark::DoNotOptimize(uKeys);
}

void LoadFullWorld(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    WriteBenchMesh();
    WriteDemoCharacters();
    WriteWorld(NUM_OBJECTS);

    for (auto _ : state) {
        g_WorldMgr.LoadWorld(WORLD);

        state.PauseTiming();
        if (g_Engine.GetObjectCount() != NUM_OBJECTS) {
            state.SkipWithError("Not every object was created");
        }
        g_Engine.DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NUM_OBJECTS);
}
BENCHMARK(LoadFullWorld)->Unit(benchmark::kMillisecond);

// Worlds of 1,000 to 3,900 objects in the full world's mix, each load against the plain read of
// its file in the same iteration: the time an object takes must not grow with the world.
void LoadWorldOfSize(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    WriteBenchMesh();
    WriteDemoCharacters();
    const int iObjects = static_cast<int>(state.range(0));
    WriteWorld(iObjects);

    double dPlain = 0.0, dLoad = 0.0;
    for (auto _ : state) {
        const double dStart = CpuSeconds();
        ReadEveryWorldLine();
        const double dRead = CpuSeconds();
        g_WorldMgr.LoadWorld(WORLD);
        dPlain += dRead - dStart;
        dLoad += CpuSeconds() - dRead;

        state.PauseTiming();
        if (static_cast<int>(g_Engine.GetObjectCount()) != iObjects) {
            state.SkipWithError("Not every object was created");
        }
        g_Engine.DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    const auto perIteration = [](double dSeconds) {
        return benchmark::Counter(dSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    };
    state.counters["load_cpu_ms"] = perIteration(dLoad);
    state.counters["plain_cpu_ms"] = perIteration(dPlain);
    state.counters["object_us"] = perIteration(dLoad / iObjects * 1000.0);
    state.counters["ratio"] = dLoad / dPlain;
}
BENCHMARK(LoadWorldOfSize)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(NUM_OBJECTS)
    ->Unit(benchmark::kMillisecond);

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// The full world running on a fake clock, its sound on the null output, the camera in the
// middle of it looking at the characters.
class RunningFullWorld {
public:
    RunningFullWorld() {
        setenv("QUARLEN_SOUND_OUTPUT", "null", 1);
        WriteBenchMesh();
        WriteDemoCharacters();
        WriteWorld(NUM_OBJECTS);
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
        m_bLoaded = g_WorldMgr.LoadWorld(WORLD) && g_Engine.GetObjectCount() == NUM_OBJECTS;
        g_Engine.m_bWorldRunning = true;
        g_Engine.m_bWorldRendering = true;
        g_MainGame.m_dwFrame = 300;
        const DV vCamera(640.0f, 50.0f, 600.0f);
        const DV vForward(0.0f, 0.0f, 1.0f);
        g_Camera.SetPosition(&vCamera);
        g_Camera.SetOrientation(&EOrientation().InitFromForward(&vForward));
        g_EngineObject.OnWorldStart();
    }
    ~RunningFullWorld() {
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
        unsetenv("QUARLEN_SOUND_OUTPUT");
    }

    bool IsLoaded() const { return m_bLoaded; }

    void Frame() {
        m_Clock.Advance(FRAME_SECONDS);
        g_Engine.UpdateFrameTime();
        g_Engine.Update();
    }

private:
    TempStartDirectory m_StartDirectory;
    plat::FakeClock m_Clock;
    bool m_bLoaded = false;
};

// The plain baseline of a character's frame: the local matrix of each of its nodes from fixed
// values, its world matrix down the chain, and the palette of every mesh.
void PoseFromFixedValues(const ESkinMesh &character, std::vector<plat::Mat4> *pWorld,
                         std::vector<plat::Mat4> *pPalette, float fStep) {
    const plat::Quat qTurn = plat::QuatRotationAxis({1, 2, 3}, 0.5f + fStep);
    pWorld->resize(character.GetNumNodes());
    for (int i = 0; i < character.GetNumNodes(); i++) {
        const int iParent = character.GetNode(i).iParent;
        const plat::Mat4 mLocal =
            plat::MatrixTransformation({1, 1 + fStep, 1}, qTurn, {fStep, 1, 0});
        (*pWorld)[i] = mLocal * (iParent >= 0 ? (*pWorld)[iParent] : character.GetWorldMatrix());
    }
    size_t uEntry = 0;
    for (const strSkinMeshMeshEntry &entry : character.GetMeshes()) {
        for (const std::vector<plat::Mat4> &palette : entry.pBoneMatrices) {
            for (size_t m = 0; m < palette.size(); m++) {
                if (uEntry >= pPalette->size()) {
                    pPalette->resize(uEntry + 1);
                }
                (*pPalette)[uEntry++] = (*pWorld)[m % pWorld->size()];
            }
        }
    }
}

// A frame of the full world with its 400 animated farmers, against the plain posing of the same
// characters in the same iteration.
void UpdateFullWorld(benchmark::State &state) {
    RunningFullWorld world;
    if (!world.IsLoaded()) {
        state.SkipWithError("the full world does not load");
        return;
    }
    for (int i = 0; i < 60; i++) {
        world.Frame(); // past the blends and first loads
    }
    std::vector<plat::Mat4> worldMatrices, palette;
    double dPlain = 0.0, dUpdate = 0.0;
    float fStep = 0.0f;
    for (auto _ : state) {
        const double dStart = CpuSeconds();
        fStep += 0.001f;
        for (strObject &object : g_Engine.GetSlots(FIRST_SKINMESH_SLOT, FIRST_LIGHT_SLOT)) {
            if (const ESkinMesh *pCharacter = object.m_bUsed ? object.GetSkinMesh() : nullptr) {
                PoseFromFixedValues(*pCharacter, &worldMatrices, &palette, fStep);
            }
        }
        benchmark::DoNotOptimize(palette.data());
        const double dPosed = CpuSeconds();
        world.Frame();
        dPlain += dPosed - dStart;
        dUpdate += CpuSeconds() - dPosed;
    }
    const auto perIteration = [](double dSeconds) {
        return benchmark::Counter(dSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    };
    state.counters["update_cpu_ms"] = perIteration(dUpdate);
    state.counters["plain_cpu_ms"] = perIteration(dPlain);
    state.counters["ratio"] = dUpdate / dPlain;
}
BENCHMARK(UpdateFullWorld)->Unit(benchmark::kMillisecond);

constexpr int NUM_KEY_LINES = 20000;

// One mesh with an action and many lines after it: key lines of its action block (argument 1), or
// lines that no key matches, which only go through the reader's key tables, as the baseline (0).
void ReadManyKeyLines(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    WriteBenchMesh();
    const char *szLine = state.range(0) ? "action_moving 0 1 0 20 40\r\n" : "no_such_key 0 1\r\n";
    plat::SaveFile(WORLD, [szLine](FILE *pFile) {
        std::fputs("mesh prefabs\\box.x\r\naction_general_opt 1 1\r\n", pFile);
        for (int i = 0; i < NUM_KEY_LINES; i++) {
            std::fputs(szLine, pFile);
        }
    });

    for (auto _ : state) {
        g_WorldMgr.LoadWorld(WORLD);

        state.PauseTiming();
        if (g_Engine.GetObjectCount() != 1) {
            state.SkipWithError("The mesh was not created");
        }
        g_Engine.DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NUM_KEY_LINES);
    state.SetLabel(state.range(0) ? "action key lines" : "unknown key lines");
}
BENCHMARK(ReadManyKeyLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
