// physics/CollisionMgr.h: the collision data of objects and the finders that gather them
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Mesh.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

// Slot 0 is never given out: an object's collision slot 0 means it has no record.
constexpr int MAX_OBJECTS_IN_COLLISION_MGR = 6144;
constexpr uint32_t MAX_FACES_IN_COLLISION_BOX = 100;
constexpr int MAX_FINDERS = 1000;
constexpr int MAX_TOUCHES = 15000;
constexpr float FINDER_LINK_MARGIN = 65.0f;
constexpr int COLLISION_BOX_TRIANGLES = 16; // the twelve of its faces and four diagonals

struct strCollisionBox {
    DV m_vLocalMin, m_vLocalMax;
    DV m_vWorldMin, m_vWorldMax;
    uint32_t m_dwFirstFace = 0;
    uint32_t m_dwFaceCount = 0;
    uint8_t m_byNoIntersect = 0;
    uint32_t m_dwAttribId = 0;
};

// The collision record of a mesh object. Its corners are those of its local box in the world, c0
// (x0,y0,z0), c1 (x1,y0,z0), c2 (x1,y1,z0), c3 (x0,y1,z0), c4 to c7 the same at z1.
struct strCollisionObject {
    bool m_bUsed = false;
    HOBJECT m_hOwner = nullptr;
    DV m_vLocalMin, m_vLocalMax;
    DV m_vWorldMin, m_vWorldMax;
    DV m_vCorners[8];
    uint32_t m_dwVertexCount = 0;
    std::vector<DV> CM_vVerticesLocal;
    std::vector<DV> CM_vVerticesWorld;
    uint32_t m_dwFaceCount = 0;
    std::vector<uint16_t> CM_dwFaces;
    std::vector<DV> CM_vFacesDimMin, CM_vFacesDimMax;
    std::vector<DV> CM_vFaceLocalNormal;
    std::vector<DV> CM_vFacesAABB_Min, CM_vFacesAABB_Max;
    std::vector<DV> CM_vFaceNormal;
    uint32_t m_dwBoxCount = 0;
    std::vector<strCollisionBox> pBoxes;
};

struct strCollisionTriangle {
    DV A, B, C;
    DV N; // unit, or zero for a triangle without area
    DV vMin, vMax;
    HOBJECT hOwner = nullptr;
};

// The geometry a record is made from: the mesh's own vertices, faces and attribute table.
struct strCollisionSource {
    std::span<const DV> vertices;
    std::span<const uint16_t> faces; // three to a face
    std::span<const plat::AttributeRange> attributeTable;
    std::span<const uint8_t> noIntersect; // one for each attribute id; missing ones are 0
    DV vLocalMin, vLocalMax;
};

struct strFinder;

// A node is in two lists: its finder's, in both directions so that it leaves without a walk, and
// its object's, which is only as long as the number of finders that object is linked to.
struct strTouchNode {
    bool m_bUsed = false;
    HOBJECT m_hObject = nullptr;
    strTouchNode *m_pNext = nullptr;
    strTouchNode *m_pPrev = nullptr;
    strFinder *m_pFinder = nullptr;
    strTouchNode *m_pNextOfObject = nullptr;
};

enum EFinderKind : uint32_t { FINDER_NONE = 0, FINDER_PROJECTOR = 1, FINDER_BOX = 2 };

struct strFinder {
    uint32_t m_dwKind = FINDER_NONE;
    DV m_vPosition;
    float m_fRange = 0.0f;
    EOrientation m_Orientation;
    float m_fAngle = 0.0f;
    DV m_vLocalVolume[24];
    DV m_vWorldVolume[24];
    DV m_vNormals[8];
    DV m_vLocalMin, m_vLocalMax;
    DV m_vBoundsMin, m_vBoundsMax;
    DV m_vLinkMin, m_vLinkMax; // empty (min above max) until the first link
    strTouchNode *m_pTouches = nullptr;
    strFinder *m_pNext = nullptr;
};

class ECollisionMgr : plat::NoCopy {
public:
    ECollisionMgr();

