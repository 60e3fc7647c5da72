#include "game/RaceCarMgr.h"

CRaceCarMgr g_RaceCarMgr;

void CRaceCarMgr::Setup() {
    // TODO: place the opponents and the traffic of the current track.
    m_bSetUp = true;
}

void CRaceCarMgr::Release() {
    for (strRaceCar &car : m_Cars) {
        car = strRaceCar{};
    }
    m_bSetUp = false;
}
