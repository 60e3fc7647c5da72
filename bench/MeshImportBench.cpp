// bench/MeshImportBench.cpp: the mesh manager's whole build of ".x" files from their sources,
// beside a general-purpose importer's command line reading the same files, and the levels of
// detail of a mesh beside its load
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDevice.h"
#include "bench/BenchMesh.h"
#include "bench/TempStartDirectory.h"
#include "platform/os/File.h"
#include "render/FocusMgr.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Config.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

extern char **environ;

namespace {

constexpr const char *HILL_TEXTURE = "hill.tga";

// 224 x 224 cells: 100,352 faces on 50,625 vertices.
constexpr int LARGE_HILL_SIDE = 224;
// 125 x 125 cells: 15,876 vertices and 31,250 faces.
constexpr int LOD_HILL_SIDE = 125;

// Quads of their own on a rolling field, as the world benchmark's meshes are.
strMeshShape MakeField(int iSide) {
    strMeshShape field;
    for (int z = 0; z < iSide; ++z) {
        for (int x = 0; x < iSide; ++x) {
            strMeshShape quad = MakeQuad(1.0f, 1.0f, HILL_TEXTURE);
            for (int i = 0; i < 4; ++i) {
                plat::Vec3 &position = quad.mesh.vertices[i].position;
                position = {float(x) + (i >= 2 ? 1 : 0), std::sin(float(x) * 0.2f) * 4.0f,
                            float(z) + (i == 1 || i == 2 ? 1 : 0)};
            }
            AppendShape(&field, quad);
        }
    }
    field.materials.resize(1);
    std::ranges::fill(field.mesh.attributes, 0u);
    field.mesh.uAttributeCount = 1;
    return field;
}

std::string HostPath(const std::string &sDataPath) {
    std::string sPath = sDataPath;
    std::ranges::replace(sPath, '\\', '/');
    return plat::StartDirectory() + "/" + sPath;
}

// The files of one row, written into the start directory; the demo's models are its own.
struct strImportFiles {
    std::vector<std::string> paths; // data paths
};

strImportFiles WriteImportFiles(int iSet) {
    strImportFiles files;
    const auto write = [&](const char *szPath, const strMeshShape &shape) {
        SaveText(szPath, WriteShapeX(shape));
        files.paths.push_back(szPath);
    };
    switch (iSet) {
    case 0:
        WriteBenchMesh();
        files.paths.push_back(BENCH_MESH_FILE);
        write("prefabs\\field24.x", MakeField(24));
        write("prefabs\\field87.x", MakeField(87));
        break;
    case 1:
        write("prefabs\\hill100k.x", MakeHill(LARGE_HILL_SIDE, HILL_TEXTURE));
        break;
    default:
        CopyDemoData();
        for (const auto &entry : std::filesystem::recursive_directory_iterator(
                 std::string(QUARLEN_SOURCE_DIR) + "/data/demo")) {
            if (entry.path().extension() == ".x" && entry.path().stem() != "x_file_header") {
                std::string sPath = std::filesystem::relative(
                    entry.path(), std::string(QUARLEN_SOURCE_DIR) + "/data/demo");
                std::ranges::replace(sPath, '/', '\\');
                files.paths.push_back(sPath);
            }
        }
        std::ranges::sort(files.paths);
        break;
    }
    return files;
}

const char *SET_NAMES[] = {"bench meshes", "100,000 faces", "demo models"};

// Read, clean, weld, validate, sort and optimise, without the cache.
void BM_MeshManagerBuildFromSource(benchmark::State &state) {
    const TempStartDirectory folder;
    const strImportFiles files = WriteImportFiles(static_cast<int>(state.range(0)));
    g_Config.UseOPT = false;
    size_t uFaces = 0;
    for (auto _ : state) {
        g_MeshMgr.ReleaseAll();
        uFaces = 0;
        for (const std::string &sPath : files.paths) {
            const strmesh *pRecord = g_MeshMgr.GetMeshRecord(g_MeshMgr.Load(sPath.c_str()));
            uFaces += pRecord ? pRecord->m_pMesh->GetFaceCount() : 0;
        }
    }
    g_MeshMgr.ReleaseAll();
    g_Config.UseOPT = true;
    state.SetLabel(SET_NAMES[state.range(0)]);
    state.counters["files"] = double(files.paths.size());
    state.counters["faces"] = double(uFaces);
}
BENCHMARK(BM_MeshManagerBuildFromSource)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Seconds that a command takes to run to its end, its output thrown away; negative when it
// cannot be started.
double RunQuietly(std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &sArg : args) {
        argv.push_back(sArg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const BenchClock::time_point start = BenchClock::now();
    pid_t pid;
    const int iSpawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int iStatus = 0;
    if (iSpawned != 0 || waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus) ||
        WEXITSTATUS(iStatus) != 0) {
        return -1.0;
    }
    return SecondsSince(start);
}

// The reference: "assimp info" on every file, less the start of the same program that reads
// nothing, each pair timed together so that the machine's load weighs on both alike.
void BM_AssimpInfoReference(benchmark::State &state) {
    const TempStartDirectory folder;
    const strImportFiles files = WriteImportFiles(static_cast<int>(state.range(0)));
    if (RunQuietly({"assimp", "version"}) < 0.0) {
        state.SkipWithError("assimp is not installed (apt-get install assimp-utils)");
        return;
    }
    for (auto _ : state) {
        double dSeconds = 0.0;
        for (const std::string &sPath : files.paths) {
            const double dBare = RunQuietly({"assimp", "version"});
            const double dInfo = RunQuietly({"assimp", "info", HostPath(sPath)});
            if (dInfo < 0.0) {
                state.SkipWithError(("assimp cannot read " + sPath).c_str());
                return;
            }
            dSeconds += std::max(0.0, dInfo - dBare);
        }
        state.SetIterationTime(dSeconds);
    }
    state.SetLabel(SET_NAMES[state.range(0)]);
    state.counters["files"] = double(files.paths.size());
}
BENCHMARK(BM_AssimpInfoReference)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// An engine with the mesh of the levels' benchmark as an object, its levels not made yet.
class LodHillEngine : plat::NoCopy {
public:
    LodHillEngine() {
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
        SaveText(HILL_TEXTURE, EncodeTga(SolidPicture(4, 4, 0xff808080)));
        SaveText(FILE_NAME, WriteShapeX(MakeHill(LOD_HILL_SIDE, HILL_TEXTURE)));
        g_Config.UseLod = false;
        g_Config.UseOPT = false;
        m_hObject =
            g_Engine.CreateObject(OT_MESH, FILE_NAME, DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    }
    ~LodHillEngine() {
        g_Config.UseLod = true;
        g_Config.UseOPT = true;
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
    }

    static constexpr const char *FILE_NAME = "prefabs\\lod_hill.x";
    HOBJECT m_hObject = nullptr;

private:
    TempStartDirectory m_StartDirectory;
};

// What a world start does for a mesh whose level files are missing: every try of every level,
// with its files written and read.
void BM_LodGenerationOf16kVertexMesh(benchmark::State &state) {
    const LodHillEngine engine;
    strmesh *pRecord = engine.m_hObject->GetMesh()->GetMeshRecord();
    g_Config.UseLod = true;
    // The baseline, timed beside every generation so that the machine's load weighs on both:
    // the mesh built from its source by a manager of its own.
    const auto pBaseline = std::make_unique<EMeshMgr>();
    double dLoadSeconds = 0.0, dLodSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int iLevel = 0; iLevel < NUM_LOD_LEVELS; ++iLevel) {
            pRecord->lods[iLevel].reset();
            plat::RemoveFile(EMeshMgr::GetLodFileName(LodHillEngine::FILE_NAME, iLevel).c_str());
        }
        const BenchClock::time_point loadStart = BenchClock::now();
        pBaseline->ReleaseAll();
        benchmark::DoNotOptimize(pBaseline->Load(LodHillEngine::FILE_NAME));
        dLoadSeconds += SecondsSince(loadStart);
        state.ResumeTiming();
        const BenchClock::time_point lodStart = BenchClock::now();
        g_MeshMgr.PrepareLODs(engine.m_hObject);
        dLodSeconds += SecondsSince(lodStart);
    }
    pBaseline->ReleaseAll();
    state.counters["times_load"] = dLodSeconds / dLoadSeconds;
    state.counters["vertices"] = double(pRecord->m_pMesh->GetMesh().vertices.size());
    for (int iLevel = 0; iLevel < NUM_LOD_LEVELS; ++iLevel) {
        state.counters["faces" + std::to_string(iLevel)] =
            pRecord->lods[iLevel] ? double(pRecord->lods[iLevel]->GetFaceCount()) : 0.0;
    }
}
BENCHMARK(BM_LodGenerationOf16kVertexMesh)->Unit(benchmark::kMillisecond);

// The baseline: the same mesh built from its source.
void BM_LoadOf16kVertexMesh(benchmark::State &state) {
    const TempStartDirectory folder;
    SaveText(LodHillEngine::FILE_NAME, WriteShapeX(MakeHill(LOD_HILL_SIDE, HILL_TEXTURE)));
    g_Config.UseOPT = false;
    for (auto _ : state) {
        g_MeshMgr.ReleaseAll();
        benchmark::DoNotOptimize(g_MeshMgr.Load(LodHillEngine::FILE_NAME));
    }
    g_MeshMgr.ReleaseAll();
    g_Config.UseOPT = true;
}
BENCHMARK(BM_LoadOf16kVertexMesh)->Unit(benchmark::kMillisecond);

} // namespace
