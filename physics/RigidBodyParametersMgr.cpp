/*
 * Holds the inertia tensor, its inverse and the vertex weld maps of meshes, stored as one text
 * file per mesh and loaded into a fixed table of records. Init reads the files of the folder.
 * FindRecord serves the lookups, and for a mesh without a record it measures a temporary object,
 * writes the file and loads it back, so numbers enter the table only by way of a file. Loading
 * does not judge what it reads: FindFault does so at lookup, and a faulty record is computed again
 * in its own place. Pointers handed out lead into the table, so Clear blanks the records behind
 * them.
 */
#include "physics/RigidBodyParametersMgr.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>

#include "physics/CollisionMgr.h"
#include "physics/CookedMesh.h"
#include "platform/d3dx/Mesh.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Geometry.h"
#include "shell/Text.h"
#include "world/Engine.h"

RigidBodyParametersMgr g_RigidBodyParametersMgr;

namespace {

constexpr uint32_t INERTIA_OBJECT_FLAGS = 12; // takes part in collision, invisible
// A tensor and the inverse read back from a file must multiply to the identity within this;
// the twelve decimals of the file keep far closer than that for any mesh of sensible size.
constexpr double INVERSE_TOLERANCE = 1e-3;

// Word 0 is the keyword of the line, so values start at 1. The buffer is as long as the longest
// line that ReadInto accepts, so a word of such a line fits.
std::string WordOf(const char *szLine, int n) {
    char szWord[MAX_INERTIA_LINE + 1] = {};
    CopyNthWord(szLine, n, szWord);
    return szWord;
}

double DoubleWord(const char *szLine, int n) {
    return plat::ParseDouble(WordOf(szLine, n).c_str());
}

// A count of vertices as a file gives it: anything a mesh cannot have is refused, so that a
// damaged count never asks for gigabytes.
bool ReadVertexCount(const char *szLine, uint32_t *pdwCount) {
    const std::string sWord = WordOf(szLine, 1);
    const double dCount = plat::ParseDouble(sWord.c_str());
    if (dCount < 0.0 || dCount > static_cast<double>(plat::MAX_MESH_VERTICES)) {
        g_Console.Printf("Inertia Tensor file: vertex count %s out of range", sWord.c_str());
        return false;
    }
    *pdwCount = static_cast<uint32_t>(dCount);
    return true;
}

// Frees the map there is and, given a count, makes one of that size mapping each to itself.
void ReplaceMap(uint32_t **ppMap, const uint32_t *pdwCount, const char *szTag) {
    if (*ppMap) {
        delete[] * ppMap;
        *ppMap = nullptr;
        g_Debug.RemoveAllocation(szTag);
    }
    if (!pdwCount) {
        return;
    }
    *ppMap = new uint32_t[std::max<uint32_t>(*pdwCount, 1)];
    for (uint32_t i = 0; i < *pdwCount; i++) {
        (*ppMap)[i] = i;
    }
    g_Debug.AddAllocation(szTag);
}

bool FolderExists(const char *szFolder) {
    const std::vector<plat::DirectoryEntry> entries = plat::FindFiles(szFolder);
    // A plain file of the same name does not count as the folder.
    return std::ranges::any_of(entries, &plat::DirectoryEntry::bDirectory);
}

// Sets one entry of a map and drops a line that is out of range. Both counts have to be read
// before the first map line, because the map is null and its range 0 until then. The range is
// tested on the doubles, since converting one that does not fit uint32_t is undefined.
void ReadMap(const char *szLine, uint32_t *pMap, uint32_t dwSize, uint32_t dwRange) {
    const double dIndex = DoubleWord(szLine, 1);
    const double dValue = DoubleWord(szLine, 2);
    if (pMap && dIndex >= 0.0 && dIndex < dwSize && dValue >= 0.0 && dValue < dwRange) {
        pMap[static_cast<uint32_t>(dIndex)] = static_cast<uint32_t>(dValue);
    }
}

void ReadRow(const char *szLine, double (*pdMatrix)[3]) {
    // A row number outside the matrix is moved to the nearest row instead of writing past the
    // array: 5 goes to row 2 and -1 to row 0.
    const int iRow = std::clamp(plat::ParseInt(WordOf(szLine, 1).c_str()), 0, 2);
    for (int i = 0; i < 3; i++) {
        pdMatrix[iRow][i] = DoubleWord(szLine, 2 + i);
    }
}

bool IsFinite(const double (*pdMatrix)[3]) {
    for (int i = 0; i < 9; i++) {
        if (!std::isfinite(pdMatrix[i / 3][i % 3])) {
            return false;
        }
    }
    return true;
}

bool IsZero(const double (*pdMatrix)[3]) {
    for (int i = 0; i < 9; i++) {
        if (pdMatrix[i / 3][i % 3] != 0.0) {
            return false;
        }
    }
    return true;
}

bool AreInverses(const double (*pdA)[3], const double (*pdB)[3]) {
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            const double dProduct =
                pdA[r][0] * pdB[0][c] + pdA[r][1] * pdB[1][c] + pdA[r][2] * pdB[2][c];
            // Written as a negated <= so that a NaN product fails too. A diagonal element of
            // 1.0005 passes, one of 1.002 does not.
            if (!(std::fabs(dProduct - (r == c ? 1.0 : 0.0)) <= INVERSE_TOLERANCE)) {
                return false;
            }
        }
    }
    return true;
}

