/*
 * Numbers each beam slot at construction and clears a slot's active flag on request.
 */
#include "render/LaserMgr.h"

ELaserMgr g_LaserMgr;

ELaserMgr::ELaserMgr() {
    for (int i = 0; i < MAX_LASERS; i++) {
        m_Lasers[i].m_iIndex = i;
    }
}

void ELaserMgr::RemoveLaser(unsigned n) {
    if (n < MAX_LASERS) {
        m_Lasers[n].m_bActive = false;
    }
}
