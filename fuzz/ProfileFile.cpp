// Feeds "save\0.prf" to the profiles: whatever it holds, a profile that loads lies in its
// ranges, and one that does not stays on the disk as it was.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSandbox.h"
#include "game/ProfileMgr.h"
#include "platform/os/File.h"

namespace {

// Writes the input as profile 0, loads it through one long-lived CProfileMgr and saves it again. A
// profile that loads must pass IsInRange; after a refused load, the save must leave the file's
// bytes unchanged.
constexpr const char *PROFILE = "save\\0.prf";

bool IsTerminated(const char *szField, size_t uSize) {
    return std::memchr(szField, '\0', uSize) != nullptr;
}

bool IsInRange(const strProfile &p) {
    // The order matters: m_iCurrentTractor is known to be NO_TRACTOR or below MAX_TRACTORS before
    // it indexes m_bOwned, and NO_TRACTOR itself never gets that far.
    bool bOk = IsTerminated(p.m_szName, sizeof(p.m_szName)) && p.m_iCurrentTractor >= NO_TRACTOR &&
               p.m_iCurrentTractor < MAX_TRACTORS && p.m_iDifficulty >= NO_DIFFICULTY &&
               p.m_iDifficulty <= 2 && p.m_iMoney >= 0 && std::isfinite(p.m_fPlayingTime) &&
               (p.m_iCurrentTractor == NO_TRACTOR || p.m_bOwned[p.m_iCurrentTractor]);
    for (const strTractor &t : p.m_Tractors) {
        bOk = bOk && t.m_iModel >= 0 && t.m_iModel < MAX_TRACTORS && t.m_dwEngineLevel <= 2 &&
              t.m_dwBrakeLevel <= 1 && t.m_iPrice >= 0 && t.m_iChassisLevel >= 0 &&
              t.m_iChassisLevel <= 3 && IsTerminated(t.m_szModel, sizeof(t.m_szModel)) &&
              IsTerminated(t.m_szEngineLoop, sizeof(t.m_szEngineLoop));
    }
    // The isfinite test also turns away NaN and infinity, which a plain range test could let
    // through.
    for (float fTime : p.m_fBestTime) {
        bOk = bOk && std::isfinite(fTime) && fTime >= 0.0f;
    }
    return bOk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] { return EnterFuzzSandbox() && plat::MakeDirectory("save"); }();
    if (!s_bReady) {
        return 0;
    }
    const std::string sBytes(reinterpret_cast<const char *>(data), size);
    if (plat::FilePtr pFile = plat::OpenFile(PROFILE, "wb")) {
        std::fwrite(sBytes.data(), 1, sBytes.size(), pFile.get());
    }
    static CProfileMgr s_Profiles;
    const bool bLoaded = s_Profiles.LoadProfile(0);
    if (bLoaded && !IsInRange(s_Profiles.GetProfile(0))) {
        std::abort();
    }
    // Called even when the load failed, as that is the case under test: if the three bytes "abc"
    // are refused, the file must still hold "abc" afterwards.
    s_Profiles.SaveProfile(0);
    if (!bLoaded && plat::ReadWholeFile(PROFILE).value_or("") != sBytes) {
        std::abort();
    }
    return 0;
}
