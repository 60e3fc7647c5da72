/*
 * Owns a fixed table of mesh records and loads each path once. Load finds a record by name or
 * takes a free slot, then tries the cache and falls back to the source file. Both routes end in
 * FinishRecord, which settles materials, bounds, centring and face order before the geometry moves
 * into an EMeshBody. Record and body pointers handed out are borrowed and end when the slot is
 * freed.
 */
#include "render/MeshMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3dx/MeshOperations.h"
#include "platform/d3dx/XMesh.h"
#include "platform/d3dx/device/DeviceMesh.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/D3DMain.h"
#include "render/MeshCache.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Engine.h"

EMeshMgr g_MeshMgr;

namespace {

constexpr float WELD_EPSILON = 0.1f;

bool ContainsCopyNoCase(const char *szText, const char *szPart) {
    // Both texts are copied, so whatever ContainsNoCase does to its writable buffers leaves the
    // caller's strings alone.
    std::string sText = szText;
    std::string sPart = szPart;
    return ContainsNoCase(sText.data(), sPart.data());
}

void PrintLoadFailure(const char *szPath, plat::XResult result) {
    g_Console.Printf("D3DXLoadMeshFromX %s failed", szPath);
    if (result == plat::XResult::InvalidCall) {
        g_Console.Print("D3DERR_INVALIDCALL");
    }
}

// Faces of a subset past the ones a mesh may have are never drawn, and a saved copy could not
// name their material: they go, with one line.
void DropFacesPastLastSubset(plat::Mesh *pMesh, const char *szPath) {
    // Subsets count from 0, so with a maximum of 256 number 255 stays and 256 goes.
    const auto isPast = [](uint32_t uAttribute) { return uAttribute >= MAX_MESH_MATERIALS; };
    if (std::ranges::none_of(pMesh->attributes, isPast)) {
        return;
    }
    plat::Mesh kept;
    // All vertices are kept, even those no face uses any more, so the remaining indices need no
    // renumbering.
    kept.vertices = pMesh->vertices;
    for (size_t f = 0; f < pMesh->attributes.size(); ++f) {
        if (!isPast(pMesh->attributes[f])) {
            kept.attributes.push_back(pMesh->attributes[f]);
            kept.indices.insert(kept.indices.end(), pMesh->indices.begin() + f * 3,
                                pMesh->indices.begin() + f * 3 + 3);
        }
    }
    kept.uAttributeCount = MAX_MESH_MATERIALS;
    g_Console.Printf("Mesh %s has more than %d subsets; the faces of the others are dropped",
                     szPath, MAX_MESH_MATERIALS);
    *pMesh = std::move(kept);
}

void ComputeBounds(const plat::Mesh &mesh, strmesh *pRecord) {
    DV vMin(1e30f, 1e30f, 1e30f), vMax(-1e30f, -1e30f, -1e30f);
    float fRadiusSq = 0.0f;
    for (const plat::PxVertex &vertex : mesh.vertices) {
        vMin = {std::min(vMin.x, vertex.position.x), std::min(vMin.y, vertex.position.y),
                std::min(vMin.z, vertex.position.z)};
        vMax = {std::max(vMax.x, vertex.position.x), std::max(vMax.y, vertex.position.y),
                std::max(vMax.z, vertex.position.z)};
        fRadiusSq = std::max(fRadiusSq, plat::Dot(vertex.position, vertex.position));
    }
    // Without vertices the starting values would remain as an inside-out box; a zero box replaces
    // them.
    if (mesh.vertices.empty()) {
        vMin = vMax = DV();
    }
    pRecord->boundsMin = vMin;
    pRecord->boundsMax = vMax;
    pRecord->centre = DV();
    // Measured from the origin, in keeping with the zero centre above. Vertices between x = 2 and
    // x = 4 on the axis give 4, not the half width of 1.
    pRecord->radius = std::sqrt(fRadiusSq);
}

} // namespace

void CleanAndWeld(plat::Mesh *pMesh, const char *szCleanFailed) {
    std::string sError;
    // A failed cleaning is reported and the mesh is welded all the same.
    if (!plat::CleanMesh(pMesh, &sError)) {
        g_Console.Print(szCleanFailed);
    }
    plat::WeldVertices(pMesh, {WELD_EPSILON, WELD_EPSILON});
}

EMeshBody::EMeshBody(plat::Mesh mesh) : m_Mesh(std::move(mesh)) {}

EMeshBody::~EMeshBody() = default;

