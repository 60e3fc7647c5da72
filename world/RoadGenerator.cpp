/*
 * Lines roads with fence pieces set just before the walls on either side. It walks a road's curve
 * in fixed steps and keeps one run for each side, holding a start point and one piece that waits
 * at a parking place. When the next ground point is far enough from the start, the waiting piece
 * is stretched between the two points and a new one is created for the next stretch. Prefab lists
 * come from world objects that carry fence settings; they must be collected before a road is
 * walked, because each step looks among them for the list to use.
 */
#include "world/RoadGenerator.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/os/Random.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/HitFilters.h"

ERoadGenerator g_RoadGenerator;

namespace {

constexpr double ROAD_STEP = 0.5;
constexpr double MIN_ROAD_LENGTH = 1.0;
constexpr float GROUND_PROBE_ABOVE = 2.0f;
constexpr float GROUND_PROBE_BELOW = 640.0f;
constexpr float WALL_PROBE_HEIGHT = 2.0f; // above the ground
constexpr float WALL_REACH = 38.0f;
constexpr float MIN_WALL_DISTANCE = 0.5f;
constexpr float WALL_GAP = 0.125f;         // between a fence and its wall
constexpr float WALL_GROUND_PROBE = 64.0f; // down from the point before the wall
// A piece is placed once the next ground point is this share of its length away.
constexpr float MIN_STRETCH = 0.8f;
constexpr float MIN_PIECE_SIZE = 0.01f;
// 129 is FLAG_VISIBLE (1) plus FLAG_NO_INTERSECT (128), so ordinary segment queries pass through
// the pieces.
constexpr uint32_t PIECE_FLAGS = 129;
constexpr int PIECE_DISAPPEAR_RANGE = 120;
constexpr float PI = 3.1415927f;
// A new piece stays here until CloseFence knows where its stretch ends.
const DV PARKING_PLACE(0.0f, -80.0f, 0.0f);

// What the segment meets of the road's surfaces and walls.
bool ProbePhysical(const DV &vFrom, const DV &vTo, DV *pvHit) {
    return FindFilteredHit(vFrom, vTo, HitFilterPhysical, nullptr, pvHit);
}

void PrintSpawnFailure(const strFencePrefabs &prefabs, int iSide, uint32_t uChosen) {
    g_Console.Print2("Wylosowalem plotek ", prefabs.names[uChosen]);
    g_Console.Print2Int(iSide == FENCE_RIGHT ? "Prawy." : "Lewy.", " dwKtory wylosowano ",
                        static_cast<int>(uChosen));
    g_Console.PrintInt("Ilosc calkowita == ", static_cast<int>(prefabs.count));
    for (uint32_t i = 0; i < prefabs.count; i++) {
        g_Console.Print(prefabs.names[i]);
    }
    g_Console.Print("Nie dodano plotka!");
}

} // namespace

void ERoadGenerator::Init() {
    for (strFencePrefabs &prefabs : m_Prefabs) {
        prefabs = {};
        prefabs.bOn = true;
        // File numbers start at 01 while the array starts at 0. These defaults serve until a fence
        // object's list replaces them.
        for (int i = 0; i < DEFAULT_FENCE_PREFABS; i++) {
            std::snprintf(prefabs.names[i], MAX_FENCE_PREFAB_NAME, "prefabs\\plotki\\plot%02d.x",
                          i + 1);
        }
        prefabs.count = DEFAULT_FENCE_PREFABS;
    }
    for (strFenceRun &run : m_Runs) {
        run = {};
    }
    CollectFenceObjects();
}

void ERoadGenerator::GenerujPlotki() {
    // The old pieces go first, so a repeated call replaces the fences instead of adding a second
    // set.
    DeleteGenerated();
    CollectFenceObjects();
    for (strBezierNode *pNode = g_BezierMgr.GetNodes(); pNode; pNode = pNode->pListNext) {
        if (pNode->road_beginning) {
            GenerujPlotkiBeziera(pNode);
        }
    }
}

void ERoadGenerator::GenerujPlotkiBeziera(strBezierNode *pNode) {
    g_Console.Print("GenerujPlotkiBeziera");
    if (!pNode) {
        g_Console.Print("Brak beziera");
        return;
    }
    // The points along the road are looked up by the node's name, so a road without one cannot be
    // walked.
    if (!pNode->name[0]) {
        g_Console.Print("Error! Bezier node RoadGenerator MUSI miec unikalna nazwe!");
        return;
    }
    const double dLength = g_BezierMgr.GetPathLengthFromNode(pNode);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(dLength >= MIN_ROAD_LENGTH)) {
        g_Console.Print("Brak beziera");
        return;
    }
    g_Console.Printf("Nazwa Beziera: \"%s\" Dlugosc: %f", pNode->name, dLength);

    // Neither end of the road is sampled: a road of length 2 is visited at 0.5, 1 and 1.5.
    for (int iStep = 1; iStep * ROAD_STEP < dLength; iStep++) {
        const double d = iStep * ROAD_STEP;
        SelectFenceList(pNode, d);
        for (const int iSide : {FENCE_RIGHT, FENCE_LEFT}) {
            strFenceRun &run = m_Runs[iSide];
            // Each side does one thing in a step: it extends its open run or looks for a start. A
            // run that ends here can start again at the next step at the earliest.
            if (run.bRunOpen) {
                CloseFence(pNode, d, iSide);
            } else if (FindFencePoint(pNode, d, iSide, &run.vStart)) {
                run.bRunOpen = SpawnFence(&run, iSide);
            }
        }
    }
    // A piece still waiting belongs to this road alone.
    for (strFenceRun &run : m_Runs) {
        EndRun(&run);
    }
}

