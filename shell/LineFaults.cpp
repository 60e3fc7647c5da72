/*
 * Turns faults found while reading a file into console lines, without repeating one kind for a
 * whole damaged file. The Report functions format their text and pass it to Report, which asks the
 * thread's current ELineFaults whether the kind is new. Repeats are only counted, and
 * TakeSummaries later turns the counts into text, at the latest in the destructor.
 */
#include "shell/LineFaults.h"

#include <cstdarg>
#include <string_view>

#include "platform/os/Number.h"
#include "shell/Console.h"

namespace {

thread_local ELineFaults *t_pCurrentFaults = nullptr;

// A fault's text may hold more than one line.
void LogLines(std::string_view text, bool bError) {
    // Runs at least once, so an empty text still logs one empty line, and "a\nb" logs two.
    for (;;) {
        const size_t uEnd = text.find('\n');
        const std::string sLine(text.substr(0, uEnd));
        if (bError) {
            g_Console.PrintError("%s", sLine.c_str());
        } else {
            g_Console.Print(sLine.c_str());
        }
        if (uEnd == std::string_view::npos) {
            return;
        }
        text.remove_prefix(uEnd + 1);
    }
}

void Report(bool bError, const char *szFormat, const std::string &sText) {
    // Count must run for repeats too, as it does the counting; with no current reader it is
    // skipped and the text is logged.
    if (!t_pCurrentFaults || t_pCurrentFaults->Count(szFormat, sText, bError)) {
        LogLines(sText, bError);
    }
}

} // namespace

void ReportLineFault(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    const std::string sText = plat::FormatList(szFormat, args);
    va_end(args);

    Report(false, szFormat, sText);
}

void ReportLineError(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    const std::string sText = plat::FormatList(szFormat, args);
    va_end(args);

    Report(true, szFormat, sText);
}

void ReportLineErrorText(const char *szFormat, const char *szText) {
    Report(true, szFormat, szText ? szText : "");
}

std::string QuotableLineStart(std::string_view line) {
    constexpr size_t MAX_QUOTED_TEXT = 60;

    std::string sQuoted;
    for (const char c : line.substr(0, MAX_QUOTED_TEXT)) {
        // Where char is signed, bytes from 0x80 up would be negative and be escaped as control
        // bytes.
        const auto uByte = static_cast<unsigned char>(c);
        sQuoted +=
            (uByte < 0x20 || uByte == 0x7f) ? plat::Format("\\x%02x", uByte) : std::string(1, c);
    }
    return sQuoted;
}

void ReportFaultyLine(const char *szFile, int iLine, const char *szFault, const char *szLine) {
    // The line is set before Report, because Count stores it as the place where a new kind was
    // first met.
    if (t_pCurrentFaults) {
        t_pCurrentFaults->SetLine(iLine);
    }
    // The kind is szFault, not the shared format, so two different faults in one file are counted
    // apart.
    Report(false, szFault,
           plat::Format("%s(%d): %s: \"%s\"", szFile, iLine, szFault,
                        QuotableLineStart(szLine).c_str()));
}

// Readers form a stack through m_pOuter, so they must be destroyed in reverse order, on the thread
// that created them.
ELineFaults::ELineFaults(const char *szFile)
    : m_sFile(szFile ? szFile : ""), m_pOuter(t_pCurrentFaults) {
    t_pCurrentFaults = this;
}

ELineFaults::~ELineFaults() {
    t_pCurrentFaults = m_pOuter;
    for (const strSummary &summary : TakeSummaries()) {
        LogLines(summary.sText, summary.bError);
    }
}

bool ELineFaults::Count(const char *szKind, const std::string &sText, bool bError) {
    const auto [it, bNew] = m_Kinds.try_emplace(szKind, m_iLine, sText, bError);
    if (bNew) {
        // Points at the map's own key, so the entry must stay until TakeSummaries clears both
        // containers.
        m_Order.push_back(&it->first);
    } else {
        it->second.iRepeats++;
    }
    return bNew;
}

std::vector<ELineFaults::strSummary> ELineFaults::TakeSummaries() {
    std::vector<strSummary> summaries;
    for (const std::string *psKind : m_Order) {
        const strKind &kind = m_Kinds.find(*psKind)->second;
        // A kind met once was already logged in full; one met five times has iRepeats 4.
        if (kind.iRepeats > 0) {
            const std::string sFirstLine = kind.sFirstText.substr(0, kind.sFirstText.find('\n'));
            // A binary file has no lines to point to.
            const std::string sLike =
                kind.iFirstLine > 0 ? plat::Format(" like line %d", kind.iFirstLine) : "";
            summaries.push_back({plat::Format("%s: %d more%s: %s", m_sFile.c_str(), kind.iRepeats,
                                              sLike.c_str(), sFirstLine.c_str()),
                                 kind.bError});
        }
    }
    // Kinds start afresh here: a later fault of the same kind is logged in full again.
    m_Kinds.clear();
    m_Order.clear();
    return summaries;
}
