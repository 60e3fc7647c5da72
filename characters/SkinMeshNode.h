// characters/SkinMeshNode.h: one node of a skinned-mesh instance's skeleton
#pragma once

#include <vector>

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Quaternion.h"
#include "render/TextureID.h"
#include "shell/DV.h"

struct strLinkField;
struct strSkinFrame;
struct strSkinMeshContainer;

constexpr int MAX_NODE_NAME = 128;

struct strSkinMeshNode {
    char szName[MAX_NODE_NAME] = "";
    int iParent = -1;
    int iNextSibling = -1;
    int iFirstChild = -1;
    int iNumChildren = 0;
    int iIndex = 0; // equal to the frame's number
    strSkinFrame *pFrame = nullptr;
    strSkinMeshContainer *pMeshContainer = nullptr;
    std::vector<TextureID> pTextureIDs; // one per material of the container
    int iDepth = 0;
    plat::Mat4 mRestLocal; // the frame's transformation from the file
    // A blend runs from the pose the node had when it began to the new animation's first.
    DV vBlendStartTranslation;
    plat::Quat qBlendStartRotation;
    DV vBlendStartScale{1.0f, 1.0f, 1.0f};
    DV vBlendTargetTranslation;
    plat::Quat qBlendTargetRotation;
    DV vBlendTargetScale{1.0f, 1.0f, 1.0f};
    plat::Mat4 mLocal;
    plat::Mat4 mWorld; // row 3 is the node's world position
    DV vTranslation;
    plat::Quat qRotation;
    DV vScale{1.0f, 1.0f, 1.0f};
    strLinkField *pLinkField = nullptr;
    // Written by the rag doll from its particles while it drives the body.
    DV vRagDollPosition;
    DV vRagDollAxis;
    bool bRagDollEnd = false; // a hand, a foot or the head's tip, or below one

    DV GetWorldPosition() const { return mWorld.Row(3).Xyz(); }
};
