#include "world/WorldMgr.h"

#include <string>

#include "platform/os/File.h"
#include "render/Mesh.h"
#include "shell/Console.h"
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
HOBJECT CreateWorldObject(const strObjectLineKey &Key, const EWorldLine &Line) {
    strObjectDesc Desc;
    Desc.m_Type = Key.Type;
    if (Key.szFileLabel) {
        char szFileName[256];
        Line.ReadWord<255>(1, szFileName, Key.szFileLabel);
        CopyToField(Key.szFileLabel, Desc.m_szFileName, szFileName);
    }

    const HOBJECT hObject = g_Engine.AddObject(&Desc);
    if (hObject) {
        hObject->m_bWorldObject = true;
    }
    return hObject;
}

bool IsBlockerMarker(const strObject &Object) {
    if (!Object.m_bUsed || !Object.GetMesh()) {
        return false;
    }
    const std::string_view Path = Object.GetMesh()->GetFileName();
    return CompareNoCase(Path.substr(Path.rfind('\\') + 1), BLOCKER_MARKER_FILE) == 0;
}

// A marker is never drawn, not even one that found no free blocker.
void TurnMarkersIntoBlockers() {
    for (strObject &Object : g_Engine.GetSlots(FIRST_MESH_SLOT, FIRST_SKINMESH_SLOT)) {
        if (!IsBlockerMarker(Object)) {
            continue;
        }
        if (!g_VisBlockers.AddBlocker(&Object)) {
            g_Console.Print("visibility blocker FAILED...");
        }
        g_Engine.DeleteObject(&Object);
    }
}

std::string BezierFileOf(const std::string &sWorldFile) {
    return sWorldFile.substr(0, sWorldFile.rfind('.') + 1) + "bzr";
}

} // namespace

bool EWorldMgr::LoadWorld(const char *szFileName) {
    const plat::FilePtr pFile = plat::OpenFile(szFileName, "rb");
    if (!pFile) {
        return false;
    }

    m_hCurrentObject = nullptr;
    m_bObjectOpen = false;
    m_bNulByteReported = false;

    int iLineNumber = 0;
    for (std::string sLine; plat::ReadWholeLine(pFile.get(), &sLine);) {
        ReadFileLine(sLine, szFileName, ++iLineNumber);
    }
    if (std::ferror(pFile.get())) {
        g_Console.PrintError("%s(%d): the rest of the file cannot be read", szFileName,
                             iLineNumber);
    }
    if (iLineNumber == 0) {
        return false;
    }

    TurnMarkersIntoBlockers();
    g_BezierMgr.LoadFile(BezierFileOf(szFileName).c_str());
    return true;
}

void EWorldMgr::ReadFileLine(std::string_view Text, const char *szFileName, int iLineNumber) {
    // Once is enough: a file that is not text at all has them on most lines.
    if (!m_bNulByteReported && Text.find('\0') != std::string_view::npos) {
        g_Console.Printf("%s(%d): NUL byte in a text file, rest of the line ignored", szFileName,
                         iLineNumber);
        m_bNulByteReported = true;
    }
    if (Text.size() > MAX_WORLD_LINE) {
        g_Console.Printf("%s(%d): line longer than %d characters, read as several", szFileName,
                         iLineNumber, MAX_WORLD_LINE);
    }

    for (size_t uStart = 0; uStart < Text.size(); uStart += MAX_WORLD_LINE) {
        ReadLine(EWorldLine(Text.substr(uStart, MAX_WORLD_LINE), szFileName, iLineNumber));
    }
}

void EWorldMgr::ReadLine(const EWorldLine &Line) {
    ReadObjectLine(Line);
    ReadWorldKeys(Line);
    if (m_hCurrentObject) {
        ReadCurrentObjectKeys(Line, m_hCurrentObject);
    }
    if (m_bObjectOpen) {
        ReadOpenObjectKeys(Line, m_hCurrentObject);
    }
}

void EWorldMgr::ReadObjectLine(const EWorldLine &Line) {
    const strObjectLineKey *pKey = FindKey(OBJECT_LINE_KEYS, Line);
    if (!pKey) {
        return;
    }

    // Without a file name the previous object is closed but stays the current one.
    m_bObjectOpen = false;
    if (pKey->szFileLabel && Line.GetWord(1).size() < MIN_OBJECT_FILE_NAME) {
        return;
    }

    m_hCurrentObject = CreateWorldObject(*pKey, Line);
    m_bObjectOpen = m_hCurrentObject != nullptr;
}
