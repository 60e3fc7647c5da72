/*
 * Reads and writes text lines and the fields of binary files. Both line readers go through
 * ReadUpToLimit, whose LineEnd tells them whether there was a line and whether it was cut; they
 * differ in what they do with the rest. The binary functions pass through WriteBytes and
 * ReadBytes, which also handle a null file. Fields must be read in the order and with the types
 * they were written.
 */
#include "shell/FileIO.h"

#include <algorithm>
#include <bit>

#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "shell/LineFaults.h"

static_assert(std::endian::native == std::endian::little, "fields are stored as they lie");

namespace {

enum class LineEnd { NoLine, Complete, Cut };

bool EndsLine(int iChar) {
    return iChar == '\n' || iChar == EOF;
}

LineEnd ReadUpToLimit(FILE *pFile, char *szLine, int iMax) {
    int iLength = 0;
    int iChar = pFile ? plat::ReadTextChar(pFile) : EOF;
    // Only the first character decides that there is no line. An empty line still counts as one,
    // and so does a last line that stops at the end of the file.
    const bool bAtEnd = iChar == EOF;
    // One character beyond the limit is read to see whether the line ends there. With iMax 4,
    // "abcd" is complete, while "abcde" is cut and its "e" is already consumed.
    for (; !EndsLine(iChar) && iLength < iMax; iChar = plat::ReadTextChar(pFile)) {
        szLine[iLength++] = static_cast<char>(iChar);
    }
    szLine[iLength] = '\0';

    if (EndsLine(iChar)) {
        return bAtEnd ? LineEnd::NoLine : LineEnd::Complete;
    }
    ReportLineError("Line too long, cut to %i characters: %.32s...", iMax, szLine);
    return LineEnd::Cut;
}

template <typename T>
bool ReadField(FILE *pFile, T *pValue) {
    // Read into a local first, so that a failed read leaves the caller's value alone.
    T value;
    if (!pValue || !ReadBytes(pFile, &value, sizeof(value))) {
        return false;
    }
    *pValue = value;
    return true;
}

} // namespace

bool FileExists(const char *szPath) {
    return plat::OpenFile(szPath, "rb") != nullptr;
}

bool ReadTextLine(FILE *pFile, char *szLine, int iMax) {
    return ReadUpToLimit(pFile, szLine, iMax) != LineEnd::NoLine;
}

bool ReadScriptLine(FILE *pFile, char *szLine, int iMax) {
    const LineEnd end = ReadUpToLimit(pFile, szLine, iMax);
    if (end == LineEnd::Cut) {
        // EndsLine also accepts EOF, so this stops when a cut last line has no line end.
        while (!EndsLine(plat::ReadTextChar(pFile))) {
        }
    }

    for (char *pChar = szLine; *pChar; pChar++) {
        if (*pChar == '\t') {
            *pChar = ' ';
        }
    }
    // The whole buffer is passed, terminator included, because a text may be longer than its key.
    g_TextMgr.ReplaceKeys({szLine, static_cast<size_t>(iMax) + 1});
    return end != LineEnd::NoLine;
}

void WriteTextLine(FILE *pFile, const char *szText, int iMax) {
    if (pFile && szText) {
        // printf ignores a negative precision and would write the whole text; 0 writes an empty
        // line instead.
        std::fprintf(pFile, "%.*s\n", std::max(iMax, 0), szText);
    }
}

void AppendLineToFile(const char *szText, const char *szFile) {
    const std::string sPath = plat::InStartDirectory(szFile ? szFile : ERROR_LOG);
    // The temporary that owns the file lives to the end of this statement, so the raw pointer
    // holds throughout the call.
    WriteTextLine(plat::OpenFile(sPath.c_str(), "a+t").get(), szText, MAX_LOG_LINE);
}

void WriteBytes(FILE *pFile, const void *pBytes, int iCount) {
    if (pFile && iCount > 0) {
        std::fwrite(pBytes, iCount, 1, pFile);
    }
}

void WriteBool(FILE *pFile, bool bValue) {
    const uint8_t uByte = bValue ? 1 : 0;
    WriteBytes(pFile, &uByte, sizeof(uByte));
}

void WriteInt(FILE *pFile, int32_t iValue) {
    WriteBytes(pFile, &iValue, sizeof(iValue));
}

void WriteFloat(FILE *pFile, float fValue) {
    WriteBytes(pFile, &fValue, sizeof(fValue));
}

void WriteVector(FILE *pFile, const DV *pvValue) {
    if (pvValue) {
        WriteFloat(pFile, pvValue->x);
        WriteFloat(pFile, pvValue->y);
        WriteFloat(pFile, pvValue->z);
    }
}

bool ReadBytes(FILE *pFile, void *pBytes, int iCount) {
    // The bytes are read as one item, so a partial read counts as a failure, though some of the
    // buffer may have changed. A count of 0 succeeds even without a file.
    return iCount == 0 || (pFile && iCount > 0 && std::fread(pBytes, iCount, 1, pFile) == 1);
}

bool ReadBool(FILE *pFile, bool *pbValue) {
    uint8_t uByte = 0;
    if (!pbValue || !ReadField(pFile, &uByte)) {
        return false;
    }
    *pbValue = uByte != 0;
    return true;
}

bool ReadInt(FILE *pFile, int32_t *piValue) {
    return ReadField(pFile, piValue);
}

bool ReadFloat(FILE *pFile, float *pfValue) {
    return ReadField(pFile, pfValue);
}

bool ReadVector(FILE *pFile, DV *pvValue) {
    float afXYZ[3];
    // All three floats are read before the vector is touched, so it is never half updated.
    if (!pvValue || !ReadBytes(pFile, afXYZ, sizeof(afXYZ))) {
        return false;
    }
    *pvValue = {afXYZ[0], afXYZ[1], afXYZ[2]};
    return true;
}
