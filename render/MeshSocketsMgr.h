// render/MeshSocketsMgr.h: named points of static meshes, from the files of "scripts\mesh_sockets\"
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr const char *MESH_SOCKETS_FOLDER = "scripts\\mesh_sockets\\";
constexpr int MAX_FILES_WITH_SOCKETS = 200;
constexpr int MAX_SOCKETS_IN_ONE_FILE = 60;
constexpr int MAX_MESH_SOCKET_NAME = 44;
constexpr int MAX_SOCKET_MESH_NAME = 256;
constexpr int MAX_SOCKET_LINE = 5000;

struct strMeshSocket {
    char name[MAX_MESH_SOCKET_NAME] = {};
    DV vPosition{}; // in the mesh's own frame, after centring
};

struct strMeshSocketFile {
    char meshFileName[MAX_SOCKET_MESH_NAME] = {}; // the path as objects name it
    uint32_t socketCount = 0;
    strMeshSocket sockets[MAX_SOCKETS_IN_ONE_FILE];
};

class EMeshSocketsMgr : plat::NoCopy {
public:
    int LoadAll(); // returns the number of files read

    // Mesh objects only; false, leaving the output alone, when the socket is not found.
    bool GetSocketDV(HOBJECT hMesh, const char *szSocket, DV *pvPos) const;
    bool GetSocketWorldDV(HOBJECT hMesh, const char *szSocket, DV *pvPos) const;
    // Every object of that mesh sees the new position.
    bool SetRagDollSocketDV(HOBJECT hMesh, const char *szSocket, const DV *pvPos);

    int GetFileCount() const { return m_iFileCount; }
    const strMeshSocketFile *GetFile(int iFile) const;

private:
    struct strSocketSlot {
        int iFile;
        uint32_t uSocket;
    };
    bool ReadFile(const char *szPath, strMeshSocketFile *pFile);
    // The first file of the object's mesh, in reading order, that has the socket.
    std::optional<strSocketSlot> FindSocket(HOBJECT hMesh, const char *szSocket) const;

    int m_iFileCount = 0;
    strMeshSocketFile m_Files[MAX_FILES_WITH_SOCKETS];
};

extern EMeshSocketsMgr g_MeshSocketsMgr;
