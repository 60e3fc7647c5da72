// shell/DV.h: the engine's vector of three floats
#pragma once

#include "platform/d3dx/Vector.h"

using DV = plat::Vec3;
