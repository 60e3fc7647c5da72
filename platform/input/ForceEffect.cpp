/*
 * Plays one effect uploaded to a Haptic and erases it from the device when destroyed.
 */
#include "platform/input/ForceEffect.h"

#include <limits>

#include "platform/os/Clock.h"

namespace plat {

ForceEffect::ForceEffect(Haptic *pHaptic, int iEffect, uint32_t uDuration)
    : m_pHaptic(pHaptic), m_iEffect(iEffect), m_uDuration(uDuration) {}

ForceEffect::~ForceEffect() {
    m_pHaptic->Erase(m_iEffect);
}

void ForceEffect::Start(uint32_t uIterations) {
    if (!m_pHaptic->Run(m_iEffect, uIterations)) {
        return;
    }
    // Either value makes playback endless and must be kept out of the product below. Otherwise 500
    // ms played 3 times gives 1.5 seconds.
    const bool bEndless = uIterations == FORCE_FOREVER || m_uDuration == FORCE_FOREVER;
    m_iStartTime = ReadCounter();
    m_dPlaySeconds =
        bEndless ? std::numeric_limits<double>::infinity() : m_uDuration / 1000.0 * uIterations;
}

void ForceEffect::Stop() {
    m_pHaptic->Stop(m_iEffect);
    m_dPlaySeconds = 0.0;
}

bool ForceEffect::IsPlaying() const {
    // Before the first start and after Stop the play time is 0, so this is false.
    return static_cast<double>(ReadCounter() - m_iStartTime) / COUNTER_FREQUENCY < m_dPlaySeconds;
}

} // namespace plat
