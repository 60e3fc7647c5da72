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

strBinaAnimation AnimateBones(const std::vector<strModelBone> &bones, const char *szBounceBone,
                              double dLength, int iStep, const std::vector<strSwing> &swings,
                              float fBounce) {
    strBinaAnimation animation;
    animation.dKeyRate = KEY_RATE;
    animation.dLength = dLength;
    for (const strModelBone &bone : bones) {
        strBinaTrack &track = animation.tracks.emplace_back();
        track.sNodeName = bone.sName;
        track.translationTimes = {0.0f};
        track.translations = {bone.vOffset};
        if (fBounce != 0.0f && bone.sName == szBounceBone) {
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

strBinaAnimation Animate(double dLength, int iStep, const std::vector<strSwing> &swings,
                         float fBounce = 0.0f) {
    return AnimateBones(FARMER_BONES, "Bip01_Pelvis", dLength, iStep, swings, fBounce);
}

// A hen of three boxes on two legs, about 25 units tall, so that the race's scale of 0.024
// makes it as big as a real one; the gull is a body with a head and two wings.
strSkinnedModel MakeHen() {
    strSkinnedModel hen;
    hen.fBoxSize = 7.0f;
    hen.sTexture = "kura.tga";
    hen.bones = {{"kura_root", -1, {0.0f, 0.0f, 0.0f}},
                 {"kura_leg_l", 0, {-2.5f, 4.0f, 0.0f}},
                 {"kura_leg_r", 0, {2.5f, 4.0f, 0.0f}},
                 {"kura_body", 0, {0.0f, 11.0f, 0.0f}},
                 {"kura_head", 3, {0.0f, 7.0f, 5.0f}}};
    return hen;
}

strSkinnedModel MakeGull() {
    strSkinnedModel gull;
    gull.fBoxSize = 7.0f;
    gull.sTexture = "mewa.tga";
    gull.bones = {{"mewa_body", -1, {0.0f, 5.0f, 0.0f}},
                  {"mewa_head", 0, {0.0f, 6.0f, 6.0f}},
                  {"mewa_wing_l", 0, {-7.0f, 1.0f, 0.0f}},
                  {"mewa_wing_r", 0, {7.0f, 1.0f, 0.0f}}};
    return gull;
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

// The hens scratch with a leg, peck with the head and run bobbing; the gulls sit, flap their
// wings sitting, and fly.
bool WriteDemoAnimals() {
    const strSkinnedModel hen = MakeHen();
    const strSkinnedModel gull = MakeGull();
    const struct {
        const char *szPath;
        strBinaAnimation animation;
    } animations[] = {
        {"models\\postacie\\kura\\animations\\kura_drapie.bin",
         AnimateBones(hen.bones, "", 1.0, 10, {{"kura_leg_l", {0.0f, 0.6f, -0.3f, 0.0f}}}, 0.0f)},
        {"models\\postacie\\kura\\animations\\kura_dziobie.bin",
         AnimateBones(hen.bones, "", 0.8, 6, {{"kura_head", {0.0f, 0.6f, 0.0f, 0.6f, 0.0f}}},
                      0.0f)},
        {"models\\postacie\\kura\\animations\\kura_biegnie.bin",
         AnimateBones(hen.bones, "kura_body", 0.4, 4,
                      {{"kura_leg_l", {0.5f, -0.5f, 0.5f}}, {"kura_leg_r", {-0.5f, 0.5f, -0.5f}}},
                      1.5f)},
        {"models\\postacie\\mewa\\animations\\stoi.bin",
         AnimateBones(gull.bones, "", 1.0, 15, {{"mewa_head", {0.0f, 0.2f, 0.0f}}}, 0.0f)},
        {"models\\postacie\\mewa\\animations\\stoi_trzepocze.bin",
         AnimateBones(gull.bones, "", 0.6, 6,
                      {{"mewa_wing_l", {0.0f, -1.0f, 0.0f, -1.0f}},
                       {"mewa_wing_r", {0.0f, 1.0f, 0.0f, 1.0f}}},
                      0.0f)},
        {"models\\postacie\\mewa\\animations\\leci.bin",
         AnimateBones(gull.bones, "mewa_body", 0.5, 5,
                      {{"mewa_wing_l", {0.6f, -0.6f, 0.6f}}, {"mewa_wing_r", {-0.6f, 0.6f, -0.6f}}},
                      1.0f)},
    };
    bool bAll = WriteBytes("models\\postacie\\kura\\kura.x", EncodeSkinnedModel(hen));
    bAll = WriteBytes("models\\postacie\\mewa\\mewa.x", EncodeSkinnedModel(gull)) && bAll;
    for (const auto &file : animations) {
        bAll = WriteBytes(file.szPath, EncodeBinaAnimation(file.animation)) && bAll;
    }
    return bAll;
}

// The player's farmer cheers a place won, and the buddy who rides along nods and sways.
bool WriteDemoRiders(const strSkinnedModel &farmer) {
    const strBinaAnimation cheer = Animate(
        1.0, 15,
        {{"Bip01_R_UpperArm", {0.0f, 2.5f, 0.0f}}, {"Bip01_L_UpperArm", {0.0f, -2.5f, 0.0f}}});
    bool bAll = WriteBytes("models\\postacie\\farmer01\\animations\\wygrana.bin",
                           EncodeBinaAnimation(cheer));
    const char *szBuddy = "models\\postacie\\farmer_02\\";
    bAll = WriteBytes((std::string(szBuddy) + "farmer_02.x").c_str(), EncodeSkinnedModel(farmer)) &&
           bAll;
    // The same biped again, so that he falls as the farmhand does.
    const strRagDollFiles death = MakeRagDollFiles();
    for (const auto &[szName, sBytes] :
         {std::pair{"particles.txt", &death.sParticles},
          std::pair{"distance_constraints.txt", &death.sDistances},
          std::pair{"selfcollision_constraints.txt", &death.sSelfCollisions}}) {
        const std::string sPath = std::string(szBuddy) + "death\\" + szName;
        bAll = WriteBytes(sPath.c_str(), *sBytes) && bAll;
    }
    const struct {
        const char *szName;
        strBinaAnimation animation;
    } BUDDY[] = {
        {"kiwa", Animate(1.0, 15, {{"Bip01_Head", {0.0f, 0.3f, 0.0f}}})},
        {"buja", Animate(2.0, 30, {{"Bip01_Spine", {0.0f, 0.15f, 0.0f}}})},
    };
    for (const auto &animation : BUDDY) {
        const std::string sPath = std::string(szBuddy) + "animations\\" + animation.szName + ".bin";
        bAll = WriteBytes(sPath.c_str(), EncodeBinaAnimation(animation.animation)) && bAll;
    }
    return bAll;
}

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
    const bool bDriver = WriteDemoDriver();
    const bool bRiders = WriteDemoRiders(farmer);
    return WriteDemoAnimals() && bDriver && bRiders && bAll;
}

namespace {

// The farmer who drives the other tractors: the same biped, in a texture whose swaps give the
// drivers their faces; he turns the wheel to either side and throws up his arms when knocked.
bool WriteDemoDriver() {
    strSkinnedModel driver = MakeBiped(1.0f);
    driver.sTexture = "farmer01.dds";
    // Each steering pose runs to full lock at 0.604 s, the pose the rig holds at full steering.
    const strBinaAnimation left = Animate(
        0.604, 18, {{"Bip01_R_UpperArm", {0.0f, 0.6f}}, {"Bip01_L_UpperArm", {0.0f, 0.3f}}});
    const strBinaAnimation right = Animate(
        0.604, 18, {{"Bip01_R_UpperArm", {0.0f, -0.3f}}, {"Bip01_L_UpperArm", {0.0f, -0.6f}}});
    const strBinaAnimation lost = Animate(
        1.0, 15,
        {{"Bip01_R_UpperArm", {0.0f, 2.0f, 0.0f}}, {"Bip01_L_UpperArm", {0.0f, -2.0f, 0.0f}}});
    const char *szFolder = "models\\postacie\\farmer01\\";
    const auto path = [&](const char *szName) { return std::string(szFolder) + szName; };
    // The same biped as the farmhand, so his rag doll falls the same way.
    const strRagDollFiles death = MakeRagDollFiles();
    const strBinaAnimation idle = Animate(2.0, 30, {{"Bip01_Spine", {0.0f, 0.05f, 0.0f}}});
    bool bAll = WriteBytes(path("farmer.x").c_str(), EncodeSkinnedModel(driver));
    bAll =
        WriteBytes(path("animations\\idle_DEFAULT.bin").c_str(), EncodeBinaAnimation(idle)) && bAll;
    bAll = WriteBytes(path("animations\\w_lewo.bin").c_str(), EncodeBinaAnimation(left)) && bAll;
    bAll = WriteBytes(path("animations\\w_prawo.bin").c_str(), EncodeBinaAnimation(right)) && bAll;
    bAll = WriteBytes(path("death\\particles.txt").c_str(), death.sParticles) && bAll;
    bAll = WriteBytes(path("death\\distance_constraints.txt").c_str(), death.sDistances) && bAll;
    bAll =
        WriteBytes(path("death\\selfcollision_constraints.txt").c_str(), death.sSelfCollisions) &&
        bAll;
    return WriteBytes(path("animations\\przegrana.bin").c_str(), EncodeBinaAnimation(lost)) && bAll;
}

} // namespace
