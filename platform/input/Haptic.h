// platform/input/Haptic.h: the motors of a game controller
#pragma once

#include <optional>

#include "platform/input/EffectDesc.h"
#include "platform/os/NoCopy.h"

namespace plat {

class Haptic : NoCopy {
public:
    virtual ~Haptic() = default;

    // The effect's number on the device; nothing when the device cannot play or hold it.
    virtual std::optional<int> Upload(const EffectDesc &desc) = 0;
    virtual void Erase(int iEffect) = 0;

    virtual bool Run(int iEffect, uint32_t uIterations) = 0;
    virtual void Stop(int iEffect) = 0;
};

} // namespace plat
