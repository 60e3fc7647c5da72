// world/WorldLine.h: one line of a world file: its key and the values of its words
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Text.h"

constexpr int MAX_WORLD_LINE = 2999;

// Word 0 is the key. A missing word reads as an empty text, or as 0.
class EWorldLine : plat::NoCopy {
public:
    // Takes the line as the file has it, without its end. The file's name and the line's number
    // are for messages.
    EWorldLine(std::string_view sRawText, const char *szFileName, int iLineNumber);

    const char *GetKey() const { return m_szKey; }
    std::string_view GetWord(int iWord) const { return NthWord(m_Text, iWord); }
    const char *GetRestOfLine() const; // all that follows the key, inner blanks included

    int GetInt(int iWord) const;
    float GetFloat(int iWord) const;
    bool GetFlag(int iWord) const { return GetInt(iWord) != 0; }
    DV GetVector(int iFirstWord) const;

    // An index into a table of iCount entries. One outside it is reported and gives nothing.
    std::optional<int> GetIndex(int iWord, int iCount) const;

    // Fills the fields from word 1 on, each by its type; a vector or an array takes several words.
    template <class... Field>
    void ReadWords(Field &...fields) const {
        int iWord = 1;
        (ReadNext(&iWord, fields), ...);
    }

    // A text longer than iLongest is reported under the label and leaves the field empty.
    template <int iLongest, size_t N>
    void ReadWord(int iWord, char (&szField)[N], const char *szLabel) const {
        static_assert(iLongest < N);
        CopyText(GetWord(iWord), szField, iLongest, szLabel);
    }

    template <int iLongest, size_t N>
    void ReadRest(char (&szField)[N], const char *szLabel) const {
        static_assert(iLongest < N);
        CopyText(GetRestOfLine(), szField, iLongest, szLabel);
    }

    // An index, then the text for that entry of the list. False when there is no such entry.
    template <int iLongest, size_t Entries, size_t N>
    bool ReadListEntry(int iIndexWord, char (&szList)[Entries][N], const char *szLabel) const {
        const std::optional<int> iEntry = GetIndex(iIndexWord, Entries);
        if (iEntry) {
            ReadWord<iLongest>(iIndexWord + 1, szList[*iEntry], szLabel);
        }
        return iEntry.has_value();
    }

private:
    const char *GetTextFrom(int iWord) const;
    static void CopyText(std::string_view sText, char *szField, int iLongest, const char *szLabel);

    void ReadNext(int *piWord, bool &bField) const { bField = GetFlag((*piWord)++); }
    void ReadNext(int *piWord, int &iField) const { iField = GetInt((*piWord)++); }
    void ReadNext(int *piWord, float &fField) const { fField = GetFloat((*piWord)++); }
    void ReadNext(int *piWord, double &dField) const { dField = GetFloat((*piWord)++); }
    void ReadNext(int *piWord, DV &vField) const {
        vField = GetVector(*piWord);
        *piWord += 3;
    }

    template <class Element, size_t N>
    void ReadNext(int *piWord, Element (&field)[N]) const {
        for (Element &entry : field) {
            ReadNext(piWord, entry);
        }
    }

    char m_szText[MAX_WORLD_LINE + 1];
    char m_szKey[MAX_WORLD_LINE + 1];
    std::string_view m_Text; // all of m_szText
    const char *m_szFileName;
    int m_iLineNumber;
};
