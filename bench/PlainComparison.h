// bench/PlainComparison.h: timing the same frame through the layer and through plain OpenGL
#pragma once

#include <chrono>

#include <benchmark/benchmark.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

template <typename Scene>
double TimeFrame(EGLContext hContext, Scene &scene) {
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, hContext);
    const auto start = std::chrono::steady_clock::now();
    scene.Draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The two take turns, each in a context of its own, so a busy machine slows them alike.
template <typename Layer, typename Plain>
void CompareFrames(benchmark::State &state, Layer &layer, EGLContext hLayerContext, Plain &plain,
                   EGLContext hPlainContext) {
    // The driver finishes compiling at the first draw.
    TimeFrame(hPlainContext, plain);
    TimeFrame(hLayerContext, layer);

    double dPlain = 0.0;
    double dLayer = 0.0;
    for (auto _ : state) {
        dPlain += TimeFrame(hPlainContext, plain);
        dLayer += TimeFrame(hLayerContext, layer);
    }
    state.counters["plain_ms"] = {dPlain, benchmark::Counter::kAvgIterations};
    state.counters["layer_ms"] = {dLayer, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dLayer / dPlain;
}
