// tests/support/WriteFaults.h: a write to a file that fails part-way, as on a full disk
#pragma once

#include <cstddef>

#include "platform/os/NoCopy.h"

// While one exists, the program's writes through fwrite (see tests/CMakeLists.txt) get
// m_uBytesBeforeFault bytes through; the write that would pass that point writes what is left
// of them, sets the stream's error flag and ends the fault, so later writes go through again.
class WriteFaults : plat::NoCopy {
public:
    explicit WriteFaults(size_t uBytesBeforeFault);
    ~WriteFaults();

    size_t m_uBytesBeforeFault;
    bool m_bFaulted = false;
};