// Taken from the local vertices, not the world ones, so that a mesh placed anywhere in the world
// can be compared with the hash written for the temporary object at the origin.
uint64_t HashOfMesh(const strCollisionObject &record) {
    return HashCookSource({record.CM_vVerticesLocal, record.CM_dwFaces});
}

DVDouble ToDouble(const DV &v) {
    return {v.x, v.y, v.z};
}

// The mesh's vertices welded in order: each maps to the first kept one that lies closer than
// the weld distance, or is kept itself.
void WeldRecord(const strCollisionObject &record, std::vector<uint32_t> *pOldToNew,
                std::vector<uint32_t> *pNewToOld) {
    std::vector<DV> kept;
    *pOldToNew = WeldVertices(record.CM_vVerticesLocal, &kept);
    pNewToOld->assign(kept.size(), 0);
    // For an old-to-new map of {0, 1, 0, 2} the loop stores 3 for new vertex 2, then 2 for new
    // vertex 0, then 1 for new vertex 1, and at last overwrites the 2 with 0, which gives {0, 1,
    // 3}. Mapping a new vertex to old and back thus returns the same vertex, as FindFault demands.
    for (uint32_t i = static_cast<uint32_t>(pOldToNew->size()); i-- > 0;) {
        (*pNewToOld)[(*pOldToNew)[i]] = i; // the first vertex of each, by going backwards
    }
}

void WriteMatrix(FILE *pFile, const char *szKey, const double (*pdMatrix)[3]) {
    for (int r = 0; r < 3; r++) {
        std::fputs(plat::Format("%s %d %0.12lf %0.12lf %0.12lf\n", szKey, r, pdMatrix[r][0],
                                pdMatrix[r][1], pdMatrix[r][2])
                       .c_str(),
                   pFile);
    }
}

} // namespace

// At exit the tracker may be gone before this static object: the maps go without telling it.
RigidBodyParametersMgr::~RigidBodyParametersMgr() {
    for (strInertiaRecord &record : m_Records) {
        delete[] record.m_pMapOldToNew;
        delete[] record.m_pMapNewToOld;
    }
}

// Writing and reading both build the path here, so a file made by ComputeAndSaveInertiaTensor is
// the one LoadFile or ReadInto opens next.
std::string RigidBodyParametersMgr::GetFileName(const char *szMeshFileName) {
    return std::string(RIGID_BODY_PARAMETERS_FOLDER) + "\\" + MakeCookedMeshKey(szMeshFileName) +
           ".txt";
}

