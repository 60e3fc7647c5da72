// platform/os/Clock.h: the performance counter, the millisecond tick and the time of day
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/os/NoCopy.h"

namespace plat {

// Slow enough for a 32-bit difference to span seven minutes.
constexpr int64_t COUNTER_FREQUENCY = 10'000'000;

// Counts per second of ReadCounter; 0 when the machine has no such counter.
int64_t CounterFrequency();

// Both count from the machine's start; the tick wraps after 49 days.
int64_t ReadCounter();
uint32_t TickMilliseconds();

struct DateTime {
    int iYear = 0;
    int iMonth = 0; // 1..12
    int iDay = 0;   // 1..31
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
};

DateTime UtcTime();
DateTime LocalTime();

// While one exists, the counter and the tick show its time and move only when it is told to.
class FakeClock : NoCopy {
public:
    explicit FakeClock(double dStartSeconds = 1000.0, bool bHasCounter = true);
    ~FakeClock();

    void Advance(double dSeconds);

    int64_t Counter() const { return m_iCounter; }
    bool HasCounter() const { return m_bHasCounter; }

private:
    std::atomic<int64_t> m_iCounter = 0;
    const bool m_bHasCounter;
};

} // namespace plat
