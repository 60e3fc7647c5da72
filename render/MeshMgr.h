// render/MeshMgr.h: the geometry that static meshes share, one record for every mesh file
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/Mesh.h"
#include "platform/os/NoCopy.h"
#include "render/MeshMaterial.h"
#include "shell/DV.h"
#include "shell/Tracked.h"
#include "world/ObjectHandle.h"

namespace plat {
class DeviceMesh;
} // namespace plat

constexpr int MAX_MESHES = 1024;
constexpr int MAX_MESH_NAME = 256;
constexpr int NUM_LOD_LEVELS = 3;
constexpr const char *MESH_CACHE_FOLDER = "!opt";
constexpr const char *LOD_WORK_FILE = "temp.x";

// A mesh on the CPU, and its buffers on the device once it has been drawn. The CPU copy stays, so
// collision and the level-of-detail generator read it and a lost device loses nothing.
class EMeshBody : plat::NoCopy {
public:
    explicit EMeshBody(plat::Mesh mesh);
    ~EMeshBody();

    const plat::Mesh &GetMesh() const { return m_Mesh; }
    size_t GetFaceCount() const { return m_Mesh.GetFaceCount(); }
    // False when there is no device or the subset draws nothing.
    bool DrawSubset(uint32_t uSubset);

private:
    plat::Mesh m_Mesh;
    std::unique_ptr<plat::DeviceMesh> m_pDeviceMesh;
};

struct strmesh {
    int32_t index = -1;
    char name[MAX_MESH_NAME] = {}; // as first asked for; compared ignoring case
    bool centred = false;
    std::unique_ptr<EMeshBody> m_pMesh;
    std::unique_ptr<EMeshBody> lods[NUM_LOD_LEVELS]; // null where absent
    uint8_t lodSubsetMap[MAX_MESH_MATERIALS] = {};
    bool mapBuilt = false;
    std::vector<plat::AttributeRange> attributeTable; // at most MAX_MESH_MATERIALS
    std::vector<plat::Material> materials;            // of the file, with their texture names
    uint32_t materialCount = 0;
    std::vector<strMeshMaterial> materialTable; // ambient = diffuse
    DV boundsMin{};
    DV boundsMax{};
    DV centre{};
    float radius = 0.0f; // the farthest vertex from the origin

    // Of each range of the attribute table, the box of the vertices its faces name; zero for a
    // range without faces. Written by the collision manager when an object of the mesh is added.
    std::vector<DV> subsetMin;
    std::vector<DV> subsetMax;
};

class EMeshMgr : plat::NoCopy {
public:
    // The record's index, 0..MAX_MESHES-1, loading the file on the first request; -1 on failure.
    int Load(const char *szPath);
    EMeshBody *GetMesh(int iIndex) const;
    strmesh *GetMeshRecord(int iIndex) const;
    void ReleaseAll();

    // "!opt\" and the path in lower case with its backslashes as '_', then "vx.x"; empty for a
    // path shorter than two characters.
    static std::string GetCacheName(const char *szPath);
    static std::string GetLodFileName(const char *szPath, int iLevel);

    // ---- Levels of detail
    void PrepareLODs(HOBJECT hMesh);
    void SetLOD(HOBJECT hMesh, int iLevel);
    void CreateAndSaveLod(HOBJECT hMesh, int iLevel);
    bool LoadLODs(HOBJECT hMesh);
    bool LoadLOD(HOBJECT hMesh, int iLevel);
    void FindLODThreshold(HOBJECT hMesh, int iLevel, const char *szFile);
    void BuildLODSubsetMap(HOBJECT hMesh);

private:
    bool LoadFile(strmesh *pRecord);
    bool BuildFromSource(strmesh *pRecord, const char *szPath);
    bool LoadFromCache(strmesh *pRecord, const std::string &sCache);
    void FinishRecord(strmesh *pRecord, plat::Mesh mesh, bool bCentre);
    void FreeRecord(int iIndex);

    Tracked<strmesh, "strmesh"> m_Meshes[MAX_MESHES];
};

extern EMeshMgr g_MeshMgr;

// Cleans, then welds, as every mesh built from a file is; a failed clean shows szCleanFailed.
// Validation follows and only reports: nothing is split again, so a mesh keeps at most the
// vertices it was loaded with and the copies of this one clean.
void CleanAndWeld(plat::Mesh *pMesh, const char *szCleanFailed);
