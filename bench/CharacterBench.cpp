// bench/CharacterBench.cpp: loading a skinned figure, sampling an animation of 30 bones, and a
// crowd of 50 such figures animated, blended and skinned frame by frame
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/TempStartDirectory.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "platform/d3dx/XFile.h"
#include "platform/os/File.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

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

constexpr int CROWD = 50;
constexpr double FRAME = 1.0 / 60.0;
constexpr const char *CROWD_MODEL = "models\\crowd\\crowd.x";

void WriteCrowdModel() {
    const auto Write = [](const char *szPath, const std::string &sBytes) {
        plat::SaveFile(szPath,
                       [&sBytes](FILE *pFile) { fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
    };
    plat::MakeDirectory("models\\crowd\\animations");
    Write(CROWD_MODEL, EncodeSkinnedModel(MakeBoneTree(BONES, "Bone")));
    strBinaAnimation walk = ThirtyBones();
    Write("models\\crowd\\animations\\walk_DEFAULT.bin", EncodeBinaAnimation(walk));
    for (strBinaTrack &track : walk.tracks) {
        std::ranges::reverse(track.rotations);
    }
    Write("models\\crowd\\animations\\run.bin", EncodeBinaAnimation(walk));
}

// The plain baseline of a crowd's frame: for every figure the local matrices of its bones from
// fixed values, their world matrices down the chain and one palette matrix each.
void CrowdFromFixedValues(benchmark::State &state) {
    const plat::Quat qTurn = plat::QuatRotationAxis({1, 2, 3}, 0.5f);
    const plat::Mat4 mOffset = plat::MatrixTranslation({0, -1, 0});
    std::vector<plat::Mat4> world(BONES), palette(BONES);
    float fStep = 0.0f;
    for (auto _ : state) {
        fStep += 0.001f;
        for (int c = 0; c < CROWD; c++) {
            plat::Mat4 mParent = plat::MatrixTranslation({static_cast<float>(c), 0, 0});
            for (int b = 0; b < BONES; b++) {
                world[b] =
                    plat::MatrixTransformation({1, 1 + fStep, 1}, qTurn, {fStep, 1, 0}) * mParent;
                palette[b] = mOffset * world[b];
                mParent = world[b];
            }
            benchmark::DoNotOptimize(palette.data());
        }
    }
}
BENCHMARK(CrowdFromFixedValues)->Unit(benchmark::kMicrosecond);

// 50 figures of 30 bones: each frame every one samples or blends its animation and builds its
// node matrices and palettes. Every figure turns to the other animation with a quarter-second
// blend once a second, at its own moment, so about a quarter of them blend at any time.
void CrowdFrame(benchmark::State &state) {
    const TempStartDirectory start;
    WriteCrowdModel();
    g_SkinMeshMgr.Init();
    std::vector<std::unique_ptr<ESkinMesh>> crowd;
    for (int c = 0; c < CROWD; c++) {
        ESkinMesh &figure = *crowd.emplace_back(std::make_unique<ESkinMesh>());
        figure.Create(CROWD_MODEL);
        const DV vAt(static_cast<float>(c), 0, 0);
        figure.SetPosition(&vAt);
    }
    int iFrame = 0;
    for (auto _ : state) {
        for (int c = 0; c < CROWD; c++) {
            ESkinMesh &figure = *crowd[c];
            if ((iFrame + c) % 60 == 0) {
                figure.SetAnimation((iFrame + c) / 60 % 2 ? "run" : "walk", true, 0.25);
            }
            figure.Advance(FRAME);
            figure.UpdateMatrices();
        }
        ++iFrame;
        benchmark::DoNotOptimize(crowd.back()->GetMeshes());
    }
    crowd.clear();
    g_SkinMeshMgr.ReleaseAll();
}
BENCHMARK(CrowdFrame)->Unit(benchmark::kMicrosecond);

} // namespace
