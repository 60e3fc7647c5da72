/*
 * Turns calls to the engine's methods into a list of readable names. Each TRACE_METHOD line
 * defines a wrapper that hands its linker symbol to RecordTracedCall and then runs the real
 * method. The constructor and destructor of CallTrace set and clear one global pointer, and calls
 * are recorded only while it is set.
 */
#include "tests/support/CallTrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string_view>

namespace {

// Holds one trace, not a stack: constructing another replaces it, and destroying either clears it,
// so their lifetimes must not overlap.
CallTrace *g_pTrace = nullptr;

} // namespace

void RecordTracedCall(const char *szSymbol) {
    if (!g_pTrace) {
        return;
    }
    // The demangler allocates the text with malloc, hence the free below. It returns null for a
    // name it cannot read, so each symbol must be a valid mangled name.
    char *szSignature = abi::__cxa_demangle(szSymbol, nullptr, nullptr, nullptr);
    // Keeps the characters before the parenthesis: _ZN9ERenderer6UpdateEv demangles to
    // "ERenderer::Update()" and is listed as "ERenderer::Update". A trailing "const" is dropped
    // the same way.
    const std::string sMethod(szSignature, std::string_view(szSignature).find('('));
    std::free(szSignature);

    // Listed before the callback runs, so the callback finds its own call at the end of m_Calls.
    // It gets the local string, which stays valid if nested traced calls make the vector grow.
    g_pTrace->m_Calls.push_back(sMethod);
    if (g_pTrace->m_OnCall) {
        g_pTrace->m_OnCall(sMethod);
    }
}

CallTrace::CallTrace() {
    g_pTrace = this;
}

CallTrace::~CallTrace() {
    g_pTrace = nullptr;
}

// The engine's methods; tests/CMakeLists.txt wraps each.
TRACE_METHOD(_ZN9CSoundMgr15ClearSoundCacheEv)
TRACE_METHOD(_ZN9CSoundMgr16ReleaseAllSoundsEv)
TRACE_METHOD(_ZN7D3DMain7ReleaseEv)
TRACE_METHOD(_ZN7D3DMain6RenderEv)
TRACE_METHOD(_ZNK7D3DMain16SetDefaultStatesEv)
TRACE_METHOD(_ZN10EBezierMgr5ClearEv)
TRACE_METHOD(_ZN14ECubeShadowMgr6UpdateEv)
TRACE_METHOD(_ZN14ECubeShadowMgr12OnLostDeviceEv)
TRACE_METHOD(_ZN14ECubeShadowMgr13OnResetDeviceEv)
TRACE_METHOD(_ZN7ECamera16UpdateProjectionEv)
TRACE_METHOD(_ZN10EEffectMgr13OnResetDeviceEv)
TRACE_METHOD(_ZN7EEngine12AcquireMouseEv)
TRACE_METHOD(_ZN7EEngine12ReleaseMouseEv)
TRACE_METHOD(_ZN7EEngine15AcquireKeyboardEv)
TRACE_METHOD(_ZN7EEngine15ReleaseKeyboardEv)
TRACE_METHOD(_ZN13EEngineObject10OnWorldEndEv)
TRACE_METHOD(_ZN13EEngineObject12OnWorldStartEv)
TRACE_METHOD(_ZN13EEngineObject6UpdateEv)
TRACE_METHOD(_ZN12EEnvironment13DeleteSkyMeshEv)
TRACE_METHOD(_ZN12EEnvironment6UpdateEv)
TRACE_METHOD(_ZN6EFXMgr6RenderEv)
TRACE_METHOD(_ZN10ELensFlare6UpdateEv)
TRACE_METHOD(_ZN8EMeshMgr10ReleaseAllEv)
TRACE_METHOD(_ZN12EPostProcess17BeginSceneCaptureEv)
TRACE_METHOD(_ZN12EPostProcess15EndSceneCaptureEv)
TRACE_METHOD(_ZN12EPostProcess6RenderEv)
TRACE_METHOD(_ZN12EPostProcess14StopMotionBlurEv)
TRACE_METHOD(_ZN12EPostProcess12OnLostDeviceEv)
TRACE_METHOD(_ZN12EPostProcess13OnResetDeviceEv)
TRACE_METHOD(_ZN4EPVS12InitIfNeededEv)
TRACE_METHOD(_ZN9ERenderer15FreeAllTexturesEv)
TRACE_METHOD(_ZN9ERenderer4InitEv)
TRACE_METHOD(_ZN9ERenderer6RenderEv)
TRACE_METHOD(_ZN9ERenderer6UpdateEv)
TRACE_METHOD(_ZN15ERenderOccluder6CreateEv)
TRACE_METHOD(_ZN15ERenderOccluder7ReleaseEv)
TRACE_METHOD(_ZN13ERigidBodyMgr5ResetEv)
TRACE_METHOD(_ZN10ESpriteMgr10ReleaseAllEv)
TRACE_METHOD(_ZN10ESpriteMgr6RenderEv)
TRACE_METHOD(_ZN14ESkyShadowMaps12OnLostDeviceEv)
TRACE_METHOD(_ZN14ESkyShadowMaps13OnResetDeviceEv)
TRACE_METHOD(_ZN10ETTFontMgr12InstallFontsEv)
TRACE_METHOD(_ZN10ETTFontMgr12OnLostDeviceEv)
TRACE_METHOD(_ZN10ETTFontMgr13OnResetDeviceEv)
TRACE_METHOD(_ZN11EVehicleMgr12OnEnterWorldEv)
TRACE_METHOD(_ZN11EVehicleMgr10ReleaseAllEv)
TRACE_METHOD(_ZN11EVehicleMgr6UpdateEv)
