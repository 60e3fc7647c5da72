// Files with many names against a plain pass over the same bytes: effect techniques, animation
// tracks, script variables and the names of a data path. From 1,000 to 100,000 names the cost
// of each must grow with their number, not with its square; the complexity line says which.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "characters/SkinMeshAnimation.h"
#include "platform/fx/Effect.h"
#include "platform/gfx/Adapter.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "platform/os/Number.h"
#include "platform/os/Path.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "world/GameAI.h"

namespace {

constexpr int MAX_LINE = 256;
constexpr int FEWEST = 1'000;
constexpr int MOST = 100'000;

void ReportPerName(benchmark::State &state) {
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline of the text files: reading their lines and nothing else.
void ReadEveryLine(const char *szPath) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    char szLine[MAX_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_LINE)) {
        benchmark::DoNotOptimize(szLine);
    }
}

// Effect techniques: the file is read and every technique is then asked for by its name.

constexpr const char *EFFECT = "fx\\many.fxc";

void WriteEffect(int iTechniques) {
    std::string sText = "effect 1\nglsl a\nend\n";
    for (int i = 0; i < iTechniques; i++) {
        sText += plat::Format("technique T%d\npass vertex=a fragment=a\n", i);
    }
    SaveText(EFFECT, sText);
}

void EffectTechniquesPlain(benchmark::State &state) {
    const TempStartDirectory start;
    WriteEffect(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReadEveryLine(EFFECT);
    }
    ReportPerName(state);
}

void EffectTechniques(benchmark::State &state) {
    const TempStartDirectory start;
    const auto iTechniques = static_cast<int>(state.range(0));
    WriteEffect(iTechniques);
    const std::unique_ptr<gfx::Adapter> pAdapter = gfx::Adapter::OpenNull();
    const std::unique_ptr<gfx::Device> pDevice = pAdapter->CreateDevice({64, 64});
    std::vector<std::string> names;
    for (int i = 0; i < iTechniques; i++) {
        names.push_back(plat::Format("T%d", i));
    }
    for (auto _ : state) {
        std::unique_ptr<fx::Effect> pEffect;
        std::string sError;
        fx::Effect::CreateFromFile(pDevice.get(), EFFECT, &pEffect, &sError);
        if (!pEffect) {
            state.SkipWithError(sError.c_str());
            break;
        }
        for (const std::string &sName : names) {
            benchmark::DoNotOptimize(pEffect->GetTechniqueByName(sName.c_str()));
        }
    }
    ReportPerName(state);
}

// Animation tracks: each names a node of its own, so each makes a link field.

std::string EncodeTracks(int iTracks) {
    strBinaAnimation animation;
    for (int i = 0; i < iTracks; i++) {
        strBinaTrack &track = animation.tracks.emplace_back();
        track.sNodeName = plat::Format("Bone%d", i);
        track.rotationTimes = {0.0f};
        track.rotations = {plat::Quat()};
    }
    return EncodeBinaAnimation(animation);
}

// The baseline: the node name of every track taken from the file.
void AnimationTracksPlain(benchmark::State &state) {
    const auto iTracks = static_cast<int>(state.range(0));
    const std::string sFile = EncodeTracks(iTracks);
    const size_t uTrackBytes = (sFile.size() - BINA_HEADER_BYTES) / iTracks;
    for (auto _ : state) {
        std::vector<std::string> names;
        for (size_t uAt = BINA_HEADER_BYTES; uAt < sFile.size(); uAt += uTrackBytes) {
            names.emplace_back(sFile.data() + uAt);
        }
        benchmark::DoNotOptimize(names);
    }
    ReportPerName(state);
}

void AnimationTracks(benchmark::State &state) {
    const std::string sFile = EncodeTracks(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ESkinMeshAnimation animations;
        strSkinMeshAnimation animation;
        if (!animations.LoadFromMemory(sFile, "many.bin", &animation)) {
            state.SkipWithError("the animation does not load");
            break;
        }
        animations.FreeKeys(&animation);
        animations.FreeLinkFields();
    }
    ReportPerName(state);
}

