/*
 * Reads nodes from text into one list, chains them by number, samples each curve into points and
 * answers questions about paths from those points. pListNext holds the nodes newest first and is
 * what Clear deletes along, while pNext is the path, which may end, merge with another or loop.
 * Loading keeps a fixed order, since linking needs all the numbers, sampling needs the links and
 * placing movers comes after both. Path length and nearest point searches share the bVisited marks
 * and clear them first; the search for a point at a distance counts steps instead and leaves the
 * nodes unchanged.
 */
#include "world/BezierMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/Engine.h"

EBezierMgr g_BezierMgr;

namespace {

constexpr const char *NODE_TAG = "BezierNode";

constexpr const char *FAULT_UNKNOWN = "no such key, line ignored";
constexpr const char *FAULT_NO_NODE = "no bezier_node before it, line ignored";
constexpr const char *FAULT_MISSING_WORDS = "words missing, read as 0";
constexpr const char *FAULT_CUT = "text cut to the length of its field";
constexpr const char *FAULT_FULL = "MAX_BEZIER_NODES exceeded, node and its lines ignored";
constexpr const char *FAULT_BACKWARDS = "speed below 0, a mover stops at the node as at 0";

// The reading of one line of a bezier file into the current node.
class CNodeLine {
public:
    // Only borrows its pointers, so it must not outlive the line buffer, which the next read
    // overwrites. The node may be null as long as only Is and Fault are used; Node dereferences
    // it.
    CNodeLine(const char *szLine, strBezierNode *pNode, const char *szFileName, int iLineNumber)
        : m_szLine(szLine), m_pNode(pNode), m_szFileName(szFileName), m_iLineNumber(iLineNumber) {}

    bool Is(const char *szKey) const { return FirstWordIs(m_szLine, szKey); }
    strBezierNode &Node() const { return *m_pNode; }

    void Fault(const char *szFault) const {
        ReportFaultyLine(m_szFileName, m_iLineNumber, szFault, m_szLine);
    }

    // Word 1 is the first value after the key. Each missing word is reported by itself, so "pos 5"
    // gives two reports, for y and z.
    std::string Word(int n) const {
        std::string sWord = GetWord(m_szLine, n);
        if (sWord.empty()) {
            Fault(FAULT_MISSING_WORDS);
        }
        return sWord;
    }
    int Int(int n) const { return plat::ParseInt(Word(n).c_str()); }
    bool Flag() const { return Int(1) != 0; }
    float Float(int n) const { return plat::ParseFloat(Word(n).c_str()); }
    // Braces evaluate from left to right, so reports of missing words come in the order x, y, z.
    DV Vector() const { return {Float(1), Float(2), Float(3)}; }

