// tools/demo_assets/SkinnedModelWriter.h: skinned ".x" models of boxes on a skeleton
//
// Every bone gets a box around its rest position, moved by that bone alone, but for the corners
// below its centre, which its parent moves too. Used by the demo's assets and the tests' fixtures.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx/Vector.h"

struct strModelBone {
    std::string sName;
    int iParent = -1;   // an earlier bone, or -1 for the root; there is one root, bone 0
    plat::Vec3 vOffset; // from the parent
};

struct strSkinnedModel {
    std::vector<strModelBone> bones;
    float fBoxSize = 0.2f;
    std::string sTexture; // empty for none
};

// In the text form: the bones as frames, the root holding a frame "Body" with the mesh.
std::string EncodeSkinnedModel(const strSkinnedModel &model);

// iBones bones named "<prefix>0", "<prefix>1", ...: a root and arms of up to ten bones that rise
// from it side by side, each bone one unit above the last, so files stay shallow.
strSkinnedModel MakeBoneTree(int iBones, const char *szPrefix);

// Where each bone is at rest, in the model's space.
std::vector<plat::Vec3> RestPositions(const strSkinnedModel &model);
