// platform/os/NoCopy.h: base of managers and of owners of system resources
#pragma once

namespace plat {

class NoCopy {
public:
    NoCopy(const NoCopy &) = delete;
    NoCopy &operator=(const NoCopy &) = delete;

protected:
    constexpr NoCopy() = default;
    ~NoCopy() = default;
};

} // namespace plat
