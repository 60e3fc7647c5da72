// bench/RagDollBench.cpp: twenty rag dolls stepped each frame in the demo world
//
// One iteration is one frame of 1/60 s for all twenty. The baseline steps the same bodies
// without the world (one relaxation pass, no triangles); the measured case gathers the demo
// world's triangles around each body and collides with them in four passes. A body that comes
// to rest is dropped again, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/TempStartDirectory.h"
#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "physics/CollisionMgr.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/RagDollWriter.h"
#include "world/Engine.h"
#include "world/Object.h"
#include "world/WorldMgr.h"

namespace {

constexpr int NUM_RAG_DOLLS = 20;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr const char *DUMMY = "models\\dummy\\dummy.x";

void WriteText(const char *szPath, const std::string &sText) {
    plat::SaveFile(szPath, [&](FILE *pFile) { std::fwrite(sText.data(), 1, sText.size(), pFile); });
}

// The demo world loaded into a running engine, and twenty figures the rag doll's size on it.
class DemoWorldWithBodies {
public:
    DemoWorldWithBodies() {
        setenv("QUARLEN_SOUND_OUTPUT", "null", 1);
        CopyDemoData();
        plat::MakeDirectory("models\\dummy\\death");
        WriteText(DUMMY, EncodeSkinnedModel(MakeBiped(100.0f)));
        const strRagDollFiles files = MakeRagDollFiles();
        WriteText("models\\dummy\\death\\particles.txt", files.sParticles);
        WriteText("models\\dummy\\death\\distance_constraints.txt", files.sDistances);
        WriteText("models\\dummy\\death\\selfcollision_constraints.txt", files.sSelfCollisions);
        g_Engine.Init(plat::WindowHandle::None);
        m_bLoaded = g_WorldMgr.LoadWorld("worlds\\demo.w");
        GiveGroundItsTriangles();
        g_SkinMeshMgr.Init();
        for (int i = 0; i < NUM_RAG_DOLLS; i++) {
            ESkinMesh &body = *m_Bodies.emplace_back(std::make_unique<ESkinMesh>());
            body.Create(DUMMY);
            const DV vAt(float(i % 5) * 300.0f - 600.0f, 30.0f, float(i / 5) * 300.0f - 450.0f);
            body.SetPosition(&vAt);
            body.UpdateMatrices();
        }
    }
    ~DemoWorldWithBodies() {
        for (auto &pBody : m_Bodies) {
            pBody->Release();
        }
        g_SkinMeshMgr.ReleaseAll();
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        unsetenv("QUARLEN_SOUND_OUTPUT");
    }

    // Meshes do not keep their geometry for the collision manager yet: the ground gets the
    // triangles of the recipe its file was written from.
    bool GiveGroundItsTriangles() {
        const HOBJECT hGround = g_Engine.FindObject("ground", false);
        const strMeshShape grid = MakeGrid(16, 4000.0f, {"grass.tga", "road.tga"}, true);
        for (const plat::PxVertex &vertex : grid.mesh.vertices) {
            m_GroundVertices.push_back(vertex.position);
        }
        DV vMin = m_GroundVertices[0], vMax = m_GroundVertices[0];
        for (const DV &v : m_GroundVertices) {
            vMin = plat::Minimize(vMin, v);
            vMax = plat::Maximize(vMax, v);
        }
        m_bGround =
            hGround && g_CollisionMgr.AddObjectFrom(
                           hGround, {m_GroundVertices, grid.mesh.indices, {}, {}, vMin, vMax});
        return m_bGround;
    }

    bool IsReady() const {
        for (const auto &pBody : m_Bodies) {
            if (!pBody->GetRagDoll()) {
                return false;
            }
        }
        return m_bLoaded && m_bGround;
    }
    const std::vector<std::unique_ptr<ESkinMesh>> &Bodies() const { return m_Bodies; }

private:
    bool m_bLoaded = false;
    bool m_bGround = false;
    std::vector<DV> m_GroundVertices;
    std::vector<std::unique_ptr<ESkinMesh>> m_Bodies;
};

// Argument 0: without the world, the baseline; 1: against the demo world's triangles.
void TwentyRagDollsAFrame(benchmark::State &state) {
    const TempStartDirectory start;
    const DemoWorldWithBodies world;
    if (!world.IsReady()) {
        state.SkipWithError("The demo world or the bodies did not load");
        return;
    }
    const bool bWorld = state.range(0) != 0;
    for (const auto &pBody : world.Bodies()) {
        pBody->GetRagDoll()->Reset(bWorld);
    }
    int iTriangles = 0;
    for (auto _ : state) {
        for (const auto &pBody : world.Bodies()) {
            pBody->GetRagDoll()->UpdateBy(FRAME_SECONDS);
        }
        state.PauseTiming();
        for (const auto &pBody : world.Bodies()) {
            ECharacterRagDoll &ragDoll = *pBody->GetRagDoll();
            iTriangles = std::max(iTriangles, ragDoll.GetNumWorldTriangles());
            if (!ragDoll.IsActive()) {
                ragDoll.Reset(bWorld);
            }
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NUM_RAG_DOLLS);
    state.counters["triangles"] = iTriangles;
    state.SetLabel(bWorld ? "against the demo world" : "without the world");
}
BENCHMARK(TwentyRagDollsAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
