// platform/os/Random.h: the program's one random generator, the same on every machine
#pragma once

#include <cstdint>

namespace plat {

constexpr int MAX_RANDOM = 0x7fff;

void SeedRandom(uint32_t uSeed);

// 0..MAX_RANDOM. Main thread only.
int Random();

} // namespace plat
