#include "shell/Profiler.h"

EProfiler g_Profiler;

// TODO: time the slots.
void EProfiler::SetupSlots() {}
void EProfiler::Disable() {}
void EProfiler::BeginFrame() {}
void EProfiler::EndFrame() {}
void EProfiler::Draw() const {}
void EProfiler::Start(unsigned) {}
double EProfiler::Stop(unsigned) {
    return 0.0;
}
