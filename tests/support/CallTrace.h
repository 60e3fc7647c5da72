// tests/support/CallTrace.h: records the calls that the engine makes into the other managers
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os/NoCopy.h"

// While one exists it hears of every call to a method listed in CallTrace.cpp (and, in the game's
// tests, in tests/game/support/GameCallTrace.cpp). The linker routes
// those calls through here, so the engine needs no hooks and the real methods still run.
class CallTrace : plat::NoCopy {
public:
    CallTrace();
    ~CallTrace();

    std::vector<std::string> m_Calls; // such as "ERenderer::Update"

    // Runs just before the method does: a way into the middle of a frame.
    std::function<void(const std::string &sMethod)> m_OnCall;
};

// Hands a traced call to the CallTrace, if one exists.
void RecordTracedCall(const char *szSymbol);

// For methods without arguments or result, by their linker names. tests/CMakeLists.txt reads
// these lines and passes each name to the linker's --wrap.
#define TRACE_METHOD(symbol)                                                                       \
    extern "C" void __real_##symbol(void *pThis);                                                  \
    extern "C" void __wrap_##symbol(void *pThis) {                                                 \
        RecordTracedCall(#symbol);                                                                 \
        __real_##symbol(pThis);                                                                    \
    }