    // An empty text leaves the field as it was.
    template <size_t N>
    void Text(char (&szField)[N]) const {
        const std::string_view text = TextAfterFirstWord(m_szLine);
        if (!text.empty() && !CopyCut(szField, text)) {
            Fault(FAULT_CUT);
        }
    }

private:
    const char *m_szLine;
    strBezierNode *m_pNode;
    const char *m_szFileName;
    int m_iLineNumber;
};

// True when the line had one of the keys.
bool ReadNodeKey(const CNodeLine &line) {
    strBezierNode &node = line.Node();
    if (line.Is("nr")) {
        node.nr = line.Int(1);
    } else if (line.Is("pos")) {
        node.pos = line.Vector();
    } else if (line.Is("ksztalt1")) {
        node.ksztalt1 = line.Vector();
    } else if (line.Is("ksztalt2")) {
        node.ksztalt2 = line.Vector();
    } else if (line.Is("road_beginning")) {
        node.road_beginning = line.Flag();
    } else if (line.Is("fixed_rotation")) {
        node.fixed_rotation = line.Vector();
    } else if (line.Is("interpolation_rotation")) {
        node.interpolation_rotation = line.Vector();
    } else if (line.Is("dont_follow")) {
        node.dont_follow = line.Flag();
    } else if (line.Is("emit_bomb")) {
        node.emit_bomb = line.Flag();
    } else if (line.Is("gameai_set")) {
        line.Text(node.gameai_set);
    } else if (line.Is("gameai_unset")) {
        line.Text(node.gameai_unset);
    } else if (line.Is("give_action_to_mesh")) {
        line.Text(node.give_action_to_mesh);
    } else if (line.Is("blocker")) {
        node.blocker = line.Flag();
    } else if (line.Is("dont_render")) {
        node.dont_render = line.Flag();
    } else if (line.Is("pause_in_node")) {
        node.pause_in_node = line.Flag();
    } else if (line.Is("pause_pause_time")) {
        node.pause_pause_time = line.Float(1);
    } else if (line.Is("values")) {
        for (int i = 0; i < BEZIER_VALUES; i++) {
            node.values[i] = line.Float(i + 1);
        }
        // The negative speed is reported but stays stored as read.
        if (node.values[0] < 0.0f) {
            line.Fault(FAULT_BACKWARDS);
        }
    } else if (line.Is("next_in_path_nr")) {
        node.next_in_path_nr = line.Int(1);
    } else {
        return false;
    }
    return true;
}

// Rounding may carry a point between two of the largest floats just past them.
float ToFloat(double dValue) {
    constexpr double LARGEST = std::numeric_limits<float>::max();
    // Converting a double outside the range of float is undefined in C++, hence the clamp before
    // the cast.
    return static_cast<float>(std::clamp(dValue, -LARGEST, LARGEST));
}

DV Interpolate(const DV &vFrom, const DV &vTo, double dF) {
    return vFrom + (vTo - vFrom) * static_cast<float>(dF);
}

// A zero vector comes back unchanged, which avoids a division by zero; callers can get a direction
// of zero length.
DV NormalOrZero(const DV &v) {
    const float fLength = plat::Length(v);
    return fLength > 0.0f ? v / fLength : v;
}

// The point f of the way along segment k of the node's samples, and the direction there, smoothed
// over the segments before and after it.
void PoseInSegment(const strBezierNode &node, uint32_t k, double dF, DV *pvPosition,
                   DV *pvDirection) {
    // Needs k + 1 below iNumPoints and the successor already sampled. Before the first sample, the
    // step of the incoming curve stands in for the previous segment; after the last, the
    // successor's second sample does. A node without a successor holds two equal samples, so
    // reading its samples[1] is valid too.
    const DV *pvSamples = node.samples;
    const DV vBefore = k > 0 ? pvSamples[k - 1] : pvSamples[0] - node.vIncomingStep;
    const DV vAfter = k + 2 < node.iNumPoints ? pvSamples[k + 2]
                      : node.pNext            ? node.pNext->samples[1]
                                              : pvSamples[k + 1];
    // One point slides along the segment before and one along the segment after. With samples at
    // -1, 0, 1 and 2 and dF 0.5 they are at -0.5 and 1.5, a direction of 2. At dF 1 the result is
    // after minus samples[k], just what the next segment gives at dF 0, so the direction doesn't
    // jump between segments.
    const DV vA = Interpolate(vBefore, pvSamples[k], dF);
    const DV vB = Interpolate(pvSamples[k + 1], vAfter, dF);
    const DV vSmoothed = vB - vA;

    *pvPosition = Interpolate(pvSamples[k], pvSamples[k + 1], dF);
    *pvDirection = vSmoothed == DV() ? pvSamples[k + 1] - pvSamples[k] : vSmoothed;
}

} // namespace

// Reading

bool EBezierMgr::LoadFile(const char *szFileName) {
    const plat::FilePtr pFile = plat::OpenFile(szFileName, "rt");
    if (!pFile) {
        return false;
    }
    ReadNodes(pFile.get(), szFileName);
    // Nodes from earlier loads are still in the list, so linking and sampling go over all of them
    // again: a new node may become the successor of an old one.
    LinkNodes();
    for (strBezierNode *pNode = m_pNodes; pNode; pNode = pNode->pListNext) {
        SampleNode(pNode);
    }
    PlaceMovers();
    return true;
}

