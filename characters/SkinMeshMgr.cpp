/*
 * Finds or creates the base behind a model path, and loads animations into the bases' slots when
 * an instance asks for them. Init scans the common folder for names alone; the keys come later
 * through LoadModelAnimation or LoadAnimationToCommonCache, which then rebind the instances' link
 * fields. A common animation is one object whose pointer sits both in the common cache and in the
 * slots of the bases, and ReleaseAll frees it through the cache. Init must run before common names
 * can be found, and ReleaseAll after the last instance is gone.
 */
#include "characters/SkinMeshMgr.h"

#include "characters/SkinMesh.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileCacheManager.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"

ESkinMeshMgr g_SkinMeshMgr;

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

void FreeAnimation(strSkinMeshAnimation *pAnimation) {
    g_SkinMeshAnimation.FreeKeys(pAnimation);
    delete pAnimation;
    g_Debug.RemoveAllocation("strSkinMeshAnimation");
}

} // namespace

// Assigning an empty set drops the cached pointers without freeing them, so a second Init must
// follow a ReleaseAll. The default name that the scan also reports is not used here.
void ESkinMeshMgr::Init() {
    m_pCreationBase = nullptr;
    m_pCreationInstance = nullptr;
    m_CommonAnimations = {};
    m_CommonNames.Clear();
    char szDefault[MAX_SKIN_ANIMATION_NAME];
    ESkinMeshBase::ScanAnimationNames(COMMON_ANIMATIONS_FOLDER, &m_CommonNames, szDefault);
}

// A release clears its slot in place and leaves a gap, so the whole table has to be counted.
int ESkinMeshMgr::CountBases() const {
    int iCount = 0;
    for (const ESkinMeshBase *pBase : m_pBases) {
        iCount += pBase != nullptr;
    }
    return iCount;
}

bool ESkinMeshMgr::LoadSkinMesh(const char *szPath, ESkinMesh *pSkinMesh) {
    if (!szPath || !pSkinMesh) {
        return false;
    }
    m_pCreationBase = nullptr;
    m_pCreationInstance = pSkinMesh;
    int iEmpty = -1;
    for (int i = 0; i < MAX_SKINMESH_BASES; i++) {
        ESkinMeshBase *pBase = m_pBases[i];
        if (!pBase) {
            // A later empty slot replaces an earlier one, so a new base takes the highest free
            // index. The search cannot stop at a gap, because the path may still be loaded further
            // on.
            iEmpty = i;
        } else if (CompareNoCase(pBase->GetPath(), szPath) == 0) {
            pSkinMesh->SetBase(pBase);
            pBase->m_iReferenceCount++;
            m_pCreationInstance = nullptr;
            return true;
        }
    }
    bool bLoaded = false;
    // A full table turns away new paths only; a path that is already loaded has returned above.
    if (iEmpty < 0) {
        g_Console.Printf("ERROR: Loading Base Skin Mesh: <%s> Failed... (all %d models are loaded)",
                         szPath, MAX_SKINMESH_BASES);
    } else {
        auto *pBase = new ESkinMeshBase();
        g_Debug.AddAllocation("ESkinMeshBase");
        // The slot and the creation pointer are filled before Create, since the hierarchy
        // allocator reads the pointer while the model loads. A failure empties the slot again, so
        // the next call with this path makes a fresh attempt.
        m_pBases[iEmpty] = pBase;
        m_pCreationBase = pBase;
        bLoaded = pBase->Create(szPath);
        if (bLoaded) {
            pSkinMesh->SetBase(pBase);
        } else {
            g_Console.Printf("ERROR: Loading Base Skin Mesh: <%s> Failed...", szPath);
            pBase->Destroy();
            delete pBase;
            g_Debug.RemoveAllocation("ESkinMeshBase");
            m_pBases[iEmpty] = nullptr;
        }
    }
    m_pCreationBase = nullptr;
    m_pCreationInstance = nullptr;
    return bLoaded;
}

