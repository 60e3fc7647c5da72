// game/ProfileFile.h: the bytes of a profile file, "save\%i.prf"
//
// A little-endian int32 version, then the record, 32-bit style: 4-byte integers and floats,
// strings terminated and padded with zeros, and the record's own padding written as zeros.
#pragma once

#include <cstdio>

struct strProfile;

constexpr int PROFILE_VERSION = 33;
constexpr int PROFILE_RECORD_SIZE = 12252;
constexpr int PROFILE_FILE_SIZE = 4 + PROFILE_RECORD_SIZE;

// A failed write shows in ferror.
void WriteProfileFile(FILE *pFile, const strProfile &profile);

// Reads the version and the record: false when the file is short or of another version, and
// the profile is then left as it was. The caller checks the size and the values.
bool ReadProfileFile(FILE *pFile, strProfile *pProfile);
