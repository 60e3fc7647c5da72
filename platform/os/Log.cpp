#include "platform/os/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/os/Number.h"

namespace plat {
namespace {

std::atomic<LogHandler> g_pfnHandler = nullptr;

} // namespace

void SetLogHandler(LogHandler pfnHandler) {
    g_pfnHandler = pfnHandler;
}

void Log(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    const std::string sLine = FormatList(szFormat, args);
    va_end(args);

    if (const LogHandler pfnHandler = g_pfnHandler) {
        pfnHandler(szFormat, sLine.c_str());
    } else {
        std::fprintf(stderr, "%s\n", sLine.c_str());
    }
}

} // namespace plat