bool EMeshBody::DrawSubset(uint32_t uSubset) {
    if (!g_pD3DInterface) {
        return false;
    }
    // The device copy is made at the first draw and kept, so loading a mesh needs no device.
    if (!m_pDeviceMesh) {
        m_pDeviceMesh = std::make_unique<plat::DeviceMesh>(*g_pD3DInterface, m_Mesh);
    }
    return m_pDeviceMesh->DrawSubset(uSubset) == gfx::Result::Ok;
}

// Flattens a path into one file name inside the cache folder: "Prefabs\Box.x" becomes
// "prefabs_box.xvx.x". A path shorter than two characters gives an empty name, which callers take
// as no cache.
std::string EMeshMgr::GetCacheName(const char *szPath) {
    const std::string_view path = ViewOf(szPath);
    if (path.size() < 2) {
        return "";
    }
    std::string sLower(path);
    ToLowerCp1250(sLower.data());
    std::ranges::replace(sLower, '\\', '_');
    return std::string(MESH_CACHE_FOLDER) + "\\" + sLower + "vx.x";
}

std::string EMeshMgr::GetLodFileName(const char *szPath, int iLevel) {
    std::string sName = GetCacheName(szPath);
    if (sName.size() < 2) {
        return "";
    }
    // The level goes in front of the extension: level 1 of "prefabs_box.xvx.x" is
    // "prefabs_box.xvx1.x".
    sName.resize(sName.size() - 2); // the final ".x"
    return sName + std::to_string(iLevel) + ".x";
}

int EMeshMgr::Load(const char *szPath) {
    if (!szPath || !*szPath) {
        return -1;
    }
    for (const auto &pRecord : m_Meshes) {
        // Case does not matter, so two spellings of a path share one record.
        if (pRecord && CompareNoCase(pRecord->name, szPath) == 0) {
            return pRecord->index;
        }
    }
    const auto pFree = std::ranges::find_if(m_Meshes, [](const auto &p) { return !p; });
    if (pFree == std::end(m_Meshes)) {
        g_Console.Print("Too many different meshes!");
        return -1;
    }
    // The slot's position is the mesh's index, and records do not move, so an index holds until
    // the slot is freed.
    const int iIndex = static_cast<int>(pFree - std::begin(m_Meshes));
    strmesh &record = pFree->Ensure();
    record.index = iIndex;
    CopyToField("mesh name", record.name, szPath);
    if (!LoadFile(&record)) {
        // Freeing the slot keeps a half-filled record from being found by name, and lets the same
        // path be tried again.
        FreeRecord(iIndex);
        g_Console.PrintError("*** Mesh %s failed!", szPath);
        return -1;
    }
    return iIndex;
}

bool EMeshMgr::LoadFile(strmesh *pRecord) {
    const std::string sCache = GetCacheName(pRecord->name);
    // Any failure of the cache leads on to the source below. UseOPT governs both reading and
    // writing the cache.
    if (!sCache.empty() && g_Config.UseOPT && FileExists(sCache.c_str()) &&
        LoadFromCache(pRecord, sCache)) {
        return true;
    }
    return BuildFromSource(pRecord, pRecord->name);
}

bool EMeshMgr::BuildFromSource(strmesh *pRecord, const char *szPath) {
    // The path decides the centring: a mesh with "prefabs" in it is moved to its middle, unless
    // "_nocenter" is there too.
    const bool bPrefab = ContainsCopyNoCase(szPath, "prefabs");
    pRecord->centred = !ContainsCopyNoCase(szPath, "_nocenter");
    if (!IsValidFileName(szPath)) {
        AppendLineToFile(szPath);
        g_Engine.Quit();
        return false;
    }
    plat::LoadedMesh loaded;
    const plat::XResult result = plat::LoadMeshFromX(szPath, &loaded);
    if (result != plat::XResult::Ok) {
        PrintLoadFailure(szPath, result);
        return false;
    }
    plat::Mesh mesh;
    if (!plat::CloneToPxMesh(loaded, &mesh)) {
        AppendLineToFile(szPath);
        AppendLineToFile("CloneMesh failed");
        g_Console.Print("CloneMesh failed");
        return false;
    }
    CleanAndWeld(&mesh, "D3DXCleanMesh failed!");
    std::string sError;
    // A mesh that fails validation is still used if it has faces; the failure is merely printed.
    if (!plat::ValidateMesh(mesh, &sError)) {
        g_Console.Printf("D3DXValidMesh %s failed", szPath);
        g_Console.Print(pRecord->name);
        if (mesh.GetFaceCount() == 0) {
            return false;
        }
    }
    pRecord->materials = std::move(loaded.materials);
    // Comes before FinishRecord, so that the sorting and the saved copy see just the subsets that
    // can have a material.
    DropFacesPastLastSubset(&mesh, szPath);
    FinishRecord(pRecord, std::move(mesh), bPrefab && pRecord->centred);

    if (g_Config.UseOPT) {
        const std::string sCache = GetCacheName(szPath);
        // Saved after FinishRecord, so the file holds welded, centred and sorted geometry. A
        // failed save costs a console line, not the mesh.
        if (!WriteMeshCache(sCache.c_str(), szPath, pRecord->m_pMesh->GetMesh(),
                            pRecord->materials)) {
            g_Console.Print2("Failed to save ", sCache.c_str());
        }
    }
    return true;
}