void EBezierMgr::ReadNodes(FILE *pFile, const char *szFileName) {
    ELineFaults faults(szFileName);
    strBezierNode *pNode = nullptr;
    bool bSkippingNode = false; // one that did not fit
    char szLine[MAX_BEZIER_LINE + 1];
    for (int iLine = 1; ReadScriptLine(pFile, szLine, MAX_BEZIER_LINE); iLine++) {
        // This holds the node from before the line. A bezier_node line therefore builds a second
        // reader below, once its own node exists, to store the name there.
        const CNodeLine line(szLine, pNode, szFileName, iLine);
        if (line.Is("bezier_node")) {
            pNode = AddNode();
            bSkippingNode = !pNode;
            if (bSkippingNode) {
                line.Fault(FAULT_FULL);
            } else {
                CNodeLine(szLine, pNode, szFileName, iLine).Text(pNode->name);
            }
        } else if (bSkippingNode) {
            // The node that did not fit was reported once; its lines are dropped silently here, or
            // each would be reported as having no node.
            continue;
        } else if (!pNode) {
            if (szLine[0]) {
                line.Fault(FAULT_NO_NODE);
            }
        } else if (!ReadNodeKey(line) && szLine[0]) {
            line.Fault(FAULT_UNKNOWN);
        }
    }
}

strBezierNode *EBezierMgr::AddNode() {
    if (m_iNodeCount >= MAX_BEZIER_NODES) {
        return nullptr;
    }
    strBezierNode *pNode = new strBezierNode();
    g_Debug.AddAllocation(NODE_TAG);
    // Inserting at the head makes searches from m_pNodes meet the newest node first, which decides
    // between duplicate names and numbers.
    pNode->pListNext = m_pNodes;
    m_pNodes = pNode;
    m_iNodeCount++;
    return pNode;
}

void EBezierMgr::LinkNodes() {
    // Every number links, 0 too, and a node may be its own successor.
    for (strBezierNode *pNode = m_pNodes; pNode; pNode = pNode->pListNext) {
        pNode->pNext = nullptr;
        // The search stops at the first match, so of several nodes with the wanted number the last
        // one added becomes the successor. With no match pNext stays null and the path ends here.
        for (strBezierNode *pOther = m_pNodes; pOther && !pNode->pNext;
             pOther = pOther->pListNext) {
            if (pOther->nr == pNode->next_in_path_nr) {
                pNode->pNext = pOther;
            }
        }
    }
}

void EBezierMgr::PlaceMovers() {
    for (strObject &object : g_Engine.m_hObjects) {
        // The test of m_bUsed comes first, so m_pBezierMoving is read only for slots in use, where
        // it must not be null.
        if (!object.m_bUsed || !object.m_pBezierMoving->bezier_moving_____params0.bOn) {
            continue;
        }
        const strBezierMoving &moving = *object.m_pBezierMoving;
        // Starting takes precedence: an object with both flags set is started and not separately
        // placed.
        if (moving.bezier_moving_____params0.bStartAtWorldStart) {
            g_Engine.StartBezierMoving(&object);
        } else if (moving.bezier_moving_____params1.bPlaceOnPathAtWorldStart) {
            MoveObject(&object, 0.0);
        }
    }
}

void EBezierMgr::Clear() {
    while (m_pNodes) {
        // The successor is read as an argument of exchange, before the node is deleted, and the
        // head has moved on by then. Any node pointer kept elsewhere dangles afterwards.
        delete std::exchange(m_pNodes, m_pNodes->pListNext);
        g_Debug.RemoveAllocation(NODE_TAG);
    }
    m_iNodeCount = 0;
}

strBezierNode *EBezierMgr::FindNode(const char *szName) const {
    // Nodes may have an empty name, so without this test an empty search text would match one of
    // them.
    if (!szName || !szName[0]) {
        return nullptr;
    }
    for (strBezierNode *pNode = m_pNodes; pNode; pNode = pNode->pListNext) {
        if (CompareNoCase(pNode->name, szName) == 0) {
            return pNode;
        }
    }
    return nullptr;
}

// Curves

