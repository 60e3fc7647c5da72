// platform/os/Log.h: how the layers report a problem without knowing the engine's console
#pragma once

namespace plat {

// Called on the thread that logs, with the format as well as the line it gave: lines of one
// format can be told apart from those of another.
using LogHandler = void (*)(const char *szFormat, const char *szLine);

// Null restores the default, which writes to stderr.
void SetLogHandler(LogHandler pfnHandler);

void Log(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace plat
