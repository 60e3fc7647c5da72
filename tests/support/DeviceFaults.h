// tests/support/DeviceFaults.h: graphics devices that cannot be created or reset, as on a card
// that refuses them
#pragma once

#include "platform/gfx/Result.h"
#include "platform/os/NoCopy.h"

// While one exists, the next creations and resets of devices fail as it says. The linker routes
// gfx::Adapter::CreateDevice and gfx::Device::Reset through here (see tests/CMakeLists.txt); a
// creation's own first reset is left alone.
class DeviceFaults : plat::NoCopy {
public:
    DeviceFaults();
    ~DeviceFaults();

    int m_iFailingCreates = 0;
    int m_iFailingResets = 0;
    gfx::Result m_ResetFailure = gfx::Result::InvalidCall;

    int m_iCreates = 0; // tries, failed or not
    int m_iResets = 0;
};
