// physics/RigidBodyParametersMgr.h: the inertia of the meshes that rigid bodies are built from
//
// Sampling a mesh's volume is slow, so each mesh's inertia tensor per unit mass, its inverse and
// the welding of its vertices are kept in a text file of the cache folder, one per mesh, loaded at
// every world start:
//
//   mesh_filename <the mesh's file name>
//    (a line of one blank)
//   ibody_row <r> <x> <y> <z>           rows 0, 1 and 2 of the tensor
//
//   ibodyinv_row <r> <x> <y> <z>        rows 0, 1 and 2 of its inverse
//
//   num_old_vertices <n>                the vertices of the mesh
//   num_new_vertices <m>                the distinct ones after welding
//
//   map_new_vertices_to_old <i> <j>     for every welded vertex: the vertex it stands for
//
//   map_old_vertices_to_new <i> <j>     for every vertex: its welded vertex
//   source_hash <16 hex digits>         the hash of the mesh's vertices and faces
//
//
// A file that does not describe its mesh (numbers that are no numbers, maps that do not fit each
// other, another hash) is computed again and written anew when its mesh is looked up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/NoCopy.h"

struct strCollisionObject;

constexpr int MAX_FILES_WITH_PARAMETERS = 200;
constexpr int MAX_INERTIA_LINE = 5000;
constexpr const char *RIGID_BODY_PARAMETERS_FOLDER = "!opt\\rigid_body_physics_parameters";

// The sampling grid: this many steps across the mesh's bounds grown by the margin on each side.
constexpr int INERTIA_SAMPLE_STEPS = 40;
constexpr double INERTIA_SAMPLE_MARGIN = 0.1;

struct strInertiaRecord {
    char m_szMeshFileName[256] = {};
    double m_dIbody[3][3] = {};
    double m_dIbodyInv[3][3] = {};
    uint32_t m_dwOldCount = 0;
    uint32_t *m_pMapOldToNew = nullptr;
    uint32_t m_dwNewCount = 0;
    uint32_t *m_pMapNewToOld = nullptr;
    uint64_t m_uSourceHash = 0; // 0 when the file gives none
};

class RigidBodyParametersMgr : plat::NoCopy {
public:
    ~RigidBodyParametersMgr();

    void Init(); // world start: loads every file of the folder
    bool LoadFile(const char *szPath);
    // The record of the mesh, computed and loaded when it is missing or damaged. With the mesh's
    // collision record given, a file of another mesh of that name counts as damaged too.
    bool FindRecord(const char *szMeshFileName, strInertiaRecord **ppRecord,
                    const strCollisionObject *pMesh = nullptr);
    // Either output may be null.
    bool GetInertia(const char *szMeshFileName, double (*pdIbody)[3], double (*pdIbodyInv)[3]);
    void ComputeAndSaveInertiaTensor(const char *szMeshFileName);
    void Clear();

    int GetCount() const { return m_iCount; }
    const strInertiaRecord *GetRecord(int iIndex) const; // null outside the loaded ones

    // The file of a mesh: "models\farm\barrel.X" has "models_farm_barrel.txt" in the folder.
    static std::string GetFileName(const char *szMeshFileName);

    // Each a step of the computation, open to the tests.
    static void ComputeInertia(const strCollisionObject &record, double (*pdIbody)[3]);
    static bool IsPointInsideMesh(const double pdPoint[3], const strCollisionObject &record);
    static bool Invert3x3(double (*pdOut)[3], const double (*pdM)[3]);
    // Why the record cannot be used, or null when it can.
    static const char *FindFault(const strInertiaRecord &record, const strCollisionObject *pMesh);

private:
    bool ReadInto(const char *szPath, strInertiaRecord *pRecord) const;
    bool WriteFile(const strCollisionObject &record, const char *szMeshFileName) const;
    strInertiaRecord *FindLoaded(const char *szMeshFileName);
    bool Recompute(const char *szMeshFileName, strInertiaRecord *pRecord);
    static void FreeMaps(strInertiaRecord *pRecord);

    int m_iCount = 0;
    strInertiaRecord m_Records[MAX_FILES_WITH_PARAMETERS];
};

extern RigidBodyParametersMgr g_RigidBodyParametersMgr;
