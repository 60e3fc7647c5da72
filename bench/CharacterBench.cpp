// bench/CharacterBench.cpp: loading a skinned figure, and sampling an animation of 30 bones
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/TempStartDirectory.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "platform/d3dx/XFile.h"
#include "platform/os/File.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/Assets.h"

namespace {

constexpr const char *FARMER = "models\\farmer\\farmer.x";

// The plain baseline: reading the figure's file and parsing it into a tree, without building
// frames, skins or meshes.
void FigureParseOnly(benchmark::State &state) {
    const TempStartDirectory start;
    WriteDemoCharacters();
    for (auto _ : state) {
        const std::optional<std::string> file = plat::ReadWholeFile(FARMER);
        std::string sError;
        benchmark::DoNotOptimize(plat::ReadXFile(std::span(*file), FARMER, &sError));
    }
}
BENCHMARK(FigureParseOnly)->Unit(benchmark::kMicrosecond);

// The whole first instance: the hierarchy, the blended mesh, the folder scan, the text files,
// the default animation and the instance's tables; releasing it unloads the model again.
void FigureLoad(benchmark::State &state) {
    const TempStartDirectory start;
    WriteDemoCharacters();
    g_SkinMeshMgr.Init();
    for (auto _ : state) {
        ESkinMesh farmer;
        farmer.Create(FARMER);
        benchmark::DoNotOptimize(farmer.IsCreated());
        farmer.Release();
    }
    g_SkinMeshMgr.ReleaseAll();
}
BENCHMARK(FigureLoad)->Unit(benchmark::kMicrosecond);

constexpr int BONES = 30;
constexpr int KEYS = 60;

strBinaAnimation ThirtyBones() {
    strBinaAnimation animation;
    animation.dKeyRate = 30.0;
    animation.dLength = KEYS / 30.0;
    for (int b = 0; b < BONES; b++) {
        strBinaTrack &track = animation.tracks.emplace_back();
        track.sNodeName = "Bone" + std::to_string(b);
        for (int k = 0; k <= KEYS; k++) {
            const auto fTime = static_cast<float>(k);
            track.translationTimes.push_back(fTime);
            track.translations.push_back({std::sin(fTime), 1.0f, 0.0f});
            track.rotationTimes.push_back(fTime);
            track.rotations.push_back(plat::QuatRotationAxis({1, 2, 3}, fTime * 0.1f));
            track.scaleTimes.push_back(fTime);
            track.scales.push_back({1.0f, 1.0f + fTime * 0.01f, 1.0f});
        }
    }
    return animation;
}

// The plain baseline: the matrices of 30 bones from fixed values, the least a pose costs.
void PoseFromFixedValues(benchmark::State &state) {
    const plat::Quat qTurn = plat::QuatRotationAxis({1, 2, 3}, 0.5f);
    plat::Mat4 matrices[BONES];
    float fStep = 0.0f;
    for (auto _ : state) {
        fStep += 0.001f;
        for (plat::Mat4 &matrix : matrices) {
            matrix = plat::MatrixTransformation({1, 1 + fStep, 1}, qTurn, {fStep, 1, 0});
        }
        benchmark::DoNotOptimize(matrices);
    }
}
BENCHMARK(PoseFromFixedValues);

// Sampling 30 tracks at a time that moves on by a frame of 60 Hz, looping.
void SampleThirtyBones(benchmark::State &state) {
    const std::string sFile = EncodeBinaAnimation(ThirtyBones());
    ESkinMeshAnimation animations;
    strSkinMeshAnimation animation;
    animations.LoadFromMemory(sFile, "bench.bin", &animation);
    strAnimSampling channel;
    channel.bLoop = true;
    for (auto _ : state) {
        channel.dTime += 1.0 / 60.0;
        animations.Sample(&animation, &channel);
        benchmark::DoNotOptimize(animations.FindLinkField("Bone0")->mLocal);
    }
    animations.FreeKeys(&animation);
}
BENCHMARK(SampleThirtyBones);

} // namespace