void RigidBodyParametersMgr::Init() {
    if (!FolderExists(RIGID_BODY_PARAMETERS_FOLDER)) {
        if (plat::MakeDirectory(RIGID_BODY_PARAMETERS_FOLDER)) {
            return; // a new folder holds nothing to load
        }
    }
    const std::string sFolder = RIGID_BODY_PARAMETERS_FOLDER;
    const std::vector<plat::DirectoryEntry> files = plat::FindFiles((sFolder + "\\*.txt").c_str());
    if (files.empty()) {
        return;
    }
    // Reached only when there are files to load. The early returns above leave the table as it is,
    // and Reset has emptied it by then through ReleaseAll.
    Clear();
    for (size_t i = 0; i < files.size(); i++) {
        if (files[i].bDirectory) {
            continue;
        }
        const std::string sPath = sFolder + "\\" + files[i].sName;
        if (!LoadFile(sPath.c_str())) {
            g_Console.Printf("\nProblem with Inertia Tensor file: %s", sPath.c_str());
        }
        // The limit is an error only when entries remain: exactly MAX_FILES_WITH_PARAMETERS files
        // load without a message.
        if (i + 1 < files.size() && m_iCount >= MAX_FILES_WITH_PARAMETERS) {
            g_Console.Print("ERROR in RigidBodyParametersMgr.cpp: Init(): "
                            "MAX_FILES_WITH_PARAMETERS exceeded!");
            return;
        }
    }
}

bool RigidBodyParametersMgr::LoadFile(const char *szPath) {
    if (m_iCount >= MAX_FILES_WITH_PARAMETERS) {
        g_Console.Print("ERROR in RigidBodyParametersMgr.cpp: LoadFile(): "
                        "MAX_FILES_WITH_PARAMETERS exceeded!");
        return false;
    }
    // Reads straight into the first record past the count and counts it only on success, so a file
    // that cannot be opened takes up no place. True means that the file was read, not that its
    // numbers hold.
    if (!ReadInto(szPath, &m_Records[m_iCount])) {
        return false;
    }
    m_iCount++;
    return true;
}

bool RigidBodyParametersMgr::ReadInto(const char *szPath, strInertiaRecord *pRecord) const {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        return false;
    }
    // The file is already open here, so a missing one leaves the old record whole. The maps are
    // freed before the record is blanked, because blanking drops the only pointers to them.
    FreeMaps(pRecord);
    *pRecord = strInertiaRecord();
    strInertiaRecord &r = *pRecord;
    char szLine[MAX_INERTIA_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_INERTIA_LINE)) {
        if (FirstWordEquals("mesh_filename", szLine)) {
            CopyNthWord(szLine, 1, r.m_szMeshFileName);
        } else if (FirstWordEquals("ibody_row", szLine)) {
            ReadRow(szLine, r.m_dIbody);
        } else if (FirstWordEquals("ibodyinv_row", szLine)) {
            ReadRow(szLine, r.m_dIbodyInv);
        } else if (FirstWordEquals("num_old_vertices", szLine)) {
            const bool bRead = ReadVertexCount(szLine, &r.m_dwOldCount);
            r.m_dwOldCount = bRead ? r.m_dwOldCount : 0;
            // A refused count also removes the map, which FindFault then reports as missing.
            ReplaceMap(&r.m_pMapOldToNew, bRead ? &r.m_dwOldCount : nullptr, "map_old_to_new");
        } else if (FirstWordEquals("num_new_vertices", szLine)) {
            const bool bRead = ReadVertexCount(szLine, &r.m_dwNewCount);
            r.m_dwNewCount = bRead ? r.m_dwNewCount : 0;
            ReplaceMap(&r.m_pMapNewToOld, bRead ? &r.m_dwNewCount : nullptr, "map_new_to_old");
        } else if (FirstWordEquals("map_new_vertices_to_old", szLine)) {
            ReadMap(szLine, r.m_pMapNewToOld, r.m_dwNewCount, r.m_dwOldCount);
        } else if (FirstWordEquals("map_old_vertices_to_new", szLine)) {
            ReadMap(szLine, r.m_pMapOldToNew, r.m_dwOldCount, r.m_dwNewCount);
        } else if (FirstWordEquals("source_hash", szLine)) {
            r.m_uSourceHash = std::strtoull(WordOf(szLine, 1).c_str(), nullptr, 16);
        }
    }
    return true;
}

