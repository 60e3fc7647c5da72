// The levels of detail of static meshes: generated once into the cache folder, then loaded.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/d3dx/MeshOperations.h"
#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "render/LOD_Generator.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

constexpr int MAX_THRESHOLD_TRIES = 10;

struct strLodTarget {
    float fStart;
    float fStep;
    float fRatio; // of the full mesh's faces
    float fTolerance;
};

constexpr strLodTarget LOD_TARGETS[NUM_LOD_LEVELS] = {
    {0.994f, 0.001f, 0.7f, 0.05f},
    {0.98f, 0.005f, 0.5f, 0.1f},
    {0.95f, 0.01f, 0.3f, 0.15f},
};

EMesh *GetUsedMesh(HOBJECT hObject) {
    return hObject && hObject->m_bUsed && hObject->m_Type == OT_MESH ? hObject->GetMesh() : nullptr;
}

void Optimize(plat::Mesh *pMesh) {
    plat::OptimizeMesh(pMesh, plat::OPTIMIZE_ATTRIBUTE_SORT);
    plat::OptimizeMesh(pMesh, plat::OPTIMIZE_VERTEX_CACHE | plat::OPTIMIZE_ATTRIBUTE_SORT);
}

// Optimised, with tangents for the normal maps, and optimised again.
void PrepareLodMesh(plat::Mesh *pMesh) {
    Optimize(pMesh);
    plat::ComputeTangentFrame(pMesh);
    Optimize(pMesh);
}

bool CloneLod(const plat::LoadedMesh &loaded, const char *szFile, const char *szMessage,
              plat::Mesh *pMesh) {
    if (plat::CloneToPxMesh(loaded, pMesh)) {
        return true;
    }
    AppendLineToFile(szFile);
    AppendLineToFile(szMessage);
    g_Console.Print(szMessage);
    return false;
}

// A trial that collapsed to nothing is expected on the way, so it is no error of its own.
bool ReadTrial(const char *szFile, plat::LoadedMesh *pTrial) {
    const std::optional<std::string> file = plat::ReadWholeFile(szFile);
    std::string sError;
    return file && plat::ReadMeshFromX(*file, szFile, pTrial, &sError) == plat::XResult::Ok;
}

bool CountTrialFaces(const char *szFile, size_t *puFaces) {
    plat::LoadedMesh trial;
    if (!ReadTrial(szFile, &trial)) {
        return false;
    }
    *puFaces = trial.attributes.size();
    return true;
}

// A level-0 file of a mesh too small to lose faces: a ".x" file that holds nothing, so that the
// mesh is tried once, not at every start.
constexpr std::string_view NO_LEVELS_FILE = "xof 0303txt 0032\n";

bool IsNoLevelsFile(const std::string &sFile) {
    return plat::ReadWholeFile(sFile.c_str()) == std::optional<std::string>(NO_LEVELS_FILE);
}

} // namespace

void EMeshMgr::PrepareLODs(HOBJECT hObject) {
    EMesh *pMesh = GetUsedMesh(hObject);
    if (!pMesh || !g_Config.UseLod || !pMesh->GetMeshRecord()) {
        return;
    }
    if (!LoadLODs(hObject)) {
        if (CLOD_Generator::FitsWorkTables(*pMesh->GetMeshRecord())) {
            for (int iLevel = 0; iLevel < NUM_LOD_LEVELS; ++iLevel) {
                CreateAndSaveLod(hObject, iLevel);
            }
        } else {
            g_Console.Printf("%s is too large for levels of detail", pMesh->GetFileName());
        }
    }
    BuildLODSubsetMap(hObject);
}

bool EMeshMgr::LoadLODs(HOBJECT hObject) {
    const EMesh *pMesh = GetUsedMesh(hObject);
    const strmesh *pRecord = pMesh ? pMesh->GetMeshRecord() : nullptr;
    if (!pRecord) {
        return false;
    }
    if (pRecord->lods[0] || IsNoLevelsFile(GetLodFileName(pMesh->GetFileName(), 0))) {
        return true;
    }
    if (!LoadLOD(hObject, 0)) {
        return false;
    }
    LoadLOD(hObject, 1);
    LoadLOD(hObject, 2);
    return true;
}

