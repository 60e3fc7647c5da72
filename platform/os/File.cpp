/*
 * Turns data paths into host paths with ResolvePath and does the file work on the result. Reading
 * goes through OpenFile, while SaveFile writes a temporary file beside the target and renames it
 * over the old one. FindFiles resolves only the folder part of its pattern and filters that
 * folder's names with the wildcard matcher. Failures travel through errno to the functions that
 * log them, so the order of calls around an error matters.
 */
#include "platform/os/File.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Ascii.h"
#include "platform/os/Host.h"
#include "platform/os/Log.h"
#include "platform/os/Path.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

FilePtr OpenHostFile(const std::string &sHostPath, const char *szMode) {
    std::string sMode = szMode;
    // 't' is not a standard mode letter: "a+t" becomes "a+".
    std::erase(sMode, 't');
    FilePtr pFile(std::fopen(sHostPath.c_str(), sMode.c_str()));

    struct stat status = {};
    // fopen can open a folder for reading, and only later reads would fail, so the open file
    // itself is checked.
    if (pFile && fstat(fileno(pFile.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        pFile.reset();
        // Set after the reset, because closing the file may change errno.
        errno = EISDIR;
    }
    return pFile;
}

bool WriteToDisk(const std::string &sHostPath, const std::function<void(FILE *)> &write) {
    const FilePtr pFile = OpenHostFile(sHostPath, "wb");
    if (!pFile) {
        return false;
    }
    write(pFile.get());
    // The order matters: fflush hands the buffer to the system, ferror catches writes that failed
    // earlier, and fsync waits for the disk. Without the last, the rename could outlive the data
    // after a crash.
    return std::fflush(pFile.get()) == 0 && !std::ferror(pFile.get()) &&
           fsync(fileno(pFile.get())) == 0;
}

// Greedy match with one point of return. For "aab" against "*ab" the star first takes nothing; 'a'
// matches, then 'a' fails against 'b', so the star takes one character and "ab" matches the rest.
bool MatchesWildcards(std::string_view name, std::string_view pattern) {
    // After a mismatch only the latest '*' needs to try a longer run.
    size_t uAfterStar = std::string_view::npos;
    size_t uRunEnd = 0;

    size_t uPattern = 0;
    for (size_t uName = 0; uName < name.size();) {
        // A used-up pattern yields '\0', which no file name contains, so it counts as a mismatch.
        const char cWanted = uPattern < pattern.size() ? pattern[uPattern] : '\0';
        if (cWanted == '*') {
            uAfterStar = ++uPattern;
            uRunEnd = uName;
        } else if (cWanted == '?' || ToLowerAscii(cWanted) == ToLowerAscii(name[uName])) {
            uPattern++;
            uName++;
        } else if (uAfterStar != std::string_view::npos) {
            uPattern = uAfterStar;
            uName = ++uRunEnd;
        } else {
            return false;
        }
    }
    // The name is used up; what is left of the pattern may only be stars, which match nothing at
    // all.
    return pattern.find_first_not_of('*', uPattern) == std::string_view::npos;
}

} // namespace

FilePtr OpenFile(const char *szPath, const char *szMode) {
    const std::optional<std::string> sHostPath = ResolvePath(szPath);
    if (!sHostPath) {
        // Gives OpenRequiredFile a reason to print when no system call has failed.
        errno = EINVAL;
        return nullptr;
    }
    return OpenHostFile(*sHostPath, szMode);
}

FilePtr OpenRequiredFile(const char *szPath, const char *szMode) {
    FilePtr pFile = OpenFile(szPath, szMode);
    if (!pFile) {
        Log("Cannot open \"%s\": %s", szPath ? szPath : "", std::strerror(errno));
    }
    return pFile;
}

int ReadTextChar(FILE *pFile) {
    const int iChar = getc_unlocked(pFile);
    if (iChar != '\r') {
        return iChar;
    }
    const int iNext = getc_unlocked(pFile);
    if (iNext != '\n') {
        // A lone CR ends the line, so the character after it goes back. If that was EOF, ungetc
        // does nothing.
        std::ungetc(iNext, pFile);
    }
    return '\n';
}

bool ReadWholeLine(FILE *pFile, std::string *psLine) {
    psLine->clear();
    for (int iChar = ReadTextChar(pFile); iChar != '\n'; iChar = ReadTextChar(pFile)) {
        if (iChar == EOF) {
            // A last line without an end still counts; an end of file right after a line end does
            // not make another, empty line.
            return !psLine->empty();
        }
        psLine->push_back(static_cast<char>(iChar));
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const char *szPath) {
    const FilePtr pFile = OpenFile(szPath, "rb");
    struct stat status = {};
    if (!pFile || fstat(fileno(pFile.get()), &status) != 0) {
        return std::nullopt;
    }

    std::string sBytes(status.st_size, '\0');
    // A file that shrank since its size was taken gives no result rather than a tail of zeros.
    if (std::fread(sBytes.data(), 1, sBytes.size(), pFile.get()) != sBytes.size()) {
        return std::nullopt;
    }
    return sBytes;
}

bool SaveFile(const char *szPath, const std::function<void(FILE *)> &write) {
    const std::optional<std::string> sHostPath = ResolvePath(szPath);
    if (!sHostPath) {
        return false;
    }
    // A path such as "." resolves to the start directory itself, and its temporary file would land
    // outside that directory.
    if (*sHostPath == StartDirectory()) {
        Log("Cannot save \"%s\": %s", szPath, std::strerror(EISDIR));
        return false;
    }

    std::error_code error;
    // The error is not examined here: if the folder is still missing, opening the temporary file
    // fails and is logged.
    fs::create_directories(fs::path(*sHostPath).parent_path(), error);

    // In the same folder, hence on the same file system, where rename replaces the target in one
    // step.
    const std::string sTemporary = *sHostPath + ".tmp";
    if (WriteToDisk(sTemporary, write) && rename(sTemporary.c_str(), sHostPath->c_str()) == 0) {
        return true;
    }
    // Comes before unlink, which may overwrite errno.
    Log("Cannot save \"%s\": %s", szPath, std::strerror(errno));
    unlink(sTemporary.c_str());
    return false;
}

std::optional<uint64_t> FileSize(const char *szPath) {
    const std::optional<std::string> sHostPath = ResolvePath(szPath);
    if (!sHostPath) {
        return std::nullopt;
    }
    std::error_code error;
    const uint64_t uSize = fs::file_size(*sHostPath, error);
    return error ? std::nullopt : std::optional(uSize);
}

bool CopyFileTo(const char *szFrom, const char *szTo) {
    const std::optional<std::string> sFrom = ResolvePath(szFrom);
    const std::optional<std::string> sTo = ResolvePath(szTo);
    std::error_code error;
    return sFrom && sTo && fs::copy_file(*sFrom, *sTo, fs::copy_options::overwrite_existing, error);
}

bool RemoveFile(const char *szPath) {
    const std::optional<std::string> sHostPath = ResolvePath(szPath);
    return sHostPath && unlink(sHostPath->c_str()) == 0;
}

bool MakeDirectory(const char *szPath) {
    const std::optional<std::string> sHostPath = ResolvePath(szPath);
    if (!sHostPath) {
        return false;
    }
    std::error_code error;
    // The return value is false for a folder that already existed, so only the error code tells
    // success.
    fs::create_directories(*sHostPath, error);
    return !error;
}

std::vector<DirectoryEntry> FindFiles(const char *szPattern) {
    const std::string sPattern = szPattern ? szPattern : "";
    const size_t uNameBegin = sPattern.find_last_of(SEPARATORS) + 1; // 0 without a folder
    // The dot keeps the path from being empty, which ResolvePath rejects: "*.txt" looks in ".",
    // and "ai\*.txt" in "ai\.".
    const std::string sFolder = sPattern.substr(0, uNameBegin) + '.';
    const std::string sWildcards = sPattern.substr(uNameBegin);

    const std::optional<std::string> sHostFolder = ResolvePath(sFolder.c_str());
    if (!sHostFolder) {
        return {};
    }

    const auto Matches = [&](std::string_view name) {
        // Taken literally, "*.*" would miss names without a dot, such as "readme".
        return sWildcards == "*.*" || MatchesWildcards(name, sWildcards);
    };
    std::vector<DirectoryEntry> entries;
    for (const std::string &sName : ListHostFolder(*sHostFolder, Matches)) {
        const std::string sHostPath = *sHostFolder + '/' + sName;
        std::error_code error;
        // This follows links and is_symlink does not, so a link to a folder sets both flags. The
        // error code keeps a dangling link from throwing.
        const bool bDirectory = fs::is_directory(sHostPath, error);
        entries.push_back({sName, bDirectory, fs::is_symlink(sHostPath, error)});
    }
    return entries;
}

} // namespace plat
