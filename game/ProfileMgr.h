// game/ProfileMgr.h: the player profiles
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

constexpr int MAX_PROFILES = 8;

// TODO: the name, results, tractors, looks and achievements, and the profile files.
struct strProfile {
    int32_t m_iMoney = 21000;
};

class CProfileMgr : plat::NoCopy {
public:
    // The first slot until the player chooses one.
    strProfile &GetCurrentProfile() { return m_Profiles[m_iCurrentProfile]; }

    // The sum stops at the ends of its range instead of wrapping round.
    void AddMoney(int iAmount);

private:
    strProfile m_Profiles[MAX_PROFILES];
    int m_iCurrentProfile = 0;
};

extern CProfileMgr g_ProfileMgr;
