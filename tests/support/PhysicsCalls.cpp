/*
 * Stands between the engine and two physics methods by the linker's symbol wrapping: calls to the
 * mangled name arrive at the __wrap_ function, and the __real_ name reaches the method itself.
 * Both wrappers find the recorder through one pointer that its constructor sets and its destructor
 * clears; with none, calls just pass on.
 */
#include "tests/support/PhysicsCalls.h"

namespace {

// Holds a single recorder, so the lifetimes of two must not overlap.
PhysicsCalls *g_pCalls = nullptr;

} // namespace

PhysicsCalls::PhysicsCalls() {
    g_pCalls = this;
}

PhysicsCalls::~PhysicsCalls() {
    g_pCalls = nullptr;
}

// wraps _ZN13ERigidBodyMgr10PutForceDVEP9strObjectPKN4plat4Vec3ES5_
// wraps _ZN17EIntersectSegment9IntersectEPK15strSegmentQueryP13strSegmentHit
extern "C" {
void __real__ZN13ERigidBodyMgr10PutForceDVEP9strObjectPKN4plat4Vec3ES5_(void *pThis,
                                                                        HOBJECT hObject,
                                                                        const DV *pvPoint,
                                                                        const DV *pvForce);
bool __real__ZN17EIntersectSegment9IntersectEPK15strSegmentQueryP13strSegmentHit(
    void *pThis, const strSegmentQuery *pQuery, strSegmentHit *pHit);

void __wrap__ZN13ERigidBodyMgr10PutForceDVEP9strObjectPKN4plat4Vec3ES5_(void *pThis,
                                                                        HOBJECT hObject,
                                                                        const DV *pvPoint,
                                                                        const DV *pvForce) {
    // The point and force are copied by value, so the record outlives the caller's vectors.
    if (g_pCalls) {
        g_pCalls->m_Pushes.push_back({hObject, *pvPoint, *pvForce});
    }
    __real__ZN13ERigidBodyMgr10PutForceDVEP9strObjectPKN4plat4Vec3ES5_(pThis, hObject, pvPoint,
                                                                       pvForce);
}

bool __wrap__ZN17EIntersectSegment9IntersectEPK15strSegmentQueryP13strSegmentHit(
    void *pThis, const strSegmentQuery *pQuery, strSegmentHit *pHit) {
    if (g_pCalls) {
        g_pCalls->m_Queries.push_back(*pQuery);
        // The recorded query still points at the caller's vectors, which may be gone when the test
        // looks; the values are kept here under the same index.
        g_pCalls->m_QueryPoints.emplace_back(*pQuery->pvStart, *pQuery->pvEnd);
        if (g_pCalls->m_Answer) {
            return g_pCalls->m_Answer(*pQuery, pHit);
        }
    }
    return __real__ZN17EIntersectSegment9IntersectEPK15strSegmentQueryP13strSegmentHit(
        pThis, pQuery, pHit);
}
}
