// platform/gfx/Result.h: what a call of the device or of an effect answers
#pragma once

#include <cstdint>

namespace gfx {

// The numbers appear in log lines, so they are fixed.
enum class Result : uint32_t {
    Ok = 0,
    InvalidCall = 0x8876086C,
    InvalidData = 0x88760B59,
    DeviceLost = 0x88760868,
    DeviceNotReset = 0x88760869,
    DeviceRemoved = 0x88760870,
    DriverInternalError = 0x88760827,
    OutOfVideoMemory = 0x8876017C,
    OutOfMemory = 0x8007000E,
};

} // namespace gfx
