/*
 * Reads a world file line by line, creating its objects and applying the keys that follow to them.
 * LoadWorld passes each line to ReadFileLine, which cuts it into pieces that EWorldLine can hold,
 * and ReadLine offers each piece to the groups of keys in turn. The current object and its open
 * state carry over from one line to the next, so the order of lines in the file matters. After the
 * last line, marker meshes become visibility blockers and the matching Bezier file is loaded.
 */
#include "world/WorldMgr.h"

#include <string>

#include "platform/os/File.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/VisBlockers.h"
#include "world/WorldKeyTable.h"

EWorldMgr g_WorldMgr;

namespace {

constexpr size_t MIN_OBJECT_FILE_NAME = 2;
constexpr const char *BLOCKER_MARKER_FILE = "visibility_blocker.x";

struct strObjectLineKey {
    std::string_view Name;
    ObjectType Type;
    const char *szFileLabel; // null for a type without a file
};

constexpr strObjectLineKey OBJECT_LINE_KEYS[] = {
    {"mesh", OT_MESH, "mesh file name"},
    {"skinmesh", OT_SKINMESH, "skin mesh file name"},
    {"light", OT_LIGHT, nullptr},
};

// The object starts at the origin; the lines that follow put it in its place.
HOBJECT CreateWorldObject(const strObjectLineKey &key, const EWorldLine &line) {
    strObjectDesc desc;
    desc.m_Type = key.Type;
    if (key.szFileLabel) {
        char szFileName[256];
        line.ReadWord<255>(1, szFileName, key.szFileLabel);
        CopyToField(key.szFileLabel, desc.m_szFileName, szFileName);
    }

    const HOBJECT hObject = g_Engine.AddObject(&desc);
    if (hObject) {
        hObject->m_bWorldObject = true;
    }
    return hObject;
}

bool IsBlockerMarker(const strObject &object) {
    if (!object.m_bUsed || !object.GetMesh()) {
        return false;
    }
    const std::string_view sPath = object.GetMesh()->GetFileName();
    // Without a backslash rfind gives npos, and adding 1 wraps to 0, so the whole path is
    // compared.
    return CompareNoCase(sPath.substr(sPath.rfind('\\') + 1), BLOCKER_MARKER_FILE) == 0;
}

// A marker is never drawn, not even one that found no free blocker.
void TurnMarkersIntoBlockers() {
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SKINMESH_SLOT)) {
        if (!IsBlockerMarker(object)) {
            continue;
        }
        if (!g_VisBlockers.AddBlocker(&object)) {
            ReportLineFault("visibility blocker FAILED...");
        }
        // Deleting comes last because AddBlocker reads the triangles from the live mesh.
        g_Engine.DeleteObject(&object);
    }
}

std::string BezierFileOf(const std::string &sWorldFile) {
    // The dot is kept by the + 1: "town.wld" becomes "town.bzr".
    return sWorldFile.substr(0, sWorldFile.rfind('.') + 1) + "bzr";
}

} // namespace

bool EWorldMgr::LoadWorld(const char *szFileName) {
    const plat::FilePtr pFile = plat::OpenFile(szFileName, "rb");
    if (!pFile) {
        return false;
    }

    // Otherwise keys ahead of the first object line would act on an object left from an earlier
    // load.
    m_hCurrentObject = nullptr;
    m_bObjectOpen = false;

    ELineFaults faults(szFileName);
    int iLineNumber = 0;
    for (std::string sLine; plat::ReadWholeLine(pFile.get(), &sLine);) {
        faults.SetLine(++iLineNumber);
        ReadFileLine(sLine, szFileName, iLineNumber);
    }
    // A read error is only reported: the lines read before it stay in effect, and the load fails
    // only if there were none.
    if (std::ferror(pFile.get())) {
        g_Console.PrintError("%s(%d): the rest of the file cannot be read", szFileName,
                             iLineNumber);
    }
    if (iLineNumber == 0) {
        return false;
    }

    // This waits for the whole file because the lines after a marker's own place it, and its
    // triangles are kept in world space.
    TurnMarkersIntoBlockers();
    g_BezierMgr.LoadFile(BezierFileOf(szFileName).c_str());
    return true;
}

void EWorldMgr::ReadFileLine(std::string_view sText, const char *szFileName, int iLineNumber) {
    if (sText.find('\0') != std::string_view::npos) {
        ReportLineFault("%s(%d): NUL byte in a text file, rest of the line ignored", szFileName,
                        iLineNumber);
    }
    if (sText.size() > MAX_WORLD_LINE) {
        ReportLineFault("%s(%d): line longer than %d characters, read as several", szFileName,
                        iLineNumber, MAX_WORLD_LINE);
    }

    // A line of 7000 characters gives pieces of 2999, 2999 and 1002, each with its own first word
    // as key. An empty line gives none.
    for (size_t uStart = 0; uStart < sText.size(); uStart += MAX_WORLD_LINE) {
        ReadLine(EWorldLine(sText.substr(uStart, MAX_WORLD_LINE), szFileName, iLineNumber));
    }
}

void EWorldMgr::ReadLine(const EWorldLine &line) {
    // This goes first so that the other keys already see the object this line creates.
    ReadObjectLine(line);
    ReadWorldKeys(line);
    if (m_hCurrentObject) {
        ReadCurrentObjectKeys(line, m_hCurrentObject);
    }
    if (m_bObjectOpen) {
        ReadOpenObjectKeys(line, m_hCurrentObject);
    }
}

void EWorldMgr::ReadObjectLine(const EWorldLine &line) {
    const strObjectLineKey *pKey = FindKey(OBJECT_LINE_KEYS, line);
    if (!pKey) {
        return;
    }

    // Without a file name the previous object is closed but stays the current one.
    m_bObjectOpen = false;
    if (pKey->szFileLabel && line.GetWord(1).size() < MIN_OBJECT_FILE_NAME) {
        return;
    }

    // If creation fails, the current object becomes null, and the object keys are skipped until a
    // later line creates one.
    m_hCurrentObject = CreateWorldObject(*pKey, line);
    m_bObjectOpen = m_hCurrentObject != nullptr;
}