// Returns a text that names the first fault found, or null when the record can be used. With pMesh
// null the record is tested only against itself and not against a mesh.
const char *RigidBodyParametersMgr::FindFault(const strInertiaRecord &r,
                                              const strCollisionObject *pMesh) {
    if (!IsFinite(r.m_dIbody) || !IsFinite(r.m_dIbodyInv)) {
        return "a tensor that is not a number";
    }
    // Two zero matrices are let through although their product is not the identity: a flat mesh
    // gets them from ComputeInertia and Invert3x3, and refusing them would make such a mesh fail
    // at lookup.
    if (!(IsZero(r.m_dIbody) && IsZero(r.m_dIbodyInv)) && !AreInverses(r.m_dIbody, r.m_dIbodyInv)) {
        return "a tensor and an inverse that do not belong together";
    }
    if (!r.m_pMapOldToNew || !r.m_pMapNewToOld || r.m_dwOldCount == 0 || r.m_dwNewCount == 0 ||
        r.m_dwNewCount > r.m_dwOldCount) {
        return "no vertex maps";
    }
    for (uint32_t i = 0; i < r.m_dwNewCount; i++) {
        const uint32_t dwOld = r.m_pMapNewToOld[i];
        // The bound is tested first, so m_pMapOldToNew is never read past its end. The round trip
        // also shows that no two new vertices share an old one.
        if (dwOld >= r.m_dwOldCount || r.m_pMapOldToNew[dwOld] != i) {
            return "vertex maps that do not fit each other";
        }
    }
    for (uint32_t i = 0; i < r.m_dwOldCount; i++) {
        // The loop above visits only the old vertices that were kept; the ones welded away are
        // checked here.
        if (r.m_pMapOldToNew[i] >= r.m_dwNewCount) {
            return "vertex maps that do not fit each other";
        }
    }
    if (pMesh &&
        (r.m_dwOldCount != pMesh->m_dwVertexCount || r.m_uSourceHash != HashOfMesh(*pMesh))) {
        return "the numbers of another mesh";
    }
    return nullptr;
}

strInertiaRecord *RigidBodyParametersMgr::FindLoaded(const char *szMeshFileName) {
    for (int i = 0; i < m_iCount; i++) {
        // Compares the name stored inside the record, without regard to case, and not the name of
        // the file it came from.
        if (CompareNoCase(m_Records[i].m_szMeshFileName, szMeshFileName) == 0) {
            return &m_Records[i];
        }
    }
    return nullptr;
}

bool RigidBodyParametersMgr::FindRecord(const char *szMeshFileName, strInertiaRecord **ppRecord,
                                        const strCollisionObject *pMesh) {
    if (ppRecord) {
        *ppRecord = nullptr;
    }
    if (!szMeshFileName || !szMeshFileName[0]) {
        return false;
    }
    // The first pass finds a loaded record or makes the file and loads it; the second pass picks
    // up what was loaded. With the table full LoadFile refuses, so a mesh that is not in it yet
    // ends in false.
    for (int iPass = 0; iPass < 2; iPass++) {
        if (strInertiaRecord *pRecord = FindLoaded(szMeshFileName)) {
            // Recompute fills the same record again, so pRecord stays valid and needs no second
            // search.
            if (FindFault(*pRecord, pMesh) && !Recompute(szMeshFileName, pRecord)) {
                return false;
            }
            if (ppRecord) {
                *ppRecord = pRecord;
            }
            return true;
        }
        ComputeAndSaveInertiaTensor(szMeshFileName);
        LoadFile(GetFileName(szMeshFileName).c_str());
    }
    return false;
}

