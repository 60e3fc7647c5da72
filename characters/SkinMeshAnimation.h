// characters/SkinMeshAnimation.h: skeletal animations in "BINA" files, and their sampling
//
// Sampling writes into link fields, one record per node name for the whole program, and not into
// any skeleton: the instance that samples copies them into its own nodes right after.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Quaternion.h"
#include "platform/os/NoCopy.h"

constexpr int MAX_SKIN_ANIMATION_NAME = 128;
constexpr uint32_t BINA_VERSION = 2;
constexpr size_t BINA_HEADER_BYTES = 28;
constexpr size_t BINA_TRACK_HEADER_BYTES = 180;

struct strLinkField {
    char szName[MAX_SKIN_ANIMATION_NAME] = "";
    plat::Vec3 vTranslation;
    plat::Quat qRotation;
    plat::Vec3 vScale{1.0f, 1.0f, 1.0f};
    plat::Mat4 mLocal;
    uint32_t uSampling = 0; // the SampleOnRest that wrote it last
    std::unique_ptr<strLinkField> pNext;
};

// One track: a node's timed keys. Key times are in key units, ascending in each list.
struct tNodeAnim {
    char szNodeName[MAX_SKIN_ANIMATION_NAME] = "";
    strLinkField *pLinkField = nullptr;
    plat::Vec3 vRestTranslation; // read and kept, never sampled
    plat::Quat qRestRotation;
    plat::Vec3 vRestScale;
    std::vector<float> fTimeTranslation;
    std::vector<float> fTimeRotation;
    std::vector<float> fTimeScale;
    std::vector<plat::Vec3> vTranslation;
    std::vector<plat::Quat> qRotation;
    std::vector<plat::Vec3> vScale;
};

struct strSkinMeshAnimation {
    char szName[MAX_SKIN_ANIMATION_NAME] = "";
    bool bCommon = false;
    bool bDefault = false;
    std::vector<tNodeAnim> tracks;
    double dKeyRate = 0.0; // key units per second
    double dLength = 0.0;  // seconds
    float fPitch = 0.0f;   // degrees, from a description
    float fYaw = 0.0f;
    float fRoll = 0.0f;
    double dSpeed = 1.0;
    plat::Mat4 mRootRotation;
    int iKeyBytes = 0;

    uint32_t GetTrackCount() const { return static_cast<uint32_t>(tracks.size()); }
};

constexpr size_t KEY_LISTS_PER_TRACK = 3; // translations, rotations, scales

// What sampling reads and writes of an animation channel.
struct strAnimSampling {
    bool bLoop = false;
    double dTime = 0.0; // seconds
    bool bFinished = false;
    int iLoopCount = 0;
    int iPrevLoopCount = 0;
    double dLocalTime = 0.0;
    // The key each of the animation's key lists was last sampled from, where the search for
    // the next frame's keys begins; a hint only, so that a stale one costs a search.
    std::vector<uint32_t> lastKeys;
};

class ESkinMeshAnimation : plat::NoCopy {
public:
    ~ESkinMeshAnimation();

    // Resets the animation first. False, with a console line, for a file that is not a whole
    // "BINA" file of version 2; an animation of no tracks loads.
    bool Load_Animation_From_Bin_File(const char *szPath, strSkinMeshAnimation *pAnimation);
    bool LoadFromMemory(std::span<const char> file, const char *szName,
                        strSkinMeshAnimation *pAnimation);

    void FreeKeys(strSkinMeshAnimation *pAnimation);

    // Names ignore case. GetLinkField creates a missing one, at rest.
    strLinkField *GetLinkField(const char *szNodeName);
    strLinkField *FindLinkField(const char *szNodeName) const;
    void ResetLinkFields();
    void FreeLinkFields();

    // Writes the pose at the channel's time into the link fields of the tracks.
    void Sample(const strSkinMeshAnimation *pAnimation, strAnimSampling *pChannel) const;
    // ResetLinkFields and then Sample, in one: only the fields the animation does not write are
    // put at rest, since a sampled field is written whole.
    void SampleOnRest(const strSkinMeshAnimation *pAnimation, strAnimSampling *pChannel);

private:
    std::unique_ptr<strLinkField> m_pLinkFields;                        // newest first
    std::unordered_map<std::string, strLinkField *> m_LinkFieldsByName; // by the folded name
    uint32_t m_uSampling = 0; // numbers the calls of SampleOnRest
};

extern ESkinMeshAnimation g_SkinMeshAnimation;
