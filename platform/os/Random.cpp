/*
 * Steps a 32-bit linear congruential generator and returns bits 16 to 30; seed 1 gives 41 first.
 * The seed is kept for a restart.
 */
#include "platform/os/Random.h"

namespace plat {
namespace {

uint32_t g_uSeed = 1;
RandomStream g_Stream;

} // namespace

void SeedRandom(uint32_t uSeed) {
    g_uSeed = uSeed;
    g_Stream = RandomStream(uSeed);
}

void RestartRandom() {
    g_Stream = RandomStream(g_uSeed);
}

int Random() {
    return g_Stream.Next();
}

int RandomStream::Next() {
    m_uState = m_uState * 214013u + 2531011u;
    return static_cast<int>(m_uState >> 16) & MAX_RANDOM;
}

} // namespace plat
