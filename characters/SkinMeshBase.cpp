/*
 * Builds, keeps and frees the data that all instances of one skinned model share. Create loads the
 * frame hierarchy through the allocator defined here, whose CreateMeshContainer calls back into
 * GenerateSkinnedMesh of the base the manager names as being created, so the manager must have set
 * that base and its instance first. The frames are then numbered and the bones tied to those
 * numbers, in that order. Create goes on to gather animation names and read the small text files
 * of the model's folder, but loads no keys: SearchAndLoadAnimation___START does that for one
 * animation by name. Destroy undoes Create once no more than one reference is left.
 */
#include "characters/SkinMeshBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "characters/RagDollDesc.h"
#include "characters/SkinMeshMgr.h"
#include "characters/SkinMeshNode.h"
#include "platform/os/Ascii.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "platform/os/Random.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileCacheManager.h"
#include "shell/Text.h"

ESkinMeshAllocateHierarchy g_SkinMeshAllocateHierarchy;

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;
// Create adds these to the file cache and Destroy removes them, both by walking this list, so a
// path added here is covered at both ends.
constexpr const char *DEATH_FILES[] = {"\\death\\particles.txt",
                                       "\\death\\distance_constraints.txt",
                                       "\\death\\selfcollision_constraints.txt"};
constexpr const char *DEFAULT_ENDING = "_DEFAULT.bin";
// Must equal the number of characters in DEFAULT_ENDING, since both name functions cut this many
// from the end: "walk_DEFAULT.bin" has 16 characters and leaves the 4 of "walk".
constexpr size_t DEFAULT_ENDING_LENGTH = 12;

// The name of an animation file: without ".bin", or without "_DEFAULT.bin" for the default one.
std::string AnimationNameOf(const char *szFileName, bool *pbDefault) {
    std::string sName(szFileName);
    sName.resize(std::min(sName.size(), size_t(MAX_SKIN_ANIMATION_NAME)));
    *pbDefault = ESkinMeshBase::EndsInDefault(szFileName);
    if (*pbDefault) {
        // A file called just "_DEFAULT.bin" has 12 characters, not more, so it keeps its whole
        // name instead of getting an empty one.
        if (sName.size() > DEFAULT_ENDING_LENGTH) {
            sName.resize(sName.size() - DEFAULT_ENDING_LENGTH);
        }
    } else if (sName.size() > 4 && CompareNoCase(sName.substr(sName.size() - 4), ".bin") == 0) {
        sName.resize(sName.size() - 4);
    }
    return sName;
}

// The name a search gives a slot: the file name without its last four characters, or without
// "_DEFAULT.bin" for the default one. Unlike the listing it does not look for the dot.
std::string SearchedNameOf(const char *szFileName, bool *pbDefault) {
    std::string sName(szFileName);
    *pbDefault = ESkinMeshBase::EndsInDefault(szFileName);
    const size_t uCut = *pbDefault ? DEFAULT_ENDING_LENGTH : 4;
    if (sName.size() > uCut) {
        sName.resize(sName.size() - uCut);
    }
    // At most 127 characters, so that with its terminator the name fits szName of the animation,
    // and the name compared in the search is also the one stored.
    sName.resize(std::min(sName.size(), size_t(MAX_SKIN_ANIMATION_NAME - 1)));
    return sName;
}

// Visits every animation file of a folder tree in listing order, entering each subfolder where
// it is met; the visitor answers false to stop.
template <class Visit>
bool WalkAnimations(const std::string &sFolder, Visit visit, int iDepth = 0) {
    // Folders that are links are not entered, so the tree is finite; no animation folder is
    // this deep.
    if (iDepth > 32) {
        return true;
    }
    for (const plat::DirectoryEntry &entry : plat::FindFiles((sFolder + "\\*.*").c_str())) {
        const std::string sFullPath = sFolder + "\\" + entry.sName;
        if (ESkinMeshBase::IsAnimationFile(entry.sName.c_str()) &&
            !visit(entry.sName.c_str(), sFullPath.c_str())) {
            return false;
        }
        // A false from a subfolder is passed up through each level, so a visitor that stops ends
        // the whole walk and not just the folder it was in.
        if (entry.bDirectory && !entry.bLink && !WalkAnimations(sFullPath, visit, iDepth + 1)) {
            return false;
        }
    }
    return true;
}

// Numbers a frame, then its siblings with all they hold, and only then its own children. A root
// with children A and B, where A has a child C, gives root 0, A 1, B 2, C 3. The bone tables store
// these numbers as node indices, so the instances' node tables have to follow the same order.
void NumberFrames(plat::Frame *pFrame, int *piCounter) {
    while (pFrame) {
        static_cast<strSkinFrame *>(pFrame)->iFrameIdx = (*piCounter)++;
        if (pFrame->pSibling) {
            NumberFrames(pFrame->pSibling, piCounter);
        }
        pFrame = pFrame->pFirstChild;
    }
}