// A cache that is damaged or made from another version of its source is not used; the mesh is
// then built again, and the cache written anew.
bool EMeshMgr::LoadFromCache(strmesh *pRecord, const std::string &sCache) {
    if (!IsValidFileName(sCache.c_str())) {
        AppendLineToFile(sCache.c_str());
        g_Engine.Quit();
        return false;
    }
    plat::LoadedMesh loaded;
    if (!ReadMeshCache(sCache.c_str(), pRecord->name, &loaded)) {
        return false;
    }
    plat::Mesh mesh;
    if (!plat::CloneToPxMesh(loaded, &mesh)) {
        AppendLineToFile(sCache.c_str());
        AppendLineToFile("CloneMesh failed");
        g_Console.Print("CloneMesh failed");
        return false;
    }
    // The cache name keeps "_nocenter" from the source path, so the flag comes out as it did when
    // built from the source.
    pRecord->centred = !ContainsCopyNoCase(sCache.c_str(), "_nocenter");
    pRecord->materials = std::move(loaded.materials);
    DropFacesPastLastSubset(&mesh, sCache.c_str());
    // No centring here: the positions were saved after it was done.
    FinishRecord(pRecord, std::move(mesh), false);
    return true;
}

// Materials, bounds, centring and the order of faces and vertices.
void EMeshMgr::FinishRecord(strmesh *pRecord, plat::Mesh mesh, bool bCentre) {
    pRecord->materialCount =
        std::min<uint32_t>(static_cast<uint32_t>(pRecord->materials.size()), MAX_MESH_MATERIALS);
    pRecord->materials.resize(pRecord->materialCount);
    pRecord->materialTable.clear();
    for (const plat::Material &material : pRecord->materials) {
        pRecord->materialTable.push_back(ToMeshMaterial(material));
    }
    mesh.uAttributeCount = std::min<uint32_t>(mesh.uAttributeCount, MAX_MESH_MATERIALS);

    ComputeBounds(mesh, pRecord);
    if (bCentre) {
        // The bounds are taken once to find the middle and again after the shift: x from 2 to 6
        // has its middle at 4 and becomes -2 to 2, and the radius shrinks with it.
        const DV vCentre = (pRecord->boundsMin + pRecord->boundsMax) * 0.5f;
        for (plat::PxVertex &vertex : mesh.vertices) {
            vertex.position = vertex.position - vCentre;
        }
        ComputeBounds(mesh, pRecord);
    }
    // Sorting groups the faces by subset, and the attribute table is taken after it because its
    // face ranges refer to the sorted order.
    plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT | plat::OPTIMIZE_VERTEX_CACHE);
    pRecord->attributeTable = mesh.attributeTable;
    pRecord->attributeTable.resize(
        std::min<size_t>(pRecord->attributeTable.size(), MAX_MESH_MATERIALS));
    // The mesh is moved away here, so bounds and table have to be copied out before this.
    pRecord->m_pMesh = std::make_unique<EMeshBody>(std::move(mesh));
}

EMeshBody *EMeshMgr::GetMesh(int iIndex) const {
    const strmesh *pRecord = GetMeshRecord(iIndex);
    return pRecord ? pRecord->m_pMesh.get() : nullptr;
}

strmesh *EMeshMgr::GetMeshRecord(int iIndex) const {
    // An index out of range, such as the -1 of a failed Load, gives null.
    return iIndex >= 0 && iIndex < MAX_MESHES ? m_Meshes[iIndex].Get() : nullptr;
}

void EMeshMgr::FreeRecord(int iIndex) {
    // The index is not checked here; callers pass one inside the table. The body goes with its
    // record, so pointers an EMesh took from it dangle until that mesh's Release.
    m_Meshes[iIndex].Reset();
}

void EMeshMgr::ReleaseAll() {
    for (int i = 0; i < MAX_MESHES; ++i) {
        FreeRecord(i);
    }
}