// A damaged record is made again in its own place: records are never freed one by one.
bool RigidBodyParametersMgr::Recompute(const char *szMeshFileName, strInertiaRecord *pRecord) {
    const std::string sPath = GetFileName(szMeshFileName);
    g_Console.Printf("\nProblem with Inertia Tensor file: %s", sPath.c_str());
    // Tested without a mesh this time: a null result means that the record is sound in itself and
    // only the comparison with the caller's mesh failed, which the message below then says.
    const char *szFault = FindFault(*pRecord, nullptr);
    g_Console.Printf("(%s), computing it again", szFault ? szFault : "made from another mesh");
    ComputeAndSaveInertiaTensor(szMeshFileName);
    // The name has to match as well, because FindLoaded goes by it and would not find the record
    // under another one.
    if (!ReadInto(sPath.c_str(), pRecord) || FindFault(*pRecord, nullptr) ||
        CompareNoCase(pRecord->m_szMeshFileName, szMeshFileName) != 0) {
        g_Console.Printf("ERROR: Inertia Tensor file %s could not be made again", sPath.c_str());
        FreeMaps(pRecord);
        *pRecord = strInertiaRecord(); // nameless, so it is never found again
        return false;
    }
    return true;
}

bool RigidBodyParametersMgr::GetInertia(const char *szMeshFileName, double (*pdIbody)[3],
                                        double (*pdIbodyInv)[3]) {
    strInertiaRecord *pRecord = nullptr;
    if (!FindRecord(szMeshFileName, &pRecord)) {
        return false;
    }
    if (pdIbody) {
        // The size comes from the record's array, since pdIbody is only a pointer to a row here.
        // On failure neither output is written, and a null output is skipped.
        std::memcpy(pdIbody, pRecord->m_dIbody, sizeof pRecord->m_dIbody);
    }
    if (pdIbodyInv) {
        std::memcpy(pdIbodyInv, pRecord->m_dIbodyInv, sizeof pRecord->m_dIbodyInv);
    }
    return true;
}

// Makes a temporary mesh object, so that the collision manager supplies vertices, faces and box,
// and writes the file from them. Nothing is returned: callers learn of a failure when they read
// the file and check the record.
void RigidBodyParametersMgr::ComputeAndSaveInertiaTensor(const char *szMeshFileName) {
    strObjectDesc desc;
    desc.m_Type = OT_MESH;
    desc.m_dwFlags = INERTIA_OBJECT_FLAGS;
    CopyCut(desc.m_szFileName, ViewOf(szMeshFileName));
    const HOBJECT hObject = g_Engine.AddObject(&desc);
    if (!hObject) {
        g_Console.Printf("ERROR in ComputeAndSaveInertiaTensor(): mesh creation failed: %s",
                         szMeshFileName);
        return;
    }
    // Placed at the origin unturned and unscaled, its world data are those of the mesh.
    const DV vOrigin, vUnit(1.0f, 1.0f, 1.0f);
    const EOrientation identity;
    // The full mask replaces all flags of the object, not just the ones named.
    g_Engine.SetObjectFlags(hObject, INERTIA_OBJECT_FLAGS, ALL_BITS);
    g_Engine.SetObjectPositionAndOrientation(hObject, &vOrigin, &identity, false);
    g_Engine.SetObjectScale(hObject, &vUnit);

    if (const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hObject)) {
        WriteFile(*pRecord, szMeshFileName);
    } else {
        g_Console.Printf("ERROR in ComputeAndSaveInertiaTensor(): no collision data: %s",
                         szMeshFileName);
    }
    // Comes after WriteFile, which still reads the collision record of this object.
    g_Engine.DeleteObject(hObject);
}