// Each line of a cached file, up to iMax - 1 characters.
template <class ReadLine>
void ForEachCachedLine(const char *szPath, int iMax, ReadLine readLine) {
    // A file that can't be opened simply yields no lines, which is how a model without one of the
    // optional files passes. One buffer serves all the lines, so the callback must copy whatever
    // it wants to keep.
    strCacheHandle *pHandle = g_FileCacheManager.OpenFile(szPath);
    if (!pHandle) {
        return;
    }
    std::vector<char> line(iMax);
    while (!g_FileCacheManager.IsEndOfFile(pHandle)) {
        g_FileCacheManager.ReadLine(pHandle, line.data(), iMax);
        readLine(line.data());
    }
    g_FileCacheManager.CloseFile(pHandle);
}

// Word n of a line split at single spaces, as these files are written.
std::string SpaceWord(const char *szLine, int n) {
    // In "run 0 90 0 1.5" word 2 is "90". Two spaces in a row enclose an empty word, so they shift
    // the words after them by one. A word past the end of the line comes back empty, and the last
    // word runs to the end of the line.
    std::string_view line(szLine);
    for (int i = 0; i < n; i++) {
        const size_t uSpace = line.find(' ');
        if (uSpace == std::string_view::npos) {
            return {};
        }
        line.remove_prefix(uSpace + 1);
    }
    return std::string(line.substr(0, line.find(' ')));
}

// The variant counters' own numbers: a model loads once a run and is then kept, so drawing them
// from the program's generator would shift every number after them in the first world only.
plat::RandomStream g_VariantNumbers;

} // namespace

void strAnimationNames::Clear() {
    for (auto &pName : names) {
        pName.reset();
    }
    iCount = 0;
}

bool strAnimationNames::Contains(const char *szName) const {
    for (int i = 0; i < iCount; i++) {
        if (names[i] && CompareNoCase(names[i]->sz, ViewOf(szName)) == 0) {
            return true;
        }
    }
    return false;
}

// Empty slots are skipped, because a failed load leaves a hole below the count. The first match
// wins, and since Create fills the lowest slots of a base with the common animations, a common one
// is found before the model's own of the same name.
strSkinMeshAnimation *strAnimationSlots::Find(const char *szName) const {
    for (int i = 0; i < iCount; i++) {
        if (slots[i] && CompareNoCase(slots[i]->szName, ViewOf(szName)) == 0) {
            return slots[i];
        }
    }
    return nullptr;
}

// The hierarchy allocator

plat::HierarchyResult ESkinMeshAllocateHierarchy::CreateFrame(const char *szName,
                                                              plat::Frame **ppNewFrame) {
    auto *pFrame = new strSkinFrame();
    g_Debug.AddAllocation("D3DXFRAME_DERIVED");
    // The name is counted as an allocation only when it is not empty. DestroyFrame makes the same
    // test on sName, so renaming a frame to or from an empty name in between would upset the debug
    // count.
    if (szName && *szName) {
        pFrame->sName = szName;
        g_Debug.AddAllocation("pNewName");
    }
    *ppNewFrame = pFrame;
    return plat::HIERARCHY_OK;
}

