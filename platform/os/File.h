// platform/os/File.h: files and folders, named by data paths (see Path.h)
//
// Many data files are optional, so a failure here is only a null or false result and the caller
// decides whether it is worth a message. The exceptions say so.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct FileCloser {
    void operator()(FILE *pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Modes as for fopen, with or without 't' or 'b': "rt", "wb", "a+t". A folder does not open.
FilePtr OpenFile(const char *szPath, const char *szMode);

// As OpenFile, and a failure is logged with its reason.
FilePtr OpenRequiredFile(const char *szPath, const char *szMode);

// The next character, or EOF. CR LF, LF and CR each read as one '\n'.
int ReadTextChar(FILE *pFile);

// The next line however long it is, without its end; false once there is none.
bool ReadWholeLine(FILE *pFile, std::string *psLine);

// All bytes of a file.
std::optional<std::string> ReadWholeFile(const char *szPath);

// Has `write` fill a temporary file that then takes the place of szPath, so a failed or
// interrupted save leaves the old file whole. Creates missing folders. A failure is logged.
bool SaveFile(const char *szPath, const std::function<void(FILE *)> &write);

std::optional<uint64_t> FileSize(const char *szPath);

// Overwrites szTo.
bool CopyFileTo(const char *szFrom, const char *szTo);

bool RemoveFile(const char *szPath);

// Creates the folder and those above it; true also when it was there already.
bool MakeDirectory(const char *szPath);

struct DirectoryEntry {
    std::string sName;
    bool bDirectory = false; // also for a link to a folder
    bool bLink = false;      // a symbolic link, to whatever it leads
};

// The entries that match the last name of the pattern ("scripts\ai\*.txt"), ignoring case and
// sorted likewise. '*' is any run of characters, '?' any one, and "*.*" every name. "." and ".."
// are never listed.
std::vector<DirectoryEntry> FindFiles(const char *szPattern);

} // namespace plat
