// The demo's characters: a farmer of boxes with a few bones, and a long chain of more bones than
// one palette holds. Their text files (sockets, hit shapes, descriptions) are in the repository.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

using plat::Quat;
using plat::Vec3;

const strModelBone FARMER_BONES[] = {
    {"Bip01", -1, {0.0f, 0.0f, 0.0f}},           {"Bip01_Pelvis", 0, {0.0f, 0.95f, 0.0f}},
    {"Bip01_Spine", 1, {0.0f, 0.2f, 0.0f}},      {"Bip01_Neck", 2, {0.0f, 0.45f, 0.0f}},
    {"Bip01_Head", 3, {0.0f, 0.15f, 0.0f}},      {"Bip01_L_UpperArm", 2, {-0.2f, 0.4f, 0.0f}},
    {"Bip01_L_Forearm", 5, {-0.3f, 0.0f, 0.0f}}, {"Bip01_L_Hand", 6, {-0.25f, 0.0f, 0.0f}},
    {"Bip01_R_UpperArm", 2, {0.2f, 0.4f, 0.0f}}, {"Bip01_R_Forearm", 8, {0.3f, 0.0f, 0.0f}},
    {"Bip01_R_Hand", 9, {0.25f, 0.0f, 0.0f}},    {"Bip01_L_Thigh", 1, {-0.1f, -0.05f, 0.0f}},
    {"Bip01_L_Calf", 11, {0.0f, -0.45f, 0.0f}},  {"Bip01_R_Thigh", 1, {0.1f, -0.05f, 0.0f}},
    {"Bip01_R_Calf", 13, {0.0f, -0.45f, 0.0f}},
};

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

} // namespace

bool WriteDemoCharacters() {
    strSkinnedModel farmer;
    farmer.bones.assign(std::begin(FARMER_BONES), std::end(FARMER_BONES));
    farmer.fBoxSize = 0.18f;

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
    bAll =
        WriteBytes("models\\chain\\chain.x", EncodeSkinnedModel(MakeBoneTree(70, "Link"))) && bAll;
    return bAll;
}