plat::HierarchyResult ESkinMeshAllocateHierarchy::CreateMeshContainer(
    const char *szName, const std::shared_ptr<const plat::LoadedMesh> &pMesh,
    std::span<const plat::Material> materials, std::span<const uint32_t> adjacency,
    const std::shared_ptr<const plat::SkinInfo> &pSkinInfo,
    plat::MeshContainer **ppNewMeshContainer) {
    *ppNewMeshContainer = nullptr;
    // The loader's callback has no argument for the model being loaded, so the base comes from the
    // manager. The check stands before any allocation, and the caller's pointer is already null by
    // then.
    ESkinMeshBase *pBase = g_SkinMeshMgr.GetCreationBase();
    if (!pBase || !g_SkinMeshMgr.GetCreationInstance()) {
        return -1;
    }
    if (!pMesh) {
        g_Console.Print("ERROR in SkinMeshAllocateHierarchy.cpp: pMesh is NULL!");
        return plat::HIERARCHY_FAIL;
    }
    auto *pContainer = new strSkinMeshContainer();
    g_Debug.AddAllocation("D3DXMESHCONTAINER_DERIVED");
    pContainer->sName = ViewOf(szName);
    pContainer->pMesh = pMesh;
    // The spans only view memory owned by the caller, so adjacency and materials are copied into
    // the container, which has to outlive the load.
    pContainer->adjacency.assign(adjacency.begin(), adjacency.end());
    if (!materials.empty()) {
        pContainer->materials.assign(materials.begin(), materials.end());
        pContainer->uNumTextures = static_cast<uint32_t>(materials.size());
        pContainer->textureNames.resize(materials.size());
        for (size_t i = 0; i < materials.size(); i++) {
            const std::string &sFile = materials[i].sTextureFile;
            // Only the part after the last backslash is kept: "..\skins\body.dds" becomes
            // "body.dds", and a name without a backslash is taken whole.
            const size_t uSlash = sFile.find_last_of('\\');
            CopyCut(pContainer->textureNames[i],
                    uSlash == std::string::npos ? sFile : sFile.substr(uSlash + 1));
        }
    } else {
        // A mesh without materials gets one grey material, so that the list is not empty.
        // uNumTextures stays 0 here, as it counts only the materials that came from the file.
        plat::Material &material = pContainer->materials.emplace_back();
        material.diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
        material.specular = {0.5f, 0.5f, 0.5f, 0.0f};
    }
    if (pSkinInfo) {
        pContainer->pSkinInfo = pSkinInfo;
    } else {
        // A mesh without skin data gets a single bone over its vertices, so that it can go through
        // the same skinning path as the rest. The flag set below tells SetupBoneMatrixPointers to
        // tie that bone to the frame holding the mesh instead of looking its name up.
        auto pGenerated = std::make_shared<plat::SkinInfo>(
            plat::SkinInfo::OneBone(plat::CountFileVertices(*pMesh), pContainer->sName));
        pGenerated->SetMinBoneInfluence(0.0001f);
        pContainer->pSkinInfo = std::move(pGenerated);
        pContainer->bGeneratedSkin = true;
    }
    pContainer->pSourceMesh = pMesh;
    const plat::SkinInfo &skin = *pContainer->pSkinInfo;
    for (uint32_t b = 0; b < skin.GetNumBones(); b++) {
        pContainer->boneOffsets.push_back(skin.GetBoneOffsetMatrix(b));
    }
    // GenerateSkinnedMesh reads pSkinInfo and pSourceMesh, so both must be set by now. On failure
    // the container is freed here, since the caller gets only a null pointer and could not free
    // it.
    if (pBase->GenerateSkinnedMesh(pContainer) != plat::HIERARCHY_OK) {
        g_Console.Print("GenerateSkinnedMesh failed");
        DestroyMeshContainer(pContainer);
        return plat::HIERARCHY_FAIL;
    }
    *ppNewMeshContainer = pContainer;
    return plat::HIERARCHY_OK;
}

plat::HierarchyResult ESkinMeshAllocateHierarchy::DestroyFrame(plat::Frame *pFrame) {
    if (pFrame) {
        if (!pFrame->sName.empty()) {
            g_Debug.RemoveAllocation("pNewName");
        }
        // The cast relies on the frame having been made by CreateFrame; a plain plat::Frame must
        // not be passed in.
        delete static_cast<strSkinFrame *>(pFrame);
        g_Debug.RemoveAllocation("D3DXFRAME_DERIVED");
    }
    return plat::HIERARCHY_OK;
}

plat::HierarchyResult
ESkinMeshAllocateHierarchy::DestroyMeshContainer(plat::MeshContainer *pMeshContainer) {
    if (pMeshContainer) {
        delete static_cast<strSkinMeshContainer *>(pMeshContainer);
        g_Debug.RemoveAllocation("D3DXMESHCONTAINER_DERIVED");
    }
    return plat::HIERARCHY_OK;
}

// The base

ESkinMeshBase::~ESkinMeshBase() {
    // The manager frees shared bases at shutdown too; nothing may be left behind.
    m_iReferenceCount = std::min(m_iReferenceCount, 1u);
    // Destroy refuses a count above one, which is why the count is lowered first. For a base that
    // was not created it returns at once.
    Destroy();
}

// Only the first call fills the index; later ones return at the flag, even if the first table was
// empty. try_emplace leaves an existing entry alone, which is what keeps the first of several
// nodes with one name.
void ESkinMeshBase::IndexNodeNames(std::span<const strSkinMeshNode> nodes) {
    if (m_bNodesIndexed) {
        return;
    }
    m_bNodesIndexed = true;
    for (const strSkinMeshNode &node : nodes) {
        m_NodeIndices.try_emplace(plat::FoldCase(node.szName), node.iIndex);
    }
}

// Until IndexNodeNames has run, and again after Destroy, the map is empty and any name gives -1.
int ESkinMeshBase::FindNodeIndex(const char *szName) const {
    const auto found = m_NodeIndices.find(plat::FoldCase(szName));
    return found != m_NodeIndices.end() ? found->second : -1;
}

