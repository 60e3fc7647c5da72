// platform/input/RecordingHaptic.h: a force-feedback device for tests that only takes notes
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/input/Haptic.h"

namespace plat {

// Numbers its effects from 0 in the order of their upload.
class RecordingHaptic final : public Haptic {
public:
    std::optional<int> Upload(const EffectDesc &desc) override;
    void Erase(int iEffect) override { Record("erase", iEffect); }
    bool Run(int iEffect, uint32_t uIterations) override;
    void Stop(int iEffect) override { Record("stop", iEffect); }

    const std::vector<EffectDesc> &GetUploads() const { return m_Uploads; }

    // The calls since the last time, such as "stop 0, loop 1, play 4, erase 1".
    std::string TakeCalls() { return std::exchange(m_sCalls, {}); }

private:
    void Record(const char *szCall, int iEffect);

    std::vector<EffectDesc> m_Uploads;
    std::string m_sCalls;
};

} // namespace plat
