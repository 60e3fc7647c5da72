// game/ProfileFile.h: the bytes of a profile file, "save\%i.prf"
//
// A little-endian int32 version, then the record, 32-bit style: 4-byte integers and floats,
// strings terminated and padded with zeros, and the record's own padding written as zeros.
#pragma once

#include <cstdio>
#include <string>

struct strProfile;

constexpr int PROFILE_VERSION = 33;
constexpr int PROFILE_RECORD_SIZE = 12252;
constexpr int PROFILE_FILE_SIZE = 4 + PROFILE_RECORD_SIZE;

// A failed write shows in ferror.
void WriteProfileFile(FILE *pFile, const strProfile &profile);

// Reads the version and the record: false when the file is short, of another version, or holds a
// value the game never writes there (a flag other than 0 or 1, an index, level, price or sum out
// of its range, a time or figure that is not a finite number in its range, a text without its
// end); *psFault then says which field, and the profile is left as it was. The caller checks the
// size, and what depends on more than one field or on the disk.
bool ReadProfileFile(FILE *pFile, strProfile *pProfile, std::string *psFault);