std::shared_ptr<const ERagDollDesc> ESkinMeshBase::ShareRagDollDesc(const ESkinMesh &character) {
    if (!m_bRagDollDescRead) {
        // Set before the read, so that a model without a usable description is tried once and not
        // again for each character. Destroy clears the flag. A character still holding the shared
        // pointer keeps its description alive after that.
        m_bRagDollDescRead = true;
        auto pDesc = std::make_shared<ERagDollDesc>();
        if (pDesc->Load(InFolder("\\death").c_str(), &character)) {
            m_pRagDollDesc = std::move(pDesc);
        }
    }
    return m_pRagDollDesc;
}

std::string ESkinMeshBase::InFolder(const char *szName) const {
    return std::string(m_szFolder) + szName;
}

bool ESkinMeshBase::Create(const char *szPath) {
    if (m_bCreated || !szPath) {
        return false;
    }
    CopyCut(m_szPath, szPath);
    const std::string_view path(m_szPath);
    // The split works on the stored copy, so path, folder and file name agree even if the path was
    // cut to its buffer. "data\orc\orc.x" gives the folder "data\orc" and the file name "orc.x".
    const size_t uSlash = path.find_last_of('\\');
    CopyCut(m_szFolder, uSlash == std::string_view::npos ? path : path.substr(0, uSlash));
    CopyCut(m_szFileName, uSlash == std::string_view::npos ? path : path.substr(uSlash + 1));

    // The folder is handed to the reader; no current directory changes.
    const char *szFolder = uSlash == std::string_view::npos ? "" : m_szFolder;
    plat::Frame *pRoot = nullptr;
    std::string sError;
    if (plat::LoadMeshHierarchyFromX(szFolder, m_szFileName, &g_SkinMeshAllocateHierarchy, &pRoot,
                                     &sError) != plat::XResult::Ok) {
        g_Console.Print(sError.c_str());
        g_Console.Printf("D3DXLoadMeshHierarchyFromX failed, File=%s", m_szPath);
        return false;
    }
    m_pFrameRoot = static_cast<strSkinFrame *>(pRoot);
    if (!m_pFrameRoot) {
        g_Console.Printf("ERROR in ESkinMeshBase::Create(): m_pFrameRoot==NULL, File=%s", m_szPath);
        return false;
    }
    m_iFrameCounter = 0;
    // Must come before SetupBoneMatrixPointers, which copies iFrameIdx into the bone tables. In
    // the other order each bone would get the initial 0 and so follow the root.
    NumberFrames(m_pFrameRoot, &m_iFrameCounter);
    if (SetupBoneMatrixPointers(m_pFrameRoot) != plat::HIERARCHY_OK) {
        g_Console.Printf("SetupBoneMatrixPointers failed, File=%s", m_szPath);
        // The hierarchy is freed here because m_bCreated is still false, and Destroy does nothing
        // for a base in that state.
        plat::FrameDestroy(m_pFrameRoot, &g_SkinMeshAllocateHierarchy);
        m_pFrameRoot = nullptr;
        return false;
    }
    m_iReferenceCount = 1;
    m_bCreated = true;

    const std::string sDescs = InFolder("\\animations\\animations_desc.txt");
    // Both files are read below through the cache. The descriptions leave it as soon as they are
    // parsed, while "sockets.txt" stays until Destroy.
    g_FileCacheManager.AddToCache(sDescs.c_str());
    g_FileCacheManager.AddToCache(InFolder("\\sockets.txt").c_str());

    const strAnimationSlots &common = g_SkinMeshMgr.GetCommonAnimations();
    m_Animations.iCount = 0;
    // Only pointers are copied, so the keys are shared with the manager's table; Destroy spares
    // the slots marked bCommon for that reason. Copying ends at the first empty slot, which leaves
    // this block without holes.
    for (int i = 0; i < common.iCount && common.slots[i]; i++) {
        m_Animations.slots[i] = common.slots[i];
        m_Animations.iCount = i + 1;
    }
    ScanAnimationNames(InFolder("\\animations").c_str(), &m_AnimationNames,
                       m_szDefaultAnimationName);
    ReportNameConflicts();

    ReadAnimationDescs();
    ReadSockets();
    ReadHitShapes();
    g_FileCacheManager.RemoveFromCache(sDescs.c_str());
    for (const char *szDeathFile : DEATH_FILES) {
        g_FileCacheManager.AddToCache(InFolder(szDeathFile).c_str());
    }
    for (uint32_t &uCounter : m_uVariantCounters) {
        uCounter = static_cast<uint32_t>(g_VariantNumbers.Next() % 100);
    }
    return true;
}

