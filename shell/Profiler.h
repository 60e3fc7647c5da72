// shell/Profiler.h: how long the stages of a frame take
#pragma once

#include <array>
#include <cstdint>

#include "platform/os/NoCopy.h"

constexpr unsigned MAX_PROFILER_SLOTS = 512;
constexpr int MAX_PROFILER_LINE = 320;

// The stages that the frame code times.
enum : unsigned {
    PROFILE_ENGINE_UPDATE = 0,
    PROFILE_GAME_PRE_UPDATE = 10,
    PROFILE_ENVIRONMENT_UPDATE = 20,
    PROFILE_OBJECTS_UPDATE = 30,
    PROFILE_RENDERER_UPDATE = 50,
    PROFILE_GAME_UPDATE = 200,
    PROFILE_PRERENDER = 300,
    PROFILE_RENDER = 400,
    PROFILE_ENGINE_RENDER = 430,
    PROFILE_GAME_RENDER = 460,
};

struct strProfilerSlot {
    const char *szName = nullptr; // only named slots are drawn
    int iLevel = 5;               // indentation in the overlay
    int64_t iStart = 0;
    double dSeconds = 0.0; // summed over this frame
};

// Inert until switched on, which the console value Profiler does for g_Profiler.
class EProfiler : plat::NoCopy {
public:
    // Times a slot until the end of its scope, however the scope is left.
    class Scope : plat::NoCopy {
    public:
        Scope(EProfiler &profiler, unsigned uSlot) : m_Profiler(profiler), m_uSlot(uSlot) {
            m_Profiler.Start(m_uSlot);
        }
        ~Scope() { m_Profiler.Stop(m_uSlot); }

    private:
        EProfiler &m_Profiler;
        const unsigned m_uSlot;
    };

    // What the slots are timed by: ReadCounter unless another clock in its units (COUNTER_FREQUENCY
    // a second) is given, as a benchmark does whose fake clock stands still within a frame.
    using CounterSource = int64_t (*)();
    void SetCounterSource(CounterSource pSource);

    void SetupSlots();
    void SetEnabled(int iEnabled) { m_iEnabled = iEnabled; }
    void Disable() { SetEnabled(0); }
    bool IsEnabled() const { return m_iEnabled != 0; }

    void BeginFrame();
    void EndFrame();
    void Draw() const;

    // Both ignore a slot outside the table. Stop returns the seconds since the slot's last Start.
    void Start(unsigned uSlot);
    double Stop(unsigned uSlot);

    const strProfilerSlot &GetSlot(unsigned uSlot) const { return m_Slots[uSlot]; }
    double GetFrameSeconds() const { return m_dFrameSeconds; }

    // The object pass's count for this frame, which the overlay shows.
    int m_iObjectsUpdated = 0;

private:
    std::array<strProfilerSlot, MAX_PROFILER_SLOTS> m_Slots;
    int64_t m_iFrameStart = 0;
    double m_dFrameSeconds = 0.0;
    int m_iEnabled = 0;
    CounterSource m_pReadCounter = nullptr; // null: ReadCounter

    int64_t ReadCounter() const;
    double SecondsSince(int64_t iStart) const;
};

extern EProfiler g_Profiler;