// Drops one reference: a count of 3 becomes 2, while a count of 1 destroys the base and empties
// its slot for reuse. A count of 0 is reported and then destroyed as well. A base that is not in
// the table is left alone without a message.
void ESkinMeshMgr::ReleaseSkinMesh(ESkinMeshBase *pBase) {
    if (!pBase) {
        g_Console.Print("ERROR in ESkinMeshMgr::LoadSkinMesh(): pSkinMeshBase==NULL");
        return;
    }
    for (ESkinMeshBase *&pSlot : m_pBases) {
        if (pSlot != pBase) {
            continue;
        }
        if (pBase->m_iReferenceCount == 0) {
            g_Console.Print("ERROR in ESkinMeshMgr::LoadSkinMesh(): You try to delete "
                            "SkinMeshBase with m_iReferenceCount==0");
        }
        if (pBase->m_iReferenceCount <= 1) {
            pBase->Destroy();
            delete pBase;
            g_Debug.RemoveAllocation("ESkinMeshBase");
            pSlot = nullptr;
        } else {
            pBase->m_iReferenceCount--;
        }
        return;
    }
}

// Loads one of the model's own animations into its base, so the other instances of that model find
// it there too. A name that already has a slot returns at once, with no rebinding.
void ESkinMeshMgr::LoadModelAnimation(ESkinMesh *pSkinMesh, const char *szName) {
    ESkinMeshBase *pBase = pSkinMesh ? pSkinMesh->GetBase() : nullptr;
    if (!pBase || !szName || pBase->m_Animations.Find(szName)) {
        return;
    }
    const std::string sFolder = std::string(pBase->GetFolder()) + "\\animations";
    const int iSlot = ESkinMeshBase::SearchAndLoadAnimation___START(sFolder.c_str(), szName,
                                                                    &pBase->m_Animations);
    if (iSlot >= 0 && pBase->m_Animations.slots[iSlot]) {
        pBase->ApplyAnimationDesc(pBase->m_Animations.slots[iSlot]);
    }
    RefreshAllLinkFields(pSkinMesh);
}

// Reads the line "standard_params pitch yaw roll speed" from the text beside the animation.
// "standard_params 0 90 0 1.5" gives a yaw of 90 degrees and a speed of 1.5. If several such lines
// exist the last one wins; without one, or without the file, the animation keeps the values it
// had.
void ESkinMeshMgr::ReadCommonParams(strSkinMeshAnimation *pAnimation) {
    const std::string sPath =
        std::string(COMMON_ANIMATIONS_FOLDER) + "\\" + pAnimation->szName + ".txt";
    g_FileCacheManager.AddToCache(sPath.c_str());
    strCacheHandle *pHandle = g_FileCacheManager.OpenFile(sPath.c_str());
    bool bFound = false;
    char szLine[MAX_DESC_LINE];
    char szWords[5][MAX_DESC_LINE];
    while (pHandle && !g_FileCacheManager.IsEndOfFile(pHandle)) {
        g_FileCacheManager.ReadLine(pHandle, szLine, MAX_DESC_LINE);
        if (!FirstWordEquals("standard_params", szLine)) {
            continue;
        }
        for (int i = 0; i < 5; i++) {
            CopyNthWord(szLine, i, szWords[i]);
        }
        pAnimation->fPitch = plat::ParseFloat(szWords[1]);
        pAnimation->fYaw = plat::ParseFloat(szWords[2]);
        pAnimation->fRoll = plat::ParseFloat(szWords[3]);
        pAnimation->dSpeed = plat::ParseDouble(szWords[4]);
        bFound = true;
    }
    g_FileCacheManager.CloseFile(pHandle);
    g_FileCacheManager.RemoveFromCache(sPath.c_str());
    if (bFound) {
        // The matrix function takes yaw first although the text gives pitch first, and it wants
        // radians: 90 degrees becomes about 1.5708.
        pAnimation->mRootRotation = plat::MatrixRotationYawPitchRoll(
            pAnimation->fYaw * DEGREES_TO_RADIANS, pAnimation->fPitch * DEGREES_TO_RADIANS,
            pAnimation->fRoll * DEGREES_TO_RADIANS);
    }
}