// Compares each pair of names once, so three files with one name give three reports. It only
// prints: the names stay in the table and Create carries on.
void ESkinMeshBase::ReportNameConflicts() const {
    const strAnimationNames &names = m_AnimationNames;
    for (int i = 0; i < names.iCount; i++) {
        for (int j = i + 1; j < names.iCount; j++) {
            if (CompareNoCase(names.names[i]->sz, names.names[j]->sz) == 0) {
                g_Console.Print(" ");
                g_Console.Print("ERROR: Two animations with the same name!!!");
                g_Console.Printf("Duplicated name: %s", names.names[i]->sz);
                g_Console.Printf("Skinmesh: %s", m_szFileName);
                g_Console.Print(" ");
            }
        }
        if (g_SkinMeshMgr.GetCommonNames().Contains(names.names[i]->sz)) {
            g_Console.Print(" ");
            g_Console.Print("ERROR: Animation's name conflict with common animation!!!");
            g_Console.Printf("Duplicated name: %s", names.names[i]->sz);
            g_Console.Printf("Skinmesh: %s", m_szFileName);
            g_Console.Print(" ");
        }
    }
}

void ESkinMeshBase::ReadAnimationDescs() {
    m_Descs.clear();
    bool bReported = false;
    ForEachCachedLine(
        InFolder("\\animations\\animations_desc.txt").c_str(), MAX_DESC_LINE,
        [&](const char *szLine) {
            // ForEachCachedLine can't be stopped early, so the lines past the limit still arrive
            // here and are dropped one by one. bReported keeps the message to one per file.
            if (m_Descs.size() >= MAX_ANIMATIONS_IN_SKINMESHBASE) {
                if (!bReported) {
                    g_Console.Printf("animations_desc.txt of %s holds more than %d lines; the rest "
                                     "are ignored",
                                     m_szFileName, MAX_ANIMATIONS_IN_SKINMESHBASE);
                    bReported = true;
                }
                return;
            }
            strAnimationDesc &desc = m_Descs.emplace_back();
            CopyCut(desc.szName, SpaceWord(szLine, 0));
            desc.fPitch = plat::ParseFloat(SpaceWord(szLine, 1).c_str());
            desc.fYaw = plat::ParseFloat(SpaceWord(szLine, 2).c_str());
            desc.fRoll = plat::ParseFloat(SpaceWord(szLine, 3).c_str());
            desc.dSpeed = plat::ParseDouble(SpaceWord(szLine, 4).c_str());
            // The words of a line run name, pitch, yaw, roll, speed, but the matrix function takes
            // yaw first. The description keeps its angles in degrees; they become radians only for
            // this call, 90 turning into about 1.5708.
            desc.mRotation = plat::MatrixRotationYawPitchRoll(desc.fYaw * DEGREES_TO_RADIANS,
                                                              desc.fPitch * DEGREES_TO_RADIANS,
                                                              desc.fRoll * DEGREES_TO_RADIANS);
        });
}

// Matches by szName, so the animation must have been named before this is called. The first
// description with that name wins, and without a match the animation keeps the values it had.
void ESkinMeshBase::ApplyAnimationDesc(strSkinMeshAnimation *pAnimation) const {
    if (!pAnimation) {
        return;
    }
    for (const strAnimationDesc &desc : m_Descs) {
        if (CompareNoCase(desc.szName, pAnimation->szName) == 0) {
            pAnimation->fPitch = desc.fPitch;
            pAnimation->fYaw = desc.fYaw;
            pAnimation->fRoll = desc.fRoll;
            pAnimation->dSpeed = desc.dSpeed;
            pAnimation->mRootRotation = desc.mRotation;
            return;
        }
    }
}

void ESkinMeshBase::ReadSockets() {
    ForEachCachedLine(InFolder("\\sockets.txt").c_str(), MAX_DESC_LINE, [&](const char *szLine) {
        const std::string sName = SpaceWord(szLine, 0);
        // Skips blank lines, and also a line that begins with a space, whose word 0 is empty.
        if (sName.empty()) {
            return;
        }
        auto pSocket = std::make_unique<strSkinMeshSocket>();
        CopyCut(pSocket->szName, sName);
        CopyCut(pSocket->szNodeName, SpaceWord(szLine, 1));
        float *pValues[] = {&pSocket->x,  &pSocket->y,  &pSocket->z,
                            &pSocket->rx, &pSocket->ry, &pSocket->rz};
        for (int i = 0; i < 6; i++) {
            *pValues[i] = plat::ParseFloat(SpaceWord(szLine, 2 + i).c_str());
        }
        // The old head has to move into pNext before the new socket becomes the head; the other
        // way round, the assignment would destroy the list built so far. Of two sockets with the
        // same name, the later line thus comes first in the list.
        pSocket->pNext = std::move(m_pSockets);
        m_pSockets = std::move(pSocket);
    });
}

