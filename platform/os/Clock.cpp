/*
 * Reads the monotonic clock as a count of 100 ns steps and derives the millisecond tick from that
 * count. A FakeClock that registers itself in a global pointer takes over both, while the time of
 * day still comes from the system.
 */
#include "platform/os/Clock.h"

#include <cassert>
#include <cmath>
#include <ctime>

namespace plat {
namespace {

constexpr int64_t NANOSECONDS_PER_COUNT = 1'000'000'000 / COUNTER_FREQUENCY;
constexpr int64_t COUNTS_PER_MILLISECOND = COUNTER_FREQUENCY / 1000;

std::atomic<const FakeClock *> g_pFakeClock = nullptr;

DateTime Now(tm *(*pfnSplit)(const time_t *, tm *)) {
    const time_t now = std::time(nullptr);
    tm parts = {};
    pfnSplit(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

} // namespace

int64_t CounterFrequency() {
    const FakeClock *pFake = g_pFakeClock;
    // Only the reported frequency drops to 0 for a fake without a counter; ReadCounter still
    // returns its time, so the tick goes on working.
    return pFake && !pFake->HasCounter() ? 0 : COUNTER_FREQUENCY;
}

int64_t ReadCounter() {
    if (const FakeClock *pFake = g_pFakeClock) {
        return pFake->Counter();
    }
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * COUNTER_FREQUENCY + now.tv_nsec / NANOSECONDS_PER_COUNT;
}

uint32_t TickMilliseconds() {
    // The cast keeps the low 32 bits, which makes the tick wrap.
    return static_cast<uint32_t>(ReadCounter() / COUNTS_PER_MILLISECOND);
}

DateTime UtcTime() {
    return Now(gmtime_r);
}

DateTime LocalTime() {
    return Now(localtime_r);
}

FakeClock::FakeClock(double dStartSeconds, bool bHasCounter) : m_bHasCounter(bHasCounter) {
    assert(!g_pFakeClock);
    // Set before the pointer is published, so no reader sees the clock at 0.
    Advance(dStartSeconds);
    g_pFakeClock = this;
}

FakeClock::~FakeClock() {
    g_pFakeClock = nullptr;
}

void FakeClock::Advance(double dSeconds) {
    m_iCounter += std::llround(dSeconds * COUNTER_FREQUENCY);
}

} // namespace plat
