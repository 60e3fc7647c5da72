#include "platform/os/Random.h"

namespace plat {
namespace {

uint32_t g_uState = 1;

} // namespace

void SeedRandom(uint32_t uSeed) {
    g_uState = uSeed;
}

int Random() {
    g_uState = g_uState * 214013u + 2531011u;
    return static_cast<int>(g_uState >> 16) & MAX_RANDOM;
}

} // namespace plat