    // Records (the world data follow the object's position, orientation and scale)
    void AddObject(HOBJECT hObject);
    bool AddObjectFrom(HOBJECT hObject, const strCollisionSource &source);
    void RemoveObject(HOBJECT hObject); // accepts one that was never added
    void UpdateObject(HOBJECT hObject); // after it moved
    void TransformObject(HOBJECT hObject);
    void ComputeSubsetBounds(HOBJECT hObject);
    const strCollisionObject *GetRecord(HOBJECT hObject) const; // null without one
    bool GetTrianglesInBox(const strFinder *pFinder, uint32_t *pdwCount,
                           strCollisionTriangle *pBuffer, uint32_t dwMax) const;

    // Finders. When the table is full, a spare finder that links nothing is given.
    strFinder *AddBoxFinder(const DV *pvMin, const DV *pvMax);
    void SetBoxFinder(strFinder *pFinder, const DV *pvMin, const DV *pvMax);
    strFinder *AddProjectorFinder(const DV *pvPosition, const EOrientation *pOrientation,
                                  float fRange, float fAngle);
    void SetProjectorFinder(strFinder *pFinder, const DV *pvPosition,
                            const EOrientation *pOrientation, float fRange, float fAngle);
    void RemoveFinder(strFinder *pFinder);
    void RelinkObject(HOBJECT hObject);
    void AddTouch(strFinder *pFinder, HOBJECT hObject);
    void RemoveTouch(strFinder *pFinder, HOBJECT hObject);
    void ClearTouches(strFinder *pFinder);
    int CountTouches(const strFinder *pFinder) const;
    HOBJECT GetTouch(const strFinder *pFinder, int iIndex) const;
    bool IsObjectInFinder(const strFinder *pFinder, HOBJECT hObject, bool bPrecise = false) const;

    int GetFinderHighWater() const { return m_iFinderCount; }
    int GetTouchHighWater() const { return m_iTouchCount; }

private:
    void RelinkFinder(strFinder *pFinder);
    void BuildProjectorVolume(strFinder *pFinder);
    void AimProjector(strFinder *pFinder, const DV *pvPosition, const EOrientation *pOrientation,
                      float fRange, float fAngle);
    strFinder *AllocateFinder();
    strTouchNode *AllocateTouch();
    void FreeTouch(strTouchNode *pNode);
    // The head of the object's own list of nodes; null for an object outside the engine's table.
    strTouchNode **GetObjectTouches(HOBJECT hObject);
    strTouchNode *FindTouch(const strFinder *pFinder, HOBJECT hObject) const;
    void UnlinkTouch(strTouchNode *pNode);
    void RemoveAllTouches(HOBJECT hObject); // from every finder's list
    void FreeRecord(HOBJECT hObject);
    bool GetObjectBounds(HOBJECT hObject, DV *pvMin, DV *pvMax) const;
    void AddMeshTriangles(const strCollisionObject &record, const DV &vMin, const DV &vMax,
                          uint32_t *pdwCount, strCollisionTriangle *pBuffer, uint32_t dwMax) const;
    void AddBoxTriangles(const strCollisionObject &record, const DV &vMin, const DV &vMax,
                         uint32_t *pdwCount, strCollisionTriangle *pBuffer, uint32_t dwMax) const;

    std::vector<strCollisionObject> m_Records; // MAX_OBJECTS_IN_COLLISION_MGR, made at start

    struct strFinderSlot {
        bool m_bUsed = false;
        strFinder m_Finder;
    };
    std::vector<strFinderSlot> m_Finders; // MAX_FINDERS
    int m_iFinderCount = 0;
    strFinder *m_pFinderList = nullptr; // newest first
    strFinder m_SpareFinder;
    std::vector<strTouchNode> m_Touches; // MAX_TOUCHES
    int m_iTouchCount = 0;
    int m_iTouchFreeHint = 0; // no free node below it
    // By the object's slot in the engine's table. The camera asks of every object whether it is
    // in its finder; a walk of the finder's list each time would cost the object pass the whole
    // list per object.
    std::vector<strTouchNode *> m_ObjectTouches;
};

extern ECollisionMgr g_CollisionMgr;

// Boxes overlap unless one ends below where the other begins on some axis.
bool BoxesOverlap(const DV &vMinA, const DV &vMaxA, const DV &vMinB, const DV &vMaxB);