// Deletes the piece that was created but not placed. Placed pieces are unaffected, because
// CloseFence has already cleared hActPlotek for them.
void ERoadGenerator::EndRun(strFenceRun *pRun) {
    if (pRun->hActPlotek) {
        g_Engine.DeleteObject(pRun->hActPlotek);
        pRun->hActPlotek = nullptr;
    }
    pRun->bRunOpen = false;
}

void ERoadGenerator::DeleteGenerated() {
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        // Pieces are known by their name prefix alone, so any mesh whose name begins with it is
        // deleted, whoever made it.
        if (object.m_bUsed && StartsWith(object.m_pParams->m_szName, FENCE_NAME_PREFIX)) {
            g_Engine.DeleteObject(&object);
        }
    }
}

void ERoadGenerator::CollectFenceObjects() {
    m_uFenceObjectCount = 0;
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        // Collecting stops one short of the array's size; fence objects in later slots are
        // ignored.
        if (m_uFenceObjectCount == MAX_FENCE_OBJECTS - 1) {
            break;
        }
        const strFenceList *pList = object.m_pFenceList.Get();
        if (object.m_bUsed && pList &&
            (pList->plotek_use[FENCE_LEFT] || pList->plotek_use[FENCE_RIGHT])) {
            m_hFenceObjects[m_uFenceObjectCount++] = &object;
        }
    }
}

// Takes the first collected object whose range reaches the road point, not the nearest, so slot
// order decides where ranges overlap. When none reaches it, the lists chosen earlier stay in use,
// even those from a previous road.
void ERoadGenerator::SelectFenceList(const strBezierNode *pNode, double dDistance) {
    DV vPoint;
    g_BezierMgr.GetPointAtDistance(pNode->name, dDistance, &vPoint, nullptr);
    for (uint32_t i = 0; i < m_uFenceObjectCount; i++) {
        const HOBJECT hObject = m_hFenceObjects[i];
        if (IsLive(hObject) &&
            !(hObject->m_fRange < plat::Distance(hObject->m_vPosition, vPoint))) {
            if (const strFenceList *pList = hObject->m_pFenceList.Get()) {
                UseFenceList(pList);
            }
            return;
        }
    }
}

void ERoadGenerator::UseFenceList(const strFenceList *pList) {
    if (!pList) {
        return;
    }
    for (const int iSide : {FENCE_LEFT, FENCE_RIGHT}) {
        strFencePrefabs &prefabs = m_Prefabs[iSide];
        prefabs = {};
        prefabs.bOn = pList->plotek_use[iSide];
        if (!prefabs.bOn) {
            continue;
        }
        for (const char *szName : pList->plotek_prefab[iSide]) {
            if (szName[0]) {
                // Empty names are skipped and the rest packed together, so SpawnFence can pick any
                // index below count. The names "a", "" and "b" give a count of 2.
                CopyCut(prefabs.names[prefabs.count++], szName);
            }
        }
    }
}

// Finds the ground point in front of the wall on one side with three probes: down to the road,
// sideways to the wall, then down again just before it. Fails if any of them meets nothing.
bool ERoadGenerator::FindFencePoint(const strBezierNode *pNode, double dDistance, int iSide,
                                    DV *pvPoint) {
    DV vRoad, vDirection;
    g_BezierMgr.GetPointAtDistance(pNode->name, dDistance, &vRoad, &vDirection);
    DV vGround;
    if (!ProbePhysical(vRoad + DV(0.0f, GROUND_PROBE_ABOVE, 0.0f),
                       vRoad - DV(0.0f, GROUND_PROBE_BELOW, 0.0f), &vGround)) {
        return false;
    }

    const DV vRight = EOrientation().InitFromForward(&vDirection).m_vRight;
    const DV vSide = iSide == FENCE_RIGHT ? vRight : -vRight;
    const DV vFrom = vGround + DV(0.0f, WALL_PROBE_HEIGHT, 0.0f);
    DV vWall;
    if (!ProbePhysical(vFrom, vFrom + vSide * WALL_REACH, &vWall)) {
        return false;
    }
    const float fToWall = plat::Distance(vWall, vFrom);
    // A wall this close leaves no room for a fence. The test also keeps the division by fToWall
    // below away from zero.
    if (fToWall < MIN_WALL_DISTANCE) {
        return false;
    }

    // Stops WALL_GAP short of the wall: with the wall 10 away, the point is 9.875 away.
    const DV vBefore = vFrom + (vWall - vFrom) / fToWall * (fToWall - WALL_GAP);
    if (!ProbePhysical(vBefore, vBefore - DV(0.0f, WALL_GROUND_PROBE, 0.0f), pvPoint)) {
        g_Console.PrintVector("Nie znaleziono gruntu pod sciana! ", &vBefore);
        return false;
    }
    return true;
}

