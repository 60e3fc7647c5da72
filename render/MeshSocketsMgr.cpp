/*
 * Reads named points of meshes from script files into a fixed table and finds them again by mesh
 * and socket name, ignoring case. LoadAll fills the table and has to run before a lookup can
 * succeed. Lookups by name go through FindSocket, which returns a slot whose position is then
 * read, transformed or overwritten. A position belongs to the mesh file and not to one object, so
 * a change lasts until the next LoadAll.
 */
#include "render/MeshSocketsMgr.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3dx/Matrix.h"
#include "platform/os/File.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Object.h"

EMeshSocketsMgr g_MeshSocketsMgr;

namespace {

// The word is copied into a string so that atof gets a terminated one; a word that is no number
// counts as 0.
float NumberWord(const char *szLine, int n) {
    return static_cast<float>(std::atof(std::string(NthWord(ViewOf(szLine), n)).c_str()));
}

} // namespace

int EMeshSocketsMgr::LoadAll() {
    m_iFileCount = 0;
    const std::string sPattern = std::string(MESH_SOCKETS_FOLDER) + "*.*";
    for (const plat::DirectoryEntry &entry : plat::FindFiles(sPattern.c_str())) {
        if (entry.bDirectory) {
            continue;
        }
        // With 200 slots filled the next index, 200, would lie past the end of m_Files, so reading
        // stops here and the files already read stay usable.
        if (m_iFileCount == MAX_FILES_WITH_SOCKETS) {
            g_Console.Print("ERROR in  MeshSocketsMgr.cpp: MAX_FILES_WITH_SOCKETS exceeded!");
            break;
        }
        const std::string sPath = MESH_SOCKETS_FOLDER + entry.sName;
        strMeshSocketFile &file = m_Files[m_iFileCount];
        // A failed read does not advance the count, so the next file gets this same slot. Clearing
        // it also drops the sockets of an earlier LoadAll, which ReadFile would otherwise append
        // to.
        file = {};
        if (ReadFile(sPath.c_str(), &file)) {
            ++m_iFileCount;
        } else {
            g_Console.Printf("\nProblem with Mesh Socket file: %s", sPath.c_str());
        }
    }
    return m_iFileCount;
}

// A file full of sockets still gives its mesh name: only sockets past the last are left out.
bool EMeshSocketsMgr::ReadFile(const char *szPath, strMeshSocketFile *pFile) {
    const plat::FilePtr pHandle = plat::OpenFile(szPath, "rt");
    if (!pHandle) {
        return false;
    }
    std::vector<char> line(MAX_SOCKET_LINE + 1);
    bool bFullReported = false;
    while (ReadScriptLine(pHandle.get(), line.data(), MAX_SOCKET_LINE)) {
        const char *szLine = line.data();
        if (FirstWordEquals("mesh_filename", szLine)) {
            CopyToField("socket mesh name", pFile->meshFileName, NthWord(szLine, 1));
        } else if (FirstWordEquals("socket", szLine)) {
            if (pFile->socketCount == MAX_SOCKETS_IN_ONE_FILE) {
                if (!bFullReported) {
                    g_Console.Print(
                        "ERROR in  MeshSocketsMgr.cpp: MAX_SOCKETS_IN_ONE_FILE exceeded!");
                    bFullReported = true;
                }
                continue;
            }
            // Words count from 0, the keyword: "socket hand 1 2.5 -3" gives the name "hand" and
            // the position (1, 2.5, -3).
            strMeshSocket &socket = pFile->sockets[pFile->socketCount++];
            CopyToField("socket name", socket.name, NthWord(szLine, 1));
            socket.vPosition = {NumberWord(szLine, 2), NumberWord(szLine, 3),
                                NumberWord(szLine, 4)};
        }
    }
    return true;
}

const strMeshSocketFile *EMeshSocketsMgr::GetFile(int iFile) const {
    return iFile >= 0 && iFile < m_iFileCount ? &m_Files[iFile] : nullptr;
}

// Gives indices and not a pointer, so the const readers and SetRagDollSocketDV can share it.
// Several files may name the same mesh: when one lacks the socket, the search goes on to the next.
std::optional<EMeshSocketsMgr::strSocketSlot>
EMeshSocketsMgr::FindSocket(HOBJECT hMesh, const char *szSocket) const {
    const EMesh *pMesh = hMesh && hMesh->m_Type == OT_MESH && szSocket ? hMesh->GetMesh() : nullptr;
    if (!pMesh) {
        return std::nullopt;
    }
    for (int f = 0; f < m_iFileCount; ++f) {
        const strMeshSocketFile &file = m_Files[f];
        if (CompareNoCase(file.meshFileName, pMesh->GetFileName()) != 0) {
            continue;
        }
        for (uint32_t s = 0; s < file.socketCount; ++s) {
            if (CompareNoCase(file.sockets[s].name, szSocket) == 0) {
                return strSocketSlot{f, s};
            }
        }
    }
    return std::nullopt;
}

bool EMeshSocketsMgr::GetSocketDV(HOBJECT hMesh, const char *szSocket, DV *pvPos) const {
    const std::optional<strSocketSlot> slot = FindSocket(hMesh, szSocket);
    if (!slot) {
        // An empty or null name is not reported, so asking with one just gives false.
        if (szSocket && *szSocket) {
            g_Console.Printf("ERROR in EMeshSocketsMgr::GetSocketDV(): socketu <%s> nie znalazlem!",
                             szSocket);
        }
        return false;
    }
    *pvPos = m_Files[slot->iFile].sockets[slot->uSocket].vPosition;
    return true;
}

// Unlike GetSocketDV, this prints nothing when the socket is missing.
bool EMeshSocketsMgr::GetSocketWorldDV(HOBJECT hMesh, const char *szSocket, DV *pvPos) const {
    const std::optional<strSocketSlot> slot = FindSocket(hMesh, szSocket);
    if (!slot) {
        return false;
    }
    plat::Mat4 world;
    // A found slot means that FindSocket has already ruled out a null hMesh and a null GetMesh().
    hMesh->GetMesh()->GetWorldMatrix(&world);
    *pvPos = plat::TransformCoord(m_Files[slot->iFile].sockets[slot->uSocket].vPosition, world);
    return true;
}

// The position is taken in the mesh's own frame, since GetSocketWorldDV will transform it like one
// read from a file. A null pvPos is answered like an unknown socket.
bool EMeshSocketsMgr::SetRagDollSocketDV(HOBJECT hMesh, const char *szSocket, const DV *pvPos) {
    const std::optional<strSocketSlot> slot = pvPos ? FindSocket(hMesh, szSocket) : std::nullopt;
    if (!slot) {
        g_Console.Printf(
            "ERROR in EMeshSocketsMgr::SetRagDollSocketDV(): socketu <%s> nie znalazlem!",
            szSocket ? szSocket : "");
        return false;
    }
    m_Files[slot->iFile].sockets[slot->uSocket].vPosition = *pvPos;
    return true;
}
