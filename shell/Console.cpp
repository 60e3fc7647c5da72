/*
 * Formats messages, appends them to the log file and keeps the latest in a ring of fixed-width
 * lines. The helpers that take labels and values all go through Printf to Print, while PrintError
 * writes to the error log before it does the same. Once Init has noted the main thread, text from
 * other threads is queued under a mutex, and the main thread writes it out ahead of its own next
 * line. Queued lines therefore reach the log later than they were made.
 */
#include "shell/Console.h"

#include <cstring>
#include <optional>

#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "platform/os/Number.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

EConsole g_Console;

namespace {

// Limits only what goes into the ring; the log file gets the whole text.
constexpr size_t MAX_SHOWN_TEXT = 1023;
// Applies to Printf and the helpers built on it. PrintError does not cut its text.
constexpr size_t MAX_FORMATTED_TEXT = 255;

// The log is only deleted once its copy is safe. Returns the name of the copy, or none.
std::optional<std::string> MoveLogToBackup() {
    const plat::DateTime now = plat::LocalTime();
    std::string sBackup = plat::Format("!Console %i-%i-%i at %i-%i-%i.txt", now.iYear, now.iMonth,
                                       now.iDay, now.iHour, now.iMinute, now.iSecond);
    if (!plat::CopyFileTo(CONSOLE_LOG, sBackup.c_str())) {
        return std::nullopt;
    }
    plat::RemoveFile(CONSOLE_LOG);
    return sBackup;
}

// A layer logs what goes wrong wherever it is called from, a reader's loop included.
void LogFromLayer(const char *szFormat, const char *szLine) {
    ReportLineErrorText(szFormat, szLine);
}

} // namespace

void EConsole::Init() {
    std::memset(m_szLines, 0, sizeof(m_szLines));
    m_sLogFile = CONSOLE_LOG;
    m_MainThread = std::this_thread::get_id();
    plat::SetFormatLogHandler(LogFromLayer);
}

void EConsole::Print(const char *szText) {
    if (IsOtherThread()) {
        // A null becomes an empty text here, since a std::string cannot be built from null.
        Queue(szText ? szText : "", false);
        return;
    }
    PrintQueuedLines();

    if (!szText || !*szText) {
        // An empty text makes a blank line in the ring but none in the log.
        AddLine("");
        return;
    }
    AppendToLog(szText);

    const std::string_view shown = std::string_view(szText).substr(0, MAX_SHOWN_TEXT);
    // Steps by 79 characters, as each ring line needs a byte for its terminator. AddLine receives
    // all the remaining text and keeps what fits, so 200 characters become lines of 79, 79 and 42.
    for (size_t uBegin = 0; uBegin < shown.size(); uBegin += MAX_CONSOLE_LINE - 1) {
        AddLine(shown.substr(uBegin));
    }
}

void EConsole::Printf(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    const std::string sText = plat::FormatList(szFormat, args).substr(0, MAX_FORMATTED_TEXT);
    va_end(args);

    Print(sText.c_str());
}

void EConsole::PrintError(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    std::string sText = plat::FormatList(szFormat, args);
    va_end(args);

    if (IsOtherThread()) {
        Queue(std::move(sText), true);
        return;
    }
    PrintQueuedLines();
    AppendLineToFile(sText.c_str(), ERROR_LOG);
    Print(sText.c_str());
}

void EConsole::PrintQueuedLines() {
    // The atomic flag spares the main thread the lock on every print when nothing is queued.
    if (!m_bLinesQueued || IsOtherThread()) {
        return;
    }
    std::vector<strQueuedLine> lines;
    {
        const std::lock_guard lock(m_QueueMutex);
        // Takes the lines out and clears the flag before printing. Print and PrintError call this
        // method again, and that inner call returns at once unless new lines have come in; the
        // mutex is not held by then, so it cannot lock twice.
        lines.swap(m_QueuedLines);
        m_bLinesQueued = false;
    }
    for (const strQueuedLine &line : lines) {
        if (line.bError) {
            // The text is already formatted, so it goes in as an argument and its percent signs
            // are left alone.
            PrintError("%s", line.sText.c_str());
        } else {
            Print(line.sText.c_str());
        }
    }
}

void EConsole::Print2(const char *szA, const char *szB) {
    Printf("%s%s", szA, szB);
}

void EConsole::Print3(const char *szA, const char *szB, const char *szC) {
    Printf("%s%s%s", szA, szB, szC);
}

void EConsole::Print4(const char *szA, const char *szB, const char *szC, const char *szD) {
    Printf("%s%s%s%s", szA, szB, szC, szD);
}

void EConsole::PrintVector(const char *szLabel, const DV *pvValue) {
    Printf("%s(%f, %f, %f)", szLabel, pvValue->x, pvValue->y, pvValue->z);
}

void EConsole::PrintFloat(const char *szLabel, float fValue) {
    PrintDouble(szLabel, fValue);
}

void EConsole::PrintDouble(const char *szLabel, double dValue) {
    Printf("%s%f", szLabel, dValue);
}

void EConsole::PrintIntAsFloat(const char *szLabel, int iValue) {
    PrintDouble(szLabel, iValue);
}

void EConsole::PrintDword(const char *szLabel, uint32_t uValue) {
    PrintInt(szLabel, static_cast<int>(uValue));
}

void EConsole::PrintInt(const char *szLabel, int iValue) {
    Printf("%s%i", szLabel, iValue);
}

void EConsole::Print2Int(const char *szA, const char *szB, int iValue) {
    Printf("%s%s%i", szA, szB, iValue);
}

const char *EConsole::GetLine(int iAge) const {
    if (iAge < 0 || iAge >= MAX_CONSOLE_LINES) {
        return "";
    }
    // Adding the ring size keeps the dividend from going negative: with the newest line at 2, age
    // 5 gives (2 - 5 + 128) % 128 = 125.
    return m_szLines[(m_iNewestLine - iAge + MAX_CONSOLE_LINES) % MAX_CONSOLE_LINES];
}

void EConsole::BackupLogAtStart() const {
    if (IsBackupOn()) {
        MoveLogToBackup();
    } else {
        plat::RemoveFile(CONSOLE_LOG);
    }
}

void EConsole::BackupLogAtExit() {
    if (!IsBackupOn()) {
        return;
    }
    // When the copy fails the log name stays, and later lines go on into the old log.
    if (const std::optional<std::string> sBackup = MoveLogToBackup()) {
        m_sLogFile = *sBackup;
    }
}

bool EConsole::IsOtherThread() const {
    // Before Init the stored id is that of no thread, and every caller then counts as the main
    // thread.
    return m_MainThread != std::thread::id() && std::this_thread::get_id() != m_MainThread;
}

void EConsole::Queue(std::string sText, bool bError) {
    const std::lock_guard lock(m_QueueMutex);
    m_QueuedLines.push_back({std::move(sText), bError});
    // Set under the same lock that PrintQueuedLines clears it under, so a line added just after
    // the swap is not left without its flag.
    m_bLinesQueued = true;
}

void EConsole::AppendToLog(const char *szText) const {
    AppendLineToFile(szText, m_sLogFile.c_str());
}

void EConsole::AddLine(std::string_view line) {
    // Moves on before writing, so the index names the newest line; once the ring is full this
    // overwrites the oldest.
    m_iNewestLine = (m_iNewestLine + 1) % MAX_CONSOLE_LINES;
    CopyCut(m_szLines[m_iNewestLine], line);
}

bool EConsole::IsBackupOn() const {
    // A variable that was never set reads as 0, so backups are off until a configuration turns
    // them on.
    return GetVariable("BackupConsole") != 0.0f;
}
