/*
 * Sums the seconds spent in numbered slots over a frame and prints the named ones as text.
 * BeginFrame clears the sums, Start stamps a slot, Stop adds the time since that stamp, and
 * EndFrame fixes the frame length that Draw divides by. All of these do nothing while the profiler
 * is off. SetupSlots only supplies names and indentation: slots are timed without it, but Draw
 * lists none of them.
 */
#include "shell/Profiler.h"

#include <cstdio>

#include "platform/os/Clock.h"
#include "render/Font.h"
#include "shell/Config.h"

EProfiler g_Profiler;

namespace {

struct strSlotName {
    unsigned uSlot;
    int iLevel;
    const char *szName;
};

// SetupSlots uses these numbers as indices without a check, so each must stay below
// MAX_PROFILER_SLOTS. Draw walks the slot table and not this list, so the overlay is in slot order
// whatever the order of the rows here.
constexpr strSlotName SLOT_NAMES[] = {
    {PROFILE_ENGINE_UPDATE, 0, "Engine Update"},
    {PROFILE_GAME_PRE_UPDATE, 1, "EU: MainGame Pre"},
    {PROFILE_ENVIRONMENT_UPDATE, 1, "EU: Env Update"},
    {PROFILE_OBJECTS_UPDATE, 1, "EU: EngineObjects Update"},
    {32, 2, "EO: Camera Collision Finder"},
    {34, 2, "EO: AmbientSound"},
    {36, 2, "EO: UpdateObjects"},
    {37, 3, "EO: U ObjectsOnBezier"},
    {38, 3, "EO: U ObjectLoop"},
    {45, 5, "EO: UO Startup"},
    {46, 5, "EO: UO FX i drobnica"},
    {58, 5, "EO: UO UpdateALS"},
    {60, 5, "EO: UO UpdateSkinmesh"},
    {62, 5, "EO: UO UpdateSuicide"},
    {64, 5, "EO: UO UpdateAction"},
    {141, 4, "EO: U WaitingToDie"},
    {144, 3, "EO: U LinkedUpdate"},
    {145, 3, "EO: U SkinmeshUpdate"},
    {PROFILE_GAME_UPDATE, 0, "MainGame Update"},
    {202, 1, "MU Startup"},
    {204, 1, "MU Oxbel Update"},
    {206, 1, "MU Cutscene Update"},
    {208, 1, "MU Camera Update"},
    {210, 1, "MU Player Update"},
    {214, 1, "MU GameAI Update"},
    {220, 1, "MU PostacMgr Update"},
    {240, 1, "MU ItemMgr Update"},
    {244, 1, "MU Bronie Update"},
    {248, 1, "MU FX Update"},
    {250, 1, "MU Dialogue Update"},
    {252, 1, "MU Objective Update"},
    {256, 1, "MU Mewy Update"},
    {258, 1, "MU Dust Update"},
    {260, 1, "MU Bronie Update"},
    {262, 1, "MU Panel Update"},
    {264, 1, "MU RigidBodySimulation Update"},
    {280, 1, "MU SoundMgr Update"},
    {PROFILE_PRERENDER, 0, "D3DMain Prerender"},
    {PROFILE_RENDER, 0, "D3DMain Render"},
    {PROFILE_ENGINE_RENDER, 1, "Engine Render"},
    {PROFILE_GAME_RENDER, 1, "MainGame Render"},
};

} // namespace

void EProfiler::SetCounterSource(CounterSource pSource) {
    m_pReadCounter = pSource;
}

int64_t EProfiler::ReadCounter() const {
    return m_pReadCounter ? m_pReadCounter() : plat::ReadCounter();
}

double EProfiler::SecondsSince(int64_t iStart) const {
    // The counts are subtracted as integers first; two large readings turned into doubles
    // separately could round a short interval away.
    return static_cast<double>(ReadCounter() - iStart) / plat::COUNTER_FREQUENCY;
}

void EProfiler::SetupSlots() {
    for (const strSlotName &name : SLOT_NAMES) {
        m_Slots[name.uSlot].szName = name.szName;
        m_Slots[name.uSlot].iLevel = name.iLevel;
    }
}

void EProfiler::BeginFrame() {
    if (!IsEnabled()) {
        return;
    }
    m_iFrameStart = ReadCounter();
    // Only the sums are cleared. A slot that was started before this call and stops after it adds
    // its whole interval to the new frame.
    for (strProfilerSlot &slot : m_Slots) {
        slot.dSeconds = 0.0;
    }
}

void EProfiler::EndFrame() {
    if (IsEnabled()) {
        m_dFrameSeconds = SecondsSince(m_iFrameStart);
    }
}

void EProfiler::Draw() const {
    if (!IsEnabled()) {
        return;
    }
    constexpr float TEXT_SIZE = 14.0f;
    constexpr uint32_t TEXT_COLOR = 0xffffffff;
    const float x0 = 512.0f * g_Config.sx;
    float y = 32.0f * g_Config.sy;
    char szText[MAX_PROFILER_LINE];
    g_Font.BeginRender();
    for (const strProfilerSlot &slot : m_Slots) {
        if (!slot.szName) {
            continue;
        }
        std::snprintf(szText, sizeof(szText), "%s:  ", slot.szName);
        g_Font.DrawText(szText, x0, y, TEXT_COLOR, TEXT_SIZE, 0, false, true);
        // A slot of 0.004 s in a frame of 0.016 s shows 25.00%. The test covers the time before
        // the first EndFrame and a clock that stands still. Slots may enclose one another, so the
        // shares need not add up to 100.
        const double dShare = m_dFrameSeconds > 0.0 ? slot.dSeconds * 100.0 / m_dFrameSeconds : 0.0;
        std::snprintf(szText, sizeof(szText), "  %f - %.2f%%", slot.dSeconds, dShare);
        g_Font.DrawText(szText, x0 + 12.0f * g_Config.sx * float(slot.iLevel), y, TEXT_COLOR,
                        TEXT_SIZE, 0, false, false);
        y += TEXT_SIZE * g_Config.sy;
    }
    std::snprintf(szText, sizeof(szText), "Objects updated: %i:  ", m_iObjectsUpdated);
    g_Font.DrawText(szText, x0, y, TEXT_COLOR, TEXT_SIZE, 0, false, true);
    g_Font.EndRender();
}

void EProfiler::Start(unsigned uSlot) {
    if (IsEnabled() && uSlot < MAX_PROFILER_SLOTS) {
        // A second Start before Stop replaces the stamp, so a slot cannot time code that enters it
        // again.
        m_Slots[uSlot].iStart = ReadCounter();
    }
}

double EProfiler::Stop(unsigned uSlot) {
    if (!IsEnabled() || uSlot >= MAX_PROFILER_SLOTS) {
        return 0.0;
    }
    const double dSeconds = SecondsSince(m_Slots[uSlot].iStart);
    // Added, not assigned, so a slot may run several times in a frame: runs of 2 ms and 3 ms leave
    // 0.005, while the second Stop returns 0.003.
    m_Slots[uSlot].dSeconds += dSeconds;
    return dSeconds;
}
