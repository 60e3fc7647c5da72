// platform/os/LockFile.h: a name that one process of a user can hold at a time
#pragma once

#include "platform/os/NoCopy.h"

namespace plat {

// Names the folder of the lock files, so that tests running side by side do not see each other.
// Without it they lie in the user's runtime folder, or else in the temporary one.
constexpr const char *LOCK_DIRECTORY_VARIABLE = "PX_INSTANCE_DIR";

enum class LockResult { Acquired, HeldElsewhere, Failed };

// The system frees the lock when its process ends, however it ends.
class LockFile : NoCopy {
public:
    ~LockFile() { Release(); }

    // Never waits. Gives up the lock it held before.
    LockResult Acquire(const char *szName);
    void Release();

private:
    int m_iDescriptor = -1;
};

} // namespace plat
