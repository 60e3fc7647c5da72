#include "platform/os/LockFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/os/Log.h"
#include "platform/os/Number.h"

namespace plat {
namespace {

// Three bytes of file name for each of these still fit the file system's 255.
constexpr size_t MAX_LOCK_NAME = 72;

const char *LockDirectory() {
    for (const char *szVariable : {LOCK_DIRECTORY_VARIABLE, "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char *szDirectory = std::getenv(szVariable);
        if (szDirectory && *szDirectory) {
            return szDirectory;
        }
    }
    return P_tmpdir;
}

// The name may come from a data file, so nothing in it may act as a separator.
std::string LockPath(std::string_view name) {
    std::string sPath = Format("%s/px-%u-", LockDirectory(), getuid());
    for (const char c : name.substr(0, MAX_LOCK_NAME)) {
        const bool bLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        sPath += bLetter ? std::string(1, c) : Format("_%02x", static_cast<unsigned char>(c));
    }
    return sPath + ".lock";
}

} // namespace

LockResult LockFile::Acquire(const char *szName) {
    Release();

    const std::string sPath = LockPath(szName);
    m_iDescriptor = open(sPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_iDescriptor >= 0 && flock(m_iDescriptor, LOCK_EX | LOCK_NB) == 0) {
        return LockResult::Acquired;
    }

    const int iError = errno;
    Release();
    if (iError == EWOULDBLOCK) {
        return LockResult::HeldElsewhere;
    }
    Log("Cannot lock \"%s\": %s; a second copy will not be kept from starting (%s names the "
        "folder of the lock files)",
        sPath.c_str(), std::strerror(iError), LOCK_DIRECTORY_VARIABLE);
    return LockResult::Failed;
}

// The file stays: deleting it would let two processes lock two different files of one name.
void LockFile::Release() {
    if (m_iDescriptor >= 0) {
        close(m_iDescriptor);
        m_iDescriptor = -1;
    }
}

} // namespace plat
