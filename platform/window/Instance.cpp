/*
 * Builds a prefixed lock name and tries to acquire it; the prefix keeps a title and a mutex of the
 * same name apart.
 */
#include "platform/window/Instance.h"

#include "platform/os/Number.h"

namespace plat {

bool Instance::ClaimTitle(const char *szWindowTitle) {
    return m_TitleLock.Acquire(Format("window%s", szWindowTitle).c_str()) !=
           LockResult::HeldElsewhere;
}

void Instance::HoldNamedMutex(const char *szName) {
    m_MutexLock.Acquire(Format("mutex%s", szName).c_str());
}

} // namespace plat
