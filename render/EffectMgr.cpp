/*
 * Keeps one record for each effect read from disk and hands out pointers to those records as
 * handles. Init empties the list and then reads the folder; each file found goes through Load,
 * which first searches by name, then creates the effect, and lists it only after a valid technique
 * is found. The device calls walk the same list, so an effect outside it would miss a lost or
 * reset device.
 */
#include "render/EffectMgr.h"

#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"

EEffectMgr g_EffectMgr;

namespace {

constexpr const char *EFFECT_FOLDER = "fx\\";
constexpr std::string_view EFFECT_EXTENSION = ".fxc";
constexpr size_t MIN_PATH_LENGTH = 4;

constexpr const char *ALLOCATION_TAG = "efekt";

// Keeps the low 16 bits for the console: a result of 0x8876086c prints as 2156.
constexpr uint32_t RESULT_CODE_MASK = 0xffff;

const char *GetErrorName(gfx::Result result) {
    switch (result) {
    case gfx::Result::InvalidData:
        return "D3DXERR_INVALIDDATA";
    case gfx::Result::InvalidCall:
        return "D3DERR_INVALIDCALL";
    default:
        return "UNKNOWN";
    }
}

std::unique_ptr<fx::Effect> CreateEffect(const char *szName, const char *szPath) {
    std::unique_ptr<fx::Effect> pEffect;
    std::string sError;
    const gfx::Result result =
        fx::Effect::CreateFromFile(g_pD3DInterface, szPath, &pEffect, &sError);
    if (result != gfx::Result::Ok) {
        g_Console.Printf("effect %s (%s) create error %s (%i)!", szName, szPath,
                         GetErrorName(result),
                         static_cast<int>(static_cast<uint32_t>(result) & RESULT_CODE_MASK));
    }
    // Tested apart from the result, since a message may also come with an effect that was created.
    if (!sError.empty()) {
        g_Console.PrintError("%s", sError.c_str());
    }
    return pEffect;
}

} // namespace

void EEffectMgr::Init() {
    FreeRecords();
    LoadAll();
}

void EEffectMgr::Release() {
    FreeRecords();
}

void EEffectMgr::FreeRecords() {
    while (!m_Effects.empty()) {
        // One removal for each record, to balance the AddAllocation in Load.
        g_Debug.RemoveAllocation(ALLOCATION_TAG);
        m_Effects.pop_front();
    }
}

void EEffectMgr::LoadAll() {
    const std::string sPattern = std::string(EFFECT_FOLDER).append("*").append(EFFECT_EXTENSION);
    for (const plat::DirectoryEntry &entry : plat::FindFiles(sPattern.c_str())) {
        if (entry.bDirectory || entry.sName.starts_with('.')) {
            continue;
        }
        // Cuts the four characters of the extension: "glass.fxc" becomes "glass".
        const std::string sName =
            entry.sName.substr(0, entry.sName.size() - EFFECT_EXTENSION.size());
        Load(sName.c_str(), (EFFECT_FOLDER + entry.sName).c_str());
    }
}

HEFFECT EEffectMgr::Load(const char *szName, const char *szPath) {
    // The name alone decides: a second call with another path still gets the first record.
    if (const HEFFECT hLoaded = Find(szName)) {
        return hLoaded;
    }
    if (!szName || ViewOf(szPath).size() < MIN_PATH_LENGTH) {
        return nullptr;
    }

    std::unique_ptr<fx::Effect> pEffect = CreateEffect(szName, szPath);
    if (!pEffect) {
        return nullptr;
    }
    // Null starts the search at the effect's first technique.
    const fx::TechniqueHandle hTechnique = pEffect->FindNextValidTechnique(nullptr);
    if (!hTechnique) {
        g_Console.Printf("effect %s - no valid technique!", szName);
        return nullptr;
    }

    // The record must be at the front before AddEffectParam runs, because that reads
    // m_Effects.front(). A list node does not move, so the returned pointer outlives later loads.
    strEffect &record = m_Effects.emplace_front(std::move(pEffect));
    g_Debug.AddAllocation(ALLOCATION_TAG);
    CopyToField("effect name", record.szName, szName);
    CopyToField("effect file", record.szFile, szPath);
    record.hTechnique = hTechnique;
    AddEffectParam(&record.g_fFarClip, "g_fFarClip");
    AddEffectParam(&record.g_SkyLightDir, "g_SkyLightDir");
    return &record;
}

HEFFECT EEffectMgr::Find(const char *szName) {
    for (strEffect &record : m_Effects) {
        if (CompareNoCase(record.szName, ViewOf(szName)) == 0) {
            return &record;
        }
    }
    return nullptr;
}

void EEffectMgr::AddEffectParam(fx::ParameterHandle *phOut, const char *szName) const {
    if (!phOut || !szName) {
        g_Console.Print("AddEffectParam: one of params is NULL");
    } else if (!m_Effects.empty()) {
        *phOut = m_Effects.front().pEffect->GetParameterByName(szName);
    }
}

gfx::Result EEffectMgr::OnLostDevice() {
    gfx::Result result = gfx::Result::Ok;
    for (strEffect &record : m_Effects) {
        // Overwritten on the way from newest to oldest; an empty list gives Ok.
        result = record.pEffect->OnLostDevice();
    }
    return result;
}

void EEffectMgr::OnResetDevice() {
    for (strEffect &record : m_Effects) {
        record.pEffect->OnResetDevice();
    }
}
