// shell/FileIO.h: lines of text files, log lines, and the fields of binary files
#pragma once

#include <cstdint>
#include <cstdio>

#include "shell/DV.h"

constexpr const char *ERROR_LOG = "!error.txt";
constexpr int MAX_LOG_LINE = 256;

bool FileExists(const char *szPath);

// Both need iMax + 1 bytes in szLine, end a line at CR LF, LF or CR, report a line that is too
// long, and return false once the file has no more lines.
//
// Of a longer line one character is lost and the rest is read as the next line.
bool ReadTextLine(FILE *pFile, char *szLine, int iMax);
// Tabs become blanks and text keys their texts. The rest of a longer line is skipped, since it
// would otherwise run as a command of its own.
bool ReadScriptLine(FILE *pFile, char *szLine, int iMax);

void WriteTextLine(FILE *pFile, const char *szText, int iMax);

// Logs lie in the start directory; null means ERROR_LOG. One that does not open is skipped.
void AppendLineToFile(const char *szText, const char *szFile = nullptr);

// Binary fields are little-endian and unpadded. A failed write shows in ferror. A read past the
// end returns false and, except for ReadBytes, leaves the value as it was.
void WriteBytes(FILE *pFile, const void *pBytes, int iCount);
void WriteBool(FILE *pFile, bool bValue);
void WriteInt(FILE *pFile, int32_t iValue);
void WriteFloat(FILE *pFile, float fValue);
void WriteVector(FILE *pFile, const DV *pvValue);

bool ReadBytes(FILE *pFile, void *pBytes, int iCount);
bool ReadBool(FILE *pFile, bool *pbValue);
bool ReadInt(FILE *pFile, int32_t *piValue);
bool ReadFloat(FILE *pFile, float *pfValue);
bool ReadVector(FILE *pFile, DV *pvValue);
