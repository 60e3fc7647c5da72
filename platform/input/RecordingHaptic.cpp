/*
 * Writes the calls made to it into a string and keeps the uploaded descriptions, without any
 * device.
 */
#include "platform/input/RecordingHaptic.h"

namespace plat {

std::optional<int> RecordingHaptic::Upload(const EffectDesc &desc) {
    m_Uploads.push_back(desc);
    return static_cast<int>(m_Uploads.size()) - 1;
}

bool RecordingHaptic::Run(int iEffect, uint32_t uIterations) {
    // Must come before the loop, which would otherwise record over four billion plays. Zero
    // iterations record nothing.
    if (uIterations == FORCE_FOREVER) {
        Record("loop", iEffect);
        return true;
    }
    for (uint32_t i = 0; i < uIterations; ++i) {
        Record("play", iEffect);
    }
    return true;
}

void RecordingHaptic::Record(const char *szCall, int iEffect) {
    if (!m_sCalls.empty()) {
        m_sCalls += ", ";
    }
    m_sCalls += std::string(szCall) + ' ' + std::to_string(iEffect);
}

} // namespace plat