bool RigidBodyParametersMgr::WriteFile(const strCollisionObject &record,
                                       const char *szMeshFileName) const {
    double dIbody[3][3] = {}, dIbodyInv[3][3] = {};
    ComputeInertia(record, dIbody);
    // For a flat mesh dIbody is all zero, the determinant is 0 and the inverse becomes zero too;
    // the file then holds two zero matrices.
    Invert3x3(dIbodyInv, dIbody);
    std::vector<uint32_t> oldToNew, newToOld;
    WeldRecord(record, &oldToNew, &newToOld);

    return plat::SaveFile(GetFileName(szMeshFileName).c_str(), [&](FILE *pFile) {
        std::fputs(plat::Format("mesh_filename %s\n \n", szMeshFileName).c_str(), pFile);
        WriteMatrix(pFile, "ibody_row", dIbody);
        std::fputs(" \n", pFile);
        WriteMatrix(pFile, "ibodyinv_row", dIbodyInv);
        std::fputs(" \n", pFile);
        // Both counts precede the map lines because ReadInto sizes the maps and sets their ranges
        // from them.
        std::fprintf(pFile, "num_old_vertices %d\nnum_new_vertices %d\n \n",
                     static_cast<int>(oldToNew.size()), static_cast<int>(newToOld.size()));
        for (size_t i = 0; i < newToOld.size(); i++) {
            std::fprintf(pFile, "map_new_vertices_to_old %d %d\n", static_cast<int>(i),
                         static_cast<int>(newToOld[i]));
        }
        std::fputs(" \n", pFile);
        for (size_t i = 0; i < oldToNew.size(); i++) {
            std::fprintf(pFile, "map_old_vertices_to_new %d %d\n", static_cast<int>(i),
                         static_cast<int>(oldToNew[i]));
        }
        // Sixteen hexadecimal digits, which ReadInto parses in base 16.
        std::fprintf(pFile, "source_hash %016" PRIx64 "\n \n \n", HashOfMesh(record));
    });
}

// Averages the inertia of the grid points that lie inside the mesh, each with the same weight,
// about the mesh's origin and not about its centre. For two inside points (1, 0, 0) and (-1, 0, 0)
// the diagonal is 0, 1, 1. The work grows with the number of samples times the number of faces, as
// each point is tested against the whole mesh.
void RigidBodyParametersMgr::ComputeInertia(const strCollisionObject &record,
                                            double (*pdIbody)[3]) {
    // Cleared first, so both early returns below leave a zero tensor behind.
    std::memset(pdIbody, 0, sizeof(double[3][3]));
    const DV &vMin = record.m_vWorldMin;
    const DV &vMax = record.m_vWorldMax;
    if (!(vMax.x > vMin.x && vMax.y > vMin.y && vMax.z > vMin.z)) {
        return; // a flat mesh has no volume to sample
    }
    double dStart[3] = {}, dStep[3] = {};
    int iSamples[3] = {};
    for (int a = 0; a < 3; a++) {
        dStart[a] = static_cast<double>(vMin[a]) - INERTIA_SAMPLE_MARGIN;
        const double dExtent = static_cast<double>(vMax[a]) + INERTIA_SAMPLE_MARGIN - dStart[a];
        dStep[a] = dExtent / INERTIA_SAMPLE_STEPS;
        // The quotient is the number of steps, but rounding may leave it just under the whole
        // number and truncation then loses one. Adding 2 still gives at least one sample more than
        // there are steps, so the far end of the box is covered.
        iSamples[a] = plat::TruncateToInt(dExtent / dStep[a]) + 2;
    }

    double dSum[3][3] = {};
    int iInside = 0;
    for (int i = 0; i < iSamples[0]; i++) {
        for (int j = 0; j < iSamples[1]; j++) {
            for (int k = 0; k < iSamples[2]; k++) {
                const double p[3] = {dStart[0] + i * dStep[0], dStart[1] + j * dStep[1],
                                     dStart[2] + k * dStep[2]};
                if (!IsPointInsideMesh(p, record)) {
                    continue;
                }
                iInside++;
                dSum[0][0] += p[1] * p[1] + p[2] * p[2];
                dSum[1][1] += p[0] * p[0] + p[2] * p[2];
                dSum[2][2] += p[0] * p[0] + p[1] * p[1];
                dSum[0][1] -= p[0] * p[1];
                dSum[0][2] -= p[0] * p[2];
                dSum[1][2] -= p[1] * p[2];
            }
        }
    }
    if (iInside == 0) {
        return;
    }
    // The sums above fill only the upper half; the tensor is symmetric, so the rest is mirrored.
    dSum[1][0] = dSum[0][1];
    dSum[2][0] = dSum[0][2];
    dSum[2][1] = dSum[1][2];
    for (int i = 0; i < 9; i++) {
        pdIbody[i / 3][i % 3] = dSum[i / 3][i % 3] / iInside;
    }
}

