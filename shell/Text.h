// shell/Text.h: comparing, splitting and copying the words of text files
//
// Words are parted by blanks and tabs.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/os/Ascii.h"
#include "shell/DV.h"

// The engine's comparison of names: 0 when equal but for the case of A-Z.
using plat::CompareNoCase;

// Null reads as the empty text.
inline std::string_view ViewOf(const char *szText) {
    return szText ? szText : "";
}

// Exact case; false when either is null.
bool StartsWith(const char *szText, const char *szPrefix);

// Everything before the first blank or tab: empty for an indented line.
std::string_view LeadingWord(std::string_view line);

// Word n (0 = first) of a line of any length, indented or not; empty when it has fewer.
std::string_view NthWord(std::string_view line, int n);

// Both ignore case. An indented line has no first word for FirstWordIs; FirstWordEquals skips
// the indentation.
bool FirstWordIs(const char *szLine, const char *szKeyword);
bool FirstWordEquals(const char *szKeyword, const char *szLine);

// Each returns its own static buffer, good until its next call, or "_string too long!" for a
// line of 512 characters or more.
const char *TextAfterFirstWord(const char *szLine);
const char *GetWord(const char *szLine, int n);

void CopyNthWord(const char *szLine, int n, std::span<char> word);

// Never removes the first character. Returns the index of the last one left.
int TrimRight(char *szText);

// These two know the Polish letters of code page 1250 as well as A-Z.
void ToLowerCp1250(char *szText);
bool ContainsNoCase(const char *szText, const char *szPart);

// Only letters, digits and ! - . \ _
bool IsValidFileName(const char *szName);

// "x y z"; a null or empty text leaves the vector alone.
void ParseVector(const char *szText, DV *pvOut);

// The three ways into a fixed field. Each terminates it and returns whether the text fitted.
// A text that does not fit is: cut,
bool CopyCut(std::span<char> field, std::string_view text);
// cut and reported under the field's name,
bool CopyToField(const char *szFieldName, std::span<char> field, std::string_view text);
// or reported and refused, which leaves the field empty. iMax counts the terminator.
bool safe_string_copy(const char *szFieldName, int iMax, char *szDest, const char *szSource);