void ESkinMeshBase::ReadHitShapes() {
    // "physics.txt" is read only when ReadCollisions returns false, so "collisions.txt" takes
    // precedence when a folder has both.
    if (!g_SkinMeshCollision.ReadCollisions(InFolder("\\collisions.txt").c_str(), &m_CollisionDesc,
                                            m_szPath)) {
        g_SkinMeshCollision.ReadPhysics(InFolder("\\physics.txt").c_str(), &m_CollisionDesc,
                                        m_szPath);
    }
}

void ESkinMeshBase::Destroy() {
    if (!m_bCreated) {
        return;
    }
    // A shared base is left wholly intact and still created, so the caller must lower the count to
    // one or less before calling again.
    if (m_iReferenceCount > 1) {
        g_Console.Printf("ERROR in ESkinMeshBase::Destroy(): You are trying to delete "
                         "SkinMeshBase: %s with m_iReferenceCount>1",
                         m_szFileName);
        return;
    }
    plat::FrameDestroy(m_pFrameRoot, &g_SkinMeshAllocateHierarchy);
    m_pFrameRoot = nullptr;
    for (int i = 0; i < m_Animations.iCount; i++) {
        strSkinMeshAnimation *pAnimation = m_Animations.slots[i];
        if (pAnimation && !pAnimation->bCommon) {
            g_SkinMeshAnimation.FreeKeys(pAnimation);
            delete pAnimation;
            g_Debug.RemoveAllocation("strSkinMeshAnimation");
        }
    }
    std::ranges::fill(m_Animations.slots, nullptr);
    m_Animations.iCount = 0;
    m_AnimationNames.Clear();
    m_Descs.clear();
    // Takes the list apart one socket at a time. Dropping the head alone would destroy the chain
    // by recursion, one call deep for each socket.
    while (m_pSockets) {
        m_pSockets = std::move(m_pSockets->pNext);
    }
    g_SkinMeshCollision.FreeDescription(&m_CollisionDesc);
    m_pRagDollDesc.reset();
    m_bRagDollDescRead = false;
    // The index and its flag go together: a base created again may have other frames, and a flag
    // left set would keep IndexNodeNames from filling the emptied map.
    m_NodeIndices.clear();
    m_bNodesIndexed = false;
    for (const char *szDeathFile : DEATH_FILES) {
        g_FileCacheManager.RemoveFromCache(InFolder(szDeathFile).c_str());
    }
    g_FileCacheManager.RemoveFromCache(InFolder("\\sockets.txt").c_str());
    m_bCreated = false;
    m_iReferenceCount = 0;
}

plat::HierarchyResult ESkinMeshBase::GenerateSkinnedMesh(strSkinMeshContainer *pContainer) {
    if (!pContainer || !pContainer->pSkinInfo) {
        return plat::HIERARCHY_OK;
    }
    pContainer->skinnedMesh = {};
    const plat::SkinInfo &skin = *pContainer->pSkinInfo;
    const uint32_t uBones = skin.GetNumBones();
    if (uBones > MAX_PALETTE_MATRICES) {
        g_Console.Print("ATTENTION in GenerateSkinnedMesh()");
        g_Console.Printf("skinmesh: %s", m_szFileName);
        g_Console.Printf("NumBones=%d > MaxMatrices=%d", static_cast<int>(uBones),
                         MAX_PALETTE_MATRICES);
    }
    // A model of 30 bones gets a palette of 30, one of 80 gets 64. Too many bones are reported but
    // don't fail the load: the conversion splits the mesh into combinations that each use no more
    // matrices than the palette holds.
    pContainer->uPaletteSize = std::min<uint32_t>(uBones, MAX_PALETTE_MATRICES);
    plat::SkinnedMesh &mesh = pContainer->skinnedMesh;
    std::string sError;
    if (!skin.ConvertToIndexedBlendedMesh(*pContainer->pSourceMesh, pContainer->uPaletteSize, &mesh,
                                          &sError)) {
        g_Console.Printf("%s: %s", m_szFileName, sError.c_str());
        g_Console.Print("ERROR: GenerateSkinnedMesh() Failed...");
        return plat::HIERARCHY_FAIL;
    }
    pContainer->uMaxVertexInfluences = mesh.uMaxVertexInfluences;
    for (plat::SkinnedVertex &vertex : mesh.vertices) {
        float *w = vertex.weights;
        // With a single influence the weight is set to exactly 1. Otherwise the fourth weight is
        // whatever the first three leave, so 0.5, 0.3 and 0.1 give 0.1; the clamp catches sums
        // that stray slightly past 1.
        if (mesh.uMaxVertexInfluences < 2) {
            w[0] = 1.0f;
            w[1] = w[2] = w[3] = 0.0f;
        } else {
            w[3] = std::clamp(1.0f - (w[0] + w[1] + w[2]), 0.0f, 1.0f);
        }
    }
    if (!plat::CleanSkinnedMesh(&mesh, &sError)) {
        g_Console.Print("skinmesh CleanMesh failed");
    }
    plat::WeldSkinnedVertices(&mesh);
    // A mesh that fails this check, or the cleaning above, is only reported; the function still
    // returns HIERARCHY_OK and the mesh is kept.
    if (!plat::ValidateSkinnedMesh(mesh, &sError)) {
        g_Console.Print(" ");
        g_Console.Print("D3DXValidMesh failed! SkinMesh:");
        g_Console.Print(m_szFileName);
        g_Console.Print(" ");
    }
    // Comes after cleaning and welding, so that the tangents belong to the vertices that are
    // finally kept.
    plat::ComputeSkinnedTangents(&mesh);
    pContainer->uNumAttributeGroups = static_cast<uint32_t>(mesh.combinations.size());
    return plat::HIERARCHY_OK;
}

