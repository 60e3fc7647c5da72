// fuzz/FuzzSandbox.h: a start directory of its own for a fuzzing target's files and logs
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/os/Path.h"

// Once per process; false when no temporary folder could be made.
inline bool EnterFuzzSandbox() {
    std::error_code error;
    std::string sRoot =
        (std::filesystem::temp_directory_path(error) / "quarlen_fuzz_XXXXXX").string();
    if (error || !mkdtemp(sRoot.data())) {
        return false;
    }
    plat::SetStartDirectory(sRoot);
    return true;
}
