/*
 * Formats each line first and then hands it to whichever handler is set, or to stderr.
 */
#include "platform/os/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/os/Number.h"

namespace plat {
namespace {

// At most one of the two is set.
std::atomic<LogHandler> g_pfnHandler = nullptr;
std::atomic<FormatLogHandler> g_pfnFormatHandler = nullptr;

} // namespace

void SetLogHandler(LogHandler pfnHandler) {
    // Clearing the other handler first means that null passed to either setter restores the
    // default.
    g_pfnFormatHandler = nullptr;
    g_pfnHandler = pfnHandler;
}

void SetFormatLogHandler(FormatLogHandler pfnHandler) {
    g_pfnHandler = nullptr;
    g_pfnFormatHandler = pfnHandler;
}

void Log(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    const std::string sLine = FormatList(szFormat, args);
    va_end(args);

    // The handler is copied once, so a change from another thread cannot turn it null between test
    // and call.
    if (const FormatLogHandler pfnFormatHandler = g_pfnFormatHandler) {
        pfnFormatHandler(szFormat, sLine.c_str());
    } else if (const LogHandler pfnHandler = g_pfnHandler) {
        pfnHandler(sLine.c_str());
    } else {
        std::fprintf(stderr, "%s\n", sLine.c_str());
    }
}

} // namespace plat
