// world/BezierMgr.h: bezier paths and the objects that move along them
//
// A world may come with a bezier file, its own name with the extension "bzr": text, one key and
// its values to a line, in blocks that each start a node.
//
//     bezier_node loop_a          a node, named
//     nr 1                        its number
//     pos 0 0 0                   where its curve starts
//     ksztalt1 100 0 0            the two control points of the curve, in world space
//     ksztalt2 200 0 0
//     next_in_path_nr 2           the node its curve ends at: the first numbered so
//
// A node bends a cubic from its own position to its successor's, sampled once at load. Paths are
// what the successors chain; they may end, or close into a loop.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_BEZIER_NAME = 112; // terminator included
constexpr int MAX_BEZIER_TEXT = 128;
constexpr int MAX_BEZIER_LINE = 256;
constexpr int BEZIER_SAMPLES = 200;
constexpr int BEZIER_VALUES = 5;
// Far beyond any track; it keeps a damaged file from filling the memory.
constexpr int MAX_BEZIER_NODES = 8192;

struct strBezierNode {
    char name[MAX_BEZIER_NAME] = "";
    DV pos{};
    DV fixed_rotation{};         // degrees: pitch, yaw, roll
    DV interpolation_rotation{}; // blended towards the successor's along the node
    DV ksztalt1{};
    DV ksztalt2{};
    float values[BEZIER_VALUES] = {}; // a mover's speed and roll, then three kept for others
    bool dont_follow = false;
    bool emit_bomb = false;
    char gameai_set[MAX_BEZIER_TEXT] = "";
    char gameai_unset[MAX_BEZIER_TEXT] = "";
    char give_action_to_mesh[MAX_BEZIER_TEXT] = "";
    bool blocker = false;
    bool dont_render = false;
    bool road_beginning = false;
    double length = 0.0; // of the curve; 0 without a successor
    uint32_t iNumPoints = 0;
    DV samples[BEZIER_SAMPLES + 1] = {}; // the last is never filled
    bool pause_in_node = false;
    double pause_pause_time = 0.0;
    DV vIncomingStep{};             // the last sample step of the curve that leads here
    strBezierNode *pNext = nullptr; // the successor
    strBezierNode *pListNext = nullptr;
    uint8_t bVisited = 0; // of the path walks
    int32_t nr = 0;
    int32_t next_in_path_nr = 0;
};

class EBezierMgr : plat::NoCopy {
public:
    // Adds the file's nodes to those there are, links and samples them, and puts the objects
    // that move along paths at their starts. False, changing nothing, when it cannot be opened.
    bool LoadFile(const char *szFileName);
    strBezierNode *AddNode(); // at the head of the list; null when it is full
    void Clear();

    // Of two nodes with one name the later in the file; null for an empty name.
    strBezierNode *FindNode(const char *szName) const;
    strBezierNode *GetNodes() const { return m_pNodes; }

    static void EvaluateCurve(const strBezierNode *pNode, double dI, double dLast, DV *pvOut);
    void SampleNode(strBezierNode *pNode);

    // Both outputs may be null; nothing is written for a name that names no node.
    void GetPointAtDistance(const char *szStart, double dDistance, DV *pvPosition,
                            DV *pvDirection) const;
    double GetPathLength(const char *szStart);
    double GetPathLengthFromNode(strBezierNode *pStart);
    void FindNearestPoint(const char *szStart, const DV *pvPoint, DV *pvNearest, double *pdAlong);

    // Movement (BezierMover_Path.cpp). FollowPath only works out the mover's pose; the two
    // others also put the object there.
    void UpdateMovers(); // every active one, by the frame time
    void MoveObject(HOBJECT hObject, double dTime);
    void OnEnterNode(HOBJECT hObject, strBezierNode *pNode);
    void FollowPath(HOBJECT hObject, double dTime);

private:
    void ReadNodes(FILE *pFile, const char *szFileName);
    void LinkNodes();
    void PlaceMovers();
    void ClearVisited();
    double LoopLength(const strBezierNode *pOnLoop) const;
    bool FindStartNode(HOBJECT hObject);
    void Advance(HOBJECT hObject, double dTime);
    bool WaitAtNode(HOBJECT hObject, double *pdTime);
    bool GoToNextNode(HOBJECT hObject);
    void ComputePose(HOBJECT hObject);

    strBezierNode *m_pNodes = nullptr;
    int m_iNodeCount = 0;
};

extern EBezierMgr g_BezierMgr;
