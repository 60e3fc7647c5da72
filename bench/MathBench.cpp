// bench/MathBench.cpp: the maths that runs per object or per triangle in every frame
#include "shell/Geometry.h"
#include "shell/Orientation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

namespace {

// RunOnSegments makes one point more than this, so that points[i + 1] exists for the last index
// too.
constexpr size_t POINT_COUNT = 4096;

// The order of the corners matters: 0 is the lowest corner and 6 the highest, which the AABB
// benchmark passes as bounds, and the triangle benchmark picks 0, 2 and 5.
constexpr DV BOX[BOX_CORNERS] = {{-2, -2, -2}, {2, -2, -2}, {2, -2, 2}, {-2, -2, 2},
                                 {-2, 2, -2},  {2, 2, -2},  {2, 2, 2},  {-2, 2, 2}};

// Calls the routine with ever different points around the box, for a mix of hits and misses.
template <typename Routine>
void RunOnSegments(benchmark::State &state, Routine routine) {
    // The generator keeps its default seed, so each benchmark gets the same points on every run
    // and timings stay comparable.
    std::mt19937 random;
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    std::array<DV, POINT_COUNT + 1> points;
    for (DV &vPoint : points) {
        vPoint = {coordinate(random), coordinate(random), coordinate(random)};
    }

    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(routine(points[i], points[i + 1]));
        // Neighbouring segments share an end point. At i = 4095 the pair is points 4095 and 4096,
        // then i returns to 0.
        i = (i + 1) % POINT_COUNT;
    }
}

plat::Mat4 MakeView() {
    return plat::MatrixLookAtLH({10, 20, 30}, DV(), plat::AXIS_Y);
}

void MatrixMultiply(benchmark::State &state) {
    const plat::Mat4 mat = MakeView();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mat * mat);
    }
}
BENCHMARK(MatrixMultiply);

void MatrixInvert(benchmark::State &state) {
    const plat::Mat4 mat = MakeView();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatrixInverse(mat));
    }
}
BENCHMARK(MatrixInvert);

void ProjectPoint(benchmark::State &state) {
    // The view comes first and the projection second, so a single TransformCoord takes a point
    // through both.
    const plat::Mat4 mat = MakeView() * plat::MatrixPerspectiveFovLH(1, 1.5f, 0.1f, 1000);
    RunOnSegments(state, [&](const DV &vPoint, const DV &) { return TransformCoord(vPoint, mat); });
}
BENCHMARK(ProjectPoint);

void OrientationRotateAxis(benchmark::State &state) {
    // The pair of points serves here as an axis, not of unit length, and an angle between -5 and
    // 5. Each call starts from a new orientation, so rotations don't pile up, but its construction
    // is part of the time.
    RunOnSegments(state, [](const DV &vAxis, const DV &vAngles) {
        EOrientation orientation;
        orientation.RotateAxis(&vAxis, vAngles.x);
        return orientation;
    });
}
BENCHMARK(OrientationRotateAxis);

void SegmentAgainstAABB(benchmark::State &state) {
    RunOnSegments(state, [](const DV &vA, const DV &vB) {
        return IntersectSegmentAABB(&vA, &vB, &BOX[0], &BOX[6]);
    });
}
BENCHMARK(SegmentAgainstAABB);

void SegmentAgainstBox(benchmark::State &state) {
    RunOnSegments(state,
                  [](const DV &vA, const DV &vB) { return IntersectSegmentBox(&vA, &vB, BOX); });
}
BENCHMARK(SegmentAgainstBox);

void SegmentAgainstTriangle(benchmark::State &state) {
    RunOnSegments(state, [](const DV &vA, const DV &vB) {
        // These corners are (-2, -2, -2), (2, -2, 2) and (2, 2, -2), a triangle that slants
        // through the box.
        return IntersectSegmentTriangle(&vA, &vB, &BOX[0], &BOX[2], &BOX[5]);
    });
}
BENCHMARK(SegmentAgainstTriangle);

} // namespace
