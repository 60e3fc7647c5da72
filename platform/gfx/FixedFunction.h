// platform/gfx/FixedFunction.h: the program that draws while no effect is set; private to the layer
#pragma once

#include "platform/gfx/DeviceState.h"

namespace gfx {

// The stages that are combined; they all read the one set of texture coordinates.
constexpr int FIXED_FUNCTION_STAGES = 2;

ProgramDesc DescribeFixedFunction();

// Copies the transforms and the texture stages into the constants of that program.
void UpdateFixedFunction(const DeviceState &state, Constants &constants);

// How many stages come before the first disabled one.
int CountEnabledStages(const DeviceState &state);

} // namespace gfx
