#include "shell/Profiler.h"

#include "platform/os/Clock.h"

EProfiler g_Profiler;

namespace {

struct strSlotName {
    unsigned uSlot;
    int iLevel;
    const char *szName;
};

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

double SecondsSince(int64_t iStart) {
    return static_cast<double>(plat::ReadCounter() - iStart) / plat::COUNTER_FREQUENCY;
}

} // namespace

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
    m_iFrameStart = plat::ReadCounter();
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
    // TODO: list the named slots with their share of the frame, once there is a font to draw with.
}

void EProfiler::Start(unsigned uSlot) {
    if (IsEnabled() && uSlot < MAX_PROFILER_SLOTS) {
        m_Slots[uSlot].iStart = plat::ReadCounter();
    }
}

double EProfiler::Stop(unsigned uSlot) {
    if (!IsEnabled() || uSlot >= MAX_PROFILER_SLOTS) {
        return 0.0;
    }
    const double dSeconds = SecondsSince(m_Slots[uSlot].iStart);
    m_Slots[uSlot].dSeconds += dSeconds;
    return dSeconds;
}
