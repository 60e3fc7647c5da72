// tests/support/FileReads.h: counts what the program reads from files
#pragma once

#include <cstddef>

#include "platform/os/NoCopy.h"

// While one exists, the program's reads through fread (see tests/CMakeLists.txt) are counted:
// a way to show that work is not done, without timing it.
class FileReads : plat::NoCopy {
public:
    FileReads();
    ~FileReads();

    size_t m_uCalls = 0;
    size_t m_uBytes = 0;
};