// Walks down the first children in a loop and calls itself for siblings; a bone that can't be
// found ends the whole walk with a failure. m_pFrameRoot must already be set, because a bone's
// frame may lie anywhere in the tree and is searched from the root, not from pFrame.
plat::HierarchyResult ESkinMeshBase::SetupBoneMatrixPointers(plat::Frame *pFrame) {
    for (; pFrame; pFrame = pFrame->pFirstChild) {
        for (plat::MeshContainer *p = pFrame->pMeshContainer; p; p = p->pNext) {
            auto *pContainer = static_cast<strSkinMeshContainer *>(p);
            if (!pContainer->pSkinInfo) {
                continue;
            }
            const plat::SkinInfo &skin = *pContainer->pSkinInfo;
            pContainer->uNumBones = skin.GetNumBones();
            pContainer->tBonesIndexes.assign(pContainer->uNumBones, 0);
            for (uint32_t b = 0; b < pContainer->uNumBones; b++) {
                plat::Frame *pBoneFrame =
                    pContainer->bGeneratedSkin
                        ? pFrame
                        : plat::FrameFind(m_pFrameRoot, skin.GetBoneName(b).c_str());
                if (!pBoneFrame) {
                    g_Console.Print(" ");
                    g_Console.Print("ERROR in SkinMeshBase.cpp: Frame Not Found! Bad Bone Name:");
                    g_Console.Print(skin.GetBoneName(b).c_str());
                    return plat::HIERARCHY_FAIL;
                }
                // A number is stored instead of a frame pointer, so that each instance can look
                // the bone up in its own node table.
                pContainer->tBonesIndexes[b] = static_cast<strSkinFrame *>(pBoneFrame)->iFrameIdx;
            }
        }
        if (pFrame->pSibling) {
            const plat::HierarchyResult result = SetupBoneMatrixPointers(pFrame->pSibling);
            if (result != plat::HIERARCHY_OK) {
                return result;
            }
        }
    }
    return plat::HIERARCHY_OK;
}

// The folder walks

bool ESkinMeshBase::IsAnimationFile(const char *szFileName) {
    const std::string_view name(ViewOf(szFileName));
    // Only the last three letters count, so "walk.bin" and "walkbin" both pass. The length test
    // must come first: for a shorter name the subtraction would wrap around and substr would
    // throw.
    return name.size() > 2 && CompareNoCase(name.substr(name.size() - 3), "bin") == 0;
}

bool ESkinMeshBase::EndsInDefault(const char *szFileName) {
    const std::string_view name(ViewOf(szFileName));
    // Compares everything from the last underscore on, ignoring case: "orc_walk_default.bin"
    // matches, while "walk_DEFAULT_2.bin" leaves "_2.bin" and does not.
    const size_t uUnderscore = name.find_last_of('_');
    return uUnderscore != std::string_view::npos &&
           CompareNoCase(name.substr(uUnderscore), DEFAULT_ENDING) == 0;
}

