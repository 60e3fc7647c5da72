// render/CubeShadowMgr.h: the shadow maps of point lights, and the water's render targets
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class ECubeShadowMgr : plat::NoCopy {
public:
    void Init();
    void Release();
    void OnLostDevice(); // safe twice
    void OnResetDevice();
    void Update();
    void RemoveLight(HOBJECT hLight);
    bool AddLight(HOBJECT hLight); // false when every slot is taken

    static constexpr int MAX_CUBE_SHADOWS = 3;

private:
    HOBJECT m_hSlots[MAX_CUBE_SHADOWS] = {};
};

extern ECubeShadowMgr g_CubeShadowMgr;
