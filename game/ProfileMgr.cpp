#include "game/ProfileMgr.h"

#include "platform/os/Number.h"

CProfileMgr g_ProfileMgr;

void CProfileMgr::AddMoney(int iAmount) {
    int32_t &iMoney = GetCurrentProfile().m_iMoney;
    iMoney = plat::TruncateToInt(static_cast<double>(iMoney) + iAmount);
}