// Creates a randomly chosen piece at the parking place and measures it. The run is written only on
// success; a piece that proves unusable is deleted before returning false.
bool ERoadGenerator::SpawnFence(strFenceRun *pRun, int iSide) {
    const strFencePrefabs &prefabs = m_Prefabs[iSide];
    if (!prefabs.bOn || prefabs.count == 0) {
        return false;
    }
    // The cast keeps a negative random number from giving a negative index, and the check above
    // keeps the divisor from being zero.
    const uint32_t uChosen = static_cast<uint32_t>(plat::Random()) % prefabs.count;
    const HOBJECT hPiece = g_Engine.CreateObject(OT_MESH, prefabs.names[uChosen], PIECE_FLAGS, 0,
                                                 &PARKING_PLACE, nullptr);
    if (!hPiece) {
        PrintSpawnFailure(prefabs, iSide, uChosen);
        return false;
    }
    EMesh *pMesh = hPiece->GetMesh();
    if (!pMesh) {
        g_Console.Print("p->hActPlotek->Object == NULL!");
        g_Engine.DeleteObject(hPiece);
        return false;
    }

    // The prefix is what lets DeleteGenerated find the piece later. The name is built in a
    // separate string because its source is also the destination.
    const std::string sName = std::string(FENCE_NAME_PREFIX) + hPiece->m_pParams->m_szName;
    CopyCut(hPiece->m_pParams->m_szName, sName);
    hPiece->m_bWorldObject = true;
    pMesh->UpdateTransform();
    const DV vSize = pMesh->GetBoundsMax() - pMesh->GetBoundsMin();
    // CloseFence divides by the length, so a piece with almost no length is refused, as is one
    // whose size is not a number.
    if (!(vSize.z >= MIN_PIECE_SIZE && vSize.y >= MIN_PIECE_SIZE)) {
        g_Console.PrintFloat("Dlugosc == ", vSize.z);
        g_Console.PrintFloat("Wysokosc == ", vSize.y);
        g_Engine.DeleteObject(hPiece);
        return false;
    }
    pRun->fLength = vSize.z;
    pRun->fHeight = vSize.y;
    pRun->hActPlotek = hPiece;
    return true;
}

void ERoadGenerator::CloseFence(const strBezierNode *pNode, double dDistance, int iSide) {
    strFenceRun &run = m_Runs[iSide];
    if (!run.hActPlotek) {
        run.bRunOpen = false;
        return;
    }
    DV vNext;
    // Without a ground point here the stretch has no end, so the waiting piece is deleted and the
    // run stops at the last piece placed.
    if (!FindFencePoint(pNode, dDistance, iSide, &vNext)) {
        EndRun(&run);
        return;
    }
    const float fDistance = plat::Distance(vNext, run.vStart);
    // Too near to place yet; the run stays open and a later step tries again. A piece 4 long waits
    // until the point is at least 3.2 away.
    if (fDistance < MIN_STRETCH * run.fLength) {
        return;
    }

    const HOBJECT hPiece = run.hActPlotek;
    // Only z is scaled, the axis on which SpawnFence measured the length. At a distance of 3.3, a
    // piece 4 long gets the factor 0.825.
    const DV vScale(1.0f, 1.0f, fDistance / run.fLength);
    g_Engine.SetObjectScale(hPiece, &vScale);
    const DV vAlong = plat::Normalize(vNext - run.vStart);
    EOrientation orientation;
    orientation.InitFromForward(&vAlong);
    // Half a turn on the left side makes the piece's own right axis point to the wall, as it does
    // on the right side.
    if (iSide == FENCE_LEFT) {
        orientation.RotateAxis(&orientation.m_vUp, PI);
    }
    // The position is the middle of the piece: half the stretch along and half the height up from
    // the ground point.
    const DV vPosition =
        run.vStart + vAlong * (fDistance * 0.5f) + orientation.m_vUp * (run.fHeight * 0.5f);
    g_Engine.SetObjectPositionAndOrientation(hPiece, &vPosition, &orientation, false);
    hPiece->m_bWorldObject = true;
    hPiece->m_pParams->m_iDisappearRange = PIECE_DISAPPEAR_RANGE;
    // The placed piece must be let go before the next spawn. If that fails, a handle left here
    // would make EndRun delete the finished piece.
    run.hActPlotek = nullptr;

    if (SpawnFence(&run, iSide)) {
        // The next piece starts where this one ends, which keeps the fence continuous.
        run.vStart = vNext;
    } else {
        run.bRunOpen = false;
    }
}
