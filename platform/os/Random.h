// platform/os/Random.h: the program's one random generator, the same on every machine
#pragma once

#include <cstdint>

namespace plat {

constexpr int MAX_RANDOM = 0x7fff;

void SeedRandom(uint32_t uSeed);
// The sequence again from the last seed, so that what follows does not depend on how many
// numbers were drawn before.
void RestartRandom();

// 0..MAX_RANDOM. Main thread only.
int Random();

// The same sequence in a generator of its own, for numbers that must leave the program's one
// alone: those drawn for what is in view or for what a cache already held would otherwise make
// two runs from the same seed part ways.
class RandomStream {
public:
    explicit RandomStream(uint32_t uSeed = 1) : m_uState(uSeed) {}
    int Next(); // 0..MAX_RANDOM
    float NextFloat(float fLimit) { return fLimit * static_cast<float>(Next()) / (MAX_RANDOM + 1); }

private:
    uint32_t m_uState;
};

} // namespace plat