void ESkinMeshBase::ScanAnimationNames(const char *szFolder, strAnimationNames *pNames,
                                       char *szDefaultName) {
    // Cleared before anything else, so an empty string afterwards means that no default animation
    // was found, even for a null folder.
    szDefaultName[0] = '\0';
    if (!szFolder) {
        return;
    }
    WalkAnimations(szFolder, [&](const char *szFileName, const char *) {
        // The names are added after those already in the table, which is not cleared here. With
        // the table full the walk goes on, so the message is printed for each further animation
        // file.
        if (pNames->iCount >= MAX_ANIMATION_NAMES_SCANNED) {
            g_Console.Print(" ");
            g_Console.Print(" ");
            g_Console.Print("FATAL INTERNAL ERROR in SkinMeshBase.cpp: "
                            "MAX_ANIMATIONS_IN_SKINMESHBASE exceeded!");
            g_Console.Print(" ");
            g_Console.Print(" ");
            return true;
        }
        std::unique_ptr<strAnimationName> &pSlot = pNames->names[pNames->iCount];
        if (pSlot) {
            g_Console.Print(" ");
            g_Console.Print("FATAL INTERNAL ERROR in SkinMeshBase.cpp::Przejrzyj_Katalog(): "
                            "m_szAnimationNames[m_iNumAnimationNames] is not NULL!");
            g_Console.Print(" ");
        }
        pSlot = std::make_unique<strAnimationName>();
        bool bDefault = false;
        const std::string sName = AnimationNameOf(szFileName, &bDefault);
        CopyCut(pSlot->sz, sName);
        if (bDefault) {
            // The span takes the size on trust, so szDefaultName must point to at least
            // MAX_SKIN_ANIMATION_NAME characters. If several files end in the default suffix, the
            // last one visited wins.
            CopyCut(std::span(szDefaultName, MAX_SKIN_ANIMATION_NAME), sName);
        }
        pNames->iCount++;
        return true;
    });
    for (int i = 0; i < pNames->iCount; i++) {
        for (int j = i + 1; j < pNames->iCount; j++) {
            if (CompareNoCase(pNames->names[i]->sz, pNames->names[j]->sz) == 0) {
                g_Console.Print(" ");
                g_Console.Print("ERROR: Two animations with the same name!!!");
                g_Console.Printf("Duplicated name: %s", pNames->names[i]->sz);
                g_Console.Printf("szDirectoryName: %s", szFolder);
                g_Console.Print(" ");
            }
        }
    }
}

// Fills holes before the table grows. With 5 slots in use and no hole it returns 5 and raises the
// count to 6, so the caller gets an empty slot that already counts and has to fill it or leave it
// null.
int ESkinMeshBase::FindFreeAnimationSlot(strAnimationSlots *pSlots) {
    for (int i = 0; i < pSlots->iCount; i++) {
        if (!pSlots->slots[i]) {
            return i;
        }
    }
    if (pSlots->iCount < MAX_ANIMATIONS_IN_SKINMESHBASE) {
        return pSlots->iCount++;
    }
    g_Console.Print(" ");
    g_Console.Print("FATAL INTERNAL ERROR in SkinMeshBase.cpp: MAX_ANIMATIONS_IN_SKINMESHBASE "
                    "exceeded!");
    g_Console.Print(" ");
    return -1;
}

int ESkinMeshBase::SearchAndLoadAnimation___START(const char *szFolder, const char *szName,
                                                  strAnimationSlots *pSlots) {
    if (!szFolder || !szName) {
        return -1;
    }
    const int iSlot = FindFreeAnimationSlot(pSlots);
    if (iSlot < 0) {
        return -1;
    }
    auto *pAnimation = new strSkinMeshAnimation();
    g_Debug.AddAllocation("strSkinMeshAnimation");
    pSlots->slots[iSlot] = pAnimation;
    WalkAnimations(szFolder, [&](const char *szFileName, const char *szFullPath) {
        // Tracks mean that the animation is loaded, so the remaining files are passed over. A
        // matching file that gave no tracks does not end the search: the next file with that name
        // is tried in its place.
        if (!pAnimation->tracks.empty()) {
            return true;
        }
        bool bDefault = false;
        const std::string sName = SearchedNameOf(szFileName, &bDefault);
        if (CompareNoCase(sName, szName) != 0) {
            return true;
        }
        if (!g_SkinMeshAnimation.Load_Animation_From_Bin_File(szFullPath, pAnimation)) {
            g_Console.Print(" ");
            g_Console.Printf("\nProblem with skinmesh's animation: %s", szFileName);
            g_Console.Printf("szFullPath: %s", szFullPath);
            g_Console.Print(" ");
        }
        // Has to follow the load, which resets the animation and would wipe a name or default flag
        // set earlier.
        CopyCut(pAnimation->szName, sName);
        pAnimation->bDefault = bDefault;
        return true;
    });
    // Success is judged by the tracks and not by the loader's answer, so a file that loads with no
    // tracks ends up as not found too.
    if (!pAnimation->tracks.empty()) {
        return iSlot;
    }
    delete pAnimation;
    g_Debug.RemoveAllocation("strSkinMeshAnimation");
    // The count is not lowered again, so a hole may remain below it; FindFreeAnimationSlot hands
    // it out next time.
    pSlots->slots[iSlot] = nullptr;
    g_Console.Print(" ");
    g_Console.Print(" ");
    g_Console.Print("ERROR in SearchAndLoadAnimation___START(): Animation not found or corrupted!");
    g_Console.Print("Bad animation name:");
    g_Console.Print(szName);
    g_Console.Print("Directory Path:");
    g_Console.Print(szFolder);
    g_Console.Print(" ");
    g_Console.Print(" ");
    return -1;
}
