// render/LaserMgr.h: the table of laser beams, of which none is ever made active
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

constexpr int MAX_LASERS = 256;
constexpr uint32_t LASER_VERTEX_FORMAT = 0x142; // position, colour, one texture coordinate

struct strLaser {
    bool m_bActive = false;
    int32_t m_iIndex = 0;
};

// Deaths take their object's beam away; nothing else reaches the table.
class ELaserMgr : plat::NoCopy {
public:
    ELaserMgr();

    void RemoveLaser(unsigned n); // ignores an index outside the table
    const strLaser &GetLaser(int n) const { return m_Lasers[n]; }

    uint32_t m_dwVertexFormat = LASER_VERTEX_FORMAT;

private:
    strLaser m_Lasers[MAX_LASERS];
};

extern ELaserMgr g_LaserMgr;
