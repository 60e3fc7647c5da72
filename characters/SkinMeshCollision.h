// characters/SkinMeshCollision.h: hit shapes on the bones of skinned meshes
//
// A model's "collisions.txt" (or else "physics.txt") ties spheres, cylinders and small prefab
// meshes to bones. Each instance places them with its skeleton; their boxes are its world bounds,
// and segment queries test them in place of the skinned triangles.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "characters/SkinMeshNode.h"
#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class ESkinMesh;

constexpr int MAX_SKINMESH_COLLISIONS_ELEMENTS = 100;
constexpr int MAX_COLLISION_LINE = 5000;
constexpr int MAX_COLLISION_NAME = 64;

enum ECollisionKind : int32_t {
    COLLISION_SPHERE = 1,
    COLLISION_CYLINDER = 2,
    COLLISION_MESH = 3,
};

struct strCollisionSphere {
    char szName[MAX_COLLISION_NAME] = "";
    char szNodeName[MAX_NODE_NAME] = "";
    char szHitZoneName[MAX_COLLISION_NAME] = "";
    double dRadius = 0.0;
};

struct strCollisionCylinder {
    char szName[MAX_COLLISION_NAME] = "";
    char szStartNodeName[MAX_NODE_NAME] = "";
    char szFinishNodeName[MAX_NODE_NAME] = "";
    char szHitZoneName[MAX_COLLISION_NAME] = "";
    double dThickness = 0.0; // the radius around the axis
};

struct strCollisionMesh {
    char szName[MAX_COLLISION_NAME] = "";
    char szPrefabFileName[MAX_NODE_NAME] = "";
    char szTieNodeName[MAX_NODE_NAME] = "";
    char szHitZoneName[MAX_COLLISION_NAME] = "";
    std::vector<DV> vertices; // three a triangle, in the tie node's space before the placement
    DV vTranslation;
    DV vRotation; // degrees
    plat::Mat4 mRotation;
};

struct strCollisionElement {
    ECollisionKind kind = COLLISION_SPHERE;
    void *pShape = nullptr; // the record of that kind
};

struct strCollisionDesc {
    int iNumCollisionElements = 0;
    strCollisionElement elements[MAX_SKINMESH_COLLISIONS_ELEMENTS];
};

struct strHitSphere {
    DV vCentre;
    double dRadius = 0.0;
    DV vMin, vMax;
    const strSkinMeshNode *pNode = nullptr;
    const strCollisionSphere *pShape = nullptr;
};

struct strHitCylinder {
    DV vStart, vEnd;
    double dThickness = 0.0;
    DV vMin, vMax;
    const strSkinMeshNode *pStartNode = nullptr;
    const strSkinMeshNode *pFinishNode = nullptr;
    const strCollisionCylinder *pShape = nullptr;
};

struct strHitMesh {
    std::vector<DV> worldVertices;
    uint32_t uTriangles = 0;
    std::vector<DV> triangleMin, triangleMax;
    DV vMin, vMax;
    const strSkinMeshNode *pTieNode = nullptr;
    const strCollisionMesh *pShape = nullptr;
};

struct strSkinMeshHitShapes {
    HOBJECT hOwner = nullptr;
    std::vector<strHitSphere> spheres;
    std::vector<strHitCylinder> cylinders;
    std::vector<strHitMesh> meshes;
    const strCollisionDesc *pDesc = nullptr;
};

// What a segment query learns from the hit shapes: the nearest hit so far.
struct strSkinnedHit {
    bool bHit = false;
    HOBJECT hObject = nullptr;
    DV vPoint;
    float fDistance = 0.0f;
    DV vNormal;
    char szNodeName[MAX_NODE_NAME] = "";
    char szHitZoneName[MAX_COLLISION_NAME] = "";
};

class ESkinMeshCollision : plat::NoCopy {
public:
    // False only for null arguments or a file that cannot be opened. The model path names the
    // model in messages.
    bool ReadCollisions(const char *szPath, strCollisionDesc *pDesc, const char *szModel = "");
    bool ReadPhysics(const char *szPath, strCollisionDesc *pDesc, const char *szModel = "");
    // The same readers over the lines of a text; mesh elements get no triangles here.
    void ReadCollisionLines(std::string_view text, const char *szPath, strCollisionDesc *pDesc);
    void ReadPhysicsLines(std::string_view text, const char *szPath, strCollisionDesc *pDesc);

    void FreeDescription(strCollisionDesc *pDesc);

    void CreateRuntime(HOBJECT hOwner, const ESkinMesh *pSkinMesh, strSkinMeshHitShapes *pShapes,
                       const strCollisionDesc *pDesc);
    void FreeRuntime(strSkinMeshHitShapes *pShapes);

    // Places the shapes from the nodes' world matrices; the bounds collapse to vPosition when
    // no shape counts.
    void Update(strSkinMeshHitShapes *pShapes, const DV &vPosition, DV *pvMin, DV *pvMax);

    // Keeps the nearer of the hit already recorded and the shapes' own nearest hit of A to B.
    void IntersectSegment(const strSkinMeshHitShapes *pShapes, const DV &vA, const DV &vB,
                          strSkinnedHit *pHit) const;

private:
    void LoadPrefabTriangles(strCollisionMesh *pMesh, const char *szModel);
};

extern ESkinMeshCollision g_SkinMeshCollision;
