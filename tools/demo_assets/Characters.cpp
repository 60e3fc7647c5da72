// The demo's characters: a farmer of boxes on a biped skeleton, with the files of his rag doll,
// and a long chain of more bones than one palette holds. Their text files (sockets, hit shapes,
// descriptions) are in the repository; the rag doll's are written here.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/RagDollWriter.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

using plat::Quat;
using plat::Vec3;

// The farmer is the biped of the rag doll, so that he can fall as one.
const std::vector<strModelBone> FARMER_BONES = MakeBiped(1.0f).bones;

constexpr double KEY_RATE = 30.0;

// A swing of a bone about Z through the given angles, one key every iStep key units.
struct strSwing {
    const char *szBone;
    std::vector<float> angles;
};

strBinaAnimation Animate(double dLength, int iStep, const std::vector<strSwing> &swings,
                         float fBounce = 0.0f) {
    strBinaAnimation animation;
    animation.dKeyRate = KEY_RATE;
    animation.dLength = dLength;
    for (const strModelBone &bone : FARMER_BONES) {
        strBinaTrack &track = animation.tracks.emplace_back();
        track.sNodeName = bone.sName;
        track.translationTimes = {0.0f};
        track.translations = {bone.vOffset};
        if (fBounce != 0.0f && bone.sName == "Bip01_Pelvis") {
            const float fEnd = static_cast<float>(dLength * KEY_RATE);
            track.translationTimes = {0.0f, fEnd * 0.5f, fEnd};
            track.translations = {bone.vOffset, bone.vOffset + Vec3(0.0f, fBounce, 0.0f),
                                  bone.vOffset};
        }
        track.rotationTimes = {0.0f};
        track.rotations = {Quat()};
        track.scaleTimes = {0.0f};
        track.scales = {Vec3(1.0f, 1.0f, 1.0f)};
        for (const strSwing &swing : swings) {
            if (bone.sName != swing.szBone) {
                continue;
            }
            track.rotationTimes.clear();
            track.rotations.clear();
            for (size_t i = 0; i < swing.angles.size(); i++) {
                track.rotationTimes.push_back(static_cast<float>(i * iStep));
                track.rotations.push_back(plat::QuatRotationAxis(plat::AXIS_Z, swing.angles[i]));
            }
        }
    }
    return animation;
}

bool WriteBytes(const char *szPath, const std::string &bytes) {
    const std::string sPath = szPath;
    const size_t uSlash = sPath.rfind('\\');
    if (uSlash != std::string::npos && !plat::MakeDirectory(sPath.substr(0, uSlash).c_str())) {
        return false;
    }
    return plat::SaveFile(szPath,
                          [&](FILE *pFile) { std::fwrite(bytes.data(), 1, bytes.size(), pFile); });
}

bool WriteDemoDriver();

} // namespace

bool WriteDemoCharacters() {
    strSkinnedModel farmer = MakeBiped(1.0f);
    farmer.sTexture = "farmer.tga";
    const strRagDollFiles death = MakeRagDollFiles();

    // Idle sways the spine; the wave lifts the right arm and shakes the forearm; the cheer,
    // common to every model, throws both arms up and bounces.
    const strBinaAnimation idle = Animate(2.0, 30, {{"Bip01_Spine", {0.0f, 0.05f, 0.0f}}});
    const strBinaAnimation wave = Animate(1.5, 15,
                                          {{"Bip01_R_UpperArm", {0.0f, 2.2f, 2.2f, 0.0f}},
                                           {"Bip01_R_Forearm", {0.0f, 0.6f, -0.2f, 0.0f}}});
    const strBinaAnimation cheer = Animate(
        1.0, 15,
        {{"Bip01_R_UpperArm", {0.0f, 2.5f, 0.0f}}, {"Bip01_L_UpperArm", {0.0f, -2.5f, 0.0f}}},
        0.15f);

    bool bAll = WriteBytes("models\\farmer\\farmer.x", EncodeSkinnedModel(farmer));
    bAll = WriteBytes("models\\farmer\\animations\\idle_DEFAULT.bin", EncodeBinaAnimation(idle)) &&
           bAll;
    bAll =
        WriteBytes("models\\farmer\\animations\\gestures\\wave.bin", EncodeBinaAnimation(wave)) &&
        bAll;
    bAll = WriteBytes("models\\common\\cheer.bin", EncodeBinaAnimation(cheer)) && bAll;
    bAll = WriteBytes("models\\farmer\\death\\particles.txt", death.sParticles) && bAll;
    bAll = WriteBytes("models\\farmer\\death\\distance_constraints.txt", death.sDistances) && bAll;
    bAll =
        WriteBytes("models\\farmer\\death\\selfcollision_constraints.txt", death.sSelfCollisions) &&
        bAll;
    bAll =
        WriteBytes("models\\chain\\chain.x", EncodeSkinnedModel(MakeBoneTree(70, "Link"))) && bAll;
    return WriteDemoDriver() && bAll;
}

namespace {

// The farmer who drives the other tractors: the same biped, in a texture whose swaps give the
// drivers their faces; he turns the wheel to either side and throws up his arms when knocked.
bool WriteDemoDriver() {
    strSkinnedModel driver = MakeBiped(1.0f);
    driver.sTexture = "farmer01.dds";
    // Each steering pose runs to full lock at 0.604 s, the pose the rig holds at full steering.
    const strBinaAnimation left =
        Animate(0.604, 18, {{"Bip01_R_UpperArm", {0.0f, 0.6f}}, {"Bip01_L_UpperArm", {0.0f, 0.3f}}});
    const strBinaAnimation right = Animate(
        0.604, 18, {{"Bip01_R_UpperArm", {0.0f, -0.3f}}, {"Bip01_L_UpperArm", {0.0f, -0.6f}}});
    const strBinaAnimation lost = Animate(
        1.0, 15,
        {{"Bip01_R_UpperArm", {0.0f, 2.0f, 0.0f}}, {"Bip01_L_UpperArm", {0.0f, -2.0f, 0.0f}}});
    const char *szFolder = "models\\postacie\\farmer01\\";
    const auto path = [&](const char *szName) { return std::string(szFolder) + szName; };
    const strBinaAnimation idle = Animate(2.0, 30, {{"Bip01_Spine", {0.0f, 0.05f, 0.0f}}});
    bool bAll = WriteBytes(path("farmer.x").c_str(), EncodeSkinnedModel(driver));
    bAll = WriteBytes(path("animations\\idle_DEFAULT.bin").c_str(), EncodeBinaAnimation(idle)) &&
           bAll;
    bAll = WriteBytes(path("animations\\w_lewo.bin").c_str(), EncodeBinaAnimation(left)) && bAll;
    bAll = WriteBytes(path("animations\\w_prawo.bin").c_str(), EncodeBinaAnimation(right)) && bAll;
    return WriteBytes(path("animations\\przegrana.bin").c_str(), EncodeBinaAnimation(lost)) && bAll;
}

} // namespace
