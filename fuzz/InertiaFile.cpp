// Inertia parameter files as a world start loads them, judged and walked as a body would use them.
#include <cstdint>

#include "fuzz/support/FuzzFiles.h"
#include "physics/RigidBodyParametersMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    StartFuzzing();
    WriteInput("!opt\\rigid_body_physics_parameters\\fuzz.txt", data, size);
    g_RigidBodyParametersMgr.Init();
    for (int i = 0; i < g_RigidBodyParametersMgr.GetCount(); i++) {
        const strInertiaRecord &r = *g_RigidBodyParametersMgr.GetRecord(i);
        if (RigidBodyParametersMgr::FindFault(r, nullptr)) {
            continue;
        }
        // A sound record's maps lead only to vertices that exist.
        volatile uint32_t uSum = 0;
        for (uint32_t n = 0; n < r.m_dwNewCount; n++) {
            uSum = uSum + r.m_pMapOldToNew[r.m_pMapNewToOld[n]];
        }
    }
    g_RigidBodyParametersMgr.Clear();
    return 0;
}
