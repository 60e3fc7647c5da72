// shell/LineFaults.h: the faults a reader finds line by line, logged once per file
//
// A damaged file can have the same fault on every one of its lines. While a reader's
// ELineFaults exists, ReportLineFault and ReportLineError log each kind of fault (its format)
// the first time only, and count the rest; when the reader is done, one line per kind gives the
// count: "worlds\a.w: 99 more like line 4: ...". Without one, every fault is logged at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/NoCopy.h"
#include "platform/os/StringMap.h"

void ReportLineFault(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));
// For serious faults: the lines go to the error log as well.
void ReportLineError(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));
// A serious fault already formatted, of the kind of the format it came from.
void ReportLineErrorText(const char *szFormat, const char *szText);
// The start of a damaged line, fit to quote in a message: cut to a length that is enough to
// recognise it, with control bytes shown as \xNN, since a damaged line may be of any length and
// hold anything.
std::string QuotableLineStart(std::string_view line);
// The common form of a reader's fault, "file(line): fault: "start of the line"", counted by the
// fault's text: szFault is one of the reader's own fixed texts.
void ReportFaultyLine(const char *szFile, int iLine, const char *szFault, const char *szLine);

class ELineFaults : plat::NoCopy {
public:
    // Faults reported on this thread count for this file until the destructor, which logs the
    // counts that TakeSummaries has not taken. Readers may nest: the newest one counts.
    explicit ELineFaults(const char *szFile);
    ~ELineFaults();

    void SetLine(int iLine) { m_iLine = iLine; }
    void NextLine() { m_iLine++; }

    // True the first time a kind is met in the file, when the caller logs it itself.
    bool Count(const char *szKind, const std::string &sText, bool bError);

    struct strSummary {
        std::string sText;
        bool bError;
    };

    // For a reader that must log later: one line for each kind met more than once.
    std::vector<strSummary> TakeSummaries();

private:
    struct strKind {
        int iFirstLine;
        std::string sFirstText;
        bool bError;
        int iRepeats = 0;
    };

    std::string m_sFile;
    int m_iLine = 0;
    plat::StringMap<strKind> m_Kinds;
    std::vector<const std::string *> m_Order; // kinds as met, so the summaries come in file order
    ELineFaults *m_pOuter;
};