bool EMeshMgr::LoadLOD(HOBJECT hObject, int iLevel) {
    const EMesh *pMesh = GetUsedMesh(hObject);
    strmesh *pRecord = pMesh ? pMesh->GetMeshRecord() : nullptr;
    if (!pRecord || iLevel < 0 || iLevel >= NUM_LOD_LEVELS) {
        return false;
    }
    const std::string sFile = GetLodFileName(pMesh->GetFileName(), iLevel);
    if (sFile.empty() || !FileExists(sFile.c_str())) {
        return false;
    }
    if (!IsValidFileName(sFile.c_str())) {
        AppendLineToFile(sFile.c_str());
        g_Engine.Quit();
        return false;
    }
    plat::LoadedMesh loaded;
    if (const plat::XResult result = plat::LoadMeshFromX(sFile.c_str(), &loaded);
        result != plat::XResult::Ok) {
        g_Console.Printf("D3DXLoadMeshFromX %s failed", sFile.c_str());
        if (result == plat::XResult::InvalidCall) {
            g_Console.Print("D3DERR_INVALIDCALL");
        }
        return false;
    }
    plat::Mesh mesh;
    if (!CloneLod(loaded, sFile.c_str(), "CloneMesh failed", &mesh)) {
        return false;
    }
    PrepareLodMesh(&mesh);
    pRecord->lods[iLevel] = std::make_unique<EMeshBody>(std::move(mesh));
    return true;
}

void EMeshMgr::CreateAndSaveLod(HOBJECT hObject, int iLevel) {
    const EMesh *pMesh = GetUsedMesh(hObject);
    if (!pMesh || !hObject->m_pParams || iLevel < 0 || iLevel >= NUM_LOD_LEVELS) {
        return;
    }
    plat::RemoveFile(LOD_WORK_FILE);
    FindLODThreshold(hObject, iLevel, LOD_WORK_FILE);
    if (!FileExists(LOD_WORK_FILE)) {
        g_Console.Printf("%s FAILED saving LOD %d", pMesh->GetFileName(), iLevel);
        return;
    }
    strmesh *pRecord = pMesh->GetMeshRecord();
    if (!pRecord) {
        g_Console.Print("FAILURE to retrieve WskaznikNaStrmesh");
        return;
    }
    // A mesh too small to lose faces keeps its full detail at this level: that is no error.
    plat::LoadedMesh loaded;
    if (!ReadTrial(LOD_WORK_FILE, &loaded)) {
        g_Console.Printf("%s has no level of detail %d", pMesh->GetFileName(), iLevel);
        if (iLevel == 0) {
            const std::string sFile = GetLodFileName(pMesh->GetFileName(), 0);
            plat::SaveFile(sFile.c_str(), [](FILE *pFile) {
                std::fwrite(NO_LEVELS_FILE.data(), 1, NO_LEVELS_FILE.size(), pFile);
            });
        }
        return;
    }
    plat::Mesh mesh;
    if (!CloneLod(loaded, LOD_WORK_FILE, "CreateAndSaveLod: CloneMesh failed", &mesh)) {
        return;
    }
    CleanAndWeld(&mesh, "CreateAndSaveLod:D3DXCleanMesh failed!");
    // A level that welding left with a bowtie still draws whole, so it is kept like a full mesh:
    // dropping it would leave the object without this level and try again at every start.
    std::string sError;
    if (!plat::ValidateMesh(mesh, &sError)) {
        g_Console.Printf("CreateAndSaveLod: D3DXValidMesh %s failed", LOD_WORK_FILE);
        if (mesh.GetFaceCount() == 0) {
            return;
        }
    }
    PrepareLodMesh(&mesh);
    const std::string sFile = GetLodFileName(pMesh->GetFileName(), iLevel);
    if (!plat::SaveMeshToX(sFile.c_str(), mesh, pRecord->materials, plat::XSaveFormat::Binary)) {
        g_Console.Print2("Failed to save ", sFile.c_str());
    }
    pRecord->lods[iLevel] = std::make_unique<EMeshBody>(std::move(mesh));
}