// Script variables: declared, then looked up by name as the actions of a frame do.

constexpr const char *SCRIPT = "scripts\\ai\\many.txt";
constexpr int LOOKUPS = 1'000; // the oldest variables, which a search from the newest meets last

void WriteScript(int iVariables) {
    std::string sText;
    for (int i = 0; i < iVariables; i++) {
        sText += plat::Format("bool flag%d\n", i);
    }
    SaveText(SCRIPT, sText + "level worlds\\many.w\n");
}

void ScriptVariablesPlain(benchmark::State &state) {
    const TempStartDirectory start;
    WriteScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReadEveryLine(SCRIPT);
    }
    ReportPerName(state);
}

void ScriptVariables(benchmark::State &state) {
    const TempStartDirectory start;
    g_Console.Init();
    WriteScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g_GameAI.FreeAll();
        g_GameAI.ParseFile(SCRIPT);
    }
    ReportPerName(state);
    g_GameAI.FreeAll();
    plat::SetLogHandler(nullptr);
}

// Of the same lookups however many variables there are: the complexity should come out flat.
void ScriptVariableLookups(benchmark::State &state) {
    const TempStartDirectory start;
    g_Console.Init();
    WriteScript(static_cast<int>(state.range(0)));
    g_GameAI.ParseFile(SCRIPT);
    std::vector<std::string> names;
    for (int i = 0; i < LOOKUPS; i++) {
        names.push_back(plat::Format("flag%d", i));
    }
    for (auto _ : state) {
        for (const std::string &sName : names) {
            benchmark::DoNotOptimize(g_GameAI.FindVariable(sName.c_str()));
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * LOOKUPS);
    g_GameAI.FreeAll();
    plat::SetLogHandler(nullptr);
}

// Path names: folders that do not exist, as a damaged include would name them; past the
// system's length the path is refused. Going down and back up again keeps it short.

std::string PathOfNames(int iNames, bool bBackUp) {
    std::string sPath;
    for (int i = 0; i < iNames; i++) {
        sPath += bBackUp && i % 2 ? "..\\" : "folder\\";
    }
    return sPath + "file.txt";
}

// The baseline: the names split apart.
void PathNamesPlain(benchmark::State &state) {
    const std::string sPath = PathOfNames(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        std::vector<std::string> names;
        for (size_t uBegin = 0; uBegin < sPath.size();) {
            const size_t uEnd = std::min(sPath.find('\\', uBegin), sPath.size());
            names.emplace_back(sPath, uBegin, uEnd - uBegin);
            uBegin = uEnd + 1;
        }
        benchmark::DoNotOptimize(names);
    }
    ReportPerName(state);
}

void MeasurePath(benchmark::State &state, bool bBackUp) {
    const TempStartDirectory start;
    plat::SetLogHandler([](const char *) {});
    const std::string sPath = PathOfNames(static_cast<int>(state.range(0)), bBackUp);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::ResolvePath(sPath.c_str()));
    }
    ReportPerName(state);
    plat::SetLogHandler(nullptr);
}

void PathNames(benchmark::State &state) {
    MeasurePath(state, false);
}

void PathNamesDownAndUp(benchmark::State &state) {
    MeasurePath(state, true);
}

} // namespace

#define LARGE_INPUT(name)                                                                          \
    BENCHMARK(name)                                                                                \
        ->RangeMultiplier(10)                                                                      \
        ->Range(FEWEST, MOST)                                                                      \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Complexity(benchmark::oN)

LARGE_INPUT(EffectTechniquesPlain);
LARGE_INPUT(EffectTechniques);
LARGE_INPUT(AnimationTracksPlain);
LARGE_INPUT(AnimationTracks);
LARGE_INPUT(ScriptVariablesPlain);
LARGE_INPUT(ScriptVariables);
LARGE_INPUT(PathNamesPlain);
LARGE_INPUT(PathNames);
LARGE_INPUT(PathNamesDownAndUp);
BENCHMARK(ScriptVariableLookups)
    ->RangeMultiplier(10)
    ->Range(FEWEST, MOST)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);