// Counts the faces crossed by a segment along +x; an odd number means inside, which holds for a
// closed surface. In a cube from 0 to 10 the point (5, 3, 4) crosses only the face at x = 10 and
// is inside, while (-1, 3, 4) crosses those at 0 and 10 and is outside.
bool RigidBodyParametersMgr::IsPointInsideMesh(const double pdPoint[3],
                                               const strCollisionObject &record) {
    const double dDiagonal = plat::Length(record.m_vWorldMax - record.m_vWorldMin);
    const DVDouble vFrom{pdPoint[0], pdPoint[1], pdPoint[2]};
    // Twice the box's diagonal takes the segment out of the box from any point in it: the cube of
    // side 10 has a diagonal of about 17.3, so from x = 5 it ends near 39.6.
    const DVDouble vTo{pdPoint[0] + 2.0 * dDiagonal, pdPoint[1], pdPoint[2]};
    int iCrossings = 0;
    for (uint32_t f = 0; f < record.m_dwFaceCount; f++) {
        const DVDouble a = ToDouble(record.CM_vVerticesWorld[record.CM_dwFaces[3 * f]]);
        const DVDouble b = ToDouble(record.CM_vVerticesWorld[record.CM_dwFaces[3 * f + 1]]);
        const DVDouble c = ToDouble(record.CM_vVerticesWorld[record.CM_dwFaces[3 * f + 2]]);
        DVDouble vHit;
        double dT = 0.0;
        if (IntersectSegmentTriangleDouble(&vFrom, &vTo, &a, &b, &c, &vHit, &dT)) {
            iCrossings++;
        }
    }
    return iCrossings % 2 == 1;
}

// pdOut and m must be different arrays, because elements of m are still read after the first ones
// of pdOut are written. A determinant of exactly 0 gives a zero matrix and false.
bool RigidBodyParametersMgr::Invert3x3(double (*pdOut)[3], const double (*m)[3]) {
    const double dDet = m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] +
                        m[0][2] * m[1][0] * m[2][1] - m[0][2] * m[1][1] * m[2][0] -
                        m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
    if (dDet == 0.0) {
        std::memset(pdOut, 0, sizeof(double[3][3]));
        return false;
    }
    // The adjugate, the transposed cofactors, over the determinant.
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // Taking the indices in a cycle builds the cofactor's sign in: for i = 0, j = 1 it is
            // m[1][2] * m[2][0] - m[1][0] * m[2][2]. For the diagonal matrix 2, 4, 5 the
            // determinant is 40 and the first cofactor 20, which gives 0.5.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double dCofactor = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
            pdOut[j][i] = dCofactor / dDet;
        }
    }
    return true;
}

// Frees the arrays and nulls the pointers, so a second call does nothing. The vertex counts stay,
// which is why callers blank the record right after.
void RigidBodyParametersMgr::FreeMaps(strInertiaRecord *pRecord) {
    ReplaceMap(&pRecord->m_pMapOldToNew, nullptr, "map_old_to_new");
    ReplaceMap(&pRecord->m_pMapNewToOld, nullptr, "map_new_to_old");
}

const strInertiaRecord *RigidBodyParametersMgr::GetRecord(int iIndex) const {
    return iIndex >= 0 && iIndex < m_iCount ? &m_Records[iIndex] : nullptr;
}

void RigidBodyParametersMgr::Clear() {
    for (int i = 0; i < m_iCount; i++) {
        // Freed before the record is blanked, or the arrays would be lost and the tracker would
        // keep counting them.
        FreeMaps(&m_Records[i]);
        m_Records[i] = strInertiaRecord();
    }
    m_iCount = 0;
}
