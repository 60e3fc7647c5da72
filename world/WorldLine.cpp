/*
 * Cleans a raw line once, on construction, and reads its words as numbers, vectors or texts on
 * demand. The getters share the cleaned buffer, which m_Text views.
 */
#include "world/WorldLine.h"

#include <algorithm>
#include <cstring>

#include "platform/os/Number.h"
#include "render/TextMgr.h"
#include "shell/LineFaults.h"

EWorldLine::EWorldLine(std::string_view sRawText, const char *szFileName, int iLineNumber)
    : m_szFileName(szFileName), m_iLineNumber(iLineNumber) {
    CopyCut(m_szText, sRawText);
    std::replace(m_szText, m_szText + std::strlen(m_szText), '\t', ' ');
    g_TextMgr.ReplaceKeys(m_szText);
    // Trimming comes after the replacement, so blanks that it leaves at the end go too.
    TrimRight(m_szText);

    // GetWord reads m_Text, so this must be set before the key is taken.
    m_Text = m_szText;
    CopyCut(m_szKey, GetWord(0));
}

const char *EWorldLine::GetRestOfLine() const {
    return GetTextFrom(1);
}

// A number ends at the next blank, so the text from its word on parses like the word alone.
int EWorldLine::GetInt(int iWord) const {
    return plat::ParseInt(GetTextFrom(iWord));
}

float EWorldLine::GetFloat(int iWord) const {
    return plat::ParseFloat(GetTextFrom(iWord));
}

DV EWorldLine::GetVector(int iFirstWord) const {
    return {GetFloat(iFirstWord), GetFloat(iFirstWord + 1), GetFloat(iFirstWord + 2)};
}

std::optional<int> EWorldLine::GetIndex(int iWord, int iCount) const {
    // A missing word reads as 0 and so picks the first entry. With iCount 4, 0 to 3 pass.
    const int iIndex = GetInt(iWord);
    if (iIndex < 0 || iIndex >= iCount) {
        ReportLineFault("%s(%d): %s: index %d is outside 0..%d, line ignored", m_szFileName,
                        m_iLineNumber, m_szKey, iIndex, iCount - 1);
        return std::nullopt;
    }
    return iIndex;
}

const char *EWorldLine::GetTextFrom(int iWord) const {
    const std::string_view sWord = GetWord(iWord);
    // The pointer runs on to the end of the line: word 1 of "mesh a.x 5" gives "a.x 5".
    return sWord.empty() ? "" : sWord.data();
}

void EWorldLine::CopyText(std::string_view sText, char *szField, int iLongest,
                          const char *szLabel) {
    // A word's view has no terminator of its own, so it is copied before being passed on as a C
    // string.
    char szTerminated[MAX_WORLD_LINE + 1];
    CopyCut(szTerminated, sText);
    safe_string_copy(szLabel, iLongest + 1, szField, szTerminated);
}
