/*
 * Makes device creations and resets fail on demand, through linker wrappers around the two
 * methods. Both wrappers consult the DeviceFaults that g_pFaults points to, count the try and use
 * up one planned failure. With no such object, calls go straight to the real methods.
 */
#include "tests/support/DeviceFaults.h"

#include "platform/gfx/Device.h"

namespace {

DeviceFaults *g_pFaults = nullptr;
// True while the real CreateDevice runs, so that a Reset made inside it is neither counted nor
// failed.
bool g_bCreating = false;

} // namespace

DeviceFaults::DeviceFaults() {
    g_pFaults = this;
}

DeviceFaults::~DeviceFaults() {
    g_pFaults = nullptr;
}

// The linker's names of the two methods. A member function takes its object first, and returns
// a class like std::unique_ptr through a hidden pointer as a free function does.
// wraps _ZN3gfx7Adapter12CreateDeviceERKNS_13PresentParamsE
// wraps _ZN3gfx6Device5ResetERKNS_13PresentParamsE
extern "C" {
std::unique_ptr<gfx::Device>
__real__ZN3gfx7Adapter12CreateDeviceERKNS_13PresentParamsE(gfx::Adapter *pThis,
                                                           const gfx::PresentParams &params);
gfx::Result __real__ZN3gfx6Device5ResetERKNS_13PresentParamsE(gfx::Device *pThis,
                                                              const gfx::PresentParams &params);

std::unique_ptr<gfx::Device>
__wrap__ZN3gfx7Adapter12CreateDeviceERKNS_13PresentParamsE(gfx::Adapter *pThis,
                                                           const gfx::PresentParams &params) {
    if (g_pFaults) {
        ++g_pFaults->m_iCreates;
        // A planned failure returns before the real method is reached. With m_iFailingCreates at
        // 2, two tries give null, the third goes through, and m_iCreates ends at 3.
        if (g_pFaults->m_iFailingCreates > 0) {
            --g_pFaults->m_iFailingCreates;
            return nullptr;
        }
    }
    g_bCreating = true;
    std::unique_ptr<gfx::Device> pDevice =
        __real__ZN3gfx7Adapter12CreateDeviceERKNS_13PresentParamsE(pThis, params);
    g_bCreating = false;
    return pDevice;
}

gfx::Result __wrap__ZN3gfx6Device5ResetERKNS_13PresentParamsE(gfx::Device *pThis,
                                                              const gfx::PresentParams &params) {
    if (!g_pFaults || g_bCreating) {
        return __real__ZN3gfx6Device5ResetERKNS_13PresentParamsE(pThis, params);
    }
    ++g_pFaults->m_iResets;
    if (g_pFaults->m_iFailingResets <= 0) {
        return __real__ZN3gfx6Device5ResetERKNS_13PresentParamsE(pThis, params);
    }
    --g_pFaults->m_iFailingResets;
    // The real Reset still runs and reports the injected failure itself. Setting Ok again
    // afterwards keeps the failure from reaching a later reset that should succeed.
    pThis->InjectResetFailure(g_pFaults->m_ResetFailure);
    const gfx::Result result = __real__ZN3gfx6Device5ResetERKNS_13PresentParamsE(pThis, params);
    pThis->InjectResetFailure(gfx::Result::Ok);
    return result;
}
}