// Bisects the detail until the level has about its share of the faces, ten tries at most.
void EMeshMgr::FindLODThreshold(HOBJECT hObject, int iLevel, const char *szFile) {
    const EMesh *pMesh = hObject ? hObject->GetMesh() : nullptr;
    const strmesh *pRecord = pMesh ? pMesh->GetMeshRecord() : nullptr;
    if (!pRecord) {
        g_Console.Print("Cannot retrieve *pstrmesh");
        return;
    }
    if (!pRecord->m_pMesh) {
        g_Console.Print("p->m_pMesh==0");
        return;
    }
    if (iLevel < 0 || iLevel >= NUM_LOD_LEVELS) {
        return;
    }
    const strLodTarget &target = LOD_TARGETS[iLevel];
    const double dFaces = static_cast<double>(pRecord->m_pMesh->GetFaceCount());
    const size_t uUpper = static_cast<size_t>(dFaces * (target.fRatio + target.fTolerance));
    const size_t uLower = static_cast<size_t>(dFaces * (target.fRatio - target.fTolerance));
    float f = target.fStart;
    float fStep = target.fStep;
    bool bIncreasing = false;
    size_t uFaces = 0;
    for (int iTry = 0; iTry < MAX_THRESHOLD_TRIES; ++iTry) {
        CLOD_Generator::GenerateLODPrefab(hObject, f, szFile);
        // A trial that cannot be read has collapsed to no faces, as every trial of a mesh too
        // small for the level does; the level is then left without one, and said so once.
        if (!CountTrialFaces(szFile, &uFaces)) {
            f += fStep;
            continue;
        }
        if (uFaces > uUpper) {
            if (iTry > 0 && bIncreasing) {
                fStep /= 2;
            }
            f -= fStep;
            bIncreasing = false;
        } else if (uFaces >= uLower) {
            return;
        } else {
            if (iTry > 0 && !bIncreasing) {
                fStep /= 2;
            }
            f += fStep;
            bIncreasing = true;
        }
    }
}

void EMeshMgr::BuildLODSubsetMap(HOBJECT hObject) {
    EMesh *pMesh = GetUsedMesh(hObject);
    strmesh *pRecord = pMesh ? pMesh->GetMeshRecord() : nullptr;
    if (!pRecord) {
        return;
    }
    if (!pRecord->mapBuilt) {
        uint8_t uNext = 0;
        for (size_t i = 0; i < pRecord->attributeTable.size(); ++i) {
            const plat::AttributeRange &range = pRecord->attributeTable[i];
            const bool bDrawn = range.uFaceCount > 0 && range.uVertexCount > 0;
            pRecord->lodSubsetMap[i] = bDrawn ? uNext++ : 0;
        }
        pRecord->mapBuilt = true;
    }
    pMesh->SetLodSubsetMap(pRecord->lodSubsetMap);
}

void EMeshMgr::SetLOD(HOBJECT hObject, int iLevel) {
    EMesh *pMesh = GetUsedMesh(hObject);
    if (!pMesh) {
        return;
    }
    strmesh *pRecord = pMesh->GetMeshRecord();
    if (!pRecord) {
        pMesh->ShowMesh(nullptr, 0);
        g_Renderer.SetMeshUserSubsets(hObject, false);
        return;
    }
    if (iLevel < 0 || iLevel >= NUM_LOD_LEVELS || !pRecord->lods[iLevel]) {
        pMesh->ShowMesh(pRecord->m_pMesh.get(), 0);
        g_Renderer.SetMeshUserSubsets(hObject, false);
        return;
    }
    pMesh->ShowMesh(pRecord->lods[iLevel].get(), iLevel + 1);
    g_Renderer.SetMeshUserSubsets(hObject, true);
}
