#include "platform/os/Log.h"

#include <cstdarg>
#include <cstdio>

namespace plat {
namespace {

constexpr int MAX_LOG_LINE = 1024;

LogHandler g_pfnHandler = nullptr;

} // namespace

void SetLogHandler(LogHandler pfnHandler) {
    g_pfnHandler = pfnHandler;
}

void Log(const char *szFormat, ...) {
    char szLine[MAX_LOG_LINE];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);

    if (g_pfnHandler) {
        g_pfnHandler(szLine);
    } else {
        std::fprintf(stderr, "%s\n", szLine);
    }
}

} // namespace plat