void EBezierMgr::EvaluateCurve(const strBezierNode *pNode, double dI, double dLast, DV *pvOut) {
    if (!pNode->pNext) {
        *pvOut = pNode->pos;
        return;
    }
    const DV &vP3 = pNode->pNext->pos;
    if (dI < 0.0) {
        *pvOut = pNode->pos;
        return;
    }
    if (dI > dLast) {
        *pvOut = vP3;
        return;
    }
    const double dU = dI / dLast, dV = 1.0 - dU;
    // Cubic Bernstein weights, which add up to 1: halfway they are 0.125, 0.375, 0.375 and 0.125.
    // At dU 0 or 1 only one end point has a weight, so neighbouring curves meet at the same
    // position.
    const double adWeights[4] = {dV * dV * dV, 3.0 * dU * dV * dV, 3.0 * dU * dU * dV,
                                 dU * dU * dU};
    const DV *apvPoints[4] = {&pNode->pos, &pNode->ksztalt1, &pNode->ksztalt2, &vP3};
    // Summed in double, so that large coordinates don't overflow before ToFloat brings the result
    // into range.
    double adSum[3] = {};
    for (int i = 0; i < 4; i++) {
        for (int iAxis = 0; iAxis < 3; iAxis++) {
            adSum[iAxis] += adWeights[i] * (*apvPoints[i])[iAxis];
        }
    }
    *pvOut = DV(ToFloat(adSum[0]), ToFloat(adSum[1]), ToFloat(adSum[2]));
}

// LinkNodes must have run, as the curve ends at the successor's position. The length is the sum of
// the straight steps between samples, the same measure the distance queries walk by.
void EBezierMgr::SampleNode(strBezierNode *pNode) {
    pNode->length = 0.0;
    if (!pNode->pNext) {
        // Two equal points give such a node one segment of no length, so code that reads
        // samples[1] or steps to the last sample still finds a filled entry.
        pNode->samples[0] = pNode->samples[1] = pNode->pos;
        pNode->iNumPoints = 2;
        return;
    }
    pNode->iNumPoints = BEZIER_SAMPLES;
    for (int k = 0; k < BEZIER_SAMPLES; k++) {
        EvaluateCurve(pNode, k, BEZIER_SAMPLES - 1, &pNode->samples[k]);
        if (k > 0) {
            pNode->length += plat::Distance(pNode->samples[k], pNode->samples[k - 1]);
        }
    }
    if (pNode->length == 0.0) {
        g_Console.Print("ERROR in BezierMgr: Bezier Node length is zero!");
    }
    // Written into the successor, not this node. Where several curves lead to one node, the last
    // one sampled sets the step; a node nothing leads to keeps zero.
    pNode->pNext->vIncomingStep =
        pNode->samples[BEZIER_SAMPLES - 1] - pNode->samples[BEZIER_SAMPLES - 2];
}

// Queries

void EBezierMgr::GetPointAtDistance(const char *szStart, double dDistance, DV *pvPosition,
                                    DV *pvDirection) const {
    const strBezierNode *pNode = FindNode(szStart);
    if (!pNode) {
        return;
    }
    double d = std::max(dDistance, 0.0);

    // A walk longer than the list is going round a loop: the rest of the way is taken modulo the
    // loop, and a loop that has no length ends the walk where it is.
    for (int iSteps = 0; pNode->pNext && d > pNode->length; iSteps++) {
        // After as many steps as there are nodes, some node has come up twice, so the walk is on a
        // loop. With two nodes of length 100 in a loop and a distance of 1050, two steps leave
        // 850, and 850 modulo 200 leaves 50 on the start node.
        if (iSteps == m_iNodeCount) {
            const double dLoop = LoopLength(pNode);
            d = dLoop > 0.0 ? std::fmod(d, dLoop) : 0.0;
            continue;
        }
        // Less than one lap is left after the modulo, so this limit is a backstop that guarantees
        // the walk ends.
        if (iSteps > 3 * m_iNodeCount) {
            break;
        }
        d -= pNode->length;
        pNode = pNode->pNext;
    }

    // Used as they are when the walk reaches a node without a successor: a distance past the end
    // of a path stays at its last node, facing the way the curve arrived.
    DV vPosition = pNode->pos, vDirection = pNode->vIncomingStep;
    if (pNode->pNext) {
        // Finds the segment that holds the rest of the distance. With segments of length 2 and 5
        // left, two are passed, 1 remains, and the pose is taken at 0.5 of segment 2.
        uint32_t k = 0;
        float fSegment = 0.0f;
        for (; k + 1 < pNode->iNumPoints; k++) {
            fSegment = plat::Distance(pNode->samples[k], pNode->samples[k + 1]);
            if (d <= fSegment) {
                break;
            }
            d -= fSegment;
        }
        if (k + 1 < pNode->iNumPoints) {
            PoseInSegment(*pNode, k, fSegment > 0.0f ? d / fSegment : 0.0, &vPosition, &vDirection);
        } else {
            // Reached when rounding leaves a little distance after the last segment; k is then the
            // index of the last sample.
            vPosition = pNode->samples[k];
            vDirection = pNode->samples[k] - pNode->samples[k - 1];
        }
    }
    if (pvPosition) {
        *pvPosition = vPosition;
    }
    if (pvDirection) {
        *pvDirection = NormalOrZero(vDirection);
    }
}

