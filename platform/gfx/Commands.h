// platform/gfx/Commands.h: the arguments of clears, draws, copies and presents
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/Format.h"

namespace gfx {

constexpr uint32_t CLEAR_TARGET = 0x1;
constexpr uint32_t CLEAR_ZBUFFER = 0x2;
constexpr uint32_t CLEAR_STENCIL = 0x4;
constexpr uint32_t CLEAR_ALL = CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL;

struct ClearCall {
    uint32_t uFlags = 0;
    Color color = 0;
    float fZ = 1.0f;
    int iStencil = 0;
};

enum class Primitive { LineList, LineStrip, TriangleList, TriangleStrip };

// The right and bottom edges lie outside.
struct Rect {
    int iLeft = 0;
    int iTop = 0;
    int iRight = 0;
    int iBottom = 0;
};

enum class Stretch { Point, Linear };

constexpr int GAMMA_STEPS = 256;

// For each 8-bit value of a channel, the intensity shown in 0..65535.
struct GammaRamp {
    bool operator==(const GammaRamp &) const = default;

    static constexpr std::array<uint16_t, GAMMA_STEPS> Linear() {
        std::array<uint16_t, GAMMA_STEPS> channel{};
        for (int i = 0; i < GAMMA_STEPS; ++i) {
            channel[i] = static_cast<uint16_t>(i * 0x101);
        }
        return channel;
    }

    std::array<uint16_t, GAMMA_STEPS> red = Linear();
    std::array<uint16_t, GAMMA_STEPS> green = Linear();
    std::array<uint16_t, GAMMA_STEPS> blue = Linear();
};

} // namespace gfx