// Loads the animation once, then puts the same pointer into the first free slot of each loaded
// base. That slot's number can differ from base to base, so callers must look the name up again in
// their own base.
void ESkinMeshMgr::LoadAnimationToCommonCache(const char *szName) {
    if (!szName || m_CommonAnimations.Find(szName)) {
        return;
    }
    const int iSlot = ESkinMeshBase::SearchAndLoadAnimation___START(COMMON_ANIMATIONS_FOLDER,
                                                                    szName, &m_CommonAnimations);
    if (iSlot < 0 || !m_CommonAnimations.slots[iSlot]) {
        g_Console.Print(" ");
        g_Console.Print("INTERNAL ERROR in SkinMeshMgr.cpp::LoadAnimationToCommonCache()");
        g_Console.Print(iSlot < 0 ? "#1 SkinMeshCacheAnimation.LoadAnimation() failed..."
                                  : "#2 SkinMeshCacheAnimation.LoadAnimation() failed...");
        g_Console.Print(szName);
        g_Console.Print(" ");
        return;
    }
    strSkinMeshAnimation *pAnimation = m_CommonAnimations.slots[iSlot];
    pAnimation->bCommon = true;
    ReadCommonParams(pAnimation);
    for (ESkinMeshBase *pBase : m_pBases) {
        if (!pBase) {
            continue;
        }
        strAnimationSlots &slots = pBase->m_Animations;
        int iFree = 0;
        while (iFree < MAX_ANIMATIONS_IN_SKINMESHBASE && slots.slots[iFree]) {
            iFree++;
        }
        // A base without room is reported and passed over; the remaining bases still receive the
        // animation.
        if (iFree == MAX_ANIMATIONS_IN_SKINMESHBASE) {
            g_Console.Print(" ");
            g_Console.Print("INTERNAL ERROR in SkinMeshMgr.cpp::LoadAnimationToCommonCache()");
            g_Console.Print("There's no space for more animations!");
            g_Console.Print(szName);
            g_Console.Print(" ");
            continue;
        }
        slots.slots[iFree] = pAnimation;
        // iCount is one past the highest used slot, not the number in use: filling slot 2 of 5
        // leaves it at 5, filling slot 5 raises it to 6.
        slots.iCount = std::max(slots.iCount, iFree + 1);
    }
    RefreshAllLinkFields(nullptr);
}

// The given instance is refreshed by itself because it may not belong to an engine object yet. If
// it does, it is simply refreshed twice.
void ESkinMeshMgr::RefreshAllLinkFields(ESkinMesh *pSkinMesh) {
    if (pSkinMesh) {
        pSkinMesh->RefreshLinkFields();
    }
    for (strObject &object : g_Engine.GetSlots(FIRST_SKINMESH_SLOT, g_iSkinMeshMark)) {
        if (object.m_bUsed && object.Object.pSkinMesh) {
            object.Object.pSkinMesh->RefreshLinkFields();
        }
    }
}

void ESkinMeshMgr::ReleaseAll() {
    for (int i = 0; i < m_CommonAnimations.iCount; i++) {
        if (m_CommonAnimations.slots[i]) {
            FreeAnimation(m_CommonAnimations.slots[i]);
            m_CommonAnimations.slots[i] = nullptr;
        }
    }
    m_CommonAnimations.iCount = 0;
    m_CommonNames.Clear();
    for (ESkinMeshBase *&pBase : m_pBases) {
        if (pBase) {
            // Shared or not, it goes now: its instances are gone with the engine.
            pBase->m_iReferenceCount = 1;
            pBase->Destroy();
            delete pBase;
            g_Debug.RemoveAllocation("ESkinMeshBase");
            pBase = nullptr;
        }
    }
    // The link fields go last, because the tracks of the animations released above point to them.
    g_SkinMeshAnimation.FreeLinkFields();
}