// Expects a node that lies on a loop, and counts it once, also when it is its own successor. The
// step limit returns 0 if the walk never comes back to it.
double EBezierMgr::LoopLength(const strBezierNode *pOnLoop) const {
    double dLength = pOnLoop->length;
    int iSteps = 0;
    for (const strBezierNode *pNode = pOnLoop->pNext; pNode && pNode != pOnLoop;
         pNode = pNode->pNext) {
        if (++iSteps > m_iNodeCount) {
            return 0.0;
        }
        dLength += pNode->length;
    }
    return dLength;
}

double EBezierMgr::GetPathLength(const char *szStart) {
    return GetPathLengthFromNode(FindNode(szStart));
}

double EBezierMgr::GetPathLengthFromNode(strBezierNode *pStart) {
    ClearVisited();
    double dLength = 0.0;
    // The marks stop the walk at the first repeated node: a lead-in of 50 into a loop of 200 gives
    // 250. A null start, as from an unknown name, gives 0.
    for (strBezierNode *pNode = pStart; pNode && !pNode->bVisited; pNode = pNode->pNext) {
        pNode->bVisited = 1;
        dLength += pNode->length;
    }
    return dLength;
}

// Compares sample points, not the segments between them, so the result is as fine as the sample
// spacing. An unknown name sets the distance to 0 and leaves the nearest point untouched.
void EBezierMgr::FindNearestPoint(const char *szStart, const DV *pvPoint, DV *pvNearest,
                                  double *pdAlong) {
    if (!szStart || !pvPoint || !pvNearest || !pdAlong || !m_pNodes) {
        return;
    }
    *pdAlong = 0.0;
    ClearVisited();
    strBezierNode *pNode = FindNode(szStart);
    if (!pNode) {
        return;
    }
    if (!pNode->pNext) {
        *pvNearest = pNode->pos;
        return;
    }

    bool bHaveBest = false;
    float fBest = 0.0f;
    double dSum = 0.0;
    for (;;) {
        DV vPrev = pNode->pos;
        double dWalked = 0.0;
        for (int i = 1; i <= BEZIER_SAMPLES; i++) {
            // Tests the point reached so far before stepping on, so the distance walked always
            // belongs to the point compared. On a tie the earlier point stays.
            const float fDistance = plat::Distance(vPrev, *pvPoint);
            if (!bHaveBest || fDistance < fBest) {
                bHaveBest = true;
                fBest = fDistance;
                *pvNearest = vPrev;
                *pdAlong = dWalked + dSum;
            }
            const int iLast = static_cast<int>(pNode->iNumPoints) - 1;
            // Maps 200 steps onto indices 0 to 199: i = 1 gives 0, a step of no length, i = 2
            // gives 1 and i = 200 gives 199. Each sample is thus visited in order and dWalked
            // reaches the end of the curve.
            const int m = std::clamp(i * iLast / BEZIER_SAMPLES, 0, iLast);
            dWalked += plat::Distance(pNode->samples[m], vPrev);
            vPrev = pNode->samples[m];
        }
        pNode->bVisited = 1;
        dSum += pNode->length;
        pNode = pNode->pNext;
        // The new node can't be null, because the loop only works on nodes that have a successor.
        // A visited node means the loop has closed.
        if (!pNode->pNext || pNode->bVisited) {
            break;
        }
    }
}

// Goes through the whole list and not one path, since an earlier walk may have marked nodes on any
// path.
void EBezierMgr::ClearVisited() {
    for (strBezierNode *pNode = m_pNodes; pNode; pNode = pNode->pListNext) {
        pNode->bVisited = 0;
    }
}
