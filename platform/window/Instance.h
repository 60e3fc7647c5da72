// platform/window/Instance.h: finding out whether the program is already running
#pragma once

#include "platform/os/LockFile.h"

namespace plat {

// No process can see the windows of another on every desktop, so a running copy is known by the
// locks it holds. They last as long as this object.
class Instance : NoCopy {
public:
    // False when another copy has claimed the title. A lock that cannot be made stops nobody.
    bool ClaimTitle(const char *szWindowTitle);

    // Only a sign to other programs, so a failure does not matter.
    void HoldNamedMutex(const char *szName);

private:
    LockFile m_TitleLock;
    LockFile m_MutexLock;
};

} // namespace plat
